// Captures on the started application: the headless context, the real scene manager with
// its real camera manager, entities built from the model, and a registered current project.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Application/ThumbnailManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/Services/ProjectHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using core::CameraManager;
using core::ThumbnailManager;
using Vector3 = math::Vector3<float>;
using Rgba = std::array<int, 4>;

// What the application and the camera looked like at the last update of a capture (the one
// after the render target took the capture's size), and after it.
struct Seen {
    int mode = 0;
    int editionMode = -1;
    int perspectiveState = -1;
    int storeyIndex = -1;
    int targetWidth = 0;
    int targetHeight = 0;
    float orthoSize = 0.0f;
    float visibleWidth = 0.0f;
    Vector3 position;
    Vector3 thumbnailEye;
    Vector3 thumbnailTarget;
    math::Vector4<float> clearColour;
};

// The state a capture must give back.
struct View {
    int mode = 0;
    int editionMode = 0;
    int perspectiveState = 0;
    int storeyIndex = 0;
    float orthoSize = 0.0f;
    Vector3 position;
    int targetWidth = 0;
    int targetHeight = 0;
    float aspect = 0.0f;
};

// Notes every update made while a capture runs.
class CaptureWatcher : public core::ApplicationListener {
public:
    // The application calls this on each of its updates. The three objects are looked up anew each
    // time, and an update is skipped while one of them is missing.
    void update(core::EEditionModeState, float) override {
        core::Application* app = core::Application::getInstance();
        ThumbnailManager* thumbnails = ThumbnailManager::getInstance();
        CameraManager* cameras = CameraManager::getInstance();
        if (app == nullptr || thumbnails == nullptr || cameras == nullptr) return;
        // Updates outside a capture are not noted, so the app->update() calls of the tests
        // themselves leave the list unchanged.
        if (thumbnails->capturingMode.mutableValue() == core::eCapturingNone) return;
        Seen seen;
        seen.mode = thumbnails->capturingMode.mutableValue();
        seen.editionMode = static_cast<int>(app->editionModeState.mutableValue());
        seen.perspectiveState = cameras->getPerspectiveCameraState();
        seen.storeyIndex = app->currentStoreyIndex.get();
        seen.targetWidth = app->getRenderTarget()->getWidth();
        seen.targetHeight = app->getRenderTarget()->getHeight();
        seen.orthoSize = cameras->orthoSize.mutableValue();
        seen.visibleWidth = cameras->getOrthoExtents().x;
        seen.position = cameras->getPosition();
        seen.thumbnailEye = cameras->thumbnailEye;
        seen.thumbnailTarget = cameras->thumbnailTarget;
        seen.clearColour = app->getArchitectureScene()->getClearColor();
        updates.push_back(seen);
    }
    std::vector<Seen> updates;
};

class ThumbnailCapture : public application_test::LaunchedApplication<> {
protected:
    // The 800 x 600 given here is the size the screenshot tests expect their images to have.
    ThumbnailCapture() : LaunchedApplication(800, 600, CameraKind::kManager) {}
    void SetUp() override {
        LaunchedApplication::SetUp();
        // The base may have skipped or failed the test without throwing, so this function has to
        // stop by itself before it touches the application.
        if (IsSkipped() || HasFatalFailure()) return;
        launch();
        ASSERT_TRUE(app->isInitialized());
        ASSERT_NE(ThumbnailManager::getInstance(), nullptr);
        core::ProjectManager* projects = app->getProjectManager();
        // The folder has to exist before saveProject writes the project's file into it.
        platform::FileHelper::mkPath(projects->getProjectsPath());
        const std::string path = projects->getProjectsPath() + "/House.vmra";
        projects->registerProject(path, std::make_unique<core::Project>());
        // The project was moved into the manager, so the test keeps a plain pointer, found by
        // path, and does not own it.
        project = projects->getProjectByPath(path);
        ASSERT_NE(project, nullptr);
        projects->currentProject.set(project);
        sites = core::SceneManager::instance()->architectureSiteManager();
        // A site is created only when launching left none.
        if (sites->site.get() == nullptr) sites->createSite();
        // Thumbnails are stored as an entry inside the project's file, so that file has to exist
        // before a test captures one.
        app->saveProject(true, false);
        ASSERT_TRUE(platform::FileHelper::exists(path));
        app->addListener(&watcher);
        app->update(0.0f);
    }
    void TearDown() override {
        // The hook is static and outlives the test, and the lambdas set by the tests refer to
        // their local variables. It is cleared first, even when set-up stopped early.
        ThumbnailManager::setFileFault({});
        // There may be no application if set-up was skipped.
        if (app) {
            // The watcher is a member of this fixture, so it leaves the application before either
            // of them goes.
            app->removeListener(&watcher);
            if (app->getProjectManager()) app->getProjectManager()->currentProject.set(nullptr);
        }
        LaunchedApplication::TearDown();
    }

