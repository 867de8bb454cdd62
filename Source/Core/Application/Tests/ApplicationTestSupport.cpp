/*
 * Swaps the real application in for the harness's fake, gives it a registered project and a
 * recorder, and takes everything down again in an order that respects who still points at whom.
 * The base set-up has to run first, because the harness's host is needed for the swap.
 * Notifications reach the recorder, which appends lines to the fixture's log, and tests read them
 * back from a remembered index. Package steps pass through a hook that counts the writes and can
 * make them fail. The builders wrap their edits in one application group each, so a wall or a room
 * is one step in the history.
 */
#include "Core/Application/Tests/ApplicationTestSupport.h"

#include <algorithm>
#include <sstream>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Platform/FileHelper.h"

namespace application_test {

namespace {

// A stream drops trailing zeros, so 12.5 gives "12.5" where std::to_string would give "12.500000".
std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

void RecordingListener::update(core::EEditionModeState mode, float elapsed) {
    note("update " + std::to_string(static_cast<int>(mode)) + " " + number(elapsed));
    // Runs after the line is noted, so whatever the callback logs follows it. The test for a
    // callback is needed, as calling an empty std::function throws.
    if (onUpdate) onUpdate();
}

void RecordingListener::hasCommandGroupChanged(core::Application* application, bool open) {
    // A wrong application is reported as a failure, yet the line is still logged.
    EXPECT_EQ(application, core::Application::getInstance());
    note(std::string("18 ") + (open ? "true" : "false") + marked());
}

void RecordingListener::indoorAreaSizeChanged(core::Application* application, float area) {
    EXPECT_EQ(application, core::Application::getInstance());
    note("42 " + number(area));
}

void RecordingListener::appTrackingTransparencyResponded(core::Application* application, bool responded) {
    EXPECT_EQ(application, core::Application::getInstance());
    note(std::string("3 ") + (responded ? "true" : "false"));
}

// Reads toBeSaved at the time of the call, which lets tests check whether the flag changed before
// or after a notification. Without an instance there is no mark.
std::string RecordingListener::marked() const {
    core::Application* application = core::Application::getInstance();
    return application != nullptr && application->toBeSaved ? " marked" : "";
}

void ApplicationFixture::SetUp() {
    EditingHarness::SetUp();
    // A skip or a fatal failure in the base only returns from the base, so it has to be checked
    // here before host is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The application takes the fake's place for the entities, the model and the engine;
    // the building follows the application's groups only.
    host->setArchitecture(nullptr);
    app = std::make_unique<core::Application>();
    core::EditorHost::setInstance(app.get());
    arch::ModelServices::setApplication(&app->modelHost());
    engine3D::EngineHost::setInstance(&app->engineHost());
    app->setClock(&clock);

    projects = std::make_unique<core::ProjectManager>();
    projects->setHost(app.get());
    platform::FileHelper::mkPath(projects->getProjectsPath());
    const std::string path = projects->getProjectsPath() + "/House.vmra";
    projects->registerProject(path, std::make_unique<core::Project>());
    // The manager took ownership of the project, so the pointer is borrowed from it by looking up
    // the same path.
    project = projects->getProjectByPath(path);
    ASSERT_NE(project, nullptr);
    projects->currentProject.set(project);

    // The hook is static and captures this fixture, so TearDown must remove it. Returning true
    // makes the step fail.
    core::Project::setPackageFault([this](core::Project::PackageStep step) {
        // Only creating and copying begin a write; other steps are neither counted nor failed. A
        // write that is made to fail is counted too.
        const bool begun =
            step == core::Project::PackageStep::kCreate || step == core::Project::PackageStep::kCopy;
        if (begun) ++writes;
        return begun && failWrites;
    });

    // Added last, so the log doesn't hear the set-up above.
    listener = std::make_unique<RecordingListener>("listener", log);
    app->addListener(listener.get());
}

void ApplicationFixture::TearDown() {
    core::Project::setPackageFault({});
    // Null when SetUp returned early, since googletest calls TearDown even then.
    if (projects) {
        // The current project and the host are detached while the manager still exists, before it
        // and its projects are destroyed.
        projects->currentProject.set(nullptr);
        projects->setHost(nullptr);
        projects.reset();
    }
    // The scene closes its site through the application's groups; the application goes
    // after the harness, as the fake would.
    EditingHarness::TearDown();
    // The application goes before the listener, because its list still holds the listener's bare
    // pointer.
    app.reset();
    listener.reset();
}

// Makes one node list with a node per point, so three points give one list and not two walls. An
// altitude of exactly 0 makes no setAltitude call at all.
arch::NodeList* ApplicationFixture::buildWall(const std::vector<math::Vector2<float>>& points,
                                              float altitude) {
    app->beginCommandGroup("ApplicationFixture::buildWall", false);
    arch::NodeList* list = storey().createNodeList();
    for (const math::Vector2<float>& point : points) list->addNode(storey().createNode(point, 0));
    if (altitude != 0.0f) list->setAltitude(altitude);
    app->endCommandGroup();
    return list;
}

// The contour names each corner once, and close() joins the last to the first: a rectangle takes
// four points, not five. The room finds its contour through the list's id, so the list must be
// made first.
arch::Room* ApplicationFixture::buildRoom(const std::vector<math::Vector2<float>>& contour) {
    app->beginCommandGroup("ApplicationFixture::buildRoom", false);
    arch::NodeList* list = storey().createNodeList();
    for (const math::Vector2<float>& point : contour) list->addNode(storey().createNode(point, 0));
    list->close();
    arch::RoomSnapshot snapshot;
    snapshot.contourId = list->id();
    arch::Room* room = storey().createRoom(snapshot);
    app->endCommandGroup();
    return room;
}

// Asks the building and not the application, so that tests can compare the two.
utilities::UndoCommandGroup* ApplicationFixture::buildingGroup() {
    return site().architecture()->commandGroup();
}

std::vector<std::string> ApplicationFixture::logSince(std::size_t from) const {
    // An index past the end, left over from before the log was cleared, is cut to the size and
    // gives an empty result.
    return {log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end()};
}

} // namespace application_test
