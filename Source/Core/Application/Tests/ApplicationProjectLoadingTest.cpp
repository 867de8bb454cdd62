// Opening a project: the load's outcomes (what the user, the log, the listeners and the
// analytics see), the view it restores and the view switches; what opening does to the
// package is in ApplicationPackageUpgradeTest.cpp.
#include "Core/Application/Tests/ProjectLoadingTestSupport.h"
#include "Core/Application/Tests/RunningApplication.h"

namespace application_test {
namespace {

// ---- Outcomes ----

// The saved scene `bytes` made into one whose building the model refuses: one node more
// holds the last id there is, and two more share an id, so that one of them needs a new
// id when none is left.
std::string refusedBuilding(const std::string& bytes) {
    // The ids are 4294967294 once and 4294967293 twice. The repeated one has to be replaced by an
    // id above the highest in use, and none is left. The input must already hold a site with a
    // storey, since both are reached at index 0.
    proto::core::SceneManager scene;
    // An expectation and not an assertion, because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(scene.ParseFromString(bytes));
    proto::arch::Storey* storey = scene.mutable_architecture_site_manager()
                                      ->mutable_architecture_sites(0)
                                      ->mutable_architecture()
                                      ->mutable_storeys(0);
    for (const std::uint32_t id : {0xFFFFFFFEu, 0xFFFFFFFDu, 0xFFFFFFFDu}) {
        proto::arch::Node* node = storey->add_nodes();
        node->mutable_super()->mutable_super()->mutable_id()->set_value(id);
        node->mutable_position()->set_x(0.0f);
        node->mutable_position()->set_y(0.0f);
        // Both anchors get both sides filled in, so that the nodes are complete apart from their
        // ids and the refusal can be put down to those.
        for (proto::arch::NodeAnchor* anchor : {node->mutable_prev_anchor(), node->mutable_next_anchor()})
            for (proto::arch::NodeAnchorSide* side :
                 {anchor->mutable_left_side(), anchor->mutable_right_side()}) {
                side->set_height(2.5f);
                side->set_thickness(0.1f);
                side->set_visible(true);
                side->mutable_meta_data();
            }
        node->set_flags(0);
    }
    return scene.SerializeAsString();
}

TEST_F(ProjectLoading, OpensTheSavedSceneAndTellsTheListenersAndAnalytics) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}});
    savePackage();
    // The marks below are taken after this update, so only what the load itself adds is compared.
    app->update(0.1f);
    const std::size_t logFrom = log.size();
    const std::size_t eventsFrom = facade->events.size();

    ASSERT_TRUE(app->loadProject(*project));

    // A finished load clears the flag; the failure cases further down expect it to stay set.
    EXPECT_FALSE(app->isLoadingProject);
    ASSERT_EQ(storey().nodeLists().size(), 1u);
    EXPECT_EQ(storey().nodeLists()[0]->nodeCount(), 3u);
    // A depth of 0 means that each render state pushed during the load was popped again.
    EXPECT_EQ(engine3D::RenderDriver::getStateDepth(), 0u);
    // The unload's slot 39 first, then the load's own two notifications, in this order.
    EXPECT_EQ(loadLines(logFrom), (Lines{"39 true", "loaded", "39 true"}));
    EXPECT_EQ(eventsSince(eventsFrom), (Lines{"Load_project_Start Name=House", "Switch_to_3D_view timed",
                                              "Load_project_Complete Name=House"}));
    // A later edit is saved again.
    buildWall({{0.0f, 5.0f}, {4.0f, 5.0f}});
    app->update(0.1f);
    // The update has written the edit and cleared the request, which shows that saving works again
    // after a load.
    EXPECT_FALSE(app->toBeSaved);
}

TEST_F(ProjectLoading, ATutorialProjectReportsThatItMayNotBeSaved) {
    savePackage();
    project->setIsTutoProject(true);
    const std::size_t logFrom = log.size();
    ASSERT_TRUE(app->loadProject(*project));
    // The same three lines as for an ordinary project, with false in both slot 39 notifications.
    EXPECT_EQ(loadLines(logFrom), (Lines{"39 false", "loaded", "39 false"}));
}

