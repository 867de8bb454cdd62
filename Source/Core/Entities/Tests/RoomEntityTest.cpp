// The room entity's construction (parts, label, light and their nodes), what it leaves
// behind when detached and deleted, its queries and operations, and that it draws in both
// views.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace {

using core::RoomEntity;

// Looks at a room's entity from the outside: its parts, nodes and light, the engine's lists, and
// the pictures drawn. Several tests read the entity as construction left it, before a frame has
// run; the deletion and drawing tests run frames first, since they need the room's surfaces in the
// scene. Two free helpers search the engine side, one among a node's children and one among the
// renderables. The object query test also installs a resource loader and a mesh registrar of its
// own, which have to be in place before objects are created and stay until those are destroyed.
class RoomEntityFrame : public room_test::RoomFrame {};

// Compares pointers among the direct children only. A node further down is not found, which is why
// the label's text node is looked for under the label node and not under the site's.
bool hasChild(engine3D::SceneNode* parent, engine3D::SceneNode* child) {
    const std::vector<engine3D::SceneNode*>& children = parent->children.get();
    return std::find(children.begin(), children.end(), child) != children.end();
}

// The renderables of the engine that are in `scene` and carry one of `names`.
std::vector<engine3D::Renderable*> renderablesNamed(engine3D::RenderEngine& engine, engine3D::Scene* scene,
                                                    const std::set<std::string>& names) {
    std::vector<engine3D::Renderable*> found;
    // A renderable may have no name, so the pointer is tested before it is read. One that exists
    // but is out of the scene is left out even when its name matches.
    for (engine3D::Renderable* r : engine.getRenderables())
        if (r->getScene() == scene && r->getName() && names.count(*r->getName()) != 0) found.push_back(r);
    return found;
}

// Eight parts share one table and one loop; the floor's thickness is checked on its own
// afterwards, because its renderable starts outside the scene.
TEST_F(RoomEntityFrame, MakesItsPartsAsTheDrawingNeedsThem) {
    struct Part {
        const char* name;
        bool pickable;
        bool pickMark;
        bool auxiliary;
        float shadowCosTheta;
        // Its renderable at construction, and the layers of it ("" for none).
        const char* renderable;
        // Compared as a whole value, so a renderable that also sits on a further layer fails the
        // check.
        std::uint16_t layers;
    };
    // Four parts carry -0.1 instead: the top slab's top and openings, the ceiling, and the bottom
    // slab's openings. The bottom slab's bottom keeps the default.
    const float kDefaultCosTheta = -0.35f;
    const Part parts[] = {
        {RoomEntity::kFill, true, true, false, kDefaultCosTheta, "RoomFill", 8},
        {RoomEntity::kFillOpeningsStrokes, false, false, false, kDefaultCosTheta, "", 0},
        {RoomEntity::kTopSlabTop, true, false, true, -0.1f, "", 0},
        {RoomEntity::kTopSlabOpenings, true, false, true, -0.1f, "", 0},
        {RoomEntity::kCeiling, true, false, true, -0.1f, "", 0},
        {RoomEntity::kFloor, true, true, true, kDefaultCosTheta, "RoomFloorTop", 32},
        {RoomEntity::kBottomSlabOpenings, true, false, true, -0.1f, "", 0},
        {RoomEntity::kBottomSlabBottom, true, false, true, kDefaultCosTheta, "", 0},
    };
    RoomEntity* entity = entityOf(room(0, 0, 4, 4));
    ASSERT_NE(entity, nullptr);
    // The extra one is the thickness: 8 rows + 1 = 9 parts. The total also catches a part that the
    // table does not know.
    EXPECT_EQ(entity->subEntities().size(), std::size(parts) + 1);
    for (const Part& p : parts) {
        core::SubEntity* sub = entity->subEntity(p.name);
        ASSERT_NE(sub, nullptr) << p.name;
        // Found by the text too, not only by the constant's address.
        const std::string copied(p.name);
        EXPECT_EQ(entity->subEntity(copied.c_str()), sub) << p.name;
        EXPECT_EQ(entity->subEntity(std::string_view(copied)), sub) << p.name;
        const std::uint32_t flags = sub->flags.get();
        EXPECT_EQ((flags & core::SubEntity::ePropertyPickable) != 0, p.pickable) << p.name;
        EXPECT_EQ((flags & core::SubEntity::ePropertyPickMark) != 0, p.pickMark) << p.name;
        EXPECT_EQ((flags & core::SubEntity::ePropertyAuxiliaryRenderFlag) != 0, p.auxiliary) << p.name;
        EXPECT_FLOAT_EQ(sub->shadowCosTheta(), p.shadowCosTheta) << p.name;
        // Only the fill and the floor own a renderable from the start. The other six must have
        // none yet, and the checks on a first renderable are skipped for them.
        if (*p.renderable == '\0') {
            EXPECT_TRUE(sub->renderables().empty()) << p.name;
            continue;
        }
        ASSERT_EQ(sub->renderables().size(), 1u) << p.name;
        engine3D::Renderable* r = sub->renderable(0);
        EXPECT_EQ(r->getName(), std::string(p.renderable)) << p.name;
        EXPECT_EQ(r->getRenderLayers(), p.layers) << p.name;
        EXPECT_EQ(r->getScene(), scene.get()) << p.name;
    }

    EXPECT_EQ(entity->subEntity("room_none"), nullptr);
    // The null case belongs to the const char* overload, which has to answer it with null; a
    // std::string_view must not be built from a null pointer.
    EXPECT_EQ(entity->subEntity(static_cast<const char*>(nullptr)), nullptr);

    // The thickness: an empty renderable out of every scene, in the grey material.
    core::SubEntity* thickness = entity->subEntity(RoomEntity::kFloorThickness);
    ASSERT_NE(thickness, nullptr);
    ASSERT_EQ(thickness->renderables().size(), 1u);
    EXPECT_EQ(thickness->renderable(0)->getName(), std::string("RoomThickness"));
    EXPECT_EQ(thickness->renderable(0)->getScene(), nullptr);
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test and any text after gris_001 is accepted.
    EXPECT_EQ(thickness->material()->getName().rfind("gris_001", 0), 0u) << thickness->material()->getName();

    // Vectors compare in order, so the floor has to come before the thickness.
    EXPECT_EQ(entity->bodySubEntities(),
              (std::vector<core::SubEntity*>{entity->subEntity(RoomEntity::kFloor), thickness}));
    EXPECT_FALSE(entity->isDraggable());
    EXPECT_TRUE(entity->isSelectable()) << "made on the active storey node";
}