    ThumbnailManager& thumbnails() { return *ThumbnailManager::getInstance(); }
    CameraManager& cameras() { return *CameraManager::getInstance(); }
    // Valid only while a site is open. After closeSite() the pointer followed here must not be
    // used.
    arch::Architecture& building() { return *sites->site.get()->architecture(); }
    arch::Storey& storey() { return *building().currentStorey(); }

    // A closed run of walls through the points at `altitude`, with a room on it when asked;
    // one closed command group of the application.
    arch::NodeList* buildContour(const std::vector<math::Vector2<float>>& points, bool room,
                                 float altitude = 0.0f) {
        app->beginCommandGroup("ThumbnailCapture::buildContour", false);
        arch::NodeList* list = storey().createNodeList();
        for (const math::Vector2<float>& point : points) list->addNode(storey().createNode(point, 0));
        // Closing joins the last point to the first, so the points are given without repeating the
        // first: four points make a rectangle.
        list->close();
        if (altitude != 0.0f) list->setAltitude(altitude);
        if (room) {
            arch::RoomSnapshot snapshot;
            // The room finds its walls through the id of the node list, so the list must exist
            // before the room is created.
            snapshot.contourId = list->id();
            storey().createRoom(snapshot);
        }
        app->endCommandGroup();
        // One update lets the application take in the new walls before a test captures or measures
        // them.
        app->update(0.0f);
        return list;
    }
    void setMode(core::EEditionModeState mode) {
        app->editionModeState.set(mode);
        app->update(0.0f);
    }

    // Read before and after a capture and compared by expectSameView. A new piece of state that a
    // capture changes has to be added to the struct, here and in that comparison.
    View view() {
        View v;
        v.mode = thumbnails().capturingMode.get();
        v.editionMode = static_cast<int>(app->editionModeState.get());
        v.perspectiveState = cameras().getPerspectiveCameraState();
        v.storeyIndex = app->currentStoreyIndex.get();
        v.orthoSize = cameras().orthoSize.get();
        v.position = cameras().getPosition();
        v.targetWidth = app->getRenderTarget()->getWidth();
        v.targetHeight = app->getRenderTarget()->getHeight();
        v.aspect = cameras().getCamera()->getAspect();
        return v;
    }
    void expectSameView(const View& before, const View& after, const std::string& name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.editionMode, before.editionMode);
        EXPECT_EQ(after.perspectiveState, before.perspectiveState);
        EXPECT_EQ(after.storeyIndex, before.storeyIndex);
        EXPECT_FLOAT_EQ(after.orthoSize, before.orthoSize);
        // The position must be exactly equal, so it has to be restored from a saved copy. The zoom
        // and the aspect may differ by the few rounding steps EXPECT_FLOAT_EQ allows.
        EXPECT_EQ(after.position, before.position);
        EXPECT_EQ(after.targetWidth, before.targetWidth);
        EXPECT_EQ(after.targetHeight, before.targetHeight);
        EXPECT_FLOAT_EQ(after.aspect, before.aspect);
    }
    // The last update a capture made.
    Seen lastCaptureUpdate() {
        // The failure is recorded and a default Seen returned, because back() on an empty list is
        // undefined.
        EXPECT_FALSE(watcher.updates.empty());
        return watcher.updates.empty() ? Seen{} : watcher.updates.back();
    }

    core::Project* project = nullptr;
    core::ArchitectureSiteManager* sites = nullptr;
    CaptureWatcher watcher;
};

