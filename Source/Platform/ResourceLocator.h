#pragma once
// Turns the path of a read-only data file shipped with the application (tables,
// models, textures, materials, shaders, the skin script, the localisation table),
// given relative to the resource folder, into a full path; and loads models and
// materials by name through the engine's ResourceLoader.
//
// One instance, created by the application's start-up after the platform facade and
// before anything reads a table; it registers itself for getInstance() and lives to
// the end of the process. getPath may be called from any thread; the rest is main thread.

#include <memory>
#include <string>
#include <vector>

#include "Platform/ResourceLoader.h"

namespace platform {

class ResourceLocator {
public:
    // Takes the resource folder from the platform facade (PlatformSpecifications).
    ResourceLocator();
    ~ResourceLocator();
    ResourceLocator(const ResourceLocator&) = delete;
    ResourceLocator& operator=(const ResourceLocator&) = delete;

    // The instance, or null before it was created.
    static ResourceLocator* getInstance();

    // The resource folder, "/" and `relative`, joined as they are: "/a" gives a double
    // slash and "" the folder followed by "/". `downloadableContent` asks for the
    // downloaded copy first; downloadable content is disabled in this system, so it
    // does not change the result. Names that come from outside the program must go
    // through containedPath (Platform/Containment.h) instead.
    std::string getPath(const std::string& relative, bool downloadableContent) const;
    void getPath(const std::string& relative, bool downloadableContent, std::string& out) const;
    const std::string& getResourceFolder() const { return resourceFolder_; }

    // The engine's loader; null unregisters it. Not owned.
    void setResourceLoader(ResourceLoader* loader) { loader_ = loader; }
    // The meshes of a model (appended to `meshes`); the engine's result.
    bool loadMesh(const std::string& group, const std::string& modelPath,
                  std::vector<engine3D::Mesh*>& meshes);
    // Fills `material` from the material file named `name` + ".mat"; the engine's result.
    bool loadMaterial(const std::string& name, const std::shared_ptr<engine3D::Material>& material);

private:
    std::string resourceFolder_ = ".";
    ResourceLoader* loader_ = nullptr;
};

} // namespace platform
