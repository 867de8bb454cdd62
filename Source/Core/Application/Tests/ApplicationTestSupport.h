#pragma once
// The application on the editing harness: the real application in place of the harness's
// application fake (registered for the entities, the model and the engine), a project
// manager whose current project is a package in the test's folder, a recording listener in
// the application's list, a writer counter over the package writer and a manual clock.
//
// The harness's own wall and room builders go through the fake's command groups; these
// tests build through the application's instead (buildWall, buildRoom).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Math/Vector2.h"
#include "Platform/ManualClock.h"

namespace arch {
class NodeList;
class Room;
} // namespace arch

namespace application_test {

// Every notification it hears, as one line in `log` (shared with other recorders), led by
// its name: "<name> 8", "<name> 18 true", "<name> repaint 0", "<name> update 1 0.5",
// "<name> 42 12.5". Lines of slots 8, 9 and 18 end with " marked" when the application's
// toBeSaved was set at the time. It checks that the application argument is the instance.
class RecordingListener : public core::ApplicationListener {
public:
    RecordingListener(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}

    void update(core::EEditionModeState mode, float elapsed) override;
    void isUndoableChanged() override { note("8" + marked()); }
    void isRedoableChanged() override { note("9" + marked()); }
    void repaintRequested(int value) override { note("repaint " + std::to_string(value)); }
    void hasCommandGroupChanged(core::Application* application, bool open) override;
    void currentStoreyIndexChanged() override { note("40"); }
    void storeyCountChanged() override { note("41"); }
    void indoorAreaSizeChanged(core::Application* application, float area) override;
    void appTrackingTransparencyResponded(core::Application* application, bool responded) override;

    // Runs at the end of this listener's update, when set.
    std::function<void()> onUpdate;

private:
    void note(const std::string& text) { mLog.push_back(mName + " " + text); }
    std::string marked() const;

    std::string mName;
    std::vector<std::string>& mLog;
};

class ApplicationFixture : public velmora_test::EditingHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // A run of walls through the points at `altitude`, and a room, each one closed
    // top-level group of the application.
    arch::NodeList* buildWall(const std::vector<math::Vector2<float>>& points, float altitude = 0.0f);
    arch::Room* buildRoom(const std::vector<math::Vector2<float>>& contour);
    // The open command group of the current building.
    utilities::UndoCommandGroup* buildingGroup();
    // The log from `from` on.
    std::vector<std::string> logSince(std::size_t from) const;

    std::unique_ptr<core::Application> app;
    std::unique_ptr<core::ProjectManager> projects;
    core::Project* project = nullptr;
    std::vector<std::string> log;
    std::unique_ptr<RecordingListener> listener;
    platform::ManualClock clock;
    // Package writes begun since SetUp; while `failWrites` is set each one fails.
    int writes = 0;
    bool failWrites = false;
};

} // namespace application_test
