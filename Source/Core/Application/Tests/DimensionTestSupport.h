#pragma once
// What the dimension-editing tests share: settings that show the wall dimension lines in
// metres, and a started application in the plan view, with its own render target, on which
// wall paths are built through the application's command groups.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Render/RenderTarget.h"

namespace dimension_test {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr float kTolerance = 1e-3f;

// Metric units and the wall dimension lines shown everywhere, so that the wall entities
// make every line.
class ShownDimensions : public core::SettingsSource {
public:
    ShownDimensions() { core::SettingsSource::setInstance(this); }
    ~ShownDimensions() override { core::SettingsSource::setInstance(nullptr); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
    bool getWallCotationsDisplayed() override { return true; }
};

class DimensionPlanFixture : public application_test::ApplicationFixture {
protected:
    void SetUp() override {
        settings = std::make_unique<ShownDimensions>();
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto renderTarget = std::make_unique<engine3D::RenderTarget>();
        renderTarget->resize(kSize, kSize);
        app->setRenderTarget(std::move(renderTarget));
        setMode(arch::eEditionModePlan);
    }
    void TearDown() override {
        ApplicationFixture::TearDown();
        settings.reset();
    }

    // A wall path through the points, 2.5 m high and 0.1 m from the axis to each face, as
    // one closed group of the application; a closed path carries a room.
    arch::NodeList* path(const std::vector<Vec2>& points, bool closed) {
        app->beginCommandGroup("path", false);
        arch::NodeList* list = storey().createNodeList();
        for (const Vec2& p : points) {
            const arch::NodeSnapshot snapshot = arch_test::wallNode(p);
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) {
            list->close();
            arch::RoomSnapshot room;
            room.contourId = list->id();
            storey().createRoom(room);
        }
        app->endCommandGroup();
        storey().walls();
        return list;
    }

    // The node list with that id, found each time: the merge solver and undo may replace the
    // list object while keeping its id.
    arch::NodeList* listOf(arch::Id id) {
        arch::NodeList* list = storey().findNodeList(id);
        EXPECT_NE(list, nullptr) << "the node list is gone";
        return list;
    }
    // The plan positions of the list's nodes, from left to right; none without a list.
    static std::vector<Vec2> positions(arch::NodeList* list) {
        std::vector<arch::Node*> nodes;
        if (list == nullptr) return {};
        list->appendNodes(nodes);
        std::vector<Vec2> out;
        for (arch::Node* node : nodes) out.push_back(node->position());
        std::sort(out.begin(), out.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
        return out;
    }
    static void expectNear(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected,
                           const std::string& what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << what << " point " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << what << " point " << i;
        }
    }

    std::unique_ptr<ShownDimensions> settings;
};

} // namespace dimension_test