Rgba pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // Four bytes a pixel, row after row. At a width of 480 the pixel (2, 2) starts at (2 * 480 +
    // 2) * 4 = 3848. The position is not checked, so callers assert the size of the image first.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool white(const Rgba& c) {
    // Each of the three channels must exceed 245, so 246 still counts as white; alpha is ignored.
    return c[0] > 245 && c[1] > 245 && c[2] > 245;
}

std::string describe(const Rgba& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes the file at `path`, or the image held in `bytes` when the path is empty, as for a
// thumbnail taken out of a project's archive.
Decoded decode(const std::string& path, std::string_view bytes = {}) {
    Decoded image;
    int alpha = 0;
    std::unique_ptr<std::uint8_t[]> pixels =
        platform::ImageFile::loadImage(path, bytes, image.width, image.height, alpha, false);
    // When nothing was decoded the rgba stays empty, and the tests notice it by the width or the
    // size they expect.
    if (pixels)
        image.rgba.assign(pixels.get(),
                          pixels.get() + static_cast<std::size_t>(image.width) * image.height * 4);
    return image;
}

// ---- Framing ----

TEST_F(ThumbnailCapture, AnEmptyStoreyIsFramedOnTheDefaultBoxFromThirtyDegreesAboveTheHorizon) {
    std::vector<std::uint8_t> pixels;
    thumbnails().renderProjectThumbnail(pixels, 300, 200);
    EXPECT_EQ(pixels.size(), 300u * 200u * 4u);

    const Seen seen = lastCaptureUpdate();
    EXPECT_EQ(seen.mode, core::eCapturing3D);
    EXPECT_EQ(seen.editionMode, arch::eEditionMode3D);
    EXPECT_EQ(seen.perspectiveState, static_cast<int>(core::PerspectiveCameraState::Thumbnail));
    EXPECT_EQ(seen.targetWidth, 300);
    EXPECT_EQ(seen.targetHeight, 200);
    // The box (-5, -5, 0) to (5, 5, 2): its centre, and the eye along d at k.
    EXPECT_EQ(seen.thumbnailTarget, (Vector3{0.0f, 0.0f, 1.0f}));
    const float fovY = cameras().perspectiveFrustum.getFovY();
    // The expected distance from the target is half of the box's 10 m plus the distance at which
    // 10 m fill an angle of 1.5 times fovY. If fovY were 60 degrees, the half angle would be 45
    // and k = 5 + 10 / 2 = 10.
    const float k = 10.0f * 0.5f + 10.0f / (2.0f * std::tan(fovY * 1.5f * 0.5f));
    const Vector3 eye = seen.thumbnailEye;
    // The direction (0.4330127, -0.75, 0.5) has length 1, and its height of 0.5 is the sine of 30
    // degrees. With a k of 10 the eye would be at (4.33, -7.5, 6), the 6 being the target's height
    // of 1 plus 5.
    EXPECT_NEAR(eye.x, 0.4330127f * k, 1e-3f);
    EXPECT_NEAR(eye.y, -0.75f * k, 1e-3f);
    EXPECT_NEAR(eye.z, 1.0f + 0.5f * k, 1e-3f);
}

TEST_F(ThumbnailCapture, APlanImageTakesItsSizeAndZoomFromTheStoreyBox) {
    // The test does not create the folder "plans"; saving the image has to.
    const std::string path = isolated.root / "plans/plan.png";
    {
        SCOPED_TRACE("an empty storey");
        // Cleared before each capture, so that the last update read below belongs to this one.
        watcher.updates.clear();
        ASSERT_TRUE(thumbnails().savePlanImage(path));
        const Seen seen = lastCaptureUpdate();
        EXPECT_EQ(seen.mode, core::eCapturingPlan);
        EXPECT_EQ(seen.editionMode, arch::eEditionModePlan);
        // The default box is 10 m wide and is shown without a margin, as a 100 x 100 image seen
        // from above its centre.
        EXPECT_FLOAT_EQ(seen.orthoSize, 10.0f);
        EXPECT_FLOAT_EQ(seen.visibleWidth, 10.0f);
        EXPECT_EQ(seen.position, (Vector3{0.0f, 0.0f, 100.0f}));
        const Decoded image = decode(path);
        EXPECT_EQ(image.width, 100);
        EXPECT_EQ(image.height, 100);
    }
    {
        SCOPED_TRACE("a storey 20 m wide and 10 m deep on a 1024 x 768 target");
        app->setRenderWindowSize(1024, 768);
        // The contour is deliberately off the origin: its centre is ((-9 + 11) / 2, (-4 + 6) / 2)
        // = (1, 1), so a camera left at the origin would be noticed.
        buildContour({{-9, -4}, {11, -4}, {11, 6}, {-9, 6}}, false);
        const math::AABB3<float> box = building().currentStoreyAABB();
        // The sizes below follow from a box of 20 by 10, so the box is checked before them.
        ASSERT_NEAR(box.size().x, 20.0f, 1e-4f);
        ASSERT_NEAR(box.size().y, 10.0f, 1e-4f);
        watcher.updates.clear();
        ASSERT_TRUE(thumbnails().savePlanImage(path));
        const Seen seen = lastCaptureUpdate();
        // The box is wider than the target: the image is as wide as the target.
        EXPECT_EQ(seen.targetWidth, 1024);
        // The height follows the box's proportions, not the target's: 1024 * 10 / 20 = 512, where
        // the target has 768.
        EXPECT_EQ(seen.targetHeight, 512);
        // The visible width is the box's 20 m and 2 m more, so here, unlike on the empty storey,
        // there is a margin around the walls.
        EXPECT_NEAR(seen.orthoSize, 22.0f, 1e-4f);
        EXPECT_NEAR(seen.visibleWidth, 22.0f, 1e-4f);
        EXPECT_NEAR(seen.position.x, 1.0f, 1e-4f);
        EXPECT_NEAR(seen.position.y, 1.0f, 1e-4f);
        const Decoded image = decode(path);
        EXPECT_EQ(image.width, 1024);
        EXPECT_EQ(image.height, 512);
    }
}

TEST_F(ThumbnailCapture, ThreeLevelsShowTheMiddleOneAndTheCurrentLevelComesBack) {
    buildContour({{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}, true);
    ASSERT_EQ(building().storeyDescs().size(), 2u);
    // After the first room the building has a second level. The next contour is built at that
    // level's altitude, which brings the third.
    const float upper = building().storeyDescs()[1]->altitude;
    buildContour({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, true, upper);
    ASSERT_EQ(building().storeyDescs().size(), 3u);
    // The top level is made current, so that neither the level shown (1) nor the level restored
    // (2) can be right by accident.
    sites->site.get()->selectStorey(2);
    app->update(0.0f);
    ASSERT_EQ(app->currentStoreyIndex.get(), 2);

    std::vector<std::uint8_t> pixels;
    thumbnails().renderProjectThumbnail(pixels, 320, 240);
    EXPECT_FALSE(pixels.empty());
    // Of the levels 0, 1 and 2 the capture shows 1; the current index changes for the capture and
    // is back at 2 afterwards.
    EXPECT_EQ(lastCaptureUpdate().storeyIndex, 1);
    EXPECT_EQ(app->currentStoreyIndex.get(), 2);
}

// ---- What a capture gives back ----

TEST_F(ThumbnailCapture, EveryCaptureGivesTheViewBackAsItWas) {
    buildContour({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}}, true);
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        // A std::function, since the captures need the project, the folder and the fixture.
        std::function<bool()> capture;
        int capturing;
        bool whiteBackground;
    };
    const std::string folder = isolated.root.path();
    // Each kind of capture is started from both views, so it runs once with and once without a
    // switch of the view. The screenshot of the 3D view differs from the rest: it has a capturing
    // mode of its own and keeps the scene's background instead of white.
    const std::vector<Case> cases{
        {"thumbnail from the plan", arch::eEditionModePlan, [&] { return project->saveThumbnail(); },
         core::eCapturing3D, true},
        {"thumbnail from the 3D view", arch::eEditionMode3D, [&] { return project->saveThumbnail(); },
         core::eCapturing3D, true},
        {"plan image from the plan", arch::eEditionModePlan,
         [&] { return thumbnails().savePlanImage(folder + "/plan.jpg"); }, core::eCapturingPlan, true},
        {"plan image from the 3D view", arch::eEditionMode3D,
         [&] { return thumbnails().savePlanImage(folder + "/plan.jpg"); }, core::eCapturingPlan, true},
        {"screenshot of the plan", arch::eEditionModePlan,
         [&] { return thumbnails().takeScreenshot(folder + "/shot.jpg"); }, core::eCapturingPlan, true},
        {"screenshot of the 3D view", arch::eEditionMode3D,
         [&] { return thumbnails().takeScreenshot(folder + "/shot.jpg"); }, core::eCapturingScreenshot3D,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMode(c.mode);
        // The position and the zoom are moved off the values a fresh view would have, so a capture
        // that reset the camera instead of restoring it would fail. The height is kept as it was.
        cameras().setPosition({1.5f, -2.0f, cameras().getPosition().z});
        cameras().setOrthoSizeClamped(17.0f);
        app->update(0.0f);
        // A colour no view of the editor uses, so that a white capture cannot pass by chance.
        const math::Vector4<float> background{0.2f, 0.4f, 0.6f, 1.0f};
        // Set after the mode switch and the update, because a switch of the view sets a colour
        // itself and would overwrite this one.
        app->getArchitectureScene()->setClearColor(background);
        // Taken last, when the mode, the camera and an update have settled, so a difference
        // afterwards comes from the capture.
        const View before = view();
        watcher.updates.clear();
        EXPECT_TRUE(c.capture());
        const Seen seen = lastCaptureUpdate();
        EXPECT_EQ(seen.mode, c.capturing);
        // Compared with the colour in force during the capture, not the one after it.
        const math::Vector4<float> expected =
            c.whiteBackground ? math::Vector4<float>{1, 1, 1, 1} : background;
        EXPECT_EQ(seen.clearColour, expected);
        expectSameView(before, view(), c.name);
        // A switch of the view sets the colour of the view switched to; without one the
        // scene keeps its colour.
        if (seen.editionMode == before.editionMode) {
            EXPECT_EQ(app->getArchitectureScene()->getClearColor(), background);
        }
        EXPECT_EQ(app->capturingMode(), core::eCapturingNone);
    }
}

// ---- Pixels ----

TEST_F(ThumbnailCapture, TheThumbnailOfAOneRoomHouseShowsTheRoomInTheMiddle) {
    buildContour({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}}, true);
    const int width = 480;
    const int height = 320;
    std::vector<std::uint8_t> pixels;
    thumbnails().renderProjectThumbnail(pixels, width, height);
    // The size is asserted before pixelAt, which reads without a check.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 4);
    // The lawn of the ground around the house fills the corners; the room's floor the
    // middle.
    const Rgba middle = pixelAt(pixels, width, width / 2, height / 2);
    // The samples lie two pixels inside each corner, off the outermost rows and columns.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{width - 3, 2}, std::pair{2, height - 3},
                               std::pair{width - 3, height - 3}}) {
        const Rgba corner = pixelAt(pixels, width, x, y);
        // Green has to exceed red by more than 15, which tells the lawn from a grey or white
        // background.
        EXPECT_GT(corner[1], corner[0] + 15) << x << ", " << y << ": " << describe(corner);
        // The differences in red and green add up to more than 60, so the middle shows something
        // other than the lawn: corner (80, 120) against middle (120, 150) would give 70 and pass.
        EXPECT_GT(std::abs(corner[1] - middle[1]) + std::abs(corner[0] - middle[0]), 60)
            << describe(corner) << " against " << describe(middle);
    }
    // A white middle would pass the comparison with the corners although no floor was drawn there,
    // so it is ruled out separately.
    EXPECT_FALSE(white(middle)) << describe(middle);
}

