#pragma once
// The dimension line of one run of walls along one side, in the plan (kind eTypeCotation,
// neither selectable nor draggable). It measures from the outline corner of the run's
// first wall to the outline corner of its last wall on that side, and is drawn a little
// outside the side: the figure of drawDimensionLine with the length in a framed label.
// Each end of the run is a wall entity, the end of its wall where the run stops (0 start,
// 1 end) and the wall's side (4 left, 1 right).
//
// When the contextual menu's wall-dimension mode is on and a selected wall or room touches
// the run, it is drawn in the selected colours with an edit icon after the label; a tap on
// the frame or the icon opens the application's wall-dimension editor.
//
// Ownership: the wall entities of the run's ends share it. A wall entity makes it with
// `make`, which registers it in the dimension slots of both ends (once when they are the
// same entity; a slot that held another dimension destroys that one first), then calls
// construct, attaches it to the scene's root node and runs onAttached. Each slot holds a
// share; dropping the line from either end (destroy) runs onDetached, which empties both
// slots, and the line is deleted when the last share goes, once destroy has returned.
// Main thread, with the GL context current.

#include <cstdint>
#include <memory>
#include <utility>

#include "Core/Entities/DimensionLine.h"
#include "Core/Entities/Entity.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace arch {
enum EWallSide : std::int32_t;
class Wall;
} // namespace arch

namespace engine3D {
class DynamicStorage;
class Renderable;
class SceneNode;
} // namespace engine3D

namespace core {

class TextEntity;
class WallEntity;

class WallCotationEntity : public Entity, public std::enable_shared_from_this<WallCotationEntity> {
public:
    // The names of the parts.
    static constexpr const char* kArrow = "arrow";
    static constexpr const char* kLine = "line";
    static constexpr const char* kFrameFill = "frameFill";
    static constexpr const char* kFrameBorder = "frameBorder";
    static constexpr const char* kEditIcon = "editIcon";
    // The label text measured while no length was written yet.
    static constexpr const char* kPlaceholderText = "1,0 m";

    // A new line (of class Line, this one or a subclass) from the constructor's arguments,
    // registered with the wall entities of its run ends (see above). The caller's share is
    // the only one when neither end has a wall entity.
    template <typename Line = WallCotationEntity, typename... Args>
    static std::shared_ptr<Line> make(Args&&... args) {
        std::shared_ptr<Line> line = std::make_shared<Line>(std::forward<Args>(args)...);
        line->registerWithRunEnds();
        return line;
    }
    // Stores the two run ends. Made through `make` only: destroy needs a share to hold.
    WallCotationEntity(WallEntity* startEntity, std::uint32_t startControlPoint, arch::EWallSide startSide,
                       WallEntity* endEntity, std::uint32_t endControlPoint, arch::EWallSide endSide);
    // Detaches the label, deletes it and its node.
    ~WallCotationEntity() override;

    // Clears the selectable and draggable flags, makes the parts, the label and its node.
    void construct();
    // Once: runs onDetached, which lets go of the shares of both run ends. The line lives
    // until destroy returns and is deleted then, unless a caller still holds a share. Later
    // calls do nothing.
    void destroy();
    // Places and draws the figure (the body of `dirty`); draws nothing unless it shows and
    // both run ends have a wall.
    void rebuild();

    // ---- Entity ----
    // Hangs the label node under the entity's node, attaches the label, then rebuilds.
    void onAttached() override;
    // Unregisters from both wall entities, detaches the label and takes its node off.
    void onDetached() override;
    // A change only: every part follows, the label and the icon hide until the rendering
    // state shows them again.
    void setVisible(bool visible) override;
    // Opens the wall-dimension editor on this run; consumes the gesture.
    bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                  const engine3D::GUILocatedEvent& event) override;
    // The figure, the rendering state, the label, then the entity's own update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // ---- What the wall-dimension editor reads ----
    WallEntity* startWallEntity() const { return mStartWallEntity; }
    std::uint32_t startControlPoint() const { return mStartControlPoint; }
    arch::EWallSide startSide() const { return mStartSide; }
    WallEntity* endWallEntity() const { return mEndWallEntity; }
    std::uint32_t endControlPoint() const { return mEndControlPoint; }
    arch::EWallSide endSide() const { return mEndSide; }
    // The length last drawn, in metres (1.5 before the first drawing).
    float length() const { return mLength; }
    // The line's offset from the wall side, divided by the screen scale per axis.
    const math::Vector2<float>& screenOffset() const { return mScreenOffset; }

    TextEntity* label() const { return mLabel.get(); }
    engine3D::SceneNode* labelNode() const { return mLabelNode.get(); }
    SubEntity* arrowSubEntity() const { return mArrow; }
    SubEntity* lineSubEntity() const { return mLine; }
    SubEntity* frameFillSubEntity() const { return mFrameFill; }
    SubEntity* frameBorderSubEntity() const { return mFrameBorder; }
    SubEntity* editIconSubEntity() const { return mEditIcon; }
    bool isDestroying() const { return mDestroying; }

