#include "Core/Entities/WallCotationEntity.h"

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/DimensionLine.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/ScreenScale.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Platform/Assert.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Color = math::Vector4<float>;

// The label and the icon live in the overlay layer; the label draws at 4, the icon at 2.
constexpr unsigned int kOverlayMask = 64;
constexpr unsigned int kLabelDrawOrder = 4;
constexpr std::uint32_t kIconDrawOrder = 2;
constexpr int kLabelAlignment = 2;
// Heights of the figure and of the label in the plan.
constexpr float kFigureZ = 11.0f;
constexpr float kLabelZ = 12.0f;
// The icon square's height inside its part.
constexpr float kIconZ = 3.0f;
// In screen units: the margin around the label, the extra offset while the dimensions are
// edited, and the gap between the frame and the icon.
constexpr float kFrameMargin = 5.0f;
constexpr float kEditingOffset = 5.0f;
constexpr float kIconGap = 2.5f;
// Below this a direction has no length.
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();
// The editor's second value, and the label heights below which no text is laid out yet.
constexpr float kEditorSecondValue = 10.0f;
constexpr float kNoLabelHeight = 0.01f;
// Text sizes: captured, selected while the dimensions are edited, otherwise.
constexpr float kCaptureTextSize = 20.0f;
constexpr float kEditingTextSize = 35.0f;
constexpr float kPlainTextSize = 30.0f;
constexpr std::int32_t kWrapClamp = 0;

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

bool wallDimensionChanging() {
    EntityTools* tools = EntityTools::getInstance();
    return tools != nullptr && tools->isWallDimensionChanging();
}

void requestRepaint() {
    if (EditorHost* host = EditorHost::getInstance()) host->requestRepaint();
}

SubEntity* makePart(Entity& entity, const char* name, const char* program) {
    SubEntity* part = entity.createSubEntity(name);
    part->material()->setShaderProgram(program);
    return part;
}

// The colours, text size and icon of one look of the figure.
struct Look {
    Color line;
    Color frameFill;
    Color frameBorder;
    Color text;
    float textSize;
    // The icon image's path; empty for none.
    std::string icon;
};

} // namespace

WallCotationEntity::WallCotationEntity(WallEntity* startEntity, std::uint32_t startControlPoint,
                                       arch::EWallSide startSide, WallEntity* endEntity,
                                       std::uint32_t endControlPoint, arch::EWallSide endSide)
    : Entity(eTypeCotation), mStartWallEntity(startEntity), mStartControlPoint(startControlPoint),
      mStartSide(startSide), mEndWallEntity(endEntity), mEndControlPoint(endControlPoint), mEndSide(endSide) {
}

void WallCotationEntity::registerWithRunEnds() {
    if (mStartWallEntity == mEndWallEntity) {
        if (mStartWallEntity != nullptr) mStartWallEntity->setDimensionEntity(mStartSide, shared_from_this());
        return;
    }
    if (mStartWallEntity != nullptr) mStartWallEntity->setDimensionEntity(mStartSide, shared_from_this());
    if (mEndWallEntity != nullptr) mEndWallEntity->setDimensionEntity(mEndSide, shared_from_this());
}

WallCotationEntity::~WallCotationEntity() {
    if (mLabel != nullptr) {
        mLabel->onDetached();
        if (mLabelNode != nullptr && mLabel->sceneNode.mutableValue() == mLabelNode.get())
            mLabelNode->detachMovableObject(mLabel.get());
    }
    if (mLabelNode != nullptr) mLabelNode->setParent(nullptr);
    // Deleted here, the node first, before the rest of the entity is torn down.
    mLabelNode.reset();
    mLabel.reset();
}

