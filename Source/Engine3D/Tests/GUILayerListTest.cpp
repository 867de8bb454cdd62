// The process-wide GUI layer list: layers enter it when constructed and leave it when
// destroyed, and updateAll reaches them in construction order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/GUI/GUILayerList.h"

using engine3D::GUILayerList;

namespace {

// A layer that writes "<name>:<time step>" into a shared log when updated.
class FakeLayer : public engine3D::GUILayerListEntry {
public:
    FakeLayer(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    void update(float timeStep) override {
        mLog.push_back(mName + ":" + std::to_string(timeStep).substr(0, 4));
    }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

} // namespace

TEST(GUILayerList, UpdateAllWithoutLayersDoesNothing) {
    ASSERT_TRUE(GUILayerList::instance().layers().empty());
    GUILayerList::instance().updateAll(0.5f);
    EXPECT_TRUE(GUILayerList::instance().layers().empty());
}

TEST(GUILayerList, LayersAreUpdatedInConstructionOrderUntilDestroyed) {
    std::vector<std::string> log;
    auto first = std::make_unique<FakeLayer>("first", log);
    auto second = std::make_unique<FakeLayer>("second", log);
    GUILayerList::instance().updateAll(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first:0.25", "second:0.25"}));

    first.reset();
    log.clear();
    GUILayerList::instance().updateAll(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"second:0.50"}));
    EXPECT_EQ(GUILayerList::instance().layers(), (std::vector<engine3D::GUILayerListEntry*>{second.get()}));

    second.reset();
    EXPECT_TRUE(GUILayerList::instance().layers().empty());
}

TEST(GUILayerList, RemovingAnUnlistedLayerChangesNothing) {
    std::vector<std::string> log;
    FakeLayer a("a", log);
    FakeLayer b("b", log);
    FakeLayer c("c", log);
    GUILayerList& list = GUILayerList::instance();
    list.remove(&b);
    const std::vector<engine3D::GUILayerListEntry*> expected = {&a, &c};
    EXPECT_EQ(list.layers(), expected);
    // b is no longer listed: removing it again (and its destructor later) leaves a and c.
    list.remove(&b);
    EXPECT_EQ(list.layers(), expected);
}
