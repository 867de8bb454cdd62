// The scene manager's frame and looks: the order in which it updates the entities of every
// storey node, the sun target (only in the 3D states), and the view each edition mode gets
// (room lights included), the first frame included; a frame over a settled storey calls no
// entity, and every edit still reaches the entity it changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/Tests/SceneManagerTestSupport.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/SkyDome.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Sky/DayTimeSimulation.h"

namespace {

using scene_test::SceneWorld;

// Writes its name into a shared log at each per-frame update.
class LoggingEntity : public core::ElementEntity {
public:
    // The log is kept by reference, so the vector has to outlive the entity; the test that uses it
    // deletes its entities before the vector goes out of scope.
    LoggingEntity(arch::Element* element, std::string name, std::vector<std::string>& log)
        : ElementEntity(element, nullptr), mName(std::move(name)), mLog(log) {}
    void updateApplicationEditionModeState(core::EEditionModeState mode, float elapsed,
                                           float spare) override {
        // The name is pushed before the base update runs, so the log holds the order in which the
        // entities were entered.
        mLog.push_back(mName);
        ElementEntity::updateApplicationEditionModeState(mode, elapsed, spare);
    }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

// Reads `input` behind its gate, as an update made of property reads does, and keeps what it
// read; `afterRead` runs once, inside the update, after the read.
class ReadingEntity : public core::ElementEntity {
public:
    explicit ReadingEntity(arch::Element* element) : ElementEntity(element, nullptr) {}
    void updateApplicationEditionModeState(core::EEditionModeState mode, float elapsed,
                                           float spare) override {
        // The scope opens before the read and stays alive to the end of the update, so the read,
        // the callback and the base update all happen within it.
        const utilities::ReadGate::Scope gate(updateGate);
        // When the gate does not run, `seen` keeps the value of the last update that did; a stale
        // `seen` is how a test notices a missed update.
        if (!gate.runs()) return;
        seen = input.get();
        // The exchange empties the member before the callback is called, so the callback cannot
        // run a second time, not even if it led back into this update.
        if (afterRead) std::exchange(afterRead, nullptr)();
        ElementEntity::updateApplicationEditionModeState(mode, elapsed, spare);
    }

