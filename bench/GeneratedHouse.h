#pragma once
// A generated four-bedroom house for the frame benchmarks: enough geometry, materials and
// lights to measure frame preparation and drawing on a scene of realistic size, without a
// project file, a catalogue or the application core.
//
// Footprint 12 m × 10 m, two storeys 2.7 m apart (rooms 2.5 m high under 0.2 m slabs;
// exterior walls run a storey's full height), under a gable roof whose ridge runs along x.
// Ground floor: living room, kitchen, hall, WC, bathroom, storage. First floor: four
// bedrooms (each with a wardrobe alcove), bathroom, corridor, landing. z is up; metres.
//
// What it adds to the scene (render layers of the architecture scene):
//   kWallPieces      59 wall pieces (walls split at every junction, and the two gables),
//                    layer 4, opaque, dynamic storages; 14 doors (reaching below the floor,
//                    capped by chaining) and 13 windows (capped along their edges) are cut
//                    out of them, kOpenings = 27.
//   kWindowPanes     13 glass panes, one per window, layer 5, transparent, mesh only.
//   kRooms           13 rooms: a floor and a ceiling each (kFloorsAndCeilings = 26),
//                    layer 4, opaque, dynamic storages.
//   kRoofPieces      2 roof slopes, layer 4, opaque, dynamic storages.
//   kFurniture       120 furniture boxes of catalogue sizes: kBatchableFurniture = 71 in
//                    layer 4 (dynamic storages, 9 plain materials: they batch by material),
//                    the other 49 in layer 5 (mesh only, so never batched; 8 materials).
//   ground           1 ground plane of 60 m × 60 m in 16 × 16 squares, layer 1.
//   sky              the engine's sky dome (5 renderables, layer 0), only with withGL:
//                    the dome needs its GL programs.
// kRenderables = 59 + 13 + 26 + 2 + 120 + 1 = 221, plus the sky dome's 5 with GL.
//
// Lights: one sun light, directional, enabled, casting shadows over the house's bounds;
// every renderable above is lit by it and receives its shadow (Renderable::addShadowLight:
// the opaque ones with storages become its shadow casters, the others its linked
// renderables). The light registry's shadow-map count is 1 while the house exists: the
// sun's one slot, handed out each frame by whoever renders (a test or bench fake of the
// light manager); the slot's GL objects are made by a bench that draws.
//
// Lit materials use the automatic Lighting program (chosen at the first frame). Without
// withGL every vertex data is CPU-only, so building needs no GL context; with it the vertex
// data have GL buffers and a GL context must be current.
//
// Owns its renderables, their storages and vertex data, its materials and, unless handed
// the scene's sun light, the sun light and its node. The scene must outlive the house: the
// renderables leave it when the house is destroyed. Main thread.

#include <cstddef>
#include <memory>
#include <vector>

#include "Math/AABB3.h"

namespace engine3D {
class Light;
class Material;
class Renderable;
class Scene;
class SceneNode;
class SkyDome;
} // namespace engine3D

namespace bench {

class GeneratedHouse {
public:
    static constexpr int kWallPieces = 59;
    static constexpr int kDoors = 14;
    static constexpr int kWindows = 13;
    static constexpr int kOpenings = kDoors + kWindows;
    static constexpr int kWindowPanes = kWindows;
    static constexpr int kRooms = 13;
    static constexpr int kFloorsAndCeilings = 2 * kRooms;
    static constexpr int kRoofPieces = 2;
    static constexpr int kFurniture = 120;
    static constexpr int kBatchableFurniture = 71;
    static constexpr int kGroundPieces = 1;
    static constexpr int kRenderables =
        kWallPieces + kWindowPanes + kFloorsAndCeilings + kRoofPieces + kFurniture + kGroundPieces;

    // The architecture scene's layer masks the house uses.
    static constexpr unsigned kLayerSky = 0x001;
    static constexpr unsigned kLayerGround = 0x002;
    static constexpr unsigned kLayerBatchable = 0x010;
    static constexpr unsigned kLayerElements = 0x020;

    struct Options {
        // GL buffers for every vertex data, and the sky dome; needs a current GL context.
        bool withGL = false;
        // The scene's sun light; null makes the house create its own. Either way the house
        // makes it a directional light that is enabled and casts shadows over the house,
        // and turns it on a node of its own when it has none.
        engine3D::Light* sunLight = nullptr;
    };

    // What was built, counted as it was built (the bench checks it against the constants).
    struct Counts {
        int wallPieces = 0;
        int doors = 0;
        int windows = 0;
        int windowPanes = 0;
        int rooms = 0;
        int floorsAndCeilings = 0;
        int roofPieces = 0;
        int furniture = 0;
        int batchableFurniture = 0;
        int groundPieces = 0;
        int skyParts = 0;
        // Every renderable the house added, the sky dome's included.
        int renderables = 0;
        // Vertices over all of them (the sky dome's excluded).
        std::size_t vertices = 0;
    };

    GeneratedHouse(engine3D::Scene& scene, const Options& options);
    ~GeneratedHouse();
    GeneratedHouse(const GeneratedHouse&) = delete;
    GeneratedHouse& operator=(const GeneratedHouse&) = delete;

    const Counts& counts() const { return mCounts; }
    engine3D::Light& sunLight() { return *mSun; }
    // The house's renderables in the order they were added (the sky dome's excluded).
    const std::vector<engine3D::Renderable*>& renderables() const { return mRenderableList; }
    // The world box of the house, roof included, ground excluded.
    const math::AABB3<float>& bounds() const { return mBounds; }

private:
    struct Builder;

    std::vector<std::unique_ptr<engine3D::Renderable>> mRenderables;
    std::vector<engine3D::Renderable*> mRenderableList;
    std::vector<std::shared_ptr<engine3D::Material>> mMaterials;
    std::unique_ptr<engine3D::Light> mOwnSun;
    std::unique_ptr<engine3D::SceneNode> mSunNode;
    std::unique_ptr<engine3D::SkyDome> mSky;
    engine3D::Light* mSun = nullptr;
    int mPreviousShadowMapCount = 0;
    int mPreviousMaxShadowMaps = 0;
    Counts mCounts;
    math::AABB3<float> mBounds;
};

} // namespace bench
