#pragma once
// The holder of the open project's architecture site: it creates and closes the site, hangs
// every site under its own root node ("ArchitectureRootNode", a child of the scene's root
// node), saves the site into the scene state and loads it back, runs the site's per-frame
// update, and reads a project file of the previous generation for the importer.
//
// The scene manager creates and owns the one manager; the rest of the core reaches the
// current site through instance() and `site` (a dependency-recording read). It answers the
// model's questions about the current site (arch::CurrentSite) while it lives. Main thread
// only.

#include <cstdint>
#include <string>

#include "Architecture/Services/CurrentSite.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace engine3D {
class SceneNode;
}

namespace proto::core {
class ArchitectureSiteManager;
}

namespace core {

class ArchitectureSite;
class Project;

class ArchitectureSiteManager : public arch::CurrentSite, public utilities::PropertyOwner {
public:
    // `sceneRoot` is the scene's root node the manager's root node hangs under; null
    // without a scene. Registers the manager as instance() and as the model's current site.
    explicit ArchitectureSiteManager(engine3D::SceneNode* sceneRoot);
    // Closes the current site, takes the root node out of the scene and deletes it.
    ~ArchitectureSiteManager() override;
    ArchitectureSiteManager(const ArchitectureSiteManager&) = delete;
    ArchitectureSiteManager& operator=(const ArchitectureSiteManager&) = delete;

    static ArchitectureSiteManager* instance() { return sInstance; }

    // A new site under the root node, made current. A site current before is closed first.
    ArchitectureSite* createSite();
    // Deletes the current site (which takes its nodes and entities out of the scene); then
    // there is none. Nothing without a current site.
    void closeSite();
    // Appends the current site as the one element of the message's sites. Needs a site.
    void save(proto::core::ArchitectureSiteManager& message);
    // Creates and loads one site per stored site, in order, closing the site before each;
    // the last one stays current. A message without sites leaves no site. False when a
    // site's building is refused: that site is closed too, and no site is left.
    bool load(const proto::core::ArchitectureSiteManager& message, std::uint32_t protoVersion);
    // The current site's per-frame update; nothing without one.
    void update(float elapsed);

    // Reads a previous-generation project file (a 32-bit length, then the message) and hands
    // the message and `target` to the project manager's importer. Every failure is one ERROR
    // line naming the path and false; an empty or unreadable message imports nothing. True
    // only when the importer converted and wrote the whole project.
    static bool readOldProject(const std::string& path, Project* target);

    engine3D::SceneNode* rootNode() const { return mRootNode; }

    // ---- arch::CurrentSite ----
    // The current site's level altitude; 0 without a site.
    float currentStoreyAltitude() override;

private:
    static inline ArchitectureSiteManager* sInstance = nullptr;

    engine3D::SceneNode* mRootNode = nullptr;

public:
    // The current site, null when none.
    utilities::BasicProperty<ArchitectureSite*, ArchitectureSiteManager, &ArchitectureSiteManager::emptySlot>
        site{this, nullptr};
};

} // namespace core