TEST_F(ThumbnailCapture, AScreenshotOfThePlanIsWhiteWhereTheEditorDrawsItsAids) {
    // In the plan the editor draws its background and grid; a capture of the plan hides
    // them, so an empty storey comes out white.
    setMode(arch::eEditionModePlan);
    const std::string path = isolated.root / "shot.png";
    ASSERT_TRUE(thumbnails().takeScreenshot(path));
    const Decoded image = decode(path);
    // The screenshot has the size of the render target, and the loop below relies on both numbers.
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    // Each seventh pixel of each seventh row is looked at: 115 columns by 86 rows, 9890 samples.
    // The number found is compared, so a failure tells how much was coloured.
    int coloured = 0;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7)
            if (!white(pixelAt(image.rgba, image.width, x, y))) ++coloured;
    EXPECT_EQ(coloured, 0);
}

// ---- Files ----

TEST(ThumbnailManagerPaths, TheTemporaryFileSitsBesideTheTargetWithOnlyTheLastExtension) {
    // The name is cut at its first dot and "_tmp" is put before the last extension, so
    // "plan.name.jpg" loses ".name". The folder is kept, which lets the finished file be renamed
    // within the same folder.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a/b/plan.name.jpg", "a/b/plan_tmp.jpg"},
        {"/data/Screenshot_000001.jpg", "/data/Screenshot_000001_tmp.jpg"},
        {"print.png", "print_tmp.png"},
    };
    for (const auto& [path, temporary] : cases)
        EXPECT_EQ(ThumbnailManager::temporaryPathOf(path), temporary) << path;
}

