// The ground's geometry: the red frame around the central square, built once, and the
// ground square cut open under the ground-floor rooms and the sunken parts of objects,
// built on every change of what cuts it.

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/Boolean3D.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/PolygonBooleans.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Math/Triangulation.h"
#include "Math/Units.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// The ground layer (1), and the plan layer (3) the frame starts in.
constexpr std::uint16_t kGroundLayerMask = 2;
constexpr std::uint16_t kLimitLayerMask = 8;
// Half the side of the ground square, in metres.
constexpr float kGroundHalfSide = 500.0f;
// The frame lies a little above the ground, so that it is never hidden by it.
constexpr float kLimitHeight = 0.06f;
// The frame's four quads: the inner square's sides at ±50 m, half a metre wide, each quad
// counter-clockwise seen from above.
constexpr float kInner = 50.0f;
constexpr float kOuter = 50.5f;
constexpr std::array<std::array<Vec2, 4>, 4> kLimitQuads{{
    {{{-kOuter, -kOuter}, {-kInner, -kInner}, {-kInner, kInner}, {-kOuter, kOuter}}},
    {{{kOuter, kOuter}, {kInner, kInner}, {kInner, -kInner}, {kOuter, -kOuter}}},
    {{{kOuter, -kOuter}, {kInner, -kInner}, {-kInner, -kInner}, {-kOuter, -kOuter}}},
    {{{-kOuter, kOuter}, {-kInner, kInner}, {kInner, kInner}, {kOuter, kOuter}}},
}};

const Vec3 kUp{0.0f, 0.0f, 1.0f};
// The ground is lit from outside, keeping this share of the sun's ambient light.
constexpr float kSunLightAmbientRatio = 0.7f;

// Buffers reused by every build on one thread.
struct Scratch {
    engine3D::DynamicStorage storage;
    math::MultiPolygon<> ground;
    std::vector<math::Triangle2<float>> triangles;
    std::vector<math::Polygon<>> outlines;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

const math::Polygon<>& groundSquare() {
    static const math::Polygon<> square{{{-kGroundHalfSide, -kGroundHalfSide},
                                         {kGroundHalfSide, -kGroundHalfSide},
                                         {kGroundHalfSide, kGroundHalfSide},
                                         {-kGroundHalfSide, kGroundHalfSide}},
                                        {}};
    return square;
}

// Whether the room move grip is held: the room travels, and the ground shows no hole
// until it is put down.
bool roomGripPressed() {
    EntityTools* tools = EntityTools::getInstance();
    EntityScene* scene = EntityScene::getInstance();
    if (tools == nullptr || scene == nullptr) return false;
    Entity* pressed = tools->pressedEntity();
    return pressed != nullptr && pressed == scene->roomMoveGrip();
}

} // namespace

void GroundEntity::buildLimit() {
    engine3D::DynamicStorage storage;
    storage.reset(GL_TRIANGLES, kLimitQuads.size() * 6, true, true, false);
    for (const std::array<Vec2, 4>& quad : kLimitQuads)
        storage.addQuad(Vec3{quad[0].x, quad[0].y, kLimitHeight}, Vec3{quad[1].x, quad[1].y, kLimitHeight},
                        Vec3{quad[2].x, quad[2].y, kLimitHeight}, Vec3{quad[3].x, quad[3].y, kLimitHeight});
    storage.generateTexCoords(math::Transform3<float>{});
    auto renderable = std::make_unique<engine3D::Renderable>("GroundLimit");
    renderable->setVertexData(storage.createVertexData(false, true, false).release(), true);
    renderable->setRenderLayers(kLimitLayerMask);
    renderable->setScene(architectureScene());
    mLimit->addRenderable(std::move(renderable));
}

