// The clip volumes of the objects' roof booleans, with the shipped flat roof (one square
// pan 6.4 m wide at its base, and a roof-top surface that is no roof pan): which objects
// count (touching the volume counts, low ones only with flatBase or includeLowObjects,
// objects only), what each flag puts in the two lists, the edge planes from the last
// point round, a millimetre inside the outline, the search of the objects in a volume, and
// the model's questions answered through the scene: a roof over part of a room clips its
// slab top, and a pool cuts its floor area where it lies, placed as the room asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Scene/Boolean3D.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Scene/ObjectBooleansService.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Math/Quaternion.h"
#include "Math/RingOperations.h"
#include "Platform/ResourceLocator.h"

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Box = math::AABB3<float>;
using Volumes = std::vector<math::ConvexVolume>;

constexpr float kHalf = 3.2f;

float trianglesArea(const arch::ConstraintSurface::Shape& shape) {
    float area = 0.0f;
    for (const auto& polygon : shape) {
        const Vec3& a = polygon.outer[0];
        const Vec3& b = polygon.outer[1];
        const Vec3& c = polygon.outer[2];
        area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

class SceneManagerBooleans : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The entities load their models through the engine's loader, and the manager
        // collects the boolean volumes as the meshes load.
        resources->locator->setResourceLoader(&loader);
        booleans = std::make_unique<core::ObjectBooleanManager>();
        engine3D::MeshRegistrar::setInstance(booleans.get());
        service = std::make_unique<core::ObjectBooleansService>(*booleans, context);
        arch::ModelServices::setObjectBooleans(service.get());
    }
    void TearDown() override {
        service.reset();
        engine3D::MeshRegistrar::setInstance(nullptr);
        EditingHarness::TearDown();
        booleans.reset();
    }

    arch::Object* place(const std::string& typeName, int constraintType, const Box& modelBox, const Vec3& at,
                        float turn = 0.0f) {
        arch::ObjectSnapshot snapshot;
        snapshot.element.id = storey().architecture()->newId();
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.modelBox = modelBox;
        snapshot.transform.position = at;
        snapshot.transform.orientation = math::Quaternion<float>::fromAxisAngle({0.0f, 0.0f, 1.0f}, turn);
        arch::Object* object = storey().createObjectWithoutCommand(snapshot);
        frame();
        return object;
    }
    // The flat roof, its pan at `altitude`.
    arch::Room* roomAt(const std::vector<Vec2>& contour) {
        model_test::PlanBuilder plan(storey());
        arch::Room* room = model_test::roomOn(storey(), plan, 0.0f, 2.5f, contour);
        storey().walls();
        frame();
        return room;
    }
    arch::Object* flatRoof(const Vec3& at) {
        arch::Object* roof = place("toit_plat_001", 5, {{-kHalf, -kHalf, 0.0f}, {kHalf, kHalf, 0.58f}}, at);
        core::ObjectEntity* entity = site().objectEntityOf(roof);
        EXPECT_NE(entity, nullptr);
        EXPECT_FALSE(entity == nullptr || entity->modelBooleans().empty()) << "the shipped roof has its pans";
        return roof;
    }

    engine3D::EngineResourceLoader loader;
    std::unique_ptr<core::ObjectBooleanManager> booleans;
    std::unique_ptr<core::ObjectBooleansService> service;
};

// The edge planes of `planes` from index `first` on, against the pan's outline: the
// closing edge first, then in order, each a millimetre inside the outline, facing out.
void expectShrunkEdges(const math::ConvexVolume& planes, std::size_t first,
                       const math::Ring2<float>& outline) {
    const std::size_t n = outline.size();
    ASSERT_EQ(planes.size(), first + n);
    math::Ring2<float> shrunk = outline;
    math::offsetRing(shrunk, 0.001f);
    ASSERT_EQ(shrunk.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const math::Plane<float>& plane = planes[first + i];
        const Vec2& a = shrunk[(i + n - 1) % n];
        const Vec2& b = shrunk[i];
        EXPECT_NEAR(plane.signedDistance({a.x, a.y, 7.0f}), 0.0f, 1e-5f);
        EXPECT_NEAR(plane.signedDistance({b.x, b.y, -3.0f}), 0.0f, 1e-5f);
        EXPECT_EQ(plane.normal.z, 0.0f);
        // The outline's own edge lies a millimetre outside.
        const Vec2& oa = outline[(i + n - 1) % n];
        EXPECT_NEAR(plane.signedDistance({oa.x, oa.y, 0.0f}), 0.001f, 1e-5f);
    }
}

