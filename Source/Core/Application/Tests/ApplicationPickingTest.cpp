// The application's picking: the scene manager finds what lies under the finger through
// it, and the selection tool's questions leave out the entities and renderables it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Math/Transform3.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using application_test::ApplicationFixture;

// A flat square in the plan layer, in a part of its own.
class Marker : public core::Entity {
public:
    // The entity hangs on a node under the scene's root, and its one part holds the square. The
    // part takes ownership of the renderable; the members keep plain pointers for the tests to
    // compare with pick results.
    Marker(engine3D::ArchitectureScene* scene, const velmora_test::Quad& square)
        : core::Entity(core::Entity::eTypeCotation) {
        node = new engine3D::SceneNode("marker");
        node->setParent(scene->getRootNode());
        node->attachMovableObject(this);
        part = createSubEntity("square");
        std::unique_ptr<engine3D::Renderable> owned = velmora_test::newQuadRenderable(square);
        // The pointer is taken before the move below, which leaves `owned` empty.
        quad = owned.get();
        // Layers are a bit mask, so the layer's index is shifted into its bit.
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        part->addRenderable(std::move(owned));
        part->setPickable(true);
    }
    engine3D::SceneNode* node = nullptr;
    core::SubEntity* part = nullptr;
    engine3D::Renderable* quad = nullptr;
};

class ApplicationPicking : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        // The base set-up may have skipped or failed, and then the application and scene cannot be
        // relied on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The application is given the fixture's own scene, the one the markers are put in.
        app->setArchitectureScene(scene().architectureScene());
    }
    // The entities of the results, best first.
    static std::vector<core::Entity*>
    owners(const std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& results) {
        // Yields one entry per result, in the same order. An entry is null when none of the
        // result's hits belongs to a part, which is how a bare renderable shows up.
        std::vector<core::Entity*> entities;
        for (const auto& result : results) {
            core::Entity* owner = nullptr;
            for (const engine3D::PickHit& hit : result->hits)
                if (auto* part = hit.renderable->getOwner().as<core::SubEntity>()) owner = part->owner();
            entities.push_back(owner);
        }
        return entities;
    }
};

