// Following the current storey node: the entities of a node followed are told added, those
// of a node left told removed (all of them before any of the next node's), the node's later
// entities as they come, and a followed node that goes leaves the listener following none.
// Through the tool manager, each entity reaches the eight tools in id order.
#include "Core/Scene/ElementEntityInstanciationListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/ToolManager.h"

namespace {

using Entities = std::vector<core::ElementEntity*>;
// One call heard: true for "added", false for "removed".
using Heard = std::vector<std::pair<bool, core::ElementEntity*>>;

class Recorder : public core::ElementEntityInstanciationListener {
public:
    void elementEntityAdded(core::ElementEntity* entity) override {
        made.push_back(entity);
        heard.emplace_back(true, entity);
    }
    void elementEntityRemoved(core::ElementEntity* entity) override {
        gone.push_back(entity);
        heard.emplace_back(false, entity);
    }
    void clear() {
        made.clear();
        gone.clear();
        heard.clear();
    }
    Entities made;
    Entities gone;
    Heard heard;
};

Heard removedThenAdded(const Entities& removed, const Entities& added) {
    Heard heard;
    for (core::ElementEntity* entity : removed) heard.emplace_back(false, entity);
    for (core::ElementEntity* entity : added) heard.emplace_back(true, entity);
    return heard;
}

class OrderTool : public core::Tool {
public:
    OrderTool(core::EditorContext& context, int id, std::vector<int>& order)
        : Tool(context), mId(id), mOrder(order) {}
    void reset() override {}
    void elementEntityInstanciated(core::ElementEntity* /*entity*/) override { mOrder.push_back(mId); }

private:
    int mId;
    std::vector<int>& mOrder;
};

class ElementEntityInstanciationListener : public velmora_test::SelectionHarness {};

TEST_F(ElementEntityInstanciationListener, FollowsTheNodeItIsGivenAndLeavesItWhenItGoes) {
    core::StoreyNode* first = site().currentStoreyNode();
    core::ElementEntity* sofa = entityOf(sofaAt(1.0f, 1.0f));
    Recorder recorder;
    recorder.setCurrentStoreyNode(first);
    EXPECT_EQ(recorder.made, first->entities());
    EXPECT_NE(std::find(recorder.made.begin(), recorder.made.end(), sofa), recorder.made.end());
    recorder.made.clear();

    core::ElementEntity* later = entityOf(sofaAt(4.0f, 1.0f));
    EXPECT_EQ(recorder.made, Entities{later});

    // The site's new level: the first node's entities go, the new node's come.
    site().addListener(&recorder);
    recorder.made.clear();
    const Entities leaving = first->entities();
    arch::Storey* firstStorey = &storey();
    site().architecture()->createStorey();
    core::StoreyNode* second = site().currentStoreyNode();
    ASSERT_NE(second, first);
    EXPECT_EQ(recorder.storeyNode(), second);
    EXPECT_EQ(recorder.gone, leaving);
    EXPECT_EQ(recorder.made, second->entities());

    // A followed node that goes leaves it following none.
    recorder.storeyNodeRemoved(first);
    EXPECT_EQ(recorder.storeyNode(), second) << "not the followed node";
    recorder.storeyNodeRemoved(second);
    EXPECT_EQ(recorder.storeyNode(), nullptr);
    site().removeListener(&recorder);
    recorder.made.clear();
    sofaAt(7.0f, 1.0f);
    EXPECT_TRUE(recorder.made.empty());
    site().architecture()->destroyStorey(firstStorey);
}

TEST_F(ElementEntityInstanciationListener, TheToolManagerHandsEachEntityToItsToolsInOrder) {
    std::vector<int> order;
    std::vector<std::unique_ptr<core::Tool>> kept;
    for (int id = 0; id < core::ToolManager::kToolCount; ++id)
        kept.push_back(toolManager->replaceTool(id, std::make_unique<OrderTool>(context, id, order)));
    sofaAt(1.0f, 1.0f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int id = 0; id < core::ToolManager::kToolCount; ++id)
        toolManager->replaceTool(id, std::move(kept[static_cast<std::size_t>(id)]));
}

// A storey node with three sofas, then a second storey (current) with two sofas.
class ElementEntityInstanciationListenerNodes : public velmora_test::SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        first = site().currentStoreyNode();
        for (float x : {1.0f, 2.0f, 3.0f}) sofaAt(x, 1.0f);
        // A building holds one storey: a second one is made beside it for these tests, and
        // the first is destroyed by hand before the site goes.
        firstStorey = site().architecture()->currentStorey();
        secondStorey = site().architecture()->createStorey();
        second = site().currentStoreyNode();
        sofaAt(2.0f, 2.0f);
        sofaAt(3.0f, 3.0f);
        ASSERT_NE(second, first);
        ASSERT_GT(first->entities().size(), 2u);
        ASSERT_GE(second->entities().size(), 2u);
    }
    // A new sofa on `node`, made current for it; its entity.
    core::ElementEntity* sofaOn(core::StoreyNode* node) {
        site().setCurrentStoreyNode(node);
        return entityOf(sofaAt(5.0f, 5.0f));
    }
    void TearDown() override {
        // The building deletes its current storey itself; the other one goes here.
        arch::Architecture* building = site().architecture();
        arch::Storey* extra = building->currentStorey() == firstStorey ? secondStorey : firstStorey;
        if (extra != nullptr) building->destroyStorey(extra);
        SelectionHarness::TearDown();
    }
    core::StoreyNode* first = nullptr;
    core::StoreyNode* second = nullptr;
    arch::Storey* firstStorey = nullptr;
    arch::Storey* secondStorey = nullptr;
};

