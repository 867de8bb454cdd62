// Painting walls by dragging a catalogue material onto a face in 3D: the drag slots with
// their command group, the live preview (rolled back and painted again at every move),
// the two guide lines near the ends of the face, and the paint of one side. Where the
// paint spreads when the finger is near an end is WallEntityPaintTargets.cpp.

#include <GLES3/gl3.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr const char* kDragGroupLabel = "WallEntity::dragEntered eDraggedDataTypeMaterial";
constexpr const char* kPaintLineName = "WallPaintLine";
// Fences and meshes: such a material dresses both sides of a wall (and then its top).
constexpr const char* kFenceCategory = "Grillages";
// The guide lines are drawn in the 3D overlay, as the selection lines are.
constexpr std::uint16_t kOverlayLayers = 64;
// How near an end of the face the finger spreads the paint, in screen points of a
// 326-dpi phone; the face must be three times as long on screen to show the guide lines.
constexpr float kEndReach = 40.0f;
// The guide lines stand this far in front of the face, towards the camera.
constexpr float kLineLift = 0.1f;
// A painted node keeps its control point (arch::ENodeFlag bit 0).
constexpr int kPaintedNodeFlags = 1;

const std::uint32_t kPositionsOnly = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D);

bool isFenceMaterial(const std::string& name) {
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    if (catalogue == nullptr || name.empty()) return false;
    const MaterialInformation information = catalogue->getMaterialInformation(name);
    return !information.id.empty() && information.categoryId == kFenceCategory;
}

// The screen density factor: 1 on a 326-dpi phone (264 dpi on larger screens).
float screenDensity() {
    const SkinManager* skin = SkinManager::getInstance();
    const double scale = skin != nullptr ? skin->getPointScale() : 1.0;
    return scale > 0.0 ? static_cast<float>(scale) : 1.0f;
}

// How far apart two plan points show on screen, in points of that density; 0 without a
// scene to ask.
float screenDistance(const Vec2& a, const Vec2& b) {
    EntityScene* scene = EntityScene::getInstance();
    return scene != nullptr ? scene->screenDistance(Vec3{a.x, a.y, 0.0f}, Vec3{b.x, b.y, 0.0f}) : 0.0f;
}

Vec2 cameraPlanPosition() {
    EditorCamera* camera = EditorCamera::getInstance();
    if (camera == nullptr) return {};
    const Vec3 position = camera->getCameraTransform().position;
    return {position.x, position.y};
}

// Paints one side of each target, or both sides of each for a fence.
void paintTargets(const std::vector<WallEntity::PaintTarget>& targets, const std::string& name, bool fence) {
    for (const WallEntity::PaintTarget& target : targets) {
        if (fence) {
            target.entity->paintSide(arch::eWallSideLeft, name);
            target.entity->paintSide(arch::eWallSideRight, name);
        } else {
            target.entity->paintSide(target.side, name);
        }
    }
}

} // namespace

// ---- The drag ----

bool WallEntity::dragEntered(SubEntity* subEntity, const math::Vector3<float>& point,
                             const MaterialPtr& material, bool quiet) {
    if (quiet) return true;
    if (isSelected())
        if (EntityTools* tools = EntityTools::getInstance()) tools->clearSelection();
    EditorHost* host = EditorHost::getInstance();
    mDragCommandGroup = host != nullptr ? host->beginCommandGroup(kDragGroupLabel, false) : nullptr;
    mEnteredFace = subEntity;
    dragMoved(subEntity, point, material, quiet);
    return true;
}

