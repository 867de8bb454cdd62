#pragma once
// The scene's answer to the building model's questions about what is shown
// (arch::EntityVisibility), over the entities of the editor context's current site: an
// element counts as shown when its entity is visible, and a room's ceiling and slab top as
// its entity's 3D rules decide.
//
// Made by the application over its editor context (which must outlive it; the scene may
// be registered with the context later) and registered with
// arch::ModelServices::setEntityVisibility at start-up; the destructor clears that
// registration when it is this object. Main thread only.

#include "Architecture/Services/EntityVisibility.h"

namespace core {

class ArchitectureSite;
class EditorContext;
class RoomEntity;

class SiteEntityVisibility : public arch::EntityVisibility {
public:
    explicit SiteEntityVisibility(const EditorContext& context) : mContext(context) {}
    ~SiteEntityVisibility() override;
    SiteEntityVisibility(const SiteEntityVisibility&) = delete;
    SiteEntityVisibility& operator=(const SiteEntityVisibility&) = delete;

    // Whether the element's entity in the current site has a visible part; false without
    // a site or an entity.
    bool isEntityVisible(arch::Element* element) override;
    // Whether the wall's entity is shown in the current view (not hidden, not drawn as the
    // dash of an invisible piece); false without an entity.
    bool isWallShown(arch::Wall* wall) override;
    // Whether the room's entity shows its ceiling, or the top of its top slab; false
    // without an entity.
    bool isRoomCeilingVisible(arch::Room* room) override;
    bool isRoomTopSlabTopVisible(arch::Room* room) override;

private:
    ArchitectureSite* currentSite() const;
    RoomEntity* roomEntityOf(arch::Room* room) const;

    const EditorContext& mContext;
};

} // namespace core