TEST_F(ThumbnailCapture, AnImageIsWrittenThroughItsTemporaryFileAndRenamedIntoPlace) {
    const std::string folder = isolated.root / "a/b";
    const std::string path = folder + "/plan.name.jpg";
    std::vector<std::pair<ThumbnailManager::FileStep, std::string>> steps;
    // The hook is called just before a file step, with the step and the file it concerns.
    // Returning true makes the step fail; this one only records and looks.
    ThumbnailManager::setFileFault([&steps](ThumbnailManager::FileStep step, const std::string& file) {
        steps.emplace_back(step, file);
        if (step == ThumbnailManager::FileStep::kRename) {
            // The new image is complete beside the target before it replaces it.
            const std::string temporary = file.substr(0, file.rfind('/')) + "/plan_tmp.jpg";
            // Decoding it in full proves that the temporary file is finished when the rename
            // begins.
            EXPECT_GT(decode(temporary).width, 0);
        }
        // The step goes ahead as usual.
        return false;
    });
    ASSERT_TRUE(thumbnails().savePlanImage(path));
    // The save names the temporary file and the rename names the target, and there are exactly
    // these two steps in this order. Nothing is written to the target directly.
    const std::vector<std::pair<ThumbnailManager::FileStep, std::string>> expected{
        {ThumbnailManager::FileStep::kSaveImage, folder + "/plan_tmp.jpg"},
        {ThumbnailManager::FileStep::kRename, path}};
    EXPECT_EQ(steps, expected);
    // 100 is the width of the plan of an empty storey.
    EXPECT_EQ(decode(path).width, 100);
    EXPECT_FALSE(platform::FileHelper::exists(folder + "/plan_tmp.jpg"));
}

