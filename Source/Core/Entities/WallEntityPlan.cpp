// The wall entity's plan drawings: the fill (the piece's top outline at its top height),
// its stroke, the dashed axis of an invisible piece and the thick outline drawn while a
// thumbnail is captured. The plan is the engine's top view: each drawing is one renderable
// in the architecture scene's plan layer, made the first time its binding runs and then
// refilled in place.

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "Architecture/Walls/Wall.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Entities/WallEntityFills.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/Ring2.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// The plan layer, and the draw orders within it: the fill first, the dash over it, the
// strokes last.
constexpr std::uint16_t kPlanLayers = 8;
constexpr std::uint32_t kFillOrder = 2;
constexpr std::uint32_t kDashOrder = 4;
constexpr std::uint32_t kStrokeOrder = 5;

// The dash: 4 units drawn in every 6, 1.5 wide, the unit being a thousandth of the scale.
// The scale is fixed outside the plan view; in the plan it keeps the dash's size on screen.
constexpr float kDashLift = 0.02f;
constexpr float kFixedDashScale = 10.0f;
constexpr float kDashScaleFactor = 6000.0f;
constexpr float kDashAttenuation = 0.97f;
constexpr float kDashStep = 0.006f;
constexpr float kDashLength = 0.004f;
constexpr float kDashWidth = 0.0015f;
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();

// The capture outline is 0.0015 of the plan view's size wide; a band larger than this is
// a degenerate join and is left out.
constexpr float kThumbnailWidth = 0.0015f;
constexpr float kDefaultOrthoSize = 5.0f;
constexpr float kLargestBandArea = 90000.0f;

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

// The storage every drawing is built in before it is uploaded: emptied, never shrunk.
engine3D::DynamicStorage& scratchStorage(GLenum mode, bool withTexCoords) {
    thread_local engine3D::DynamicStorage storage;
    storage.setVertexCount(0);
    storage.reset(mode, 0, false, withTexCoords, false);
    return storage;
}

// Appends the quad (c0, c1, c2, c3) at height z as the triangles (c0, c1, c2), (c2, c3, c0).
void appendQuad(std::vector<Vec3>& out, const Vec2& c0, const Vec2& c1, const Vec2& c2, const Vec2& c3,
                float z) {
    const Vec3 a{c0.x, c0.y, z}, b{c1.x, c1.y, z}, c{c2.x, c2.y, z}, d{c3.x, c3.y, z};
    out.insert(out.end(), {a, b, c, c, d, a});
}

// Bit for bit, so that the copied triangles are those the tessellator would make.
bool sameBits(const arch::Wall::FaceList& a, const arch::Wall::FaceList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (std::memcmp(&a[i][j].x, &b[i][j].x, sizeof(float)) != 0 ||
                std::memcmp(&a[i][j].y, &b[i][j].y, sizeof(float)) != 0 ||
                std::memcmp(&a[i][j].z, &b[i][j].z, sizeof(float)) != 0)
                return false;
    }
    return true;
}

// Whether the renderable `sub` is about to make starts enabled: as `shown` is visible, which
// the frame has set before it builds the drawings. Read without recording it: once made,
// the part enables and disables its renderable itself, and a binding that depended on the
// visibility would run again on every switch between the plan and 3D.
bool shownWhenMade(SubEntity* sub, SubEntity* shown) {
    return sub->renderable(0) == nullptr && (shown->flags.mutableValue() & SubEntity::ePropertyVisible) != 0;
}

// The fills of the entity's storey node; entities outside any node (made alone, in tests)
// share one per thread.
WallEntityFills& fillsOf(StoreyNode* node) {
    if (node != nullptr) return node->wallEntityFills();
    thread_local WallEntityFills unowned;
    return unowned;
}

} // namespace

