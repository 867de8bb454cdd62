// Following the current storey node: the entities of a node followed are told made, those
// of a node left told gone, the node's later entities as they come, and a followed node
// that goes leaves the listener following none. Through the tool manager, each entity
// reaches the eight tools in id order.
#include "Core/Scene/ElementEntityInstanciationListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/ToolManager.h"

namespace {

using Entities = std::vector<core::ElementEntity*>;

class Recorder : public core::ElementEntityInstanciationListener {
public:
    void elementEntityInstanciated(core::ElementEntity* entity) override { made.push_back(entity); }
    void elementEntityDestroyed(core::ElementEntity* entity) override { gone.push_back(entity); }
    Entities made;
    Entities gone;
};

class OrderTool : public core::Tool {
public:
    OrderTool(int id, std::vector<int>& order) : mId(id), mOrder(order) {}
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
    recorder.setCurrentStoreyNode(first);
    EXPECT_TRUE(recorder.made.empty()) << "the node followed already";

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
    EXPECT_EQ(recorder.followedNode(), second);
    EXPECT_EQ(recorder.gone, leaving);
    EXPECT_EQ(recorder.made, second->entities());

    // A followed node that goes leaves it following none.
    recorder.storeyNodeRemoved(first);
    EXPECT_EQ(recorder.followedNode(), second) << "not the followed node";
    recorder.storeyNodeRemoved(second);
    EXPECT_EQ(recorder.followedNode(), nullptr);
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
        kept.push_back(toolManager->replaceTool(id, std::make_unique<OrderTool>(id, order)));
    sofaAt(1.0f, 1.0f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int id = 0; id < core::ToolManager::kToolCount; ++id)
        toolManager->replaceTool(id, std::move(kept[static_cast<std::size_t>(id)]));
}

} // namespace