void WallCotationEntity::construct() {
    setSelectable(false);
    setDraggable(false);
    mArrow = makePart(*this, kArrow, "DiffuseColor");
    mArrow->material()->setLineWidth(1.0f);
    mLine = makePart(*this, kLine, "DiffuseColor");
    mLine->material()->setLineWidth(1.0f);
    mFrameFill = makePart(*this, kFrameFill, "DiffuseColor");
    mFrameFill->material()->setTransparencyType(engine3D::Material::eTransparencyAlwaysBlended);
    mFrameBorder = makePart(*this, kFrameBorder, "DiffuseColor");

    mLabel = std::make_unique<TextEntity>();
    mLabel->setHorizontalAlignment(kLabelAlignment);
    mLabel->setVerticalAlignment(kLabelAlignment);
    mLabel->setScene(architectureScene());
    mLabel->setRenderLayers(kOverlayMask);
    mLabel->setDrawOrder(kLabelDrawOrder);
    mLabel->onAttached();

    mLabelNode = std::make_unique<engine3D::SceneNode>();
    math::Transform3<float> down;
    down.lookAt({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    mLabelNode->transform.set(down);

    mEditIcon = makePart(*this, kEditIcon, "DiffuseTexture");
    mEditIcon->setVisible(false);
    mEditIcon->setPickable(false);
}

void WallCotationEntity::destroy() {
    if (mDestroying) return;
    // Held through the unregistering, which lets go of the run ends' shares: the line must
    // outlive onDetached, however its caller reached it.
    const std::shared_ptr<WallCotationEntity> held = weak_from_this().lock();
    VMR_ASSERT_VOID(held != nullptr,
                    "WallCotationEntity::destroy: a line not made by WallCotationEntity::make");
    mDestroying = true;
    onDetached();
}

void WallCotationEntity::onAttached() {
    if (mLabelNode != nullptr) {
        mLabelNode->setParent(sceneNode.mutableValue());
        if (mLabel != nullptr && mLabel->sceneNode.mutableValue() == nullptr)
            mLabelNode->attachMovableObject(mLabel.get());
    }
    rebuild();
}

void WallCotationEntity::onDetached() {
    unregister();
    if (mLabelNode != nullptr) {
        if (mLabel != nullptr && mLabel->sceneNode.mutableValue() == mLabelNode.get())
            mLabelNode->detachMovableObject(mLabel.get());
        mLabelNode->setParent(nullptr);
    }
}

void WallCotationEntity::unregister() {
    // Each pointer is cleared before the release: a release may come back here through
    // destroy, which then finds nothing more to do.
    WallEntity* start = mStartWallEntity;
    WallEntity* end = mEndWallEntity;
    mStartWallEntity = nullptr;
    mEndWallEntity = nullptr;
    if (start == end) {
        if (start != nullptr) start->releaseDimensionEntity(mStartSide, this);
        return;
    }
    if (start != nullptr) start->releaseDimensionEntity(mStartSide, this);
    if (end != nullptr) end->releaseDimensionEntity(mEndSide, this);
}

void WallCotationEntity::setVisible(bool visible) {
    if (visibleFlag.mutableValue() == visible) return;
    visibleFlag.set(visible);
    Entity::setVisible(visible);
    if (mLabel != nullptr) mLabel->setVisible(false);
    if (mEditIcon != nullptr) mEditIcon->setVisible(false);
    renderingStateDirty.setDirty();
}

bool WallCotationEntity::released(SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) {
    const Vec3 position =
        mLabelNode != nullptr ? mLabelNode->worldTransform.get().position : Vec3{0.0f, 0.0f, 0.0f};
    if (EditorHost* host = EditorHost::getInstance())
        host->editWallCotation(this, mLength, kEditorSecondValue, position, true);
    return true;
}

void WallCotationEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                           float spare) {
    dirty.get();
    renderingStateDirty.get();
    if (mLabel != nullptr) mLabel->updateApplicationEditionModeState(mode, elapsed, spare);
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

math::Vector3<float> WallCotationEntity::scaleDirtyBinding() {
    return ScreenScale::get().atDepthZero();
}

bool WallCotationEntity::touches(const arch::Wall* startWall, const arch::Wall* endWall,
                                 const arch::Wall* wall, arch::EWallSide side) const {
    return (wall == startWall && side == mStartSide) || (wall == endWall && side == mEndSide);
}

bool WallCotationEntity::selectedBinding() {
    arch::Wall* startWall = mStartWallEntity != nullptr ? mStartWallEntity->wall() : nullptr;
    arch::Wall* endWall = mEndWallEntity != nullptr ? mEndWallEntity->wall() : nullptr;
    EntityTools* tools = EntityTools::getInstance();
    if (tools == nullptr) return false;
    for (ElementEntity* entity : tools->getElementEntitySelections()) {
        if (WallEntity* wallEntity = entity->asWallEntity()) {
            arch::Wall* wall = wallEntity->wall();
            if (wall == nullptr) continue;
            for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight})
                for (int end : {0, 1}) {
                    const arch::Wall::CotationRunEnd runEnd = wall->cotationRunEnd(side, end);
                    if (touches(startWall, endWall, runEnd.wall, runEnd.side)) return true;
                }
        } else if (RoomEntity* roomEntity = entity->asRoomEntity()) {
            arch::Room* room = roomEntity->room();
            if (room == nullptr) continue;
            std::vector<arch::Wall*> walls;
            room->walls(walls, false);
            for (arch::Wall* wall : walls) {
                // The side of the wall that faces the room.
                const arch::EWallSide side = wall->roomOnSide(arch::eWallSideLeft) == room
                                                 ? arch::eWallSideLeft
                                                 : arch::eWallSideRight;
                for (int end : {0, 1}) {
                    const arch::Wall::CotationRunEnd runEnd = wall->cotationRunEnd(side, end);
                    if (touches(startWall, endWall, runEnd.wall, runEnd.side)) return true;
                }
            }
        }
    }
    return false;
}

