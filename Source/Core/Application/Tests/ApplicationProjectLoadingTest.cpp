// Opening a project: the load's outcomes (what the user, the log, the listeners and the
// analytics see), the view it restores, the view switches, and what opening does to the
// package (older layouts brought up to date, unused materials and textures removed).
#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Environment.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Settings.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace application_test {
namespace {

using platform::FileHelper;
using Lines = std::vector<std::string>;

// The facade with the analytics events and error pop-ups noted in `events`:
// "Load_project_Start Name=House", "Switch_to_3D_view timed", "popup TEXT_ERROR / ...".
class LoadingFacade : public velmora_test::RecordingFacade {
public:
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters& parameters,
                           bool timed) override {
        std::string line = name;
        for (const auto& [key, value] : parameters)
            line += " " + key + "=" + std::any_cast<std::string>(value);
        events.push_back(line + (timed ? " timed" : ""));
    }
    void showErrorPopup(const std::string&, int32_t, const std::string& title,
                        const std::string& message) override {
        events.push_back("popup " + title + " / " + message);
    }
    Lines events;
};

// Notes the two notifications of a load in the shared log.
class LoadListener : public core::ApplicationListener {
public:
    explicit LoadListener(Lines& log) : mLog(log) {}
    void projectLoaded() override { mLog.push_back("loaded"); }
    void projectSavingAllowedChanged(core::Application*, bool allowed) override {
        mLog.push_back(std::string("39 ") + (allowed ? "true" : "false"));
    }

private:
    Lines& mLog;
};

std::string materialBytes(const std::string& name, const Lines& textures) {
    proto::engine3D::Material material;
    material.set_name(name);
    for (const std::string& texture : textures)
        material.add_uniforms()->add_texture_slots()->set_texture_name(texture);
    return material.SerializeAsString();
}

// A small picture in "png", "jpg" or "webp".
std::string pictureBytes(const std::string& format) {
    const std::vector<std::uint8_t> pixels(4 * 3 * 4, 200);
    const platform::PixelSource source{pixels.data(), 4, 3, 4 * 4, platform::ImageLayout::kRGBA};
    platform::PixelRendering rendering;
    rendering.outputWidth = 4;
    rendering.outputHeight = 3;
    std::vector<std::uint8_t> bytes;
    platform::ImageFile::encodeImage(source, rendering, format, 90, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class ProjectLoading : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto recording = std::make_unique<LoadingFacade>();
        facade = recording.get();
        resources->facade = std::move(recording);
        loadListener = std::make_unique<LoadListener>(log);
        app->addListener(loadListener.get());
        project->name.set("House");
    }
    void TearDown() override {
        if (app) app->removeListener(loadListener.get());
        ApplicationFixture::TearDown();
    }

    std::string package() const { return project->getPath(); }
    // The current scene written as the project's package.
    void savePackage() {
        const int before = writes;
        app->saveProject(true, false);
        ASSERT_EQ(writes, before + 1);
        ASSERT_TRUE(FileHelper::exists(package()));
    }
    void writeEntry(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(FileHelper::writeFileInArchive(package(), name, bytes, true, false));
    }
    // The package's entries, sorted, but for the meta data the record writes.
    Lines packageEntries() const {
        std::vector<std::string> names;
        FileHelper::listFilesInArchive(package(), names);
        names.erase(std::remove(names.begin(), names.end(), "project.meta"), names.end());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool hasEntry(const std::string& name) const { return FileHelper::fileExistInArchive(package(), name); }
    Lines textureNamesOf(const std::string& entry) const {
        std::string bytes;
        proto::engine3D::Material material;
        Lines names;
        if (!FileHelper::readFileFromArchive(package(), entry, bytes, false) ||
            !material.ParseFromString(bytes))
            return {"unreadable"};
        for (const auto& uniforms : material.uniforms())
            for (const auto& slot : uniforms.texture_slots()) names.push_back(slot.texture_name());
        return names;
    }
    Lines eventsSince(std::size_t from) const {
        return {facade->events.begin() + static_cast<std::ptrdiff_t>(from), facade->events.end()};
    }
    Lines linesOf(const Lines& lines, const std::string& prefix) const {
        Lines found;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    // The load's notifications ("loaded", "39 <allowed>") noted since `from`.
    Lines loadLines(std::size_t from) const {
        Lines found;
        for (const std::string& line : logSince(from))
            if (line == "loaded" || line.rfind("39 ", 0) == 0) found.push_back(line);
        return found;
    }

    LoadingFacade* facade = nullptr;
    std::unique_ptr<LoadListener> loadListener;
};

// ---- Outcomes ----

TEST_F(ProjectLoading, OpensTheSavedSceneAndTellsTheListenersAndAnalytics) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}});
    savePackage();
    app->update(0.1f);
    const std::size_t logFrom = log.size();
    const std::size_t eventsFrom = facade->events.size();

    ASSERT_TRUE(app->loadProject(*project));

    EXPECT_FALSE(app->isLoadingProject);
    ASSERT_EQ(storey().nodeLists().size(), 1u);
    EXPECT_EQ(storey().nodeLists()[0]->nodeCount(), 3u);
    EXPECT_EQ(engine3D::RenderDriver::getStateDepth(), 0u);
    // The unload's slot 39 first, then the load's own two notifications, in this order.
    EXPECT_EQ(loadLines(logFrom), (Lines{"39 true", "loaded", "39 true"}));
    EXPECT_EQ(eventsSince(eventsFrom), (Lines{"Load_project_Start Name=House", "Switch_to_3D_view timed",
                                              "Load_project_Complete Name=House"}));
    // A later edit is saved again.
    buildWall({{0.0f, 5.0f}, {4.0f, 5.0f}});
    app->update(0.1f);
    EXPECT_FALSE(app->toBeSaved);
}