    int seen = 0;
    std::function<void()> afterRead;
    // It starts at 0 like `seen`, so the tests set values other than 0 to tell a fresh read from
    // no read at all.
    utilities::BasicProperty<int, core::Entity, &core::Entity::emptySlot> input{this, 0};
};

class SceneManagerFrameTest : public SceneWorld {
protected:
    // Creates the building on first use and returns the held one afterwards, so the helpers below
    // can call it in any order.
    core::ArchitectureSite& site() {
        core::ArchitectureSiteManager& sites = *scene().architectureSiteManager();
        // The building's command group follows the application's, as in the editor.
        if (sites.site.get() == nullptr) host->setArchitecture(sites.createSite()->architecture());
        return *sites.site.get();
    }
    arch::Object* sofaAt(float x, float y) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "canape_001";
        snapshot.transform.position = {x, y, 0.0f};
        return site().currentStoreyNode()->createObject(snapshot, false);
    }
    // Each pin takes a fresh id from the building but the same number 1, so two pins differ by id
    // and position only.
    arch::Comment* pin(float x, float y) {
        arch::CommentSnapshot snapshot;
        snapshot.element.id = site().architecture()->newId();
        snapshot.position = {x, y, 0.0f};
        snapshot.number = 1;
        return site().architecture()->currentStorey()->createCommentWithoutCommand(snapshot);
    }
    // The entity stands on a new control point of the current storey. The caller has to undo all
    // of it: take the entity off the node, delete it, then destroy the control point.
    ReadingEntity* reader() {
        core::ArchitectureSite& building = site();
        auto* entity =
            new ReadingEntity(building.architecture()->currentStorey()->createControlPointWithoutCommand(
                building.architecture()->newId()));
        building.currentStoreyNode()->addElementEntity(entity);
        return entity;
    }
    // The host's mode is set first so that it agrees with the mode passed to the update. The
    // elapsed time 0.25 has an exact float value, which lets a test compare it with plain
    // equality.
    void frame(core::EEditionModeState mode) {
        host->mode.set(mode);
        scene().updateApplicationEditionModeState(mode, 0.25f, 0.0f);
    }
};

TEST_F(SceneManagerFrameTest, UpdatesEveryStoreyNodesEntitiesInTheSitesOrder) {
    core::ArchitectureSite& building = site();
    // The building keeps only its current storey: the first one is taken away at the end.
    arch::Storey* first = building.architecture()->currentStorey();
    building.architecture()->createStorey();
    std::vector<std::string> log;
    std::vector<LoggingEntity*> made;
    std::vector<std::string> expected;
    // The expected names are gathered by walking the site's own node range, so the test holds for
    // whatever order the site keeps, with the entities of a node in the order they were added.
    for (auto it = building.storeyNodesBegin(); it != building.storeyNodesEnd(); ++it) {
        arch::Storey* storey = it->first;
        for (const char* which : {"a", "b"}) {
            // Two entities are made per storey, so halving the count numbers the storeys: counts 0
            // and 1 give "0a" and "0b", counts 2 and 3 give "1a" and "1b".
            const std::string name = std::to_string(made.size() / 2) + which;
            auto* entity = new LoggingEntity(
                storey->createControlPointWithoutCommand(building.architecture()->newId()), name, log);
            it->second->addElementEntity(entity);
            made.push_back(entity);
            expected.push_back(name);
        }
    }
    frame(arch::eEditionModePlan);
    EXPECT_EQ(log, expected);
    // A single entry means that the camera was updated once in the frame, however many storeys
    // there are, and with the elapsed time unchanged.
    EXPECT_EQ(cameraFake->updates, std::vector<float>{0.25f});

    // The inner loop walks a copy of the node's list, because removing an entity changes the list
    // itself.
    for (auto it = building.storeyNodesBegin(); it != building.storeyNodesEnd(); ++it)
        for (core::ElementEntity* entity : std::vector<core::ElementEntity*>(it->second->entities()))
            if (dynamic_cast<LoggingEntity*>(entity) != nullptr) {
                // The element is fetched while the entity still exists; it is destroyed last, once
                // no entity refers to it.
                arch::Element* element = entity->element.get();
                it->second->removeElementEntity(entity);
                delete entity;
                it->first->destroyControlPointWithoutCommand(element->asControlPoint());
            }
    building.architecture()->destroyStorey(first);
}

// The frame skips the lists of a storey whose every update was settled at the last frame
// while no gate became unsettled: each edit below, made on a settled storey, must show
// after the one frame that follows it.
TEST_F(SceneManagerFrameTest, EveryEditShowsAfterTheNextFrameOverASettledStorey) {
    arch::Comment* comment = pin(1.0f, 1.0f);
    core::CommentEntity* shown = core::ElementEntity::of(comment)->asCommentEntity();
    // `passed` is registered before `later`, so a frame updates it first. The last case depends on
    // this order.
    ReadingEntity* passed = reader();
    ReadingEntity* later = reader();
    arch::Comment* pinned = nullptr;
    core::StoreyNode& node = *site().currentStoreyNode();

    const struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<bool()> shows;
    } cases[] = {
        {"a comment moved",
         [&] {
             comment->setPositionWithoutCommand({3.0f, 2.0f, 0.0f});
         },
         [&] { return shown->sceneNode.get()->transform.get().position.x == 3.0f; }},
        {"the view switched to 3D", [&] { host->mode.set(arch::eEditionMode3D); },
         [&] { return !shown->isVisibleNoBinding(); }},
        {"the view switched back", [&] { host->mode.set(arch::eEditionModePlan); },
         [&] { return shown->isVisibleNoBinding(); }},
        {"a comment selected", [&] { tools->select(comment); }, [&] { return shown->isDraggable(); }},
        {"a comment pinned", [&] { pinned = pin(5.0f, 4.0f); },
         [&] {
             return core::ElementEntity::of(pinned)->sceneNode.get()->transform.get().position.y == 4.0f;
         }},
        {"an entity registered again after a change while off the list",
         [&] {
             // The change and two whole frames go by while the entity is off the list, so `seen`
             // stays at 0. Adding it again must make the next frame visit it, although nothing
             // changes after that.
             node.removeElementEntity(later);
             later->input.set(5);
             frame(arch::eEditionModePlan);
             frame(arch::eEditionModePlan);
             node.addElementEntity(later);
         },
         [&] { return later->seen == 5; }},
        {"an update that changes what an entity the frame passed reads",
         [&] {
             // In this frame `passed` has already had its turn when `later` reads 6 and sets the
             // other input to 8. Only the frame after it can bring `passed` to 8, so the storey
             // must not count as settled in between.
             later->afterRead = [&] { passed->input.set(8); };
             later->input.set(6);
             frame(arch::eEditionModePlan);
         },
         [&] { return later->seen == 6 && passed->seen == 8; }},
    };
    // The cases share their state and run in order: the switch back to the plan needs the 3D case
    // before it, and `later` goes from 5 to 6 over the last two.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The first frame takes up what the previous case left behind and the second finds it
        // settled, so the edit meets a storey at rest. The mode is read anew each time, because
        // some edits change it.
        frame(host->mode.mutableValue());
        frame(host->mode.mutableValue());
        test.edit();
        frame(host->mode.mutableValue());
        EXPECT_TRUE(test.shows());
    }

    // Both readers leave the node before they are deleted, so the node never holds a pointer to a
    // deleted entity.
    for (ReadingEntity* entity : {passed, later}) {
        arch::Element* element = entity->element.get();
        node.removeElementEntity(entity);
        delete entity;
        site().architecture()->currentStorey()->destroyControlPointWithoutCommand(element->asControlPoint());
    }
}

