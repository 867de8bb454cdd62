#pragma once
// The entity of one numbered comment pinned on the plan: in the settled plan view a square
// comment icon, tinted with the palette colour nearest the comment's colour, with the
// comment's number written on it; icon and number keep their size on screen. Hidden in
// every other view. A selected comment is dragged over the plan, the move being one undo
// step. Nothing of it is saved.
//
// Its scene node is its own, the storey node hangs it under the site's node; the number
// hangs on the same node, its part placed above the icon's centre, so that a zoom scales
// both through that one node. Made and deleted by the storey node. Main thread only.

#include <cstdint>
#include <memory>

#include "Core/Entities/ElementEntity.h"
#include "Math/Transform3.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Utilities/Property.h"

namespace arch {
class Comment;
}

namespace engine3D {
class GUILocatedEvent;
class SceneNode;
class VertexData;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class TextEntity;

class CommentEntity : public ElementEntity {
public:
    // The icon's half size in scene units before the screen-constant scale: on a phone, and
    // on any other device.
    static constexpr float kPhoneIconHalfSize = 26.25f;
    static constexpr float kIconHalfSize = 37.5f;
    // The number's height over the icon's centre, by the same rule.
    static constexpr float kPhoneNumberHeight = 5.6f;
    static constexpr float kNumberHeight = 8.0f;

    CommentEntity(arch::Comment* comment, StoreyNode* storeyNode);
    // Takes the number down and deletes it, then leaves its own node.
    ~CommentEntity() override;

    CommentEntity* asCommentEntity() override { return this; }
    const CommentEntity* asCommentEntity() const override { return this; }

    // No material may be dropped on a comment.
    bool acceptsDrop(SubEntity* /*subEntity*/, const math::Vector3<float>& /*point*/,
                     const MaterialPtr& /*material*/, bool /*quiet*/) override {
        return false;
    }
    // The drag: the press keeps the offset from the pressed point to the comment and, on a
    // selected comment, opens the gesture's command group (nested in an open one); each
    // move replaces the position change in it; the release keeps the group as one undo
    // step, or cancels it when the comment ended invalid. Without a group it answers false.
    void pressed(SubEntity* subEntity, const math::Vector3<float>* position,
                 const engine3D::GUILocatedEvent& event) override;
    bool moved(SubEntity* subEntity, const math::Vector3<float>& point,
               const math::Vector2<float>& screenLocation) override;
    bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                  const engine3D::GUILocatedEvent& event) override;
    // Draggable while selected.
    void onSelected() override;
    void onUnselected() override;
    // Reads the five properties in their order, then updates the number.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // The bound comment, null when none (read with dependency recording).
    arch::Comment* comment();
    SubEntity* icon() const { return mIcon; }
    TextEntity* numberText() const { return mNumberText.get(); }
    // The drag's command group, null outside a drag.
    utilities::UndoCommandGroup* dragCommandGroup() const { return mDragGroup; }

private:
    math::Transform3<float> transformBindingFunction();
    void onTransformChanged();
    math::Vector4<float> colorBindingFunction();
    void onColorChanged();
    std::int32_t numberBindingFunction();
    void onNumberChanged();
    bool visibleBindingFunction();
    void onVisibleChanged();
    std::uint32_t renderingStateDirtyBindingFunction();

    std::unique_ptr<engine3D::SceneNode> mNode;
    // The icon's square, shared by every comment of the same icon size.
    std::shared_ptr<engine3D::VertexData> mIconQuad;
    SubEntity* mIcon = nullptr;
    std::unique_ptr<TextEntity> mNumberText;
    math::Vector3<float> mPressOffset{};
    math::Vector3<float> mPressPosition{};
    utilities::UndoCommandGroup* mDragGroup = nullptr;

public:
    // Placement at the comment's plan position, 12 above the plan, with the screen-constant
    // scale of the camera there; the entity's node follows it.
    utilities::Property<math::Transform3<float>, CommentEntity, &CommentEntity::transformBindingFunction,
                        &CommentEntity::onTransformChanged>
        transformBinding{this};
    // The comment's colour; the icon takes the palette entry it matches within 0.01.
    utilities::Property<math::Vector4<float>, CommentEntity, &CommentEntity::colorBindingFunction,
                        &CommentEntity::onColorChanged>
        colorBinding{this};
    // The comment's number, written on the icon.
    utilities::Property<std::int32_t, CommentEntity, &CommentEntity::numberBindingFunction,
                        &CommentEntity::onNumberChanged>
        numberBinding{this};
    // Shown in the settled plan view only; a selected comment that hides leaves the
    // selection.
    utilities::Property<bool, CommentEntity, &CommentEntity::visibleBindingFunction,
                        &CommentEntity::onVisibleChanged>
        visibleBinding{this};
    // Dirty counter: the number's font, the skin's "guiFont" at the device's size.
    utilities::Property<std::uint32_t, CommentEntity, &CommentEntity::renderingStateDirtyBindingFunction,
                        &CommentEntity::emptySlot>
        renderingStateDirtyBinding{this};
};

} // namespace core