TEST_F(ThumbnailCapture, AFailedFileStepReportsFailureAndKeepsThePreviousImage) {
    // A failure comes either from the hook, at the step `failing`, or from a format that cannot be
    // encoded. With failEncode set, `failing` is not used.
    struct Case {
        const char* name;
        bool screenshot;
        const char* file;
        ThumbnailManager::FileStep failing;
        bool failEncode;
        const char* error; // "" when nothing is logged
    };
    // A plan image fails without an error in the log and tells its caller by the return value
    // alone. A screenshot also logs one error, with the same text whether the image was not
    // written or its format not encoded. The ".bmp" names give the format that is refused.
    const std::vector<Case> cases{
        {"plan image, rename refused", false, "plan.jpg", ThumbnailManager::FileStep::kRename, false, ""},
        {"plan image, image not written", false, "plan.jpg", ThumbnailManager::FileStep::kSaveImage, false,
         ""},
        {"plan image, format not encoded", false, "plan.bmp", ThumbnailManager::FileStep::kRename, true, ""},
        {"screenshot, rename refused", true, "shot.jpg", ThumbnailManager::FileStep::kRename, false,
         "ThumbnailManager::takeScreenshot: platform::FileHelper::rename error"},
        {"screenshot, image not written", true, "shot.jpg", ThumbnailManager::FileStep::kSaveImage, false,
         "ThumbnailManager::takeScreenshot: platform::FileHelper::saveImageToFile error"},
        {"screenshot, format not encoded", true, "shot.bmp", ThumbnailManager::FileStep::kRename, true,
         "ThumbnailManager::takeScreenshot: platform::FileHelper::saveImageToFile error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = isolated.root / c.file;
        const std::string previous = "the previous image";
        // The target starts as plain text instead of an image, so the slightest write to it shows
        // in the comparison below.
        ASSERT_TRUE(platform::FileHelper::saveFile(path, previous));
        // Each row replaces the hook of the row before, which referred to that row's `c`.
        ThumbnailManager::setFileFault([&c](ThumbnailManager::FileStep step, const std::string&) {
            // For the encoding rows the hook lets everything pass, so the failure is the real one.
            return !c.failEncode && step == c.failing;
        });
        platform::ScopedLogCapture capture;
        const bool written =
            c.screenshot ? thumbnails().takeScreenshot(path) : thumbnails().savePlanImage(path);
        EXPECT_FALSE(written);
        EXPECT_EQ(velmora_test::readFile(path), previous);
        // A failure must not leave the temporary file behind, even when the rename was refused
        // after the image had been written.
        EXPECT_FALSE(platform::FileHelper::exists(ThumbnailManager::temporaryPathOf(path)));
        std::vector<std::string> errors;
        for (const platform::LogEntry& entry : capture.at(platform::kLogError)) errors.push_back(entry.text);
        // The whole list is compared, so a second error, or an error for a plan image, fails the
        // test too.
        EXPECT_EQ(errors, std::string(c.error).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.error});
    }
}