TEST_F(RoomEntityFrame, LightStartsOffWithTheRoomSettings) {
    arch::Room* kitchen = room(0, 0, 4, 4, 0.5f);
    RoomEntity* entity = entityOf(kitchen);
    engine3D::Light* light = entity->light();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getType(), engine3D::Light::eTypePoint);
    EXPECT_EQ(light->name.rfind("RoomEntity - ", 0), 0u) << light->name;
    // The 0.5 given to room() has to appear in the light's name, written with six decimals.
    EXPECT_NE(light->name.find(" - 0.500000"), std::string::npos) << light->name;
    EXPECT_FLOAT_EQ(light->intensity, 0.015f);
    EXPECT_EQ(light->attenuation, (math::Vector3<float>{0.015f, 0.0f, 0.0005f}));
    EXPECT_FLOAT_EQ(light->getShadowIntensity(), 0.1f);
    EXPECT_FLOAT_EQ(light->shadowBias, 0.05f);
    EXPECT_EQ(light->shadowOriginOffset, (math::Vector3<float>{0.0f, 0.0f, 1.2f}));
    // A new light neither shines nor casts shadows; switching it on is left to the edition mode a
    // later frame applies.
    EXPECT_FALSE(light->isEnabled());
    EXPECT_FALSE(light->castShadows);
    EXPECT_EQ(light->sceneNode.get(), entity->lightNode());
    EXPECT_EQ(entity->assignedLight.get(), nullptr) << "no ceiling is drawn yet";
}

TEST_F(RoomEntityFrame, LabelHangsUnderTheSiteUntilDetached) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    engine3D::SceneNode* siteNode = site->sceneNode();
    EXPECT_TRUE(hasChild(siteNode, entity->labelNode()));
    EXPECT_TRUE(hasChild(siteNode, entity->lightNode()));
    // The text hangs under the label node, not directly under the site, so removing that one node
    // takes the text along.
    EXPECT_TRUE(hasChild(entity->labelNode(), entity->labelTextNode()));
    EXPECT_EQ(entity->label()->sceneNode.get(), entity->labelTextNode());
    const math::Transform3<float>& placement = entity->labelTextNode()->transform.get();
    EXPECT_EQ(placement.position, (math::Vector3<float>{0, 0, 1}));
    EXPECT_EQ(entity->label()->horizontalAlignment(), 2);
    EXPECT_EQ(entity->label()->verticalAlignment(), 2);
    EXPECT_EQ(entity->label()->renderLayers(), 64u);
    EXPECT_EQ(entity->label()->scene(), scene.get());

    // Only the detaching is run, not the deletion, so the entity and its nodes can still be read
    // below.
    entity->onDetached();
    EXPECT_FALSE(hasChild(siteNode, entity->labelNode()));
    // Both ends of the link are checked: the site's list no longer holds the label node, and the
    // node no longer names a parent.
    EXPECT_EQ(entity->labelNode()->parent.get(), nullptr);
    EXPECT_TRUE(hasChild(siteNode, entity->lightNode())) << "the light stays until the entity goes";
    // Attaching again balances the call above before the room is torn down.
    entity->onAttached();
}

