// Picking in the architecture scene: the pickable renderables of the picked layers are
// rasterised on the CPU, from the copies their vertex data keep, into small depth grids
// around the touch point; the grids are then weighed by owner (PickWeighting).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/PickDepthGrid.h"
#include "Engine3D/Scene/PickWeighting.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"

namespace engine3D {

namespace {

using Matrix4f = math::Matrix4<float>;
using Vector3f = math::Vector3<float>;

// The layers picking scans, in this order; the overlay comes last because it is drawn over
// everything else. The sky, the background plans and the hidden layer are never picked.
constexpr int kPickedLayers[] = {ArchitectureScene::eLayerPlan,
                                 ArchitectureScene::eLayerGround,
                                 ArchitectureScene::eLayerBatchableElements,
                                 ArchitectureScene::eLayerElements,
                                 ArchitectureScene::eLayerCotations,
                                 ArchitectureScene::eLayerCotationsFrames,
                                 ArchitectureScene::eLayerOverlay3D};

// What every renderable of one pick shares: the matrix from the world into pick space and
// the inverses a hit carries back.
struct PickSpace {
    Matrix4f pickViewProjection;
    Matrix4f inversePickProjection;
    Matrix4f inverseView;
};

// The pick matrix K: the pick window (R pixels on each side of the touch point) onto grid
// coordinates 0 to 61 in x and y, the touch point at 30.5, and the clip depth moved up by
// one so that the near plane is at 0.
Matrix4f pickMatrix(int x, int y, float width, float height, float radius) {
    const float nx = 2.0f * static_cast<float>(x) / width - 1.0f;
    const float ny = 2.0f * (height - static_cast<float>(y)) / height - 1.0f;
    const float side = static_cast<float>(kPickGridSide);
    const Matrix4f toCentre = Matrix4f::makeTransform({-nx, -ny, 0}, {1, 1, 1}, {});
    const Matrix4f toCorner =
        Matrix4f::makeTransform({2 * radius / width, 2 * radius / height, 1}, {1, 1, 1}, {});
    const Matrix4f toGrid =
        Matrix4f::makeTransform({}, {side * width / (4 * radius), side * height / (4 * radius), 1}, {});
    return toGrid * toCorner * toCentre;
}

math::Matrix4<double> toDouble(const Matrix4f& m) {
    math::Matrix4<double> d;
    for (int i = 0; i < 16; ++i) d.m[i] = static_cast<double>(m.m[i]);
    return d;
}

// Rasterises the triangles of `renderable` into `grid`; other primitive modes and vertex
// data without CPU copies leave it empty.
void rasterise(const Renderable& renderable, const Matrix4f& pickViewProjection, PickDepthGrid& grid) {
    const VertexData* vertexData = renderable.getVertexData();
    if (vertexData == nullptr || vertexData->getPrimitiveMode() != GL_TRIANGLES) return;
    const std::vector<uint16_t>& indices = vertexData->getIndices();
    const std::vector<Vector3f>& positions = vertexData->getPositions();
    const math::Matrix4<double> m = toDouble(pickViewProjection * renderable.getModelMatrix());
    const auto project = [&m](const Vector3f& p) {
        return m.transform(
            {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z), 1.0});
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::size_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Indices past the positions (a layout without positions keeps none) are skipped.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        grid.addTriangle(project(positions[a]), project(positions[b]), project(positions[c]),
                         renderable.cullFaceEnabled, renderable.cullFace);
    }
}

} // namespace

void ArchitectureScene::pickRenderables(int x, int y, const math::Rect<int>& rect,
                                        const std::vector<Renderable*>& excluded,
                                        const std::function<bool(Renderable*)>& exclude,
                                        const std::function<void*(Renderable*)>& ownerOf,
                                        std::vector<std::unique_ptr<WeightedPickResult>>& results) {
    const PickConstants constants =
        mScreenMetrics != nullptr ? PickConstants::fromScreen(*mScreenMetrics) : PickConstants{};
    // Without a camera, a screen or a size there is no pick window to rasterise into.
    if (mCamera != nullptr && constants.radius > 0 && std::isfinite(constants.radius) && rect.width > 0 &&
        rect.height > 0) {
        const Matrix4f pick = pickMatrix(x, y, static_cast<float>(rect.width),
                                         static_cast<float>(rect.height), constants.radius);
        Frustum& frustum = mCamera->getFrustum();
        frustum.updateMatrices();
        const Matrix4f pickProjection = pick * frustum.getProjection();
        const Matrix4f& view = mCamera->getViewMatrix();
        const PickSpace space{pickProjection * view, Matrix4f::inverse(pickProjection, 0.0f),
                              Matrix4f::inverse(view, 0.0f)};

        std::vector<Renderable*> skipped(excluded);
        std::sort(skipped.begin(), skipped.end());

        std::vector<PickLayerHits> records;
        records.reserve(std::size(kPickedLayers));
        PickDepthGrid grid;
        for (const int layer : kPickedLayers) {
            PickLayerHits& record = records.emplace_back();
            record.overlay = layer == eLayerOverlay3D;
            for (Renderable* renderable : mRenderQueues[index(layer)]) {
                if (!renderable->isPickable()) continue;
                if (std::binary_search(skipped.begin(), skipped.end(), renderable)) continue;
                if (exclude && exclude(renderable)) continue;
                rasterise(*renderable, space.pickViewProjection, grid);
                if (grid.isEmpty()) continue;
                record.hits.push_back(
                    PickHit{renderable, grid.takeDepths(), space.inversePickProjection, space.inverseView});
            }
        }
        weighPickHits(records, constants, ownerOf, results);
    }
    sortPickResults(results);
}

} // namespace engine3D