std::uint32_t WallCotationEntity::dirtyBinding() {
    rebuild();
    return dirty.nextCount();
}

math::Vector2<float> WallCotationEntity::runCorner(arch::Wall& wall, std::uint32_t controlPoint,
                                                   arch::EWallSide side) {
    // The outline's points: 1 and 2 the right corners, 4 and 5 the left ones (start, end).
    const bool left = side == arch::eWallSideLeft;
    const std::size_t index = controlPoint == 0 ? (left ? 5 : 1) : (left ? 4 : 2);
    const math::Ring2<float>& outline = wall.geometry().outer;
    return index < outline.size() ? outline[index] : Vec2{0.0f, 0.0f};
}

// The angle of the line against the x axis, counted clockwise, then folded by half a turn
// into [-pi/2, pi/2] so that the text reads from left to right (or from bottom to top).
// The comparison is made in double precision on the float angle, so that a vertical line
// (whose float angle lies just past a quarter turn) folds: a line towards +y turns the
// label by -90 degrees, one towards -y by +90 degrees.
float WallCotationEntity::labelAngle(const math::Vector2<float>& direction) {
    constexpr double kQuarter = std::numbers::pi / 2.0;
    constexpr float kHalf = std::numbers::pi_v<float>;
    float alpha = math::angleBetween(direction, Vec2{1.0f, 0.0f});
    if (direction.y > 0.0f) alpha = -alpha;
    if (static_cast<double>(alpha) > kQuarter)
        alpha -= kHalf;
    else if (static_cast<double>(alpha) < -kQuarter)
        alpha += kHalf;
    return alpha;
}

WallCotationEntity::Run WallCotationEntity::runBinding() {
    Run run;
    if (!isVisible()) return run;
    const bool partShown =
        (mLabel != nullptr && mLabel->isVisible()) || (mArrow != nullptr && mArrow->isVisible()) ||
        (mFrameFill != nullptr && mFrameFill->isVisible()) ||
        (mFrameBorder != nullptr && mFrameBorder->isVisible()) || (mLine != nullptr && mLine->isVisible()) ||
        (mEditIcon != nullptr && mEditIcon->isVisible());
    if (!partShown || mLabel == nullptr) return run;
    if (mStartWallEntity == nullptr || mEndWallEntity == nullptr) return run;
    arch::Wall* startWall = mStartWallEntity->wall();
    arch::Wall* endWall = mEndWallEntity->wall();
    if (startWall == nullptr || endWall == nullptr) return run;

    run.drawn = true;
    run.selected = selected.get();
    if (run.selected) {
        EntityScene* scene = EntityScene::getInstance();
        run.gripExtent = scene != nullptr ? scene->wallGripExtent() : 0.0f;
        run.editing = wallDimensionChanging();
    }
    run.a0 = runCorner(*startWall, mStartControlPoint, mStartSide);
    run.b0 = runCorner(*endWall, mEndControlPoint, mEndSide);
    return run;
}