TEST_F(RoomEntityFrame, DeletedEntityLeavesNoRenderableLightOrNode) {
    const std::set<std::string> surfaces{"RoomFloorTop", "RoomTopSlabTop",         "RoomTopSlabOpenings",
                                         "RoomCeiling",  "RoomBottomSlabOpenings", "RoomBottomSlabBottom",
                                         "RoomFill"};
    // Counted before the room exists, so the equal count at the end shows that the room's own
    // light has left the registry.
    const std::size_t lights = engine3D::LightRegistry::getInstance().getLights().size();
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    entity->light()->setEnabled(true);
    frame(arch::eEditionMode3D);
    // Guards the check after the deletion: had no surface been in the scene, finding none there
    // would prove nothing.
    EXPECT_FALSE(renderablesNamed(*engine, scene.get(), surfaces).empty());
    // The walls stay with their entities; the room's label and light nodes go.
    const std::size_t siteChildren = site->sceneNode()->children.get().size() - 2;

    // The entity goes with its room, so neither pointer may be used from here on.
    storey().destroyRoomWithoutCommand(kitchen);
    EXPECT_TRUE(renderablesNamed(*engine, scene.get(), surfaces).empty());
    EXPECT_EQ(engine3D::LightRegistry::getInstance().getLights().size(), lights);
    EXPECT_EQ(site->sceneNode()->children.get().size(), siteChildren);
    // One more frame after the deletion would run into anything that still refers to the entity.
    frame(arch::eEditionMode3D);
}

TEST_F(RoomEntityFrame, NodeListQueryFindsTheRoomsAround) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    arch::Room* hall = room(4, 0, 8, 4);
    arch::Room* far = room(20, 20, 24, 24);
    const std::vector<arch::NodeList*>& around =
        entityOf(kitchen)->collidingNodeListsQuery.collidingElements.get();
    // The room's own contour is among the results, so whoever uses this query has to expect the
    // room itself. The hall is found although it only shares the edge at x = 4.
    EXPECT_NE(std::find(around.begin(), around.end(), kitchen->contour()), around.end());
    EXPECT_NE(std::find(around.begin(), around.end(), hall->contour()), around.end());
    EXPECT_EQ(std::find(around.begin(), around.end(), far->contour()), around.end());

    // The objects query spans the room from its bottom slab's bottom to its top slab's top.
    arch::FindCollidingObjectsQuery<math::Ring2<float>>& objects = entityOf(kitchen)->collidingObjectsQuery;
    // The thickness changes after the query was made, and the functions have to give the new span:
    // bottom 0 - 0.3 = -0.3, height 2.5 + 0.3 + 0.2 = 3.0, which ends at -0.3 + 3.0 = 2.7, the top
    // slab's top.
    kitchen->setBottomSlabThicknessWithoutCommand(0.3f);
    EXPECT_FLOAT_EQ(objects.bottomAltitudeFunction(), -0.3f);
    EXPECT_FLOAT_EQ(objects.heightFunction(), 2.5f + 0.3f + 0.2f);
    EXPECT_EQ(objects.geometry.get(), kitchen->contour()->polygon());
}