TEST_F(ProjectLoading, ATutorialProjectReportsThatItMayNotBeSaved) {
    savePackage();
    project->setIsTutoProject(true);
    const std::size_t logFrom = log.size();
    ASSERT_TRUE(app->loadProject(*project));
    EXPECT_EQ(loadLines(logFrom), (Lines{"39 false", "loaded", "39 false"}));
}

TEST_F(ProjectLoading, FailuresReportAndKeepRefusingSaves) {
    savePackage();
    std::string scene;
    ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "project.proto", scene, false));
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
             proto::core::SceneManager message;
             ASSERT_TRUE(message.ParseFromString(scene));
             message.set_protoversion(10);
             writeEntry("project.proto", message.SerializeAsString());
         },
         {"Load_project_Start Name=House",
          "popup PROJECT_NOT_READABLE_TITLE_WARNING / PROJECT_NOT_READABLE_WARNING"},
         platform::kLogInfo,
         "Can't load project, created with a newer version"},
        {"an entry inflating far beyond its size",
         [&] {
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
        app->isLoadingProject = false;
        c.prepare();
        const std::size_t logFrom = log.size();
        const std::size_t eventsFrom = facade->events.size();
        const int writesBefore = writes;
        platform::ScopedLogCapture capture;

        EXPECT_FALSE(app->loadProject(*project));

        EXPECT_TRUE(capture.contains(c.level, c.logLine));
        EXPECT_EQ(eventsSince(eventsFrom), c.events);
        EXPECT_TRUE(app->isLoadingProject);
        EXPECT_EQ(engine3D::RenderDriver::getStateDepth(), 0u);
        // The unload's slot 39 only.
        EXPECT_EQ(loadLines(logFrom), Lines{"39 true"});
        app->toBeSaved = true;
        app->update(0.1f);
        app->saveCurrentProject(false);
        EXPECT_EQ(writes, writesBefore);
    }
}

TEST_F(ProjectLoading, AnOverSizedPackageIsRefusedUnread) {
    savePackage();
    writeEntry("plan.webp", pictureBytes("webp"));
    writeEntry("Textures/bomb.webp", std::string(8u << 20, '\0'));
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(app->loadProject(*project));
    // Refused from the archive's directory: nothing was read, so nothing was moved either.
    bool namesTheLimit = false;
    for (const platform::LogEntry& entry : capture.at(platform::kLogError))
        namesTheLimit = namesTheLimit || entry.text.find("refused") != std::string::npos;
    EXPECT_TRUE(namesTheLimit);
    EXPECT_TRUE(hasEntry("plan.webp"));
    EXPECT_FALSE(hasEntry("Plans/plan.webp"));
}

TEST_F(ProjectLoading, ALoadBegunWithAGroupOpenEndsWithNoneAndNothingUndoable) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    savePackage();
    app->beginCommandGroup("gesture", false);
    storey().createNodeList();
    ASSERT_NE(app->currentCommandGroup.get(), nullptr);

    ASSERT_TRUE(app->loadProject(*project));

    EXPECT_EQ(app->currentCommandGroup.get(), nullptr);
    EXPECT_FALSE(app->hasCommandGroup());
    EXPECT_FALSE(app->isUndoable());
    EXPECT_EQ(site().architecture()->commandGroup(), nullptr);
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
        EXPECT_EQ(app->editionModeState.get(), c.mode);
        EXPECT_EQ(linesOf(eventsSince(from), "Switch"), Lines{c.event});
    }
}