// ---- The project's thumbnail ----

TEST_F(ThumbnailCapture, TheThumbnailRendersAtTheLargestWholeMultipleThatFitsAndStoresTheBaseSize) {
    // With this ratio the stored thumbnail is 532 wide and 532 / 1.5 = 354.67, rounded to 355,
    // high.
    core::SkinManager::getInstance()->thumbnailRatio.set(1.5f);
    struct Case {
        int targetWidth;
        int targetHeight;
        int renderedWidth;
        int renderedHeight;
    };
    // A 2048 x 1536 target takes three times the base size, 1596 x 1065, as four times would be
    // 2128 wide. On 1000 x 800 twice is already 1064 wide, so it stays at once. On 400 x 300 even
    // once does not fit, and the base size is rendered all the same.
    for (const Case& c :
         {Case{2048, 1536, 1596, 1065}, Case{1000, 800, 532, 355}, Case{400, 300, 532, 355}}) {
        SCOPED_TRACE(std::to_string(c.targetWidth) + " x " + std::to_string(c.targetHeight));
        app->setRenderWindowSize(c.targetWidth, c.targetHeight);
        // The entry of the previous round is removed, so the one read below must have been written
        // in this round.
        platform::FileHelper::removeFileFromArchive(project->getPath(), core::Project::kThumbnailEntry);
        watcher.updates.clear();
        ASSERT_TRUE(project->saveThumbnail());
        const Seen seen = lastCaptureUpdate();
        EXPECT_EQ(seen.targetWidth, c.renderedWidth);
        EXPECT_EQ(seen.targetHeight, c.renderedHeight);
        std::string png;
        ASSERT_TRUE(platform::FileHelper::readFileFromArchive(project->getPath(),
                                                              core::Project::kThumbnailEntry, png, true));
        // The path is empty, so the bytes from the archive are decoded.
        const Decoded stored = decode(std::string(), png);
        // Whatever size was rendered, the stored image has the base size, so the larger renderings
        // are scaled down.
        EXPECT_EQ(stored.width, 532);
        EXPECT_EQ(stored.height, 355);
        // The render target is back at the window's size after the capture.
        EXPECT_EQ(app->getRenderTarget()->getWidth(), c.targetWidth);
    }
}

