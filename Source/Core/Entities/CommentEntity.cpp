#include "Core/Entities/CommentEntity.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Validity.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ScreenScale.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

constexpr const char* kIconName = "comment";
// The raster the skin's icon is rendered to (from "tool_comment_white.svg" beside it).
constexpr const char* kIconImage = "tool_comment_white.webp";
constexpr const char* kDragGroupLabel = "CommentEntity::pressed drag begin";
// The overlay layer: drawn last, without depth test.
constexpr unsigned int kOverlayMask = 64;
constexpr unsigned int kIconOrder = 0;
constexpr unsigned int kNumberOrder = 1;
constexpr float kPlanHeight = 12.0f;
constexpr float kScaleAttenuation = 0.98f;
constexpr float kPhoneFontSize = 28.0f;
constexpr float kFontSize = 40.0f;
constexpr float kPaletteTolerance = 0.01f;
constexpr std::int32_t kPhone = 1;

// The four tints of the icon: blue, green, red, yellow.
constexpr std::array<math::Vector4<float>, 4> kPalette = {{
    {0.0f, 0.34f, 0.78f, 1.0f},
    {0.0f, 0.77f, 0.31f, 1.0f},
    {0.78f, 0.0f, 0.0f, 1.0f},
    {0.94f, 0.7f, 0.0f, 1.0f},
}};

bool onPhone() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade != nullptr && facade->getDeviceType() == kPhone;
}

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

// The icon's square of half side `h` with its texture coordinates. Every comment draws the
// same square (its node places and scales it), so one vertex data serves them all: made by
// the first comment that needs it, it lives while a comment holds it, and then goes with its
// GL buffers. Nothing ever writes into it.
std::shared_ptr<engine3D::VertexData> sharedIconQuad(float h) {
    // One per icon size: the phone's and the other devices'.
    static std::weak_ptr<engine3D::VertexData> phoneQuad;
    static std::weak_ptr<engine3D::VertexData> otherQuad;
    std::weak_ptr<engine3D::VertexData>& slot =
        h == CommentEntity::kPhoneIconHalfSize ? phoneQuad : otherQuad;
    if (std::shared_ptr<engine3D::VertexData> held = slot.lock()) return held;
    engine3D::DynamicStorage quad;
    quad.addQuad({math::Vector3<float>{-h, h, 0.0f}, math::Vector3<float>{h, h, 0.0f},
                  math::Vector3<float>{h, -h, 0.0f}, math::Vector3<float>{-h, -h, 0.0f}},
                 {math::Vector2<float>{0.0f, 1.0f}, math::Vector2<float>{1.0f, 1.0f},
                  math::Vector2<float>{1.0f, 0.0f}, math::Vector2<float>{0.0f, 0.0f}});
    std::shared_ptr<engine3D::VertexData> made = quad.createVertexData(false, true, false);
    slot = made;
    return made;
}

bool within(const math::Vector4<float>& a, const math::Vector4<float>& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

} // namespace

CommentEntity::CommentEntity(arch::Comment* comment, StoreyNode* storeyNode)
    : ElementEntity(comment, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    setSceneNode(mNode.get());
    const bool editable = isEditable();
    setSelectable(editable);
    setDraggable(false);

    // The icon: a textured square about the entity's origin.
    mIcon = createSubEntity(kIconName);
    mIcon->material()->setShaderProgram("DiffuseColorTexture");
    if (SkinManager* skin = SkinManager::getInstance())
        mIcon->material()->setDiffuseTexture(skin->getImagePath(kIconImage, true), true, 0);
    mIconQuad = sharedIconQuad(onPhone() ? kPhoneIconHalfSize : kIconHalfSize);
    auto owned = std::make_unique<engine3D::Renderable>(kIconName);
    engine3D::Renderable* renderable = owned.get();
    renderable->setVertexData(mIconQuad.get(), false);
    mIcon->addRenderable(std::move(owned));
    renderable->setRenderLayers(kOverlayMask);
    renderable->setScene(architectureScene());
    renderable->cullFaceEnabled = false;
    renderable->sortOrder = kIconOrder;
    if (editable) {
        mIcon->setPickable(true);
        mIcon->setPickMark(true);
    }

    // The number, on the entity's node so that it scales with the icon.
    mNumberText = std::make_unique<TextEntity>();
    mNumberText->setColor({0.0f, 0.0f, 0.0f, 1.0f});
    mNumberText->onAttached();
    mNumberText->setHorizontalAlignment(2);
    mNumberText->setVerticalAlignment(2);
    mNumberText->setVisible(true);
    mNumberText->setKeepsScreenSize(false);
    mNumberText->setScene(architectureScene());
    mNumberText->setRenderLayers(kOverlayMask);
    // Both draw without depth test: the number after the icon, so that it shows on it.
    mNumberText->setDrawOrder(kNumberOrder);
    mNumberText->setPartPosition({0.0f, onPhone() ? kPhoneNumberHeight : kNumberHeight, 0.0f});
    mNode->attachMovableObject(mNumberText.get());
}