void GroundEntity::collectHoles() {
    mHoles.clear();
    arch::Storey* storey = mSite->architecture()->currentStorey();

    // The ground-floor rooms standing on their own contour.
    for (arch::Room* room : storey->rooms()) {
        arch::NodeList* contour = room->contour();
        if (contour == nullptr || contour->constraint().nodeList != nullptr) continue;
        if (std::fabs(contour->altitude()) > math::kLengthTolerance) continue;
        const math::Ring2<float>& polygon = contour->polygon();
        if (polygon.size() < 3) continue;
        mHoles.push_back({math::Polygon<>{polygon, {}}});
    }

    // The floor volumes (pools) of the objects that reach down to the ground; an object
    // that is itself a hole in a slab never opens the ground.
    Scratch& s = scratch();
    for (arch::Object* object : storey->objects()) {
        if (object->constraintType() == ObjectEntity::kTypeHole) continue;
        ObjectEntity* entity = mSite->objectEntityOf(object);
        if (entity == nullptr) continue;
        const std::vector<Boolean3D>& volumes = entity->modelBooleans();
        bool floorVolume = false;
        for (const Boolean3D& volume : volumes)
            floorVolume = floorVolume || volume.type() == eBooleanTypeFloor;
        if (!floorVolume) continue;
        const math::Transform3<float> transform = entity->transformBinding.get();
        if (object->bottomAltitudeAt(transform) > 0.0f) continue;
        s.outlines.clear();
        for (const Boolean3D& volume : volumes)
            if (volume.type() == eBooleanTypeFloor)
                volume.appendPolygons2D(transform, math::Quaternion<float>::identity(), s.outlines);
        for (math::Polygon<>& outline : s.outlines)
            if (outline.outer.size() >= 3) mHoles.push_back({std::move(outline)});
    }
}

const math::MultiPolygon<>& GroundEntity::mergeHoles() {
    mHoleUnion.begin(mHoles.size());
    for (std::size_t i = 0; i < mHoles.size(); ++i) mHoleUnion.setArea(i, mHoles[i]);
    return mHoleUnion.merge();
}

std::uint32_t GroundEntity::groundSubEntityDirtyBindingFunction() {
    const std::uint32_t count = groundSubEntityDirtyBinding.nextCount();
    EditorHost* host = EditorHost::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    if (mode == arch::eEditionModePlan || mSite == nullptr) return count;

    Scratch& s = scratch();
    // One layout for every build; the storage keeps its capacity from one to the next.
    if (!s.storage.isInitialized()) s.storage.reset(GL_TRIANGLES, 0, true, true, true);
    s.storage.setVertexCount(0);
    const math::Polygon<>& square = groundSquare();
    const bool cut = mSite->architecture()->currentStorey() != nullptr && !roomGripPressed();
    if (!cut) {
        const math::Ring2<float>& c = square.outer;
        s.storage.addQuad(Vec3{c[0].x, c[0].y, 0.0f}, Vec3{c[1].x, c[1].y, 0.0f}, Vec3{c[2].x, c[2].y, 0.0f},
                          Vec3{c[3].x, c[3].y, 0.0f});
    } else {
        collectHoles();
        const math::MultiPolygon<>& holes = mergeHoles();
        s.ground.clear();
        // A difference that fails (it logged a WARNING) leaves the ground whole rather
        // than missing.
        if (holes.empty() || !math::difference(square, holes, s.ground)) s.ground.assign(1, square);
        s.triangles.clear();
        math::triangulateMultiPolygon(s.ground, s.triangles);
        s.storage.setVertexCount(s.triangles.size() * 3);
        std::size_t vertex = 0;
        for (const math::Triangle2<float>& t : s.triangles)
            for (const Vec2& p : {t.a, t.b, t.c}) s.storage.setPosition(vertex++, {p.x, p.y, 0.0f});
    }
    s.storage.setAllNormals(kUp);
    s.storage.generateTexCoords(math::Transform3<float>{});
    s.storage.computeTangents();
    mMeshVertexCount = s.storage.vertexCount();
    uploadMesh();
    lightMesh();
    return count;
}

void GroundEntity::uploadMesh() {
    const engine3D::DynamicStorage& storage = scratch().storage;
    engine3D::Renderable* renderable = mMesh->renderable(0);
    if (renderable == nullptr) {
        auto made = std::make_unique<engine3D::Renderable>("Ground");
        made->setVertexData(storage.createVertexData(true, true, false).release(), true);
        made->setRenderLayers(kGroundLayerMask);
        made->setScene(architectureScene());
        mMesh->addRenderable(std::move(made));
        return;
    }
    if (renderable->getVertexData() != nullptr) storage.uploadTo(*renderable->getVertexData());
    renderable->updateBoundingBox();
    mMesh->renderableChanged(0);
}

void GroundEntity::lightMesh() {
    mMesh->clearLights();
    mMesh->setOutdoorMark(true);
    mMesh->setSunLightAmbientRatio(kSunLightAmbientRatio);
    mMesh->setSceneAmbient(true);
    mMesh->setAuxiliaryRenderFlag(false);
    EntityScene* scene = EntityScene::getInstance();
    if (engine3D::Light* sun = scene != nullptr ? scene->sunLight() : nullptr) mMesh->addLight(sun);
}

} // namespace core