TEST_F(ProjectLoading, ViewSwitchesChangeOnlyWhatIsNotAlreadyOnOrForced) {
    using arch::eEditionMode3D;
    using arch::eEditionModePlan;
    using arch::eEditionModeSwitchingTo3D;
    using arch::eEditionModeSwitchingToPlan;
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
        const Lines expected =
            c.event ? Lines{c.to3D ? "Switch_to_3D_view timed" : "Switch_to_2D_view timed"} : Lines{};
        EXPECT_EQ(eventsSince(from), expected);
    }
}

TEST_F(ProjectLoading, ThePlanViewClosesBrowserFour) {
    app->editionModeState.set(arch::eEditionMode3D);
    toolManager->requestBrowser(4);
    ASSERT_EQ(toolManager->currentBrowserIndex(), 4);
    app->activateEditionMode2D(false);
    EXPECT_EQ(toolManager->currentBrowserIndex(), 0);
}

// ---- Bringing the package up to date ----

TEST_F(ProjectLoading, LooseWebpImagesMoveUnderPlansOrTextures) {
    for (const char* entry : {"plan.webp", "wood.webp", "Plans/plan.webp.keep", "Textures/stone.webp",
                              "Plans/sketch.webp", "photo.old.png"})
        writeEntry(entry, pictureBytes("webp"));
    app->upgradeProjectPackage(*project);
    EXPECT_EQ(packageEntries(), (Lines{"Plans/plan.webp", "Plans/plan.webp.keep", "Plans/sketch.webp",
                                       "Textures/stone.webp", "Textures/wood.webp", "photo.old.png"}));
}

TEST_F(ProjectLoading, LegacyImagesBecomeWebpWithTheirMaterials) {
    writeEntry("wood.png", pictureBytes("png"));
    writeEntry("Materials/wood.mat", materialBytes("wood", {"wood.png", "", "wood.png"}));
    writeEntry("stone.jpg", pictureBytes("jpg"));
    writeEntry("Materials/stone.mat", materialBytes("stone", {"stone.jpg"}));
    writeEntry("plan.png", pictureBytes("png"));
    writeEntry("lonely.png", pictureBytes("png"));    // no material: left alone
    writeEntry("photo.old.png", pictureBytes("png")); // extension "old.png": not a legacy image
    writeEntry("broken.png", "not a picture");        // cannot be decoded: left alone
    writeEntry("Materials/broken.mat", materialBytes("broken", {"broken.png"}));

    app->upgradeProjectPackage(*project);

    for (const char* gone : {"wood.png", "stone.jpg", "plan.png", "wood.webp", "stone.webp", "plan.webp"})
        EXPECT_FALSE(hasEntry(gone)) << gone;
    for (const char* kept : {"lonely.png", "photo.old.png", "broken.png", "Textures/wood.webp",
                             "Textures/stone.webp", "Plans/plan.webp"})
        EXPECT_TRUE(hasEntry(kept)) << kept;
    EXPECT_EQ(textureNamesOf("Materials/wood.mat"), (Lines{"wood.webp", "", "wood.webp"}));
    EXPECT_EQ(textureNamesOf("Materials/stone.mat"), Lines{"stone.webp"});
    EXPECT_EQ(textureNamesOf("Materials/broken.mat"), Lines{"broken.png"});
    // The converted entry is a WebP picture of the same size.
    std::string bytes;
    ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "Textures/wood.webp", bytes, false));
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WEBP");
    int width = 0;
    int height = 0;
    int alpha = 0;
    EXPECT_TRUE(platform::ImageFile::loadImage("wood.webp", bytes, width, height, alpha, false));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
}