CommentEntity::~CommentEntity() {
    // The icon's square is shared: the renderable leaves it before this entity lets go of it.
    if (engine3D::Renderable* icon = mIcon->renderable(0)) icon->setVertexData(nullptr, false);
    mNode->detachMovableObject(mNumberText.get());
    mNumberText->onDetached();
    // Deleted before the entity leaves its node.
    mNumberText.reset();
    setSceneNode(nullptr);
}

arch::Comment* CommentEntity::comment() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asComment() : nullptr;
}

void CommentEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    // Opened here, before any read, so that the gate holds every property the update reads:
    // the scene's frame loop skips the entity while none of them changed, and a gate
    // opened first by the element entity would know only its own reads.
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    transformBinding.get();
    colorBinding.get();
    numberBinding.get();
    visibleBinding.get();
    renderingStateDirtyBinding.get();
    mNumberText->updateApplicationEditionModeState(mode, elapsed, spare);
    ElementEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

// ---- Bindings ----

math::Transform3<float> CommentEntity::transformBindingFunction() {
    arch::Comment* bound = comment();
    math::Transform3<float> placed;
    if (bound != nullptr) {
        const math::Vector3<float>& at = bound->position();
        placed.position = {at.x, at.y, kPlanHeight};
    }
    if (EditorCamera* camera = EditorCamera::getInstance()) {
        // An orthographic view (the plan's) gives every comment the one shared scale.
        ScreenScale& shared = ScreenScale::get();
        const float s = shared.sameAtEveryDepth()
                            ? shared.markScale(kScaleAttenuation)
                            : camera->computeGripScale(placed.position, kScaleAttenuation);
        placed.scale = {s, s, s};
    }
    return placed;
}

void CommentEntity::onTransformChanged() {
    mNode->transform.set(transformBinding.cachedValue());
}

math::Vector4<float> CommentEntity::colorBindingFunction() {
    arch::Comment* bound = comment();
    return bound != nullptr ? bound->color() : math::Vector4<float>{};
}

void CommentEntity::onColorChanged() {
    const math::Vector4<float>& color = colorBinding.cachedValue();
    for (const math::Vector4<float>& entry : kPalette) {
        if (!within(color, entry, kPaletteTolerance)) continue;
        mIcon->material()->setDiffuseColor(entry);
        return;
    }
}

std::int32_t CommentEntity::numberBindingFunction() {
    arch::Comment* bound = comment();
    return bound != nullptr ? bound->number() : 0;
}

void CommentEntity::onNumberChanged() {
    // Shown and hidden with the icon only (onVisibleChanged): a comment renumbered while
    // hidden keeps its number hidden.
    mNumberText->setText(std::to_string(numberBinding.cachedValue()));
}

bool CommentEntity::visibleBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    return (host != nullptr ? host->editionMode() : arch::eEditionModePlan) == arch::eEditionModePlan;
}

void CommentEntity::onVisibleChanged() {
    const bool visible = visibleBinding.cachedValue();
    setVisible(visible);
    mNumberText->setVisible(visible);
    if (!visible && isSelected())
        if (EntityTools* tools = EntityTools::getInstance()) tools->clearSelection();
}

std::uint32_t CommentEntity::renderingStateDirtyBindingFunction() {
    SkinManager* skin = SkinManager::getInstance();
    mNumberText->setFont(skin != nullptr ? skin->guiFont.get() : std::string(),
                         onPhone() ? kPhoneFontSize : kFontSize);
    return renderingStateDirtyBinding.nextCount();
}

// ---- Selection and the drag ----

void CommentEntity::onSelected() {
    ElementEntity::onSelected();
    setDraggable(true);
}

void CommentEntity::onUnselected() {
    ElementEntity::onUnselected();
    setDraggable(false);
}

void CommentEntity::pressed(SubEntity*, const math::Vector3<float>* position,
                            const engine3D::GUILocatedEvent&) {
    arch::Comment* bound = comment();
    if (bound == nullptr) return;
    mPressPosition = bound->position();
    mPressOffset = position != nullptr ? mPressPosition - *position : math::Vector3<float>{};
    if (isSelected())
        if (EditorHost* host = EditorHost::getInstance())
            mDragGroup = host->beginCommandGroup(kDragGroupLabel, true);
}

bool CommentEntity::moved(SubEntity*, const math::Vector3<float>& point, const math::Vector2<float>&) {
    // Each move replaces the last one: the group holds one position change at most. Only
    // the drag's own group is rolled back: without one, the open group is someone else's
    // and what it holds must stay.
    if (mDragGroup != nullptr)
        if (EditorHost* host = EditorHost::getInstance()) host->rollbackCommandGroup();
    if (arch::Comment* bound = comment())
        bound->setPosition({mPressOffset.x + point.x, mPressOffset.y + point.y, mPressPosition.z});
    return true;
}

bool CommentEntity::released(SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) {
    bool kept = false;
    if (mDragGroup != nullptr) {
        arch::Comment* bound = comment();
        kept = bound == nullptr || bound->validity() == arch::eValid;
        if (EditorHost* host = EditorHost::getInstance()) {
            // An invalid comment goes back to where it was, and nothing stays to undo.
            if (kept)
                host->endCommandGroup();
            else
                host->cancelCommandGroup();
        }
    }
    mDragGroup = nullptr;
    mPressOffset = {};
    mPressPosition = {};
    return kept;
}

} // namespace core
