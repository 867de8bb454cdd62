#pragma once
// One measure of the selected furniture or opening object in the plan (kind eTypeCotation,
// neither selectable nor draggable): its width (axis 0) or depth (axis 1), or its free
// distance towards -x (3), +y (4), +x (5) or -y (6) of the plan to the nearest wall or
// other object. An object set into a wall measures its distances along the wall instead:
// from its edge to the wall's corner. Drawn as the dimension figure with the label beside
// the line.
//
// The object grips make six of them (axes 0 and 1 of kind 3, axes 3 to 6 of kind 5), set
// the selected object as their target and show or hide them with the grips. The size
// dimensions hang on a node that follows the object's position and orientation (without
// its scale), the distance dimensions on one that follows its position only; the points
// are computed in those frames.
//
// A tap on a distance opens the application's distance editor; the value typed there comes
// back as cotationEdited and moves the object, as one undo step.
//
// Main thread, with the GL context current.

#include <cstdint>
#include <memory>

#include "Core/Entities/Entity.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class SceneNode;
}

namespace core {

class ObjectEntity;
class TextEntity;

class ObjectCotationEntity : public Entity {
public:
    static constexpr const char* kArrow = "arrow";
    static constexpr const char* kLine = "line";
    static constexpr const char* kFrameFill = "frameFill";
    static constexpr const char* kFrameBorder = "frameBorder";
    // The kinds: a size dimension (selected colours) and a distance dimension.
    static constexpr int kKindSize = 3;
    static constexpr int kKindDistance = 5;
    // The opposite distance's editor range when that distance is 0.
    static constexpr float kOpenRange = 100.0f;
    // Typed positions stay within this square about the origin.
    static constexpr float kPositionLimit = 50.0f;

    ObjectCotationEntity();
    // Detaches the label, deletes it and its node.
    ~ObjectCotationEntity() override;

    // Stores the kind and axis, clears the selectable and draggable flags, makes the four
    // parts, the label and its node.
    void construct(int axis, int kind);
    void setTarget(ObjectEntity* target);
    // Whether a tap on the frame reaches this dimension (not for the size dimensions).
    void setFrameFillPickable(bool pickable);
    // Measures and draws (the body of `dirtyBinding`); nothing unless the dimension shows,
    // has a target and its label hangs on a node.
    void measure();
    // Moves the target so that this dimension shows `value`, as one undo step. With
    // `respectContinuation`, refused where the host wall continues straight into another.
    void cotationEdited(bool respectContinuation, float value);

    // ---- Entity ----
    // Hangs the label node under the entity's node, attaches the label, then measures.
    void onAttached() override;
    // Detaches the label and takes its node off.
    void onDetached() override;
    // A change only: the parts and the label follow; hiding closes the editor for it.
    void setVisible(bool visible) override;
    // Opens the distance editor on this dimension; consumes the gesture.
    bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                  const engine3D::GUILocatedEvent& event) override;
    // The figure, the rendering state, the label, then the entity's own update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    int axis() const { return mAxis; }
    int kind() const { return mKind; }
    // The length last drawn (1.5 before the first drawing).
    float value() const { return mValue; }
    float labelUpSign() const { return mLabelUpSign; }
    bool beyondCorner() const { return mBeyondCorner; }
    bool continuesStraight() const { return mContinuesStraight; }
    TextEntity* label() const { return mLabel.get(); }
    engine3D::SceneNode* labelNode() const { return mLabelNode.get(); }
    SubEntity* arrowSubEntity() const { return mArrow; }
    SubEntity* lineSubEntity() const { return mLine; }
    SubEntity* frameFillSubEntity() const { return mFrameFill; }
    SubEntity* frameBorderSubEntity() const { return mFrameBorder; }

private:
    std::uint32_t dirtyBindingBody();
    std::uint32_t renderingStateDirtyBindingBody();
    // Places the label node looking down with `up` at `at` (z 12).
    void placeLabel(const math::Vector3<float>& up, const math::Vector2<float>& at);
    // The ray rule: fills a and b (both 0 when nothing stops the ray).
    void measureRay(const math::Vector2<float>& p, float w, float d, math::Vector2<float>& a,
                    math::Vector2<float>& b);
    // The wall rule: fills a and b; false when the object has no host wall.
    bool measureWall(const math::Vector2<float>& p, float w, float d, math::Vector2<float>& a,
                     math::Vector2<float>& b);

    int mAxis = 0;

public:
    utilities::BasicProperty<ObjectEntity*, ObjectCotationEntity, &ObjectCotationEntity::emptySlot> target{
        this, nullptr};
    // Dirty counter: measures and draws.
    utilities::Property<std::uint32_t, ObjectCotationEntity, &ObjectCotationEntity::dirtyBindingBody,
                        &ObjectCotationEntity::emptySlot>
        dirtyBinding{this};
    // Dirty counter: colours and font.
    utilities::Property<std::uint32_t, ObjectCotationEntity,
                        &ObjectCotationEntity::renderingStateDirtyBindingBody,
                        &ObjectCotationEntity::emptySlot>
        renderingStateDirtyBinding{this};

private:
    float mValue = 1.5f;
    float mLabelUpSign = 1.0f;
    bool mLabelBesideLine = true;
    // Owned.
    std::unique_ptr<engine3D::SceneNode> mLabelNode;
    std::unique_ptr<TextEntity> mLabel;
    // Owned by the part map.
    SubEntity* mArrow = nullptr;
    SubEntity* mFrameFill = nullptr;
    SubEntity* mFrameBorder = nullptr;
    SubEntity* mLine = nullptr;
    int mKind = kKindDistance;
    bool mBeyondCorner = false;
    bool mContinuesStraight = false;
};

} // namespace core