void WallCotationEntity::rebuild() {
    // A copy: drawing marks what the run read, and a read of it then would evaluate it again.
    const Run run = this->run.get();
    if (!run.drawn) return;

    const Vec3 scale = scaleDirty.get();
    const float s = scale.x;
    float h = mLabel->height();
    if (h < kNoLabelHeight) {
        mLabel->setText(kPlaceholderText);
        h = mLabel->height();
    }

    // How far the line lies outside the side: half a frame, past the wall grip's tab while
    // the run is selected, a little more while the dimensions are edited.
    const float t = s * (h + kFrameMargin) / 2.0f;
    float f = t;
    if (run.selected) {
        f = t + run.gripExtent;
        if (run.editing) f += kEditingOffset * s;
    }

    const Vec2 a0 = run.a0;
    const Vec2 b0 = run.b0;
    const Vec2 d0 = b0 - a0;
    const float l0 = d0.length();
    const Vec2 u = l0 >= kDirectionEpsilon ? Vec2{d0.x / l0, d0.y / l0} : Vec2{0.0f, 0.0f};
    // The outer side of the wall side: to the left of the run for a left side seen from
    // the wall's start (or a right side seen from its end), to the right otherwise.
    const bool turnLeft = (mStartControlPoint == 0) == (mStartSide == arch::eWallSideLeft);
    const Vec2 n = turnLeft ? Vec2{-u.y, u.x} : Vec2{u.y, -u.x};
    const Vec2 o{n.x * f, n.y * f};
    mScreenOffset = {scale.x != 0.0f ? o.x / scale.x : 0.0f, scale.y != 0.0f ? o.y / scale.y : 0.0f};
    const Vec2 a = a0 + o;
    const Vec2 b = b0 + o;
    const Vec2 middle{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};

    mLength = drawDimensionLine(
        {mArrow, mLine, mFrameFill, mFrameBorder, mLabel.get(), mLabelNode.get(), &mWrittenText}, a, b, s,
        DimensionLineNames::eWallDimension, false);

    // The label sits over the middle and turns with the line, staying readable. Its node is
    // set once, with all of its placement: each change of it marks the label's placement and
    // boxes again.
    const Vec2 d = b - a;
    const Vec2 direction =
        mLength > 0.0f && d.length() >= kDirectionEpsilon ? d.normalized() : Vec2{0.0f, 0.0f};
    const float alpha = labelAngle(direction);
    math::Transform3<float> placement = mLabelNode->transform.mutableValue();
    placement.position = {middle.x, middle.y, kLabelZ};
    placement.orientation =
        math::Quaternion<float>(std::cos(alpha / 2.0f), 0.0f, 0.0f, -std::sin(alpha / 2.0f));
    placement.scale = labelScale(scale);
    mLabelNode->transform.set(placement);

    placeEditIcon(scale, middle, h, mLabel->width());
    requestRepaint();
}

math::Vector3<float> WallCotationEntity::labelScale(const math::Vector3<float>& scale) {
    // In an orthographic view (the plan's) the label's screen scale is the figure's: it is
    // given with the rest of the label's placement, on its node, and a zoom moves and scales
    // the label in one change. The label scales itself at its own depth in any other view.
    const bool byNode = ScreenScale::get().sameAtEveryDepth();
    mLabel->setKeepsScreenSize(!byNode);
    // As the label would scale itself: by the size of its part's texture, a glyph atlas
    // counting as 1 by 1.
    float w = 0.0f;
    float h = 0.0f;
    if (!byNode || !mLabel->subEntityTextureSize(mLabel->textSubEntity(), w, h)) return {1.0f, 1.0f, 1.0f};
    return {scale.x * h, scale.y, scale.z * w};
}

void WallCotationEntity::placeEditIconSquare(engine3D::Renderable* icon,
                                             const engine3D::DynamicStorage& storage) {
    if (icon != nullptr) {
        storage.uploadTo(*icon->getVertexData());
        icon->updateBoundingBox();
        mEditIcon->renderableChanged(0);
        return;
    }

    auto created = std::make_unique<engine3D::Renderable>("CotationEditIcon");
    created->setVertexData(storage.createVertexData(true, true, false).release(), true);
    created->setRenderLayers(kOverlayMask);
    created->sortOrder = kIconDrawOrder;
    created->cullFaceEnabled = false;
    created->setScene(architectureScene());
    mEditIcon->setRenderable(0, std::move(created));
}