// The converted plan is lossy WebP at quality 80: the bytes are those of the decoded
// source encoded at 80, and differ at another quality (the gradient makes them differ).
TEST_F(ProjectLoading, ConvertedPicturesAreWebpAtQualityEighty) {
    constexpr int kSide = 32;
    std::vector<std::uint8_t> gradient(4 * kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        gradient[4 * i] = static_cast<std::uint8_t>(8 * (i % kSide));
        gradient[4 * i + 1] = static_cast<std::uint8_t>(8 * (i / kSide));
        gradient[4 * i + 2] = static_cast<std::uint8_t>((i * 37) % 256);
        gradient[4 * i + 3] = 255;
    }
    platform::PixelRendering size;
    size.outputWidth = kSide;
    size.outputHeight = kSide;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(platform::ImageFile::encodeImage(
        {gradient.data(), kSide, kSide, 4 * kSide, platform::ImageLayout::kRGBA}, size, "png", 90, png));
    writeEntry("plan.png", std::string(png.begin(), png.end()));

    app->upgradeProjectPackage(*project);

    std::string converted;
    ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "Plans/plan.webp", converted, false));
    int width = 0;
    int height = 0;
    int alpha = 0;
    const auto decoded = platform::ImageFile::loadImage(
        std::string(), std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), width, height,
        alpha, false);
    ASSERT_TRUE(decoded);
    const int bytesPerPixel = alpha != 0 ? 4 : 3;
    const platform::PixelSource source{decoded.get(), width, height, width * bytesPerPixel,
                                       alpha != 0 ? platform::ImageLayout::kRGBA
                                                  : platform::ImageLayout::kRGB};
    const auto encodedAt = [&](int quality) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(platform::ImageFile::encodeImage(source, size, "webp", quality, bytes));
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(converted, encodedAt(80));
    EXPECT_NE(converted, encodedAt(95));
}

TEST_F(ProjectLoading, AMaterialThatCannotBeWrittenBackStopsItsImageConversion) {
    writeEntry("wood.png", pictureBytes("png"));
    // An empty material lacks its required name: it neither parses nor serialises again.
    writeEntry("Materials/wood.mat", "");
    platform::ScopedLogCapture capture;
    app->upgradeProjectPackage(*project);
    EXPECT_TRUE(
        capture.contains(platform::kLogError, "Can't save material to file : \"Materials/wood.mat\""));
    EXPECT_TRUE(hasEntry("wood.png"));
    EXPECT_FALSE(hasEntry("Textures/wood.webp"));
}

// A previous-generation project, converted into the project's package, opens with its
// room: the model's import pass runs over the converted storey.
TEST_F(ProjectLoading, AConvertedPreviousGenerationProjectOpensWithItsRoom) {
    archi_pb::Project old;
    old.mutable_camera_2d()->mutable_position()->set_x(0.0f);
    old.mutable_camera_2d()->mutable_position()->set_y(0.0f);
    old.mutable_camera_2d()->set_zoom(12.0f);
    old.mutable_camera_3d();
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
        wall->set_end_point((i + 1) % 4);
        room->add_walls(i);
    }
    ASSERT_TRUE(V2ProjectImporter::import(old, project));

    ASSERT_TRUE(app->loadProject(*project));

    ASSERT_EQ(storey().rooms().size(), 1u);
    ASSERT_EQ(storey().nodeLists().size(), 1u);
    EXPECT_EQ(storey().nodeLists()[0]->nodeCount(), 4u);
}

// ---- Tidying the loaded project ----

TEST_F(ProjectLoading, AWallRunOfOneNodeGoesWithItsLoneControlPoint) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    app->beginCommandGroup("one node", false);
    arch::NodeList* lone = storey().createNodeList();
    lone->addNode(storey().createNode({8.0f, 8.0f}, 0));
    app->endCommandGroup();
    ASSERT_EQ(storey().nodeLists().size(), 2u);
    ASSERT_EQ(storey().controlPoints().size(), 3u);

    app->cleanLoadedProject(*project);

    ASSERT_EQ(storey().nodeLists().size(), 1u);
    EXPECT_EQ(storey().nodeLists()[0]->nodeCount(), 2u);
    EXPECT_EQ(storey().nodes().size(), 2u);
    EXPECT_EQ(storey().controlPoints().size(), 2u);
    frame();
}

TEST_F(ProjectLoading, ThePlanImageGoesWhenTheCurrentStoreyHasNoPlan) {
    writeEntry("Plans/plan.webp", pictureBytes("webp"));
    app->cleanLoadedProject(*project);
    EXPECT_FALSE(hasEntry("Plans/plan.webp"));
}