TEST_F(ProjectLoading, FailuresReportAndKeepRefusingSaves) {
    savePackage();
    std::string scene;
    // A good scene is kept aside, because the loop deletes the package before each case and
    // several cases build on these bytes.
    ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "project.proto", scene, false));
    // `prepare` writes the package for the case; the other fields are what the analytics, the user
    // and the log must then see.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Lines events;
        int level;
        std::string logLine;
    };
    const Case cases[] = {
        {"no scene entry",
         [&] { writeEntry("project.meta", "meta"); },
         {"Load_project_Start Name=House", "popup TEXT_ERROR / LOADING_PROJECT_ERROR"},
         platform::kLogError,
         "Can't open project."},
        {"scene bytes that do not parse",
         [&] { writeEntry("project.proto", std::string("\x0a\xff\xff\xff\xff\x0f", 6) + " garbage"); },
         {"Load_project_Start Name=House", "popup Error / Can't parse project."},
         platform::kLogError,
         "Can't parse project."},
        {"a scene of a newer version",
         [&] {
             // The scene is valid apart from its version, so the case reaches the version check
             // and not the parse error. It is logged as information, unlike the other failures.
             proto::core::SceneManager message;
             ASSERT_TRUE(message.ParseFromString(scene));
             message.set_protoversion(10);
             writeEntry("project.proto", message.SerializeAsString());
         },
         {"Load_project_Start Name=House",
          "popup PROJECT_NOT_READABLE_TITLE_WARNING / PROJECT_NOT_READABLE_WARNING"},
         platform::kLogInfo,
         "Can't load project, created with a newer version"},
        {"a building the model refuses",
         [&] { writeEntry("project.proto", refusedBuilding(scene)); },
         {"Load_project_Start Name=House", "popup TEXT_ERROR / LOADING_PROJECT_ERROR"},
         platform::kLogError,
         "Can't open project."},
        {"an entry inflating far beyond its size",
         [&] {
             // The scene itself is good, so the refusal is due to the other entry: 8 MiB of zeros,
             // which deflate to a tiny fraction of that.
             writeEntry("project.proto", scene);
             writeEntry("Textures/bomb.webp", std::string(8u << 20, '\0'));
         },
         {"Load_project_Start Name=House", "popup TEXT_ERROR / LOADING_PROJECT_ERROR"},
         platform::kLogError,
         "Can't open project."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileHelper::deleteFile(package());
        // The previous case left the flag set, and the check after the load would then pass
        // without the load having set it.
        app->isLoadingProject = false;
        c.prepare();
        const std::size_t logFrom = log.size();
        const std::size_t eventsFrom = facade->events.size();
        const int writesBefore = writes;
        platform::ScopedLogCapture capture;

        EXPECT_FALSE(app->loadProject(*project));

        EXPECT_TRUE(capture.contains(c.level, c.logLine));
        EXPECT_EQ(eventsSince(eventsFrom), c.events);
        // The flag stays set after a failure, and this is what holds back the saves tried below.
        EXPECT_TRUE(app->isLoadingProject);
        EXPECT_EQ(engine3D::RenderDriver::getStateDepth(), 0u);
        // The unload's slot 39 only.
        EXPECT_EQ(loadLines(logFrom), Lines{"39 true"});
        // Both ways of saving are tried, the requested save carried out by an update and the
        // direct call. The count of writes must not move, or the scene in memory would replace the
        // package that failed to open.
        app->toBeSaved = true;
        app->update(0.1f);
        app->saveCurrentProject(false);
        EXPECT_EQ(writes, writesBefore);
    }
}