WallEntityFills::Slot& WallEntityFills::slotOf(const arch::Wall::FaceList& polygons) {
    constexpr unsigned kBits = 8;
    if (mSlots.empty()) mSlots.resize(std::size_t{1} << kBits);
    // FNV-1a over the points' bits.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const arch::Wall::FacePolygon& polygon : polygons) {
        for (const Vec3& point : polygon) {
            for (const float value : {point.x, point.y, point.z}) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof(bits));
                hash = (hash ^ bits) * 0x100000001b3ull;
            }
        }
        hash = (hash ^ polygon.size()) * 0x100000001b3ull;
    }
    return mSlots[(hash * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
}

void WallEntity::uploadPlanDrawing(SubEntity* sub, const char* name, std::uint32_t order, bool enabled,
                                   const engine3D::DynamicStorage& storage) {
    engine3D::Renderable* renderable = sub->renderable(0);
    if (renderable == nullptr) {
        auto owned = std::make_unique<engine3D::Renderable>(name);
        renderable = owned.get();
        renderable->setVertexData(storage.createVertexData(true, true, false).release(), true);
        renderable->sortOrder = order;
        renderable->setRenderLayers(kPlanLayers);
        renderable->setScene(architectureScene());
        renderable->cullFaceEnabled = false;
        sub->setRenderable(0, std::move(owned));
        renderable->setEnabled(enabled);
    } else {
        storage.uploadTo(*renderable->getVertexData());
    }
    renderable->updateBoundingBox();
    sub->renderableChanged(0);
}

// The fill and the stroke show in the plan only, and the frame reads them there only (see
// updateApplicationEditionModeState): outside it they stay marked, with the links to the
// piece's geometry kept, and are built on the way back if the piece changed meanwhile.
// Neither reads the edition mode, nor the fill's visibility once the renderable is made, so
// that a switch between the plan and 3D leaves both as they are.
std::uint32_t WallEntity::fillEntityDirtyBinding() {
    arch::Wall* piece = wall();
    if (piece == nullptr) return fillEntityDirty.nextCount();

    thread_local arch::Wall::FaceList polygons;
    thread_local std::vector<Vec3> triangles;
    polygons.clear();
    triangles.clear();
    piece->faceGeometry(arch::kWallFaceTop, false, polygons);
    WallEntityFills::Slot& last = fillsOf(storeyNode()).slotOf(polygons);
    if (last.reusable && sameBits(last.polygons, polygons)) {
        triangles = last.triangles;
    } else {
        bool tessellated = true;
        for (const arch::Wall::FacePolygon& polygon : polygons)
            if (polygon.size() >= 3 && !engine3D::tessellatePolygon(polygon, triangles)) tessellated = false;
        last.polygons = polygons;
        last.triangles = triangles;
        last.reusable = tessellated;
    }

    engine3D::DynamicStorage& storage = scratchStorage(GL_TRIANGLES, true);
    if (!triangles.empty()) storage.appendVertices(triangles);
    uploadPlanDrawing(mFill, "WallFill", kFillOrder, shownWhenMade(mFill, mFill), storage);
    return fillEntityDirty.nextCount();
}

std::uint32_t WallEntity::strokeEntityDirtyBinding() {
    arch::Wall* piece = wall();
    if (piece == nullptr || !piece->isVisible()) return strokeEntityDirty.nextCount();

    thread_local std::vector<Vec2> segments;
    thread_local std::vector<Vec3> lines;
    segments.clear();
    lines.clear();
    piece->appendOutlineSegments(segments);
    const float z = piece->altitude() + piece->height();
    for (const Vec2& p : segments) lines.push_back(Vec3{p.x, p.y, z});
    // An odd point out has no partner to draw a line with.
    if (lines.size() % 2 != 0) lines.pop_back();

    engine3D::DynamicStorage& storage = scratchStorage(GL_LINES, false);
    if (!lines.empty()) storage.appendVertices(lines);
    uploadPlanDrawing(mStroke, "WallStroke", kStrokeOrder, shownWhenMade(mStroke, mFill), storage);
    return strokeEntityDirty.nextCount();
}

float WallEntity::dashScale(float z) {
    if (editionMode() != arch::eEditionModePlan) return kFixedDashScale;
    EditorCamera* camera = EditorCamera::getInstance();
    if (camera == nullptr) return kFixedDashScale;
    return camera->computeGripScale(Vec3{0.0f, -z, 0.0f}, kDashAttenuation) * kDashScaleFactor;
}

void WallEntity::appendDashes(const math::Segment2<float>& axis, float z, float scale,
                              std::vector<Vec3>& out) {
    const Vec2 along = axis.end - axis.start;
    const float length = along.length();
    if (length <= kDirectionEpsilon) return;
    const Vec2 d{along.x / length, along.y / length};
    const float halfWidth = kDashWidth * scale * 0.5f;
    const Vec2 w{-d.y * halfWidth, d.x * halfWidth};
    const float step = kDashStep * scale;
    const float dash = kDashLength * scale;
    if (!(step > 0.0f)) return;
    // Each start is counted from the axis start, so that no error builds up along it.
    for (std::size_t i = 0;; ++i) {
        const float from = static_cast<float>(i) * step;
        if (!(from < length)) break;
        const float to = std::min(length, from + dash);
        const Vec2 a = axis.start + d * from;
        const Vec2 b = axis.start + d * to;
        appendQuad(out, a + w, a - w, b - w, b + w, z);
    }
}

std::uint32_t WallEntity::invisibleStrokeEntityDirtyBinding() {
    arch::Wall* piece = wall();
    if (piece == nullptr || !mInvisibleStroke->isVisible()) return invisibleStrokeEntityDirty.nextCount();

    const float z = piece->altitude() + kDashLift;
    thread_local std::vector<Vec3> triangles;
    triangles.clear();
    appendDashes(piece->axisBetweenCaps(), z, dashScale(z), triangles);

    engine3D::DynamicStorage& storage = scratchStorage(GL_TRIANGLES, true);
    if (!triangles.empty()) storage.appendVertices(triangles);
    uploadPlanDrawing(mInvisibleStroke, "WallInvisibilityDash", kDashOrder,
                      shownWhenMade(mInvisibleStroke, mInvisibleStroke), storage);
    return invisibleStrokeEntityDirty.nextCount();
}

std::uint32_t WallEntity::thumbnailStrokeEntityDirtyBinding() {
    arch::Wall* piece = wall();
    const ECapturingMode capturing = capturingMode();
    if (piece == nullptr || (capturing != eCapturing3D && capturing != eCapturingPlan))
        return thumbnailStrokeEntityDirty.nextCount();

    EditorCamera* camera = EditorCamera::getInstance();
    const float size = camera != nullptr ? camera->getOrthoSize() : kDefaultOrthoSize;
    thread_local math::Ring2<float> band;
    thread_local std::vector<Vec3> triangles;
    triangles.clear();
    for (int side = 0; side < arch::kWallFaceTop; ++side) {
        band.clear();
        piece->strokeOutline(side, band, kThumbnailWidth * size);
        std::reverse(band.begin(), band.end());
        if (band.size() < 4 || !(std::fabs(band.signedArea()) < kLargestBandArea)) continue;
        appendQuad(triangles, band[0], band[1], band[2], band[3], 0.0f);
    }

    engine3D::DynamicStorage& storage = scratchStorage(GL_TRIANGLES, true);
    if (!triangles.empty()) storage.appendVertices(triangles);
    uploadPlanDrawing(mThumbnailStroke, "Thumbnail_WallStroke", kStrokeOrder,
                      shownWhenMade(mThumbnailStroke, mThumbnailStroke), storage);
    return thumbnailStrokeEntityDirty.nextCount();
}

} // namespace core