    // The outline corner where a run ends: at the wall's start (0) or end (1), on its left
    // side (4) or its right side (any other value).
    static math::Vector2<float> runCorner(arch::Wall& wall, std::uint32_t controlPoint, arch::EWallSide side);
    // The label's turn about z for a line running along `direction`: the line's angle,
    // folded so that the text never reads upside down (see the .cpp).
    static float labelAngle(const math::Vector2<float>& direction);

    // What the figure is drawn from, apart from the zoom and the label's size: whether it is
    // drawn at all (it shows, with a wall at both run ends), the run's corners and the
    // selection's extra offset. A zoom draws the figure again from it without reading the
    // walls, the parts or the selection.
    struct Run {
        bool drawn = false;
        bool selected = false;
        // While selected: while the dimensions are edited, and the wall grip's tab.
        bool editing = false;
        float gripExtent = 0.0f;
        math::Vector2<float> a0{0.0f, 0.0f};
        math::Vector2<float> b0{0.0f, 0.0f};
        bool operator==(const Run&) const = default;
    };

private:
    Run runBinding();
    math::Vector3<float> scaleDirtyBinding();
    bool selectedBinding();
    std::uint32_t dirtyBinding();
    std::uint32_t renderingStateDirtyBinding();
    // Whether a run end of some wall names this run: its wall and side are those of one of
    // the two ends.
    bool touches(const arch::Wall* startWall, const arch::Wall* endWall, const arch::Wall* wall,
                 arch::EWallSide side) const;
    // Puts the line in the slots of its run ends' wall entities.
    void registerWithRunEnds();
    // Empties the slots this dimension holds in its wall entities.
    void unregister();
    // The icon square, and its placement after the label: applied to the icon while it
    // shows, otherwise kept for the moment it shows (a zoom moves no hidden icon).
    void placeEditIcon(const math::Vector3<float>& scale, const math::Vector2<float>& middle, float h,
                       float w);
    // Gives the icon the placement last computed, unless it has it.
    void applyEditIconPlacement();
    // The scale of the label's node for the figure's screen scale; (1, 1, 1) when the label
    // scales itself (see the .cpp).
    math::Vector3<float> labelScale(const math::Vector3<float>& scale);
    // Makes the icon's renderable around `storage`, or uploads it into the one it has.
    void placeEditIconSquare(engine3D::Renderable* icon, const engine3D::DynamicStorage& storage);

    WallEntity* mStartWallEntity;
    std::uint32_t mStartControlPoint;
    arch::EWallSide mStartSide;
    WallEntity* mEndWallEntity;
    std::uint32_t mEndControlPoint;
    arch::EWallSide mEndSide;

public:
    // The dimension's own visibility (set by setVisible); an input of the rendering state.
    utilities::BasicProperty<bool, WallCotationEntity, &WallCotationEntity::emptySlot> visibleFlag{this,
                                                                                                   true};
    // See Run.
    utilities::Property<Run, WallCotationEntity, &WallCotationEntity::runBinding,
                        &WallCotationEntity::emptySlot>
        run{this};
    // The screen scale at depth 0: its x is the figure's screen scale.
    utilities::Property<math::Vector3<float>, WallCotationEntity, &WallCotationEntity::scaleDirtyBinding,
                        &WallCotationEntity::emptySlot>
        scaleDirty{this};
    // A selected wall or room touches this run.
    utilities::Property<bool, WallCotationEntity, &WallCotationEntity::selectedBinding,
                        &WallCotationEntity::emptySlot>
        selected{this};
    // Dirty counter: rebuilds the figure.
    utilities::Property<std::uint32_t, WallCotationEntity, &WallCotationEntity::dirtyBinding,
                        &WallCotationEntity::emptySlot>
        dirty{this};
    // Dirty counter: colours, label font, edit icon and pickability.
    utilities::Property<std::uint32_t, WallCotationEntity, &WallCotationEntity::renderingStateDirtyBinding,
                        &WallCotationEntity::emptySlot>
        renderingStateDirty{this};

private:
    float mLength = 1.5f;
    math::Vector2<float> mScreenOffset{0.0f, 0.0f};
    // Carries and turns the label.
    std::unique_ptr<engine3D::SceneNode> mLabelNode;
    std::unique_ptr<TextEntity> mLabel;
    // Owned by the part map.
    SubEntity* mArrow = nullptr;
    SubEntity* mFrameFill = nullptr;
    SubEntity* mFrameBorder = nullptr;
    SubEntity* mLine = nullptr;
    SubEntity* mEditIcon = nullptr;
    bool mDestroying = false;
    // The half side of the icon's square last uploaded.
    float mEditIconHalfSide = -1.0f;
    // The icon's placement last computed, and whether the icon has it.
    math::Transform3<float> mEditIconPlacement;
    bool mEditIconPlaced = true;
    // The label text last written, kept so that a zoom does not format the length again.
    DimensionLineText mWrittenText;
};

} // namespace core