TEST_F(ProjectLoading, MaterialsNobodyUsesGoWithTheTexturesOnlyTheyUse) {
    arch::NodeList* wall = buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    std::vector<arch::Node*> nodes;
    wall->appendNodes(nodes);
    nodes[0]->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->setMaterialWithoutCommand("oak");
    arch::Room* room = buildRoom({{0.0f, 5.0f}, {4.0f, 5.0f}, {4.0f, 8.0f}, {0.0f, 8.0f}});
    room->setFloorMaterialWithoutCommand("tile");
    room->setSideMaterialWithoutCommand("side");
    room->setBottomSlabOpeningsMaterialWithoutCommand("slab");
    site().architecture()->environment()->setMaterialWithoutCommand("grass");
    core::MaterialInformation coloured;
    coloured.id = "brick";
    coloured.overlayColor = {300.0f, 128.7f, 0.0f};
    coloured.overlayColorIndexes = {3.0f, 7.0f};
    app->favoriteMaterials.push_back(coloured);
    core::MaterialInformation plain;
    plain.id = "marble";
    app->favoriteMaterials.push_back(plain);

    const std::map<std::string, Lines> materials = {
        {"oak", {"oak.webp"}},
        {"oak_ovcol102030colpic01contpic02", {"oak.webp"}},
        {"tile", {"tile.webp"}},
        {"side", {"side.webp"}},
        {"slab", {"slab.webp"}},
        {"grass", {"grass.webp"}},
        {"brick_ovcolff8000colpic03contpic07", {"brick.webp"}},
        {"marble", {"marble.webp"}},
        {"unused", {"unused.webp", "Database/Textures/wood.webp"}},
    };
    for (const auto& [name, textures] : materials) {
        writeEntry("Materials/" + name + ".mat", materialBytes(name, textures));
        for (const std::string& texture : textures) writeEntry("Textures/" + texture, pictureBytes("webp"));
    }

    app->cleanLoadedProject(*project);

    EXPECT_EQ(packageEntries(),
              (Lines{"Materials/brick_ovcolff8000colpic03contpic07.mat", "Materials/grass.mat",
                     "Materials/marble.mat", "Materials/oak.mat", "Materials/side.mat", "Materials/slab.mat",
                     "Materials/tile.mat", "Textures/Database/Textures/wood.webp", "Textures/brick.webp",
                     "Textures/grass.webp", "Textures/marble.webp", "Textures/oak.webp", "Textures/side.webp",
                     "Textures/slab.webp", "Textures/tile.webp"}));
}

// ---- With the started application ----

// The application started as at launch (the real settings, tools and localisation), with
// a registered current project "House" whose package holds an empty site.
class StartedProjectLoading : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        isolated.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
        facade = std::make_unique<LoadingFacade>();
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            return std::make_unique<velmora_test::FakeEditorCamera>(camera, 800, 600);
        });
        app = std::make_unique<core::Application>();
        app->preInitialize();
        app->renderEngineInitialize();
        app->initialize(800, 600);
        ASSERT_TRUE(app->isInitialized());
        core::ProjectManager* projects = app->getProjectManager();
        platform::FileHelper::mkPath(projects->getProjectsPath());
        const std::string path = projects->getProjectsPath() + "/House.vmra";
        projects->registerProject(path, std::make_unique<core::Project>());
        project = projects->getProjectByPath(path);
        ASSERT_NE(project, nullptr);
        project->name.set("House");
        projects->currentProject.set(project);
        // The start leaves the site of the new-project template open; a site is made only
        // without one (making one over another leaks the first).
        core::ArchitectureSiteManager* sites = core::SceneManager::instance()->architectureSiteManager();
        if (sites->site.get() == nullptr) sites->createSite();
        app->saveProject(true, false);
        ASSERT_TRUE(FileHelper::exists(path));
    }
    void TearDown() override {
        if (app && app->getProjectManager()) app->getProjectManager()->currentProject.set(nullptr);
        app.reset();
        core::EditorCameraFactory::set({});
        facade.reset();
        GLTest::TearDown();
    }

    velmora_test::IsolatedEnvironment isolated;
    engine3D::Camera camera;
    std::unique_ptr<LoadingFacade> facade;
    std::unique_ptr<core::Application> app;
    core::Project* project = nullptr;
};

TEST_F(StartedProjectLoading, TheLoadSwitchesMultiSelectionOff) {
    core::SelectionTool* selection = core::ToolManager::instance()->selectionTool();
    app->getSettings()->setMultiSelection(true);
    ASSERT_TRUE(selection->isMultiSelection());
    ASSERT_TRUE(app->loadProject(*project));
    EXPECT_FALSE(selection->isMultiSelection());
}

TEST_F(StartedProjectLoading, ThePackageThatCannotBeOpenedIsReportedInTheUsersLanguage) {
    FileHelper::deleteFile(project->getPath());
    FileHelper::writeFileInArchive(project->getPath(), "project.meta", std::string("meta"), true, false);
    EXPECT_FALSE(app->loadProject(*project));
    ASSERT_FALSE(facade->events.empty());
    EXPECT_EQ(facade->events.back(), "popup Error / This project could not be opened.");
}

} // namespace
} // namespace application_test