// Opened through the project manager, a refused building leaves no project current, no
// site open, and the package as it was, whatever asks for a save or a close afterwards.
TEST_F(ProjectLoading, ARefusedBuildingIsNotOpenedAndNothingIsSavedOverIt) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}});
    savePackage();
    std::string scene;
    ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "project.proto", scene, false));
    writeEntry("project.proto", refusedBuilding(scene));
    // Read after the refused scene has been put in, so the comparison at the end covers the
    // package exactly as the opening found it.
    const std::string stored = velmora_test::readFile(package());
    // The fixture's project is cleared first, so that the project manager opens it anew and a null
    // current project afterwards means something.
    projects->currentProject.set(nullptr);
    const std::size_t eventsFrom = facade->events.size();
    platform::ScopedLogCapture capture;

    EXPECT_FALSE(projects->setCurrentProject(project));

    EXPECT_EQ(projects->getCurrentProject(), nullptr);
    EXPECT_EQ(core::SceneManager::instance()->currentSite(), nullptr);
    // Only the popups are compared, as the route through the project manager may record other
    // events.
    EXPECT_EQ(linesOf(eventsSince(eventsFrom), "popup "), Lines{"popup TEXT_ERROR / LOADING_PROJECT_ERROR"});
    // The number is 0xFFFFFFFE, the highest id that was planted, so the line ties the refusal to
    // the ids running out.
    EXPECT_TRUE(loggedWith(capture, platform::kLogError, "0 ids are left above 4294967294"));
    EXPECT_TRUE(capture.contains(platform::kLogError, "Can't open project."));
    // Four routes are tried in turn: a requested save, a direct save, closing through the project
    // manager and closing through the application. The package must still be the same byte for
    // byte.
    app->toBeSaved = true;
    app->update(0.1f);
    app->saveCurrentProject(false);
    projects->closeCurrentProject();
    app->closeProject();
    EXPECT_EQ(velmora_test::readFile(package()), stored);
}

TEST_F(ProjectLoading, AnOverSizedPackageIsRefusedUnread) {
    savePackage();
    // A loose plan would be moved to Plans/ by the package upgrade, so its place afterwards tells
    // whether the upgrade ran.
    writeEntry("plan.webp", pictureBytes("webp"));
    writeEntry("Textures/bomb.webp", std::string(8u << 20, '\0'));
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(app->loadProject(*project));
    // Refused from the archive's directory: nothing was read, so nothing was moved either.
    bool namesTheLimit = false;
    // Any error line with the word "refused" will do, so the check does not depend on the full
    // wording.
    for (const platform::LogEntry& entry : capture.at(platform::kLogError))
        namesTheLimit = namesTheLimit || entry.text.find("refused") != std::string::npos;
    EXPECT_TRUE(namesTheLimit);
    EXPECT_TRUE(hasEntry("plan.webp"));
    EXPECT_FALSE(hasEntry("Plans/plan.webp"));
}

TEST_F(ProjectLoading, ALoadBegunWithAGroupOpenEndsWithNoneAndNothingUndoable) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    savePackage();
    // The group is opened after the save, so the list created in it exists in memory only and is
    // absent from the package.
    app->beginCommandGroup("gesture", false);
    storey().createNodeList();
    // Makes sure that a group really is open, without which the checks after the load would hold
    // trivially.
    ASSERT_NE(app->currentCommandGroup.get(), nullptr);

    ASSERT_TRUE(app->loadProject(*project));

    // The group is looked for in the application and in the architecture, since one still attached
    // to either would take in later edits.
    EXPECT_EQ(app->currentCommandGroup.get(), nullptr);
    EXPECT_FALSE(app->hasCommandGroup());
    EXPECT_FALSE(app->isUndoable());
    EXPECT_EQ(site().architecture()->commandGroup(), nullptr);
    // Only the saved wall is there; the empty list made inside the open group went with the old
    // scene.
    EXPECT_EQ(storey().nodeLists().size(), 1u);
}

// ---- The view ----

TEST_F(ProjectLoading, RestoresTheSavedView) {
    struct Case {
        const char* cameraMode;
        bool tutorial;
        core::EEditionModeState mode;
        const char* event;
    };
    // The plan view is restored only for exactly "2D" in an ordinary project. An empty mode, the
    // lower-case "2d" and a tutorial all lead to 3D.
    const Case cases[] = {
        {"2D", false, arch::eEditionModeSwitchingToPlan, "Switch_to_2D_view timed"},
        {"3D", false, arch::eEditionModeSwitchingTo3D, "Switch_to_3D_view timed"},
        {"", false, arch::eEditionModeSwitchingTo3D, "Switch_to_3D_view timed"},
        {"2d", false, arch::eEditionModeSwitchingTo3D, "Switch_to_3D_view timed"},
        {"2D", true, arch::eEditionModeSwitchingTo3D, "Switch_to_3D_view timed"},
    };
    savePackage();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.cameraMode + (c.tutorial ? "\", tutorial" : "\""));
        project->setCameraMode(c.cameraMode);
        project->setIsTutoProject(c.tutorial);
        // Whatever view was on before: the load forces its own.
        app->editionModeState.set(c.mode == arch::eEditionModeSwitchingToPlan ? arch::eEditionModePlan
                                                                              : arch::eEditionMode3D);
        const std::size_t from = facade->events.size();
        ASSERT_TRUE(app->loadProject(*project));
        // The state is still the switching one because the load only starts the change, and no
        // update has run since.
        EXPECT_EQ(app->editionModeState.get(), c.mode);
        // Exactly one switch is expected, so a load that went through the other view first would
        // fail.
        EXPECT_EQ(linesOf(eventsSince(from), "Switch"), Lines{c.event});
    }
}

