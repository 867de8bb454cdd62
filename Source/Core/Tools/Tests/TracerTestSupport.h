#pragma once
// What the tracer tests share: the analytics events the platform facade is asked to send,
// snapping switched on, and the editing harness with both, a look at the storey's marks
// and a gesture event made by hand for the few paths the harness's straight drags cannot
// take (out and back). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/SnapSettings.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"

namespace velmora_test {

// The analytics events the platform facade is asked to send.
class AnalyticsFacade : public platform::PlatformSpecificationsLinux {
public:
    using platform::PlatformSpecificationsLinux::analyticsLogEvent;
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters&, bool) override {
        events.push_back(name);
    }
    std::vector<std::string> events;
};

// A tracer with a look after each finger movement it handled: `afterUpdate` runs with the
// number of movements so far.
template <typename Tracer> class Watched : public Tracer {
public:
    using Tracer::Tracer;
    bool panUpdated(engine3D::GUILocatedEvent* event) override {
        const bool handled = Tracer::panUpdated(event);
        ++updates;
        if (afterUpdate) afterUpdate(updates);
        return handled;
    }
    std::function<void(int)> afterUpdate;
    int updates = 0;
};

class TracerHarness : public EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        facade = std::make_unique<AnalyticsFacade>();
        snap = std::make_unique<velmora_test::SnapSettings>();
        input();
    }
    void TearDown() override {
        EditingHarness::TearDown();
        snap.reset();
        facade.reset();
    }

    // A free wall 2.5 m high and 0.1 m thick, built with commands in one closed group.
    arch::NodeList* existingWall(const math::Vector2<float>& a, const math::Vector2<float>& b) {
        host->beginCommandGroup("TracerHarness::existingWall", false);
        arch::NodeList* list = storey().createNodeList();
        for (const math::Vector2<float>& p : {a, b}) {
            const arch::NodeSnapshot snapshot = arch_test::wallNode(p);
            list->addNode(storey().createNode(snapshot));
        }
        host->endCommandGroup();
        storey().walls();
        return list;
    }
    int historySize() const { return static_cast<int>(host->history.children().size()); }
    // Every wall, room and control point of the storey that carries a validity mark.
    int marked() {
        int count = 0;
        for (arch::Wall* wall : storey().walls()) count += wall->validity() != arch::eValid;
        for (arch::Room* room : storey().rooms()) count += room->validity() != arch::eValid;
        for (const auto& entry : storey().controlPoints()) count += entry.second->validity() != arch::eValid;
        return count;
    }
    // A one-finger pan event at the plan point `at`, begun at `from`.
    void aim(engine3D::GUIGestureEvent& event, const math::Vector2<float>& from,
             const math::Vector2<float>& at) {
        event.touchCount = 1;
        event.startPosition = pixelOf(from);
        event.position = pixelOf(at);
    }

    std::unique_ptr<AnalyticsFacade> facade;
    std::unique_ptr<velmora_test::SnapSettings> snap;
};

} // namespace velmora_test