TEST_F(SceneManagerBooleans, EachFlagFillsItsListFromTheRoofPans) {
    arch::Object* roof = flatRoof({1.0f, 2.0f, 1.0f});
    const Box box = roof->aabb();
    ASSERT_NEAR(box.min.z, 1.0f, 1e-4f);
    core::ObjectEntity* entity = site().objectEntityOf(roof);
    ASSERT_NE(entity, nullptr);
    // The pan's outline and plane as the scene places them.
    const core::Boolean3D* pan = nullptr;
    for (const core::Boolean3D& volume : entity->modelBooleans())
        if (volume.type() == core::eBooleanTypeRoof) pan = &volume;
    ASSERT_NE(pan, nullptr);
    std::vector<math::Polygon<>> placed;
    pan->appendPolygons2D(roof->transform(), math::Quaternion<float>::identity(), placed);
    ASSERT_EQ(placed.size(), 1u);
    const math::Ring2<float> outline = placed[0].outer;
    const math::Plane<float> panPlane{{0.0f, 0.0f, 1.0f}, -1.0f};

    const Box around{{-10.0f, -10.0f, 0.0f}, {10.0f, 10.0f, 5.0f}};
    const Box aboveItsBase{{-10.0f, -10.0f, 1.2f}, {10.0f, 10.0f, 5.0f}};
    struct Case {
        const char* name;
        Box volume;
        bool flatBase;
        bool mirror;
        // What the lists hold: the pan's prism (cutting above the pan), the pan's plane with
        // the same edges, the floor's half-space.
        enum What { eNone, ePrism, eMirrored, eFloor } first, second;
    };
    const Case cases[] = {
        {"flags off: the prism above the pan", around, false, false, Case::ePrism, Case::eNone},
        {"mirrored into the second list", around, false, true, Case::ePrism, Case::eMirrored},
        {"flat base over an object above the bottom", around, true, false, Case::eFloor, Case::eNone},
        {"flat base over an object reaching below the bottom", aboveItsBase, true, true, Case::eFloor,
         Case::eMirrored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volumes first, second;
        scene().computeObjectBooleans(std::vector<arch::Element*>{roof}, c.volume, c.flatBase, false,
                                      c.mirror, first, second);
        for (const auto& [list, what] : {std::pair{&first, c.first}, std::pair{&second, c.second}}) {
            if (what == Case::eNone) {
                EXPECT_TRUE(list->empty());
                continue;
            }
            ASSERT_EQ(list->size(), 1u) << "one volume for the one pan, none for the roof top";
            const math::ConvexVolume& planes = list->front();
            if (what == Case::eFloor) {
                EXPECT_EQ(planes, (math::ConvexVolume{{{0.0f, 0.0f, -1.0f}, 0.0f}}));
                continue;
            }
            const math::Plane<float> expected =
                what == Case::ePrism ? math::Plane<float>{-panPlane.normal, -panPlane.distance} : panPlane;
            EXPECT_NEAR(planes[0].normal.z, expected.normal.z, 1e-5f);
            EXPECT_NEAR(planes[0].distance, expected.distance, 1e-5f);
            expectShrunkEdges(planes, 1, outline);
        }
    }
}

TEST_F(SceneManagerBooleans, OnlyObjectsMeetingTheVolumeAndStandingAboveItsBottomCount) {
    arch::Object* roof = flatRoof({0.0f, 0.0f, 1.0f});
    arch::Room* room = roomAt({{20.0f, 20.0f}, {24.0f, 20.0f}, {24.0f, 24.0f}, {20.0f, 24.0f}});
    const Box box = roof->aabb();
    struct Case {
        const char* name;
        std::vector<arch::Element*> elements;
        Box volume;
        bool flatBase;
        bool includeLow;
        std::size_t volumes;
    };
    const Box around{{-10.0f, -10.0f, 0.0f}, {10.0f, 10.0f, 5.0f}};
    const Box atItsBase{{-10.0f, -10.0f, box.min.z}, {10.0f, 10.0f, 5.0f}};
    const Box justUnderItsBase{{-10.0f, -10.0f, box.min.z - 0.002f}, {10.0f, 10.0f, 5.0f}};
    const Case cases[] = {
        {"a volume around it", {roof}, around, false, false, 1},
        {"a volume touching its side",
         {roof},
         {{box.max.x, -1.0f, 0.0f}, {9.0f, 1.0f, 5.0f}},
         false,
         false,
         1},
        {"a volume just beside it",
         {roof},
         {{box.max.x + 0.01f, -1.0f, 0.0f}, {9.0f, 1.0f, 5.0f}},
         false,
         false,
         0},
        {"a volume touching its top",
         {roof},
         {{-1.0f, -1.0f, box.max.z}, {1.0f, 1.0f, 9.0f}},
         false,
         true,
         1},
        {"resting on the volume's bottom", {roof}, atItsBase, false, false, 0},
        {"resting on it, low objects included", {roof}, atItsBase, false, true, 1},
        {"resting on it, flat base", {roof}, atItsBase, true, false, 1},
        {"2 mm above the bottom", {roof}, justUnderItsBase, false, false, 1},
        {"not an object", {room}, {{15.0f, 15.0f, -1.0f}, {30.0f, 30.0f, 5.0f}}, false, true, 0},
        {"each object in turn", {roof, room, roof}, around, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volumes first, second;
        scene().computeObjectBooleans(c.elements, c.volume, c.flatBase, c.includeLow, false, first, second);
        EXPECT_EQ(first.size(), c.volumes);
    }
}

TEST_F(SceneManagerBooleans, KeepsTheRoofClipVolumesThatReachIntoTheVolume) {
    // The roof's own clip volumes: under the ceiling of the room it covers, x up to 0.
    roomAt({{-3.0f, -3.0f}, {0.0f, -3.0f}, {0.0f, 3.0f}, {-3.0f, 3.0f}});
    arch::Object* roof = flatRoof({0.0f, 0.0f, 0.0f});
    const std::vector<core::ObjectEntity::RoofClipVolume>& clips =
        site().objectEntityOf(roof)->roofClipVolumesBinding.get();
    ASSERT_FALSE(clips.empty());
    struct Case {
        const char* name;
        Box volume;
        bool flatBase;
        bool mirror;
        bool kept;
    };
    const Case cases[] = {
        {"a volume over the room", {{-2.0f, -1.0f, -1.0f}, {-1.0f, 1.0f, 1.0f}}, false, false, true},
        {"a volume straddling the room's side",
         {{-0.5f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}},
         false,
         false,
         true},
        {"a volume under the roof beside the room",
         {{1.0f, -1.0f, -1.0f}, {3.0f, 1.0f, 1.0f}},
         false,
         false,
         false},
        {"a volume over the room, flat base",
         {{-2.0f, -1.0f, -1.0f}, {-1.0f, 1.0f, 1.0f}},
         true,
         false,
         false},
        {"a volume over the room, mirrored",
         {{-2.0f, -1.0f, -1.0f}, {-1.0f, 1.0f, 1.0f}},
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volumes first, second;
        scene().computeObjectBooleans(std::vector<arch::Element*>{roof}, c.volume, c.flatBase, false,
                                      c.mirror, first, second);
        const bool found = std::any_of(clips.begin(), clips.end(), [&second](const auto& clip) {
            return std::find(second.begin(), second.end(), clip.planes) != second.end();
        });
        EXPECT_EQ(found, c.kept);
    }
}

TEST_F(SceneManagerBooleans, AVolumeFindsTheObjectsOfTheFirstStoreyInIt) {
    arch::Object* roof = flatRoof({0.0f, 0.0f, 1.0f});
    ASSERT_NE(roof, nullptr);
    struct Case {
        const char* name;
        Box volume;
        std::size_t volumes;
    };
    const Case cases[] = {
        {"around the roof", {{-10.0f, -10.0f, 0.0f}, {10.0f, 10.0f, 5.0f}}, 1},
        {"over a corner of the roof", {{3.0f, 3.0f, 0.0f}, {5.0f, 5.0f, 5.0f}}, 1},
        {"beside the roof", {{5.0f, 5.0f, 0.0f}, {9.0f, 9.0f, 5.0f}}, 0},
        {"below the roof", {{-10.0f, -10.0f, -5.0f}, {10.0f, 10.0f, 0.5f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volumes first, second;
        scene().computeObjectBooleansInVolume(c.volume, false, false, false, first, second);
        EXPECT_EQ(first.size(), c.volumes);
        // The structures ask through the entities' seam with the same flags.
        Volumes seamFirst, seamSecond;
        core::EntityScene& seam = scene();
        seam.computeObjectBooleans(c.volume, false, false, false, seamFirst, seamSecond);
        EXPECT_EQ(seamFirst, first);
        EXPECT_EQ(seamSecond, second);
    }
}

TEST_F(SceneManagerBooleans, ARoofOverPartOfARoomClipsItsSlabTopThroughTheModelsSeam) {
    arch::Room* room = roomAt({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
    ASSERT_NEAR(trianglesArea(room->clippedTopSlabTop()), 16.0f, 1e-3f);
    // The pan at 1 m, below the slab top, covers x from 0.8 and y up to 3.2 of the room.
    arch::Object* roof = flatRoof({4.0f, 0.0f, 1.0f});
    frame();
    ASSERT_EQ(room->collidingObjects(), std::vector<arch::Object*>{roof});
    const float cut = (4.0f - 0.8f - 0.001f) * (kHalf - 0.001f);
    EXPECT_NEAR(trianglesArea(room->clippedTopSlabTop()), 16.0f - cut, 1e-2f);
}

TEST_F(SceneManagerBooleans, FloorCutOutsArePlacedAsTheModelAsks) {
    arch::Room* room = roomAt({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}});
    // The floor lies inside the walls, `inset` from the contour.
    const float whole = room->indoorAreaExcludingBooleansSize();
    const float inset = (10.0f - std::sqrt(whole)) / 2.0f;
    ASSERT_GT(inset, 0.0f);
    // The pool's basin is 8 m by 4 m; turned, it reaches further out of the room.
    const Box poolBox{{-4.3f, -2.3f, -1.5f}, {4.3f, 2.3f, 0.04f}};
    arch::Object* pool = place("piscine_001", 0, poolBox, {5.0f, 1.0f, 0.0f});
    // Standing on the room's floor.
    room->contour()->addObject(pool);
    std::vector<math::MultiPolygon<>> volumes;
    service->cutOuts(pool, arch::eObjectBooleanFloor, pool->transform(), volumes);
    ASSERT_EQ(volumes.size(), 1u);
    std::vector<math::MultiPolygon<>> none;
    service->cutOuts(pool, arch::eObjectBooleanCeiling, pool->transform(), none);
    EXPECT_TRUE(none.empty()) << "the pool cuts no ceiling";
    // From y = −1 to 3 over 8 m.
    EXPECT_NEAR(room->indoorAreaExcludingBooleansSize(), whole - 8.0f * (3.0f - inset), 1e-2f);

    math::Transform3<float> turned = pool->transform();
    turned.orientation =
        math::Quaternion<float>::fromAxisAngle({0.0f, 0.0f, 1.0f}, std::numbers::pi_v<float> / 2);
    host->beginCommandGroup("SceneManagerBooleans::turn", false);
    pool->setTransform(turned);
    host->endCommandGroup();
    frame();
    // From y = −3 to 5 over 4 m.
    EXPECT_NEAR(room->indoorAreaExcludingBooleansSize(), whole - 4.0f * (5.0f - inset), 1e-2f);
}

} // namespace