TEST_F(ApplicationPicking, PickEntityLeavesOutTheNamedEntitiesAndWhatTheFilterRefuses) {
    // The finger on a corner of the upper square, over the middle of the lower one: both
    // show around it.
    auto low = std::make_unique<Marker>(scene().architectureScene(),
                                        velmora_test::Quad{5.0f, 5.0f, 7.0f, 7.0f, 0.0f});
    auto high = std::make_unique<Marker>(scene().architectureScene(),
                                         velmora_test::Quad{6.0f, 6.0f, 7.0f, 7.0f, 1.0f});
    frame();
    const math::Vector2<int> on = pixelOf({6.0f, 6.0f});
    // `excluded` is passed to the pick as a list, while `refused` is turned into a filter; the
    // last case uses both at once and must find nothing.
    struct Case {
        const char* name;
        std::vector<core::Entity*> excluded;
        core::Entity* refused;
        std::vector<core::Entity*> found;
    };
    const Case cases[] = {
        {"nothing left out", {}, nullptr, {high.get(), low.get()}},
        {"the upper one excluded", {high.get()}, nullptr, {low.get()}},
        {"the upper one's square refused", {}, high.get(), {low.get()}},
        {"one excluded, the other refused", {low.get()}, high.get(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter stays an empty function when nothing is refused, so the first two cases also
        // cover a pick without a filter.
        std::function<bool(engine3D::Renderable*)> filter;
        if (c.refused != nullptr)
            filter = [&c](engine3D::Renderable* renderable) {
                // Returning true leaves the renderable out. A renderable with no part gives a null
                // cast and is kept.
                auto* part = renderable->getOwner().as<core::SubEntity>();
                return part != nullptr && part->owner() == c.refused;
            };
        std::vector<std::unique_ptr<engine3D::WeightedPickResult>> results;
        app->pickEntity(on.x, on.y, {0, 0, kSize, kSize}, c.excluded, filter, results);
        std::vector<core::Entity*> found = owners(results);
        // Both lists are sorted by address, so the comparison covers which entities are found, not
        // their ranking.
        std::sort(found.begin(), found.end());
        std::vector<core::Entity*> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

// The running application (RunningApplication.h) with what the test puts under its camera.
class RunningApplicationPicking : public application_test::RunningApplication {
protected:
    void TearDown() override {
        // The marker goes before the base class takes the application down, because its square is
        // still set in that application's scene.
        marker.reset();
        RunningApplication::TearDown();
    }

    std::unique_ptr<Marker> marker;
};

// Before the application answered, the running editor picked nothing at all.
TEST_F(RunningApplicationPicking, TheSceneManagerFindsWhatLiesUnderTheFingerThroughTheApplication) {
    core::SceneManager* scene = core::SceneManager::instance();
    ASSERT_NE(scene, nullptr);
    // Both must hold the same scene; otherwise a pick passed on by the scene manager would search
    // a scene without the marker.
    ASSERT_EQ(app->getArchitectureScene(), scene->architectureScene());
    // A metre above the ground, then a frame of the scene.
    marker = std::make_unique<Marker>(scene->architectureScene(),
                                      velmora_test::Quad{-1.0f, -1.0f, 1.0f, 1.0f, 1.0f});
    scene->updateApplicationEditionModeState(app->editionMode(), 1.0f / 60.0f, 0.0f);

    // The starting value lies far from any expected hit, so a position that was never written is
    // told apart from a real one.
    math::Vector3<float> at{-9.0f, -9.0f, -9.0f};
    // Pixel (400, 300) is the middle of the 800 by 600 view. The marker spans -1 to 1 around the
    // origin at height 1, so the hit is expected near (0, 0, 1).
    EXPECT_EQ(scene->pickSubEntity(400, 300, &at), marker->part);
    EXPECT_NEAR(at.x, 0.0f, 0.1f);
    EXPECT_NEAR(at.y, 0.0f, 0.1f);
    EXPECT_NEAR(at.z, 1.0f, 0.1f);

    // Put back to the starting value, since the first pick has overwritten it and the next check
    // is that a miss writes nothing.
    at = {-9.0f, -9.0f, -9.0f};
    EXPECT_EQ(scene->pickSubEntity(700, 100, &at), nullptr) << "10 m away";
    EXPECT_EQ(at.x, -9.0f) << "untouched on an empty spot";

    for (bool leftOut : {false, true}) {
        SCOPED_TRACE(leftOut ? "the marker left out" : "nothing left out");
        std::vector<core::Entity*> excluded;
        if (leftOut) excluded.push_back(marker.get());
        std::vector<std::unique_ptr<engine3D::WeightedPickResult>> results;
        app->pickEntity(400, 300, {0, 0, 800, 600}, excluded, {}, results);
        // Only the marker's square is looked for, so whatever else the running scene returns does
        // not affect the outcome.
        bool markerFound = false;
        for (const auto& result : results)
            for (const engine3D::PickHit& hit : result->hits)
                if (hit.renderable == marker->quad) markerFound = true;
        EXPECT_EQ(markerFound, !leftOut);
    }
}

// The sub-entity pick groups by part, not by entity: two parts of one entity are two
// results, and a renderable that no part holds is one result of its own (owner null). The
// three squares meet at the finger, each showing in a quarter around it.
TEST_F(ApplicationPicking, PickSubEntityGroupsByPartAndKeepsPartlessRenderablesApart) {
    auto marker = std::make_unique<Marker>(scene().architectureScene(),
                                           velmora_test::Quad{5.0f, 5.0f, 7.0f, 7.0f, 0.0f});
    // A second part is added to the same entity, so grouping by part and grouping by entity give
    // different counts.
    core::SubEntity* second = marker->createSubEntity("second");
    // The first square spans 5 to 7 both ways, this one covers its quarter from (6, 6) to (7, 7)
    // and the bare one the quarter from (5, 6) to (6, 7). Their heights are 0, 0.5 and 1, and all
    // three touch (6, 6).
    auto secondQuad = velmora_test::newQuadRenderable(velmora_test::Quad{6.0f, 6.0f, 7.0f, 7.0f, 0.5f});
    secondQuad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
    secondQuad->setScene(scene().architectureScene());
    second->addRenderable(std::move(secondQuad));
    second->setPickable(true);
    // No part takes this renderable, so the test itself owns it and has to take it out of the
    // scene.
    std::unique_ptr<engine3D::Renderable> bare(
        velmora_test::newQuadRenderable(velmora_test::Quad{5.0f, 6.0f, 6.0f, 7.0f, 1.0f}));
    bare->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
    bare->setScene(scene().architectureScene());
    bare->setPickable(true);
    frame();
    const math::Vector2<int> on = pixelOf({6.0f, 6.0f});

    std::vector<std::unique_ptr<engine3D::WeightedPickResult>> results;
    app->pickSubEntity(on.x, on.y, {0, 0, kSize, kSize}, results);
    std::vector<core::SubEntity*> parts;
    for (const auto& result : results) {
        // Collects the distinct parts within one result. A bare renderable adds null, which counts
        // as an element, so its result also has a size of 1.
        std::set<core::SubEntity*> held;
        for (const engine3D::PickHit& hit : result->hits)
            held.insert(hit.renderable->getOwner().as<core::SubEntity>());
        EXPECT_EQ(held.size(), 1u) << "one result per part";
        // The expectation above does not stop the test, and reading the first element of an empty
        // set would be undefined.
        if (!held.empty()) parts.push_back(*held.begin());
    }
    std::sort(parts.begin(), parts.end());
    // Null stands for the bare square. Both sides are sorted because the order of the results is
    // not under test.
    std::vector<core::SubEntity*> expected{nullptr, marker->part, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(parts, expected);

    // The vector is reused, so the three results by part are dropped before counting by entity.
    results.clear();
    app->pickEntity(on.x, on.y, {0, 0, kSize, kSize}, {}, {}, results);
    // The same three squares now give two results, as the marker's two parts fall together.
    EXPECT_EQ(owners(results).size(), 2u) << "the marker once, the bare square under null";
    // Taken out of the scene before `bare` is destroyed at the end of the test, so that the scene
    // is not left holding it.
    bare->setScene(nullptr);
}

} // namespace
