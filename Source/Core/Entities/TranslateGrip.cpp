/*
 * Builds a square handle out of two parts that share one quad, so the area that can be picked
 * matches the square that is drawn. A request to show the handle is only stored; the per-frame
 * update reads two bindings, which pass the request on to both parts and rescale the node the grip
 * hangs on. Until the first update both parts stay hidden.
 */
#include "Core/Entities/TranslateGrip.h"

#include <array>
#include <vector>

#include "Core/Entities/GripParts.h"
#include "Core/Entities/SubEntity.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Vector2.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

const char* kindName(std::uint32_t kind) {
    switch (kind) {
    case TranslateGrip::eKindHorizontal:
        return "horizontal";
    case TranslateGrip::eKindVertical:
        return "vertical";
    default:
        return "all";
    }
}

} // namespace

TranslateGrip::TranslateGrip(std::uint32_t gripKind, const std::string& image, float halfSize)
    : Entity(eTypeGrip), mKind(gripKind) {
    // The kind names both parts: kind 0 gives "horizontal" and "horizontalOverlay".
    const std::string name = kindName(mKind);
    mGrip = createSubEntity(name);
    grip_parts::giveSkinImage(*mGrip, image);
    mOverlay = createSubEntity(name + "Overlay");
    grip_parts::giveSkinImage(*mOverlay, image);

    // With eKindAll and a halfSize of 15 the side is 30; the fixed kinds ignore halfSize and get h
    // = 10 and a side of 20.
    const float h = mKind == eKindAll ? halfSize : kFixedSize / 2.0f;
    mSize = 2.0f * h;
    // The texture's u runs along y and its v along x.
    engine3D::DynamicStorage quad;
    quad.addQuad(
        std::array<Vec3, 4>{Vec3{-h, -h, 5.0f}, Vec3{h, -h, 5.0f}, Vec3{h, h, 5.0f}, Vec3{-h, h, 5.0f}},
        std::vector<Vec2>{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    grip_parts::addQuad(*mGrip, "translateGrip_" + name, quad);
    engine3D::Renderable* overlay = grip_parts::addQuad(*mOverlay, "translateGripOverlay_" + name, quad);

    // Hidden until the first update decides: a grip made during a frame, after the grips
    // were updated, would otherwise be drawn once unscaled.
    mGrip->setVisible(false);
    mOverlay->setVisible(false);

    grip_parts::putInOverlay(*overlay, kDrawOrder);
    setDraggable(true);
}

TranslateGrip::~TranslateGrip() = default;

void TranslateGrip::setVisible(bool shown) {
    visible.set(shown);
}

void TranslateGrip::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    // Reading a binding is what runs its function, so without this read a stored request would not
    // reach the parts.
    visibleDirtyBinding.get();
    scaleDirtyBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t TranslateGrip::visibleDirtyBindingFunction() {
    const bool shown = grip_parts::shows(visible.get());
    for (SubEntity* part : {mGrip, mOverlay})
        if (part != nullptr) part->setVisible(shown);
    return visibleDirtyBinding.nextCount();
}

math::Vector3<float> TranslateGrip::scaleDirtyBindingFunction() {
    engine3D::SceneNode* node = sceneNode.get();
    if (node == nullptr) return {1.0f, 1.0f, 1.0f};
    // One factor for all three axes keeps the square a square: at 0.5 a side of 20 spans 10 units.
    const float s = grip_parts::keepSizeOnScreen(*node);
    return {s, s, s};
}

} // namespace core