void WallCotationEntity::placeEditIcon(const math::Vector3<float>& scale, const math::Vector2<float>& middle,
                                       float h, float w) {
    const float k = (h + kFrameMargin) / 2.0f;
    engine3D::Renderable* icon = mEditIcon->renderable(0);
    // The square follows the label's height only: a zoom leaves it as it is.
    if (icon == nullptr || k != mEditIconHalfSide) {
        engine3D::DynamicStorage storage;
        storage.reset(GL_TRIANGLES, 6, false, true, false);
        storage.addQuad({Vec3{-k, -k, kIconZ}, Vec3{k, -k, kIconZ}, Vec3{k, k, kIconZ}, Vec3{-k, k, kIconZ}},
                        {Vec2{0.0f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f}, Vec2{1.0f, 0.0f}});
        placeEditIconSquare(icon, storage);
        mEditIconHalfSide = k;
    }

    // On the line's direction, just after the frame's end.
    const float s = scale.x;
    const math::Quaternion<float> turn = mLabelNode->transform.mutableValue().orientation;
    const Vec3 along = turn.rotate(
        Vec3{s * (h + kFrameMargin) / 2.0f + s * (w + kFrameMargin) / 2.0f + kIconGap * s, 0.0f, 0.0f});
    mEditIconPlacement = mEditIcon->transform.mutableValue();
    mEditIconPlacement.scale = scale;
    mEditIconPlacement.position = Vec3{middle.x, middle.y, kFigureZ} + along;
    mEditIconPlaced = false;
    // A hidden icon is neither drawn nor picked: its placement waits for the rendering state
    // to show it, so that a zoom moves only what shows.
    if ((mEditIcon->flags.mutableValue() & SubEntity::ePropertyVisible) != 0) applyEditIconPlacement();
}

void WallCotationEntity::applyEditIconPlacement() {
    if (mEditIconPlaced) return;
    mEditIconPlaced = true;
    mEditIcon->transform.set(mEditIconPlacement);
}

std::uint32_t WallCotationEntity::renderingStateDirtyBinding() {
    // Nothing to colour before construct made the parts.
    if (mLabel == nullptr) return renderingStateDirty.nextCount();
    EditorHost* host = EditorHost::getInstance();
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;
    SkinManager* skin = SkinManager::getInstance();

    Look look;
    if (capturing == eCapturingPlan) {
        const Color dark{0.1f, 0.1f, 0.1f, 0.7f};
        const Color clear{1.0f, 1.0f, 1.0f, 0.0f};
        look = {dark, clear, clear, dark, kCaptureTextSize, std::string()};
    } else if (selected.get() && wallDimensionChanging()) {
        look.textSize = kEditingTextSize;
        if (skin != nullptr) {
            look.line = skin->dimensionLineSelectedColor.get();
            look.frameFill = skin->dimensionFrameSelectedColor.get();
            look.frameBorder = skin->dimensionFrameBorderSelectedColor.get();
            look.text = skin->dimensionTextSelectedColor.get();
            look.icon = skin->getImagePath(skin->dimensionEditIcon.get(), true);
        }
    } else {
        look.textSize = kPlainTextSize;
        if (skin != nullptr) {
            look.line = skin->dimensionLineColor.get();
            look.frameFill = skin->dimensionFrameColor.get();
            look.frameBorder = skin->dimensionFrameBorderColor.get();
            look.text = skin->dimensionTextColor.get();
        }
    }

    mArrow->material()->setDiffuseColor(look.line);
    mLine->material()->setDiffuseColor(look.line);
    mFrameFill->material()->setDiffuseColor(look.frameFill);
    mFrameBorder->material()->setDiffuseColor(look.frameBorder);
    mLabel->setColor(look.text);

    const bool shown = visibleFlag.get();
    const bool withIcon = shown && !look.icon.empty();
    mFrameFill->setPickable(withIcon);
    mLabel->setFont(skin != nullptr ? skin->guiFont.get() : std::string(), look.textSize);
    mLabel->setVisible(shown && mLength > 0.0f);
    mEditIcon->setVisible(withIcon);
    if (withIcon) applyEditIconPlacement();
    mEditIcon->setPickable(withIcon);
    mEditIcon->material()->setDiffuseTexture(look.icon, false, kWrapClamp);
    requestRepaint();
    return renderingStateDirty.nextCount();
}

} // namespace core