TEST_F(SceneManagerFrameTest, AimsTheSunAtTheStoreysContentOnlyIn3D) {
    sofaAt(2.0f, 0.0f);
    sofaAt(6.0f, 4.0f);
    engine3D::DayTimeSimulation& simulation = scene().dayTimeManager()->getSimulation();
    // A centre that the content cannot produce is set first, so a plan frame that wrote to it
    // would be noticed.
    simulation.setCenter({9.0f, 9.0f, 9.0f});

    frame(arch::eEditionModePlan);
    EXPECT_EQ(simulation.getCenter(), (math::Vector3<float>{9.0f, 9.0f, 9.0f}));
    EXPECT_TRUE(scene().sunLight()->shadowBounds.isEmpty());

    frame(arch::eEditionMode3D);
    const math::AABB3<float>& box = scene().sunLight()->shadowBounds;
    // This stops the test on an empty box, whose middle would mean nothing in the checks below.
    ASSERT_FALSE(box.isEmpty());
    const math::Vector3<float> centre = simulation.getCenter();
    EXPECT_NEAR(centre.x, (box.min.x + box.max.x) / 2, 1e-5f);
    EXPECT_NEAR(centre.y, (box.min.y + box.max.y) / 2, 1e-5f);
    // The sofas stand at x = 2 and x = 6, so the middle is (2 + 6) / 2 = 4. The wide tolerance
    // leaves room for the extent of the model around its position, while the checks above tie the
    // centre closely to the box.
    EXPECT_NEAR(centre.x, 4.0f, 0.5f);
}

TEST_F(SceneManagerFrameTest, AnEmptyStoreyAimsTheSunAtTheOrigin) {
    // Called for its effect alone: the building and its storey exist, but nothing is placed in
    // them.
    site();
    // Starting away from the origin shows that the frame writes the centre and does not just leave
    // it alone.
    scene().dayTimeManager()->getSimulation().setCenter({9.0f, 9.0f, 9.0f});
    frame(arch::eEditionMode3D);
    EXPECT_EQ(scene().dayTimeManager()->getSimulation().getCenter(),
              (math::Vector3<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(SceneManagerFrameTest, TheFirstFrameInThePlanGivesThePlanLook) {
    // No 3D frame comes before this one, so the look checked below cannot come from leaving the 3D
    // view.
    frame(arch::eEditionModePlan);
    engine3D::ArchitectureScene& drawn = *scene().architectureScene();
    EXPECT_TRUE(drawn.isImpostorMode());
    EXPECT_EQ(drawn.getClearColor(), (math::Vector4<float>{0.76823497f, 0.805882f, 0.840392f, 1.0f}));
    EXPECT_FALSE(drawn.getActiveSunLight()->isEnabled());
    EXPECT_FLOAT_EQ(drawn.getActiveSunLight()->intensity, 1.0f);
    EXPECT_FALSE(scene().dayTimeManager()->getSkyDome()->isEnabled());
    EXPECT_FALSE(scene().dayTimeManager()->isEnabled());
}

TEST_F(SceneManagerFrameTest, EachEditionModeGetsItsView) {
    // The grid column is separate from the 3D one because the two do not follow each other: states
    // 1 and 2 are both 3D, yet only state 1 keeps the grid.
    const struct {
        int mode;
        bool threeD;
        bool gridVisible;
    } cases[] = {{1, true, true},  {3, true, true},  {4, true, true},  {2, true, false}, {5, true, false},
                 {6, true, false}, {7, true, false}, {8, true, false}, {0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case starts from the other look, with the grid shown; the change alone is
        // looked at (the grid's own update hides it in 3D).
        frame(static_cast<core::EEditionModeState>(c.threeD ? 0 : 1));
        scene().grid()->setVisible(true);
        host->mode.set(static_cast<core::EEditionModeState>(c.mode));
        // The value is dropped: the property is read for its effect, as no frame runs between the
        // mode change and the checks.
        scene().editionModeState.get();
        engine3D::ArchitectureScene& drawn = *scene().architectureScene();
        EXPECT_EQ(drawn.isImpostorMode(), !c.threeD);
        EXPECT_EQ(drawn.getActiveSunLight()->isEnabled(), c.threeD);
        EXPECT_EQ(scene().dayTimeManager()->getSkyDome()->isEnabled(), c.threeD);
        EXPECT_EQ(scene().dayTimeManager()->isEnabled(), c.threeD);
        // The room lights go with the 3D look, through the scene's light manager.
        EXPECT_EQ((engine->getFeatureFlags() & engine3D::RenderEngine::eFeatureShadows) != 0, c.threeD);
        EXPECT_EQ(scene().grid()->isVisibleNoBinding(), c.gridVisible);
    }

    // A state above 8 changes nothing.
    frame(arch::eEditionModePlan);
    // The state itself is taken over, as the next check shows, but the plan look set by the frame
    // before stays in place.
    frame(static_cast<core::EEditionModeState>(9));
    EXPECT_EQ(scene().editionModeState.get(), static_cast<core::EEditionModeState>(9));
    EXPECT_TRUE(scene().architectureScene()->isImpostorMode());
    EXPECT_FALSE(scene().dayTimeManager()->isEnabled());
}

} // namespace