TEST_F(ThumbnailCapture, WithoutABuildingNothingIsRenderedOrWritten) {
    // From here on building() and storey() must not be called, as they follow the site.
    sites->closeSite();
    // The vector starts with content, so the test sees it being emptied rather than left alone; a
    // caller can take an empty vector as the sign that nothing was rendered.
    std::vector<std::uint8_t> pixels{1, 2, 3};
    thumbnails().renderProjectThumbnail(pixels, 320, 240);
    EXPECT_TRUE(pixels.empty());
    EXPECT_FALSE(thumbnails().renderView({0, 0, 0}, 320, 240, 10.0f));
    EXPECT_FALSE(project->saveThumbnail());
    EXPECT_FALSE(
        platform::FileHelper::fileExistInArchive(project->getPath(), core::Project::kThumbnailEntry));
    const std::string path = isolated.root / "plan.png";
    EXPECT_FALSE(thumbnails().savePlanImage(path));
    EXPECT_FALSE(thumbnails().takeScreenshot(path));
    EXPECT_FALSE(platform::FileHelper::exists(path));
    // A capture that gives up must not leave its mode set, or the editor would go on as if one
    // were running.
    EXPECT_EQ(thumbnails().capturingMode.get(), core::eCapturingNone);
}

// ---- The application's entry points ----

TEST_F(ThumbnailCapture, ATutorialProjectGetsItsThumbnailOnlyWhenForcedOrAtTheDateTimer) {
    project->setIsTutoProject(true);
    struct Case {
        const char* name;
        std::function<void()> save;
        bool written;
    };
    // An unforced save passes over a tutorial project, while a forced one and the timer write the
    // thumbnail. The timer's call goes through the listener interface the application implements.
    const std::vector<Case> cases{
        {"saveCurrentProjectThumbnail(false)", [&] { app->saveCurrentProjectThumbnail(false); }, false},
        {"saveCurrentProjectThumbnail(true)", [&] { app->saveCurrentProjectThumbnail(true); }, true},
        {"the date timer", [&] { static_cast<core::DateTimerListener&>(*app).dateTimerFired(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without an entry, so the forced save cannot make the timer's row pass.
        platform::FileHelper::removeFileFromArchive(project->getPath(), core::Project::kThumbnailEntry);
        c.save();
        EXPECT_EQ(
            platform::FileHelper::fileExistInArchive(project->getPath(), core::Project::kThumbnailEntry),
            c.written);
    }
    // The counterpart: for an ordinary project the unforced save is enough and reports success.
    project->setIsTutoProject(false);
    platform::FileHelper::removeFileFromArchive(project->getPath(), core::Project::kThumbnailEntry);
    EXPECT_TRUE(app->saveCurrentProjectThumbnail(false));
}

TEST_F(ThumbnailCapture, TheImageLibraryTakesScreenshotsThroughTheProjectHost) {
    // The folders "ImageLibrary/House" are not created by the test, so taking the screenshot has
    // to create them.
    const std::string path = isolated.root / "ImageLibrary/House/Screenshot_000001.jpg";
    // The call goes through the interface, which is all the image library needs to know of the
    // application.
    core::ProjectHost& host = *app;
    EXPECT_TRUE(host.takeScreenshot(path));
    const Decoded image = decode(path);
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
}

} // namespace