void WallEntity::dragMoved(SubEntity* subEntity, const math::Vector3<float>& point,
                           const MaterialPtr& material, bool quiet) {
    // Without the drag's own group the paint would be made for good, move after move.
    if (quiet || mDragCommandGroup == nullptr) return;
    EditorHost* host = EditorHost::getInstance();
    if (host == nullptr || !host->hasCommandGroup()) return;
    host->rollbackCommandGroup();

    arch::Wall* bound = wall();
    if (bound == nullptr || !material) return;
    const std::string& name = material->getName();
    const bool fence = isFenceMaterial(name);

    const auto found = std::find(mFaces.begin(), mFaces.end(), subEntity);
    const int index = found != mFaces.end() ? static_cast<int>(std::distance(mFaces.begin(), found)) : -1;
    if (index != arch::eWallSideLeft && index != arch::eWallSideRight) return;

    const math::Segment2<float> edge = bound->geometrySegment(static_cast<arch::EWallSide>(index));
    const Vec2 o = edge.start;
    const Vec2 t = edge.end;
    const Vec2 finger{point.x, point.y};
    const float h = kEndReach / screenDensity();
    const float e = screenDistance(finger, o);
    const float g = screenDistance(finger, t);

    if (e + g > 3.0f * h) {
        // The guide lines stand h (on screen) inside each end, a little towards the camera.
        const float length = screenDistance(o, t);
        const Vec2 inset = length > 0.0f ? (t - o) * (h / length) : Vec2{};
        const Vec2 p1 = o + inset;
        const Vec2 p2 = t - inset;
        const Vec2 eye = cameraPlanPosition();
        const Vec2 q1 = p1 + (eye - p1).normalized() * kLineLift;
        const Vec2 q2 = p2 + (eye - p2).normalized() * kLineLift;
        const float bottom = bound->altitude();
        const float top = bottom + bound->height();
        rebuildLineEntity({q1.x, q1.y, bottom}, {q1.x, q1.y, top}, mStartPaintLine);
        rebuildLineEntity({q2.x, q2.y, bottom}, {q2.x, q2.y, top}, mEndPaintLine);
        mStartPaintLine->setVisible(true);
        mEndPaintLine->setVisible(true);

        if (e < h || g < h) {
            std::vector<PaintTarget> targets;
            collectPaintTargets(index, targets);
            paintTargets(targets, name, fence);
            return;
        }
    }
    paintTargets({PaintTarget{this, index, 0}}, name, fence);
}

void WallEntity::dragExited(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool quiet) {
    if (!quiet) {
        mEnteredFace = nullptr;
        EditorHost* host = EditorHost::getInstance();
        if (mDragCommandGroup != nullptr && host != nullptr && host->hasCommandGroup())
            host->cancelCommandGroup();
        mDragCommandGroup = nullptr;
    }
    mStartPaintLine->setVisible(false);
    mEndPaintLine->setVisible(false);
}

void WallEntity::dropped(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                         bool quiet) {
    if (!quiet) {
        EditorHost* host = EditorHost::getInstance();
        if (mDragCommandGroup != nullptr && host != nullptr && host->hasCommandGroup())
            host->endCommandGroup();
        mDragCommandGroup = nullptr;
        StructureEntity::dropped(subEntity, point, material, quiet);
    }
    mEnteredFace = nullptr;
    mStartPaintLine->setVisible(false);
    mEndPaintLine->setVisible(false);
}

// ---- Paint and guide lines ----

void WallEntity::paintSide(int side, const std::string& name) {
    arch::Wall* bound = wall();
    if (bound == nullptr) return;
    for (int end : {0, 1}) {
        arch::NodeAnchorSide* anchorSide = bound->nodeAnchorSide(end, static_cast<arch::EWallSide>(side));
        if (anchorSide == nullptr) continue;
        anchorSide->setMaterial(name);
        if (arch::Node* node = anchorSide->anchor()->node()) node->setFlags(kPaintedNodeFlags);
    }
}

void WallEntity::rebuildLineEntity(const math::Vector3<float>& start, const math::Vector3<float>& end,
                                   SubEntity* line) {
    const utilities::Profiler::Scope scope("WallEntity::rebuildLineEntity");
    const Vec3 ends[2] = {start, end};
    engine3D::Renderable* renderable = line->renderable(0);
    if (renderable == nullptr) {
        auto owned = std::make_unique<engine3D::Renderable>(kPaintLineName);
        renderable = owned.get();
        auto vertexData = std::make_unique<engine3D::VertexData>(
            kPositionsOnly, GL_LINES, GL_DYNAMIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
        vertexData->setVertices(2, ends);
        renderable->setVertexData(vertexData.release(), true);
        renderable->updateBoundingBox();
        line->setRenderable(0, std::move(owned));
        // Drawn over the faces in 3D, as the selection lines are.
        renderable->setRenderLayers(kOverlayLayers);
        EditorHost* host = EditorHost::getInstance();
        renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
        return;
    }
    renderable->getVertexData()->setVertices(2, ends);
    renderable->updateBoundingBox();
    line->renderableChanged(0);
}

} // namespace core