TEST_F(ElementEntityInstanciationListenerNodes, SwitchingNodesTellsEveryLeavingEntityBeforeAnyComingOne) {
    Recorder recorder;
    recorder.setCurrentStoreyNode(first);
    EXPECT_EQ(recorder.heard, removedThenAdded({}, first->entities()));
    recorder.clear();
    recorder.setCurrentStoreyNode(second);
    EXPECT_EQ(recorder.heard, removedThenAdded(first->entities(), second->entities()));
    EXPECT_EQ(recorder.storeyNode(), second);

    // Registered on the second node only.
    recorder.clear();
    core::ElementEntity* onSecond = sofaOn(second);
    EXPECT_EQ(recorder.heard, removedThenAdded({}, {onSecond}));
    recorder.clear();
    sofaOn(first);
    EXPECT_TRUE(recorder.heard.empty());
    recorder.setCurrentStoreyNode(nullptr);
}

TEST_F(ElementEntityInstanciationListenerNodes, TheSameNodeAgainIsLeftAndFollowedAnew) {
    Recorder recorder;
    recorder.setCurrentStoreyNode(first);
    recorder.clear();
    recorder.setCurrentStoreyNode(first);
    EXPECT_EQ(recorder.heard, removedThenAdded(first->entities(), first->entities()));
    EXPECT_EQ(recorder.storeyNode(), first);
    recorder.clear();
    core::ElementEntity* later = sofaOn(first);
    EXPECT_EQ(recorder.heard, removedThenAdded({}, {later})) << "registered on the node once";
    recorder.setCurrentStoreyNode(nullptr);
}

TEST_F(ElementEntityInstanciationListenerNodes, LeavingTheNodeLeavesItRegisteredNowhere) {
    struct Case {
        const char* name;
        void (*leave)(Recorder&, core::StoreyNode* followed, core::StoreyNode* other);
        bool stillFollowing;
    };
    const Case cases[] = {
        {"null set",
         [](Recorder& r, core::StoreyNode*, core::StoreyNode*) { r.setCurrentStoreyNode(nullptr); }, false},
        {"followed node going",
         [](Recorder& r, core::StoreyNode* followed, core::StoreyNode*) { r.storeyNodeRemoved(followed); },
         false},
        {"another node going",
         [](Recorder& r, core::StoreyNode*, core::StoreyNode* other) { r.storeyNodeRemoved(other); }, true},
        {"null node going",
         [](Recorder& r, core::StoreyNode*, core::StoreyNode*) { r.storeyNodeRemoved(nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        recorder.setCurrentStoreyNode(first);
        const Entities before = first->entities();
        recorder.clear();
        c.leave(recorder, first, second);
        EXPECT_EQ(recorder.storeyNode(), c.stillFollowing ? first : nullptr);
        EXPECT_EQ(recorder.heard, removedThenAdded(c.stillFollowing ? Entities{} : before, {}));
        recorder.clear();
        core::ElementEntity* later = sofaOn(first);
        EXPECT_EQ(recorder.heard, removedThenAdded({}, c.stillFollowing ? Entities{later} : Entities{}));
    }
    // A listener that goes while following leaves the node: a later entity reaches no dead listener.
    {
        Recorder gone;
        gone.setCurrentStoreyNode(first);
    }
    const std::size_t count = first->entities().size();
    sofaOn(first);
    EXPECT_EQ(first->entities().size(), count + 1);
}

} // namespace
