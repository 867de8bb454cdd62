#pragma once
// One of the two tabs shown on the faces of the selected wall in the plan (kind
// eTypeTranslateGripWall): a textured tab standing on one face of the wall and pointing
// away from it, kept the same size on screen and drawn in the overlay, that marks where the
// wall can be dragged sideways. It has no gesture of its own and is not draggable: a pan
// that starts on it moves the selected structures through the selection tool.
//
// The scene manager's wall grips own one tab per side, hang them on the selected wall
// entity's grip nodes (which carry the wall's midpoint and direction), set `wallEntity`,
// show them through setVisible and run their per-frame update, which puts each tab on its
// face, at the grip altitude of the wall's start control point (its entity found in the
// current site of the scene the tab was made over, the scene manager itself), at the
// screen-constant scale. The wall's dimension reads visibleLength to clear the tab. Main thread, with the
// GL context current.

#include <cstdint>

#include "Core/Entities/Entity.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace core {

class EntityScene;
class WallEntity;

class TranslateGripWall : public Entity {
public:
    // The tab's length out from the face, in grip units.
    static constexpr float kLength = 71.18644f;
    // Half its width along the wall, in grip units.
    static constexpr float kHalfWidth = 60.0f;
    static constexpr std::uint32_t kDrawOrder = 7;

    // `side`: 0 the tab stands on the wall's +y face (in the grip node's frame) and points
    // to +y, 1 on the -y face pointing to -y. Another side gets no tab. `scene` (which must
    // outlive the tab) holds the site the start point's entity is looked up in.
    TranslateGripWall(EntityScene& scene, std::uint8_t side);
    ~TranslateGripWall() override;

    std::uint8_t side() const { return mSide; }
    float length() const { return kLength; }
    SubEntity* gripSubEntity() const { return mGrip; }
    // The tab's length in the world while it is shown, 0 while it is not.
    float visibleLength();

    // Stores the request in `visible`; the tab follows at the next update.
    void setVisible(bool shown) override;
    // Reads `visibleDirtyBinding` and `transformDirtyBinding`, then runs the entity's
    // update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

private:
    std::uint32_t visibleDirtyBindingFunction();
    std::uint32_t transformDirtyBindingFunction();

    EntityScene& mScene;
    SubEntity* mGrip = nullptr;
    std::uint8_t mSide;

public:
    // The owner's request to show the tab.
    utilities::BasicProperty<bool, TranslateGripWall, &TranslateGripWall::emptySlot> visible{this, false};
    // Dirty counter: shows the tab when asked and no thumbnail is being captured.
    utilities::Property<std::uint32_t, TranslateGripWall, &TranslateGripWall::visibleDirtyBindingFunction,
                        &TranslateGripWall::emptySlot>
        visibleDirtyBinding{this};
    // Dirty counter: puts the tab on its face at the grip altitude, at the screen-constant
    // scale.
    utilities::Property<std::uint32_t, TranslateGripWall, &TranslateGripWall::transformDirtyBindingFunction,
                        &TranslateGripWall::emptySlot>
        transformDirtyBinding{this};
    // The wall entity the tab belongs to; not owned.
    utilities::BasicProperty<WallEntity*, TranslateGripWall, &TranslateGripWall::emptySlot> wallEntity{
        this, nullptr};
};

} // namespace core