TEST_F(ProjectLoading, ViewSwitchesChangeOnlyWhatIsNotAlreadyOnOrForced) {
    using arch::eEditionMode3D;
    using arch::eEditionModePlan;
    using arch::eEditionModeSwitchingTo3D;
    using arch::eEditionModeSwitchingToPlan;
    // Three rules are covered. A view that is already on stays as it is, forcing restarts the
    // switch from a settled view, and a switch already under way is not begun again even when
    // forced.
    struct Case {
        const char* name;
        bool to3D;
        core::EEditionModeState from;
        bool force;
        core::EEditionModeState to;
        bool event;
    };
    const Case cases[] = {
        {"3D from 3D", true, eEditionMode3D, false, eEditionMode3D, false},
        {"3D from 3D, forced", true, eEditionMode3D, true, eEditionModeSwitchingTo3D, true},
        {"3D while switching to it, forced", true, eEditionModeSwitchingTo3D, true, eEditionModeSwitchingTo3D,
         false},
        {"3D from the plan", true, eEditionModePlan, false, eEditionModeSwitchingTo3D, true},
        {"2D from the plan", false, eEditionModePlan, false, eEditionModePlan, false},
        {"2D from the plan, forced", false, eEditionModePlan, true, eEditionModeSwitchingToPlan, true},
        {"2D while switching to it, forced", false, eEditionModeSwitchingToPlan, true,
         eEditionModeSwitchingToPlan, false},
        {"2D from 3D", false, eEditionMode3D, false, eEditionModeSwitchingToPlan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->editionModeState.set(c.from);
        const std::size_t from = facade->events.size();
        if (c.to3D)
            app->activateEditionMode3D(c.force);
        else
            app->activateEditionMode2D(c.force);
        EXPECT_EQ(app->editionModeState.get(), c.to);
        // The complete list of events is compared, so a call that changes nothing must also record
        // nothing.
        const Lines expected =
            c.event ? Lines{c.to3D ? "Switch_to_3D_view timed" : "Switch_to_2D_view timed"} : Lines{};
        EXPECT_EQ(eventsSince(from), expected);
    }
}

TEST_F(ProjectLoading, ThePlanViewClosesBrowserFour) {
    // Starts in 3D because an unforced switch to a plan view already on would do nothing.
    app->editionModeState.set(arch::eEditionMode3D);
    toolManager->requestBrowser(4);
    ASSERT_EQ(toolManager->currentBrowserIndex(), 4);
    app->activateEditionMode2D(false);
    // The index falls from 4 to 0 during the call itself, with no update in between.
    EXPECT_EQ(toolManager->currentBrowserIndex(), 0);
}

// A previous-generation project, converted into the project's package, opens with its
// room: the model's import pass runs over the converted storey.
TEST_F(ProjectLoading, AConvertedPreviousGenerationProjectOpensWithItsRoom) {
    archi_pb::Project old;
    old.mutable_camera_2d()->mutable_position()->set_x(0.0f);
    old.mutable_camera_2d()->mutable_position()->set_y(0.0f);
    old.mutable_camera_2d()->set_zoom(12.0f);
    old.mutable_camera_3d();
    // A rectangle of 4 by 3 whose corners are listed in order around it, so that consecutive
    // points can be joined by walls.
    const float corners[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    archi_pb::Room* room = old.add_rooms();
    room->set_id(0);
    for (int i = 0; i < 4; ++i) {
        archi_pb::CtrlPoint* point = old.add_ctrl_points();
        point->set_id(i);
        point->mutable_point()->set_x(corners[i][0]);
        point->mutable_point()->set_y(corners[i][1]);
        archi_pb::Wall* wall = old.add_walls();
        wall->set_id(i);
        wall->set_start_point(i);
        // Wall 0 joins points 0 and 1, and wall 3 joins 3 and (3 + 1) % 4 = 0, which closes the
        // outline. Without the remainder the last wall would name a point 4 that does not exist.
        wall->set_end_point((i + 1) % 4);
        room->add_walls(i);
    }
    // The importer writes the package that the load then opens, so no savePackage() is needed
    // before it.
    ASSERT_TRUE(V2ProjectImporter::import(old, project));

    ASSERT_TRUE(app->loadProject(*project));

    ASSERT_EQ(storey().rooms().size(), 1u);
    ASSERT_EQ(storey().nodeLists().size(), 1u);
    // The four separate walls have become one run, and its closing corner is not counted twice: 4
    // nodes, not 5.
    EXPECT_EQ(storey().nodeLists()[0]->nodeCount(), 4u);
}

// ---- With the started application ----

// The application started as at launch (the real settings, tools and localisation), with
// a registered current project "House" whose package holds an empty site.
class StartedProjectLoading : public application_test::LaunchedApplication<LoadingFacade> {
protected:
    void SetUp() override {
        LaunchedApplication::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        launch();
        ASSERT_TRUE(app->isInitialized());
        core::ProjectManager* projects = app->getProjectManager();
        // The folder is made first, since the package is saved into it below.
        platform::FileHelper::mkPath(projects->getProjectsPath());
        const std::string path = projects->getProjectsPath() + "/House.vmra";
        // The manager takes over the new project; the test then looks it up by path and keeps only
        // a plain pointer.
        projects->registerProject(path, std::make_unique<core::Project>());
        project = projects->getProjectByPath(path);
        ASSERT_NE(project, nullptr);
        project->name.set("House");
        // The project is made current before the save, which is given no project of its own and
        // has to find House this way.
        projects->currentProject.set(project);
        // The start leaves the site of the new-project template open; a site is made only
        // without one (making one over another leaks the first).
        core::ArchitectureSiteManager* sites = core::SceneManager::instance()->architectureSiteManager();
        if (sites->site.get() == nullptr) sites->createSite();
        app->saveProject(true, false);
        ASSERT_TRUE(FileHelper::exists(path));
    }
    void TearDown() override {
        // The current project is cleared while the manager still exists. The guards cover a set-up
        // that stopped early, before the application or its manager was there.
        if (app && app->getProjectManager()) app->getProjectManager()->currentProject.set(nullptr);
        LaunchedApplication::TearDown();
    }

    core::Project* project = nullptr;
};

TEST_F(StartedProjectLoading, TheLoadSwitchesMultiSelectionOff) {
    core::SelectionTool* selection = core::ToolManager::instance()->selectionTool();
    app->getSettings()->setMultiSelection(true);
    // Shows that the setting reached the tool, so that the false after the load is really a
    // change.
    ASSERT_TRUE(selection->isMultiSelection());
    ASSERT_TRUE(app->loadProject(*project));
    EXPECT_FALSE(selection->isMultiSelection());
}

TEST_F(StartedProjectLoading, ThePackageThatCannotBeOpenedIsReportedInTheUsersLanguage) {
    // The package is replaced by one without a scene entry. The failure is the one reported above
    // as "TEXT_ERROR / LOADING_PROJECT_ERROR", but here the real localisation turns the keys into
    // text.
    FileHelper::deleteFile(project->getPath());
    FileHelper::writeFileInArchive(project->getPath(), "project.meta", std::string("meta"), true, false);
    EXPECT_FALSE(app->loadProject(*project));
    // Stops the test if nothing was recorded, as back() on an empty container is undefined.
    ASSERT_FALSE(facade->events.empty());
    EXPECT_EQ(facade->events.back(), "popup Error / This project could not be opened.");
}

} // namespace
} // namespace application_test