// Of the objects standing in the room, the query keeps those whose model carries boolean
// volumes (the door's opening), not a sofa; an object outside the room is not found.
TEST_F(RoomEntityFrame, ObjectQueryKeepsObjectsWithModelBooleans) {
    engine3D::EngineResourceLoader loader;
    core::ObjectBooleanManager booleans;
    // Both are set before the first object is placed, because the objects' models and boolean
    // volumes are loaded through them.
    resources->locator->setResourceLoader(&loader);
    engine3D::MeshRegistrar::setInstance(&booleans);
    arch::Room* kitchen = room(0, 0, 4, 4);
    const auto place = [this](const char* typeName, math::Vector3<float> position) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = arch::eObjectConstraintTypeFloor;
        snapshot.transform.position = position;
        return site->currentStoreyNode()->createObject(snapshot, false);
    };
    // Each of the other two objects fails one condition only: the sofa stands in the room but has
    // no boolean volumes, and the second door has them but stands at (10, 10), outside the 4 by 4
    // room.
    arch::Object* door = place("porte_001", {2, 2, 0});
    arch::Object* sofa = place("canape_001", {1, 1, 0});
    arch::Object* outside = place("porte_001", {10, 10, 0});
    // The models are checked before the query, so a wrong result below points at the query and not
    // at the loaded data.
    ASSERT_FALSE(site->objectEntityOf(door)->modelBooleans().empty());
    ASSERT_TRUE(site->objectEntityOf(sofa)->modelBooleans().empty());

    arch::FindCollidingObjectsQuery<math::Ring2<float>>& objects = entityOf(kitchen)->collidingObjectsQuery;
    EXPECT_EQ(objects.collidingElements.get(), std::vector<arch::Object*>{door});

    // The objects and their entities go before the registrar that holds their meshes.
    for (arch::Object* object : {door, sofa, outside}) storey().destroyObjectWithoutCommand(object, false);
    // The registrar and the loader are locals of this test, so the pointers to them are cleared
    // before they go out of scope.
    engine3D::MeshRegistrar::setInstance(nullptr);
    resources->locator->setResourceLoader(nullptr);
}

TEST_F(RoomEntityFrame, AnswersForItsRoom) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    // The name is set through the entity and read from both sides, since it has to end up in the
    // room itself.
    entity->setName("Kitchen");
    EXPECT_EQ(kitchen->name(), "Kitchen");
    EXPECT_EQ(entity->name(), "Kitchen");
    EXPECT_EQ(entity->areaText(), localization->localizeAreaSize(true, kitchen->indoorAreaSize()));
    // The comparison above would hold for whatever the localization returns; this one pins the
    // unit.
    EXPECT_NE(entity->areaText().find("m²"), std::string::npos) << entity->areaText();
    EXPECT_EQ(entity->elementBox(), kitchen->aabb());

    std::vector<arch::Wall*> walls;
    kitchen->walls(walls, false);
    ASSERT_FALSE(walls.empty());
    // Both lists start with a null entry standing for what a caller already had. An append that
    // cleared the list or wrote from its start would lose it. The entities must then follow in the
    // order walls() gave.
    std::vector<core::ElementEntity*> expected{nullptr};
    for (arch::Wall* wall : walls) expected.push_back(site->wallEntityOf(wall));
    std::vector<core::ElementEntity*> found{nullptr};
    entity->appendWallEntities(found);
    EXPECT_EQ(found, expected) << "appended after what the list held";
}

// Over what the frame shows without it, a plan frame with the room shows its fill (painted
// apart from the plan's clear colour) and a 3D frame its surfaces.
TEST_F(RoomEntityFrame, DrawsItsFillInThePlanAndItsSurfacesIn3D) {
    // Runs the same two views for the empty storey and for the one with the room, so the pictures
    // differ only by what the room adds.
    const auto drawBoth = [this]() {
        usePlanCamera(40.0f);
        frame(arch::eEditionModePlan);
        // The paint goes on between the frame and the drawing, so the frame cannot replace it. On
        // the empty storey the loop has nothing to paint.
        for (arch::Room* shown : storey().rooms())
            paintFlat(*entityOf(shown)->subEntity(RoomEntity::kFill)->material(), {1, 0, 0, 1});
        engine3D::testing::Picture plan = draw();
        usePerspectiveCamera({6, -6, 5}, {0, 0, 1});
        frame(arch::eEditionMode3D);
        return std::make_pair(std::move(plan), draw());
    };
    const auto empty = drawBoth();
    // The corner pixel of the empty plan serves as the clear colour, which the check below
    // confirms for the whole picture.
    const engine3D::testing::Rgba clear = empty.first.at(0, 0);
    const auto uniform = [&clear](const engine3D::testing::Picture& picture) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.at(x, y) != clear) return false;
        return true;
    };
    // If the empty plan already held a second colour, a plan that is not uniform would say nothing
    // about the room.
    ASSERT_TRUE(uniform(empty.first));

    arch::Room* kitchen = room(-2, -2, 2, 2);
    kitchen->setNameWithoutCommand("Kitchen");
    ASSERT_NE(entityOf(kitchen), nullptr);
    // Hide the walls: only the room's own drawing is looked at.
    hideWallsOf(kitchen);
    const auto withRoom = drawBoth();
    EXPECT_FALSE(uniform(withRoom.first)) << "plan: the fill";
    // The 3D pictures are compared with each other instead of with one colour, so the test does
    // not depend on the empty 3D view being plain.
    EXPECT_NE(withRoom.second.rows, empty.second.rows) << "3D: the floor and the slabs";
}

} // namespace
