// Bringing an image in, over the recording doubles, the test camera and the fake file
// dialog: the camera's permission and its alerts, the photo view sliding in and out, plan
// photos to the plan-import screen per interface orientation (and a photo that cannot be
// written), texture photos imported and deleted, picked plans and textures from staged
// copies, and the observers gone after the back button.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppNotifications.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Editor/BuildViewImageImport.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/ImportPlanViewController.h"
#include "GUI/EditorPanels/TakePhotoView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/FakeCameraService.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"

namespace build_view_image_import_test {

using bindings::testing::CatalogueRecords;
using editor::BuildViewController;
using editorpanels::ImportType;
using editorpanels::TakePhotoView;
using toolkit::CameraAuthorization;
using ImageImport = BuildViewController::ImageImport;
using Profile = toolkit::DeviceProfile;
using Style = toolkit::AlertController::Action::Style;
using AlertAction = toolkit::testing::AlertRecorder::Action;

QString text(toolkit::TextKey key) {
    return toolkit::Texts::get(key);
}

// What the test camera is when the editor makes one.
struct CameraSetup {
    // The defaults describe a camera that works, so assigning CameraSetup{} is enough to bring one
    // back after a refusal or an absence. The tables below fill the struct by position:
    // authorization, grants, present.
    CameraAuthorization authorization = CameraAuthorization::Authorized;
    bool grants = true;
    bool present = true;
};

// The fixture opens the editor over recording doubles, with a camera the test can change at will,
// a file dialog it answers itself and a temporary folder for both the user's images and the
// written photos. The tests act through editorScreen, let time pass with finishTransitions, then
// read the call log, the alerts and the observers.
class EditorImageImport : public editor::testing::BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        useDevice(Idiom::Phone, 2532);
        project = bindings::testing::FakeProject::make("uuid-1", "Home");
        // The fixture keeps the fake project in a member of its own, so it lives as long as the
        // test whose current project it provides.
        app->projectManager.answers.currentProject = project->project();
        app->answers.editionModeState = bindings::EditionModeState::e3D;
        auto& answers = app->databaseManager.answers;
        // One subcategory holding one material is the starting point the browser shows as
        // "Imported (1)"; the texture test counts up from there.
        answers.subCategories["materials"] = {records.category({"ImportedMaterials", "Imported", 0})};
        answers.materialsByCategory["ImportedMaterials"] = {imported("photo_1")};
        // The lambda reads the camera member each time a service is made, not once here. A test
        // therefore changes what the editor finds by assigning to camera before the next attempt,
        // even with the screen already open.
        toolkit::CameraService::setFactory([this] {
            auto fake = std::make_unique<toolkit::FakeCameraService>();
            fake->setAuthorization(camera.authorization);
            fake->setGrantsOnRequest(camera.grants);
            // A camera with no positions at all is how the fake stands for a device without one.
            if (!camera.present) fake->setPositions({});
            return fake;
        });
        ASSERT_TRUE(folder.isValid());
        // The folder is only named here, not made. The import code gets the path through
        // openScreen, and the plan test later checks the permissions of the folder found there.
        photos = folder.filePath(QStringLiteral("photos"));
    }

    void TearDown() override {
        // The factory captured this fixture, so it has to be emptied before the fixture goes;
        // otherwise a service made later would read a destroyed camera member.
        toolkit::CameraService::setFactory({});
        BuildViewFixture::TearDown();
    }

    static bindings::MaterialInformation imported(const std::string& id) {
        CatalogueRecords::Material fields{id, "ImportedMaterials"};
        fields.imported = true;
        return CatalogueRecords::material(fields);
    }

    // Opens the editor and points its image import at the fixture's folder and dialog. A test that
    // wants another photo folder must set it after this call, since this one would overwrite it.
    // The dialog is passed by address and stays owned by the fixture.
    BuildViewController& openScreen() {
        BuildViewController& screen = open(QSize(390, 844));
        screen.imageImport().setPhotoFolder(photos);
        screen.imageImport().setFileDialog(&dialog);
        return screen;
    }

    // The cast gives null when no photo view is there, so the tests also use this as the question
    // of whether the view is shown.
    TakePhotoView* photoView() const { return qobject_cast<TakePhotoView*>(editorScreen->photoView()); }

    // The shutter of the photo view pressed, the photo it announces handled and what that
    // presents shown.
    void takePhoto() {
        // A failed ASSERT here leaves this helper only, and the calling test goes on; the callers
        // check for themselves what the photo led to.
        TakePhotoView* view = photoView();
        ASSERT_NE(view, nullptr);
        view->takePhoto(nullptr);
        finishTransitions();
    }

    // The presentations and dismissals under way, and those they queued, finished.
    void finishTransitions() {
        // Time passes in four steps of 0.5 rather than in one of 2.0, so that a transition queued
        // by the end of another gets steps of its own to run in.
        for (int i = 0; i < 4; ++i) advance(0.5);
    }

    // The plan-import screen the editor presented, or null.
    editorpanels::ImportPlanViewController* planScreen() const {
        // The plan screen is not presented directly but sits on top of a navigation controller.
        // Null comes back if nothing is presented, if something else is, such as an alert, or if
        // another screen is on top.
        auto* navigation =
            qobject_cast<toolkit::NavigationController*>(editorScreen->presentedViewController());
        if (!navigation) return nullptr;
        return qobject_cast<editorpanels::ImportPlanViewController*>(navigation->topViewController());
    }

    // A PNG of the user's, outside the staging folder.
    QString userImage(const QString& name, QSize size = QSize(40, 30)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns the path.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // An observer id of 0 means not registered. The sum is 0 with neither, 1 while the photo view
    // waits for one kind of photo, and 2 when a test has added the other kind.
    int observers() const {
        const ImageImport& import = editorScreen->imageImport();
        return (import.planObserver() != 0 ? 1 : 0) + (import.textureObserver() != 0 ? 1 : 0);
    }

    // A folder that does not exist lists as empty too, so an empty result alone does not prove
    // that a photo was written and deleted; the texture test also checks the path the import
    // received.
    std::vector<QString> photoFiles() const {
        std::vector<QString> names;
        for (const QString& name : QDir(photos).entryList(QDir::Files)) names.push_back(name);
        return names;
    }

    CameraSetup camera;
    toolkit::FakeFileDialog dialog;
    QTemporaryDir folder;
    QString photos;
    CatalogueRecords records;
    std::shared_ptr<bindings::testing::FakeProject> project;
};

// --- The camera's permission --------------------------------------------------------------

TEST_F(EditorImageImport, EachCameraPermissionLeadsWhereItShould) {
    struct Case {
        const char* name;
        CameraSetup setup;
        const char* console;    // what the console says, "" for nothing
        bool photoView;         // the photo view slid in
        const char* alertTitle; // the alert shown, null for none
    };
    const Case cases[] = {
        {"asked and refused",
         {CameraAuthorization::NotDetermined, false, true},
         "Permission denied\n",
         false,
         nullptr},
        {"asked and granted", {CameraAuthorization::NotDetermined, true, true}, "", true, nullptr},
        {"authorised", {CameraAuthorization::Authorized, true, true}, "", true, nullptr},
        {"restricted",
         {CameraAuthorization::Restricted, true, true},
         "",
         false,
         ImageImport::kUnavailableTitle.name()},
        {"denied", {CameraAuthorization::Denied, true, true}, "", false, ImageImport::kDeniedTitle.name()},
    };
    openScreen();
    // One screen serves the whole table, so each round has to leave it as it found it: photo view
    // gone, alert dismissed, nothing presented. The end of the loop does that, and a round that
    // skipped it would upset the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the camera is opened, because the factory copies these values into the
        // service at the moment it makes it.
        camera = c.setup;
        alerts().clear();
        ::testing::internal::CaptureStdout();
        editorScreen->openCameraForImport(ImportType::plan);
        finishTransitions();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.console);
        ASSERT_EQ(photoView() != nullptr, c.photoView);
        if (c.photoView) {
            EXPECT_EQ(photoView()->importType(), ImportType::plan);
            // Opening for a plan registers the plan observer alone. With the texture observer
            // registered as well, one photo could be handled as both kinds.
            EXPECT_NE(editorScreen->imageImport().planObserver(), 0u);
            EXPECT_EQ(editorScreen->imageImport().textureObserver(), 0u);
        } else {
            EXPECT_EQ(observers(), 0);
        }
        if (c.alertTitle) {
            ASSERT_NE(alerts().last(), nullptr);
            EXPECT_EQ(alerts().last()->title, toolkit::Texts::get(QString::fromLatin1(c.alertTitle)));
        } else {
            EXPECT_EQ(alerts().last(), nullptr);
        }
        // Only what the editor reached: no import of any kind.
        EXPECT_TRUE(take({"importTexture", "getMaterialsFromCategory"}).empty());
        // Each outcome has its own way out: the back button for the photo view, Cancel for the
        // alert. The refused case shows neither and needs only the transitions finished.
        if (photoView()) editorScreen->imageImport().didTapTakeBackButton(nullptr);
        if (c.alertTitle) {
            ASSERT_TRUE(alerts().press(text(ImageImport::kCancelButton)));
        }
        finishTransitions();
        EXPECT_EQ(editorScreen->presentedViewController(), nullptr);
    }
}

TEST_F(EditorImageImport, TheDeniedAlertLeadsToTheSettings) {
    camera.authorization = CameraAuthorization::Denied;
    openScreen();
    editorScreen->openCameraForImport(ImportType::texture);
    finishTransitions();
    const toolkit::testing::AlertRecorder::Record* alert = alerts().last();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, text(ImageImport::kDeniedMessage));
    // Order and styles are both compared. In this alert the settings button carries the Cancel
    // style and the cancel button the Default one, the reverse of what their titles suggest, so
    // exchanging them fails here.
    EXPECT_EQ(alert->actions, (QList<AlertAction>{{text(ImageImport::kCancelButton), Style::Default},
                                                  {text(ImageImport::kSettingsButton), Style::Cancel}}));
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(alerts().press(text(ImageImport::kSettingsButton)));
    finishTransitions();
    // The line printed on the console is the sign the test reads that the settings button took its
    // own route, and it is compared to the letter, accents and line end included.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Camera a ouvert Réglages\n");
    EXPECT_EQ(photoView(), nullptr);
}

TEST_F(EditorImageImport, TheUnavailableAlertTriesTheCameraAgainOrOpensTheLibrary) {
    camera.authorization = CameraAuthorization::Restricted;
    openScreen();
    editorScreen->openCameraForImport(ImportType::texture);
    finishTransitions();
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->message, text(ImageImport::kUnavailableMessage));
    EXPECT_EQ(alerts().last()->actions,
              (QList<AlertAction>{{text(ImageImport::kRetryButton), Style::Default},
                                  {text(ImageImport::kLibraryButton), Style::Default},
                                  {text(ImageImport::kCancelButton), Style::Cancel}}));

    // No camera now: the same alert again.
    camera.present = false;
    ASSERT_TRUE(alerts().press(text(ImageImport::kRetryButton)));
    finishTransitions();
    // The record of alerts is not cleared between the two, so a count of 2 shows that the retry
    // presented a new alert rather than leaving the first one up.
    ASSERT_EQ(alerts().alerts().size(), 2);
    EXPECT_EQ(alerts().last()->title, text(ImageImport::kUnavailableTitle));
    EXPECT_EQ(photoView(), nullptr);

    // A camera, allowed now: the retry asks it again and the photo view comes.
    camera = CameraSetup{};
    ASSERT_TRUE(alerts().press(text(ImageImport::kRetryButton)));
    finishTransitions();
    ASSERT_NE(photoView(), nullptr);
    EXPECT_EQ(photoView()->importType(), ImportType::texture);
    editorScreen->imageImport().didTapTakeBackButton(nullptr);
    finishTransitions();

    // The library: the picker opens on the Pictures folder, for images.
    editorScreen->showCameraUnavailableAlert(ImportType::plan);
    finishTransitions();
    ASSERT_TRUE(alerts().press(text(ImageImport::kLibraryButton)));
    finishTransitions();
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].directory,
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_TRUE(dialog.requests[0].extensions.contains(QStringLiteral("png")));
    EXPECT_EQ(editorScreen->importType, ImportType::plan);
}

// --- The photo view ----------------------------------------------------------------------

TEST_F(EditorImageImport, ThePhotoViewSlidesUpOverTheScreenAndDownOut) {
    openScreen();
    // In clocked mode the animations follow the scheduler that advance moves, which lets the test
    // stop halfway through a slide and look at the position.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    editorScreen->showTakePhotoView(ImportType::texture);
    // A QPointer turns null once the view is destroyed. That is how the test later tells a deleted
    // view from one that merely moved off the screen.
    QPointer<TakePhotoView> view = photoView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->property("tag").toInt(), 98);
    EXPECT_EQ(view->size(), editorScreen->size());
    // The view starts with its top edge at the screen's bottom edge, just out of sight. At 0.25 it
    // is between the two ends, and at 0.55, past the half second of the slide, it rests at (0, 0).
    EXPECT_EQ(view->y(), editorScreen->height());
    EXPECT_TRUE(view->hasPhotoOutput());
    advance(0.25);
    EXPECT_GT(view->y(), 0);
    EXPECT_LT(view->y(), editorScreen->height());
    advance(0.3);
    EXPECT_EQ(view->pos(), QPoint(0, 0));

    // The view follows the screen's size, and its preview with it.
    editorScreen->fitPhotoView(QSizeF(500, 700));
    EXPECT_EQ(view->geometry(), QRect(0, 0, 500, 700));
    ASSERT_NE(view->cameraPreviewLayer(), nullptr);
    EXPECT_EQ(view->cameraPreviewLayer()->geometry(), QRect(0, 0, 500, 700));

    // The back button: down over half a second, then gone with both observers.
    editorScreen->imageImport().observe(ImportType::plan);
    // Showing the view for a texture registered one observer and the line above added the plan's,
    // so the back button now has both kinds to remove.
    ASSERT_EQ(observers(), 2);
    editorScreen->imageImport().didTapTakeBackButton(view->closeButton());
    advance(0.25);
    ASSERT_TRUE(view);
    EXPECT_GT(view->y(), 0);
    // Halfway down both observers are still registered: they go when the slide ends, together with
    // the view, not when the button is pressed.
    EXPECT_EQ(observers(), 2);
    advance(0.3);
    EXPECT_FALSE(view);
    EXPECT_EQ(editorScreen->photoView(), nullptr);
    EXPECT_EQ(observers(), 0);

    // A later announcement reaches no handler.
    callLog.clear();
    toolkit::NotificationCenter& center = toolkit::NotificationCenter::defaultCenter();
    center.post(QString::fromLatin1(shell::notifications::kDidTexturePhotoTaken));
    center.post(QString::fromLatin1(shell::notifications::kDidPlanPhotoTaken));
    settle();
    EXPECT_TRUE(take({"importTexture", "getMaterialsFromCategory"}).empty());
    EXPECT_EQ(editorScreen->presentedViewController(), nullptr);
}

TEST_F(EditorImageImport, TheShutterFlashesTheScreenBlack) {
    openScreen();
    editorScreen->showTakePhotoView(ImportType::texture);
    // The photo view finishes coming in before the clock takes over, so that the flash is the one
    // animation left to time.
    settle();
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    editorScreen->imageImport().didTapTakePhotoButton(nullptr);
    // Only direct children are searched, so the flash must belong to the screen itself and not to
    // the photo view. Qt draws later siblings over earlier ones, which is why being the last child
    // below means lying on top.
    QPointer<toolkit::StyledView> flash =
        editorScreen->findChild<toolkit::StyledView*>(QStringLiteral("flash"), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->backgroundColor(), QColor(Qt::black));
    // Over the photo view.
    EXPECT_EQ(editorScreen->children().last(), flash.data());
    advance(0.3);
    EXPECT_FALSE(flash);
}

// --- Plan photos ----------------------------------------------------------------------------

TEST_F(EditorImageImport, APlanPhotoReachesThePlanScreenTurnedForTheInterface) {
    const int w = toolkit::FakeCameraService::kPhotoWidth;
    const int h = toolkit::FakeCameraService::kPhotoHeight;
    struct Case {
        int orientation;
        QSize size;
        float value;
    };
    // Landscape swaps the two sides because the picture itself is turned a quarter; upside down it
    // is turned by half and keeps its size. Portrait alone leaves the picture as taken and hands
    // the plan screen -90 instead.
    const Case cases[] = {
        {Profile::kOrientationPortrait, {w, h}, -90.0f},
        {Profile::kOrientationPortraitUpsideDown, {w, h}, 0.0f},
        {Profile::kOrientationLandscapeRight, {h, w}, 0.0f},
        {Profile::kOrientationLandscapeLeft, {h, w}, 0.0f},
        {Profile::kOrientationUnknown, {w, h}, 0.0f},
    };
    openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        useDevice(Idiom::Phone, 2532,
                  c.orientation == Profile::kOrientationUnknown ? Profile::kOrientationPortrait
                                                                : c.orientation);
        // The phone is first set up as portrait, then the orientation alone is overwritten in the
        // profile, so the unknown case differs from a normal phone in that one value.
        if (c.orientation == Profile::kOrientationUnknown) {
            Profile::Values values = Profile::current().values();
            values.orientation = Profile::kOrientationUnknown;
            Profile::current().set(values);
        }
        editorScreen->showTakePhotoView(ImportType::plan);
        finishTransitions();
        takePhoto();

        editorpanels::ImportPlanViewController* plan = planScreen();
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->image().size(), c.size);
        ASSERT_TRUE(plan->orientation().has_value());
        EXPECT_EQ(*plan->orientation(), c.value);
        EXPECT_NE(plan->delegate(), nullptr);
        // Its JPEG, under a fresh name in the photos' folder.
        ASSERT_TRUE(plan->imagePath().has_value());
        const QFileInfo file(*plan->imagePath());
        EXPECT_EQ(file.absolutePath(), photos);
        EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".jpg")));
        // The name is new for each photo, so the test can compare only its length, without the
        // extension, and not the name itself.
        EXPECT_EQ(file.completeBaseName().size(), 36);
        QImage written(file.filePath());
        EXPECT_EQ(written.size(), c.size);
        // Readable by the user only, in a folder only the user can enter.
        const QFileDevice::Permissions others = QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther |
                                                QFile::ExeGroup | QFile::WriteOther | QFile::WriteGroup;
        // The mask keeps the group and other bits, and one of them left set is enough to fail.
        // Mode 0600 gives 0 and passes, while 0644 leaves the two read bits. The folder is held to
        // the same rule, so 0700 passes and 0750 does not.
        EXPECT_EQ(QFile(file.filePath()).permissions() & others, 0);
        EXPECT_EQ(QFile(photos).permissions() & others, 0);
        // In a navigation controller, full screen, dissolving in.
        EXPECT_EQ(log(QStringLiteral("present NavigationController on NavigationController fullScreen "
                                     "crossDissolve animated"))
                      .size(),
                  1);
        // Emptied in each round so that the next one again finds exactly one presentation in the
        // log.
        clearLog();
        // The view is gone, and the plan's observer with it.
        EXPECT_EQ(editorScreen->photoView(), nullptr);
        EXPECT_EQ(observers(), 0);
        plan->cancelImport();
        finishTransitions();
        ASSERT_EQ(planScreen(), nullptr);
    }
}

TEST_F(EditorImageImport, ThePlanPictureTurnsAsTheTableSays) {
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::white);
    // One red corner on a white picture makes a half turn visible: the size stays 400 by 300, but
    // the red pixel moves to the opposite corner. Without it the upside-down case would look the
    // same as a photo left alone.
    photo.setPixel(0, 0, qRgb(255, 0, 0));
    struct Case {
        int orientation;
        double turn; // radians; 0: as taken
        QSize size;
        float value;
    };
    const Case cases[] = {
        {Profile::kOrientationPortrait, 0, {400, 300}, -90.0f},
        {Profile::kOrientationPortraitUpsideDown, M_PI, {400, 300}, 0.0f},
        {Profile::kOrientationLandscapeRight, M_PI / 2, {300, 400}, 0.0f},
        {Profile::kOrientationLandscapeLeft, -M_PI / 2, {300, 400}, 0.0f},
        {Profile::kOrientationUnknown, 0, {400, 300}, 0.0f},
        {7, 0, {400, 300}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto [image, value] = ImageImport::planPhoto(photo, c.orientation);
        EXPECT_EQ(image.size(), c.size);
        // The expected picture comes from the same rotation helper, so this fixes which angle is
        // chosen for each orientation, not how the helper turns pixels. The value 7, outside the
        // named orientations, must fall back to the photo as taken.
        EXPECT_EQ(image, c.turn == 0 ? photo : toolkit::ImageOps::rotated(photo, c.turn));
        EXPECT_EQ(value, c.value);
    }
    // Other orientations import a texture as it is.
    EXPECT_EQ(ImageImport::textureOrientation(Profile::kOrientationUnknown), 0.0f);
    EXPECT_EQ(ImageImport::textureOrientation(7), 0.0f);
}

TEST_F(EditorImageImport, APlanPhotoThatCannotBeWrittenSaysSoAndOpensNoPlanScreen) {
    openScreen();
    // The photos' folder cannot be made: a file stands where it would be.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This comes after openScreen, which sets the usual folder. A directory cannot be made below a
    // regular file whatever rights the user has, so the write fails for root as well.
    editorScreen->imageImport().setPhotoFolder(blocker.fileName() + QStringLiteral("/photos"));
    editorScreen->showTakePhotoView(ImportType::plan);
    finishTransitions();
    platform::ScopedLogCapture log;
    takePhoto();
    EXPECT_EQ(planScreen(), nullptr);
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->title, toolkit::Texts::get(QStringLiteral("TEXT_ERROR")));
    EXPECT_EQ(alerts().last()->message, text(ImageImport::kPlanPhotoFailedMessage));
    int planErrors = 0;
    // Searching backwards from position 0 can match only at the start, so this counts the error
    // entries that begin with the prefix. Exactly one is wanted: a failed photo is logged, and not
    // twice.
    for (const platform::LogEntry& entry : log.at(platform::kLogError))
        if (entry.text.rfind("Plan photo: ", 0) == 0) ++planErrors;
    EXPECT_EQ(planErrors, 1);
    // A failed write still closes the photo view and removes its observer, so the user is left
    // with the alert over the editor and can try again.
    EXPECT_EQ(editorScreen->photoView(), nullptr);
    EXPECT_EQ(observers(), 0);
}

// --- Texture photos ----------------------------------------------------------------------

TEST_F(EditorImageImport, ATexturePhotoIsImportedTurnedForTheInterfaceThenDeleted) {
    struct Case {
        int orientation;
        const char* value;
    };
    // A texture goes to the core with an angle beside its path, written as text in the call log.
    // The angles differ from the plan's: landscape right gives 180 here, where a plan photo is
    // turned and carries 0.
    const Case cases[] = {
        {Profile::kOrientationPortrait, "-90"},
        {Profile::kOrientationPortraitUpsideDown, "90"},
        {Profile::kOrientationLandscapeRight, "180"},
        {Profile::kOrientationLandscapeLeft, "0"},
    };
    openScreen();
    // The imported materials open in the browser.
    toolkit::testing::tap(ui().toolBar->texturesButton());
    finishTransitions();
    editorScreen->didSelectBrowserItem(0);
    finishTransitions();
    ASSERT_EQ(ui().browserHeader->titleLabel()->text(), QStringLiteral("Imported (1)"));
    int count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        useDevice(Idiom::Phone, 2532, c.orientation);

        editorScreen->showTakePhotoView(ImportType::texture);
        finishTransitions();
        // The recording database answers from this list, so the test adds the new material itself
        // before the photo. The first round adds photo_new_1 and raises count to 2, and the title
        // must then read "Imported (2)"; after the fourth it reads 5.
        app->databaseManager.answers.materialsByCategory["ImportedMaterials"].push_back(
            imported("photo_new_" + std::to_string(count)));
        ++count;
        callLog.clear();
        takePhoto();
        const Lines lines = take({"importTexture", "getMaterialsFromCategory"});
        ASSERT_EQ(lines.size(), 2u);
        const std::string prefix = "importTexture " + photos.toStdString() + "/";
        EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
        // The logged line ends with the angle, so what follows the last space is the angle, even
        // if the path had a space in it. A line ending in ".jpg -90" gives "-90".
        EXPECT_EQ(lines[0].substr(lines[0].rfind(' ') + 1), c.value);
        EXPECT_EQ(lines[1], "getMaterialsFromCategory ImportedMaterials");
        // Written for the core, deleted after.
        EXPECT_TRUE(photoFiles().empty());
        EXPECT_EQ(ui().browserHeader->titleLabel()->text(), QStringLiteral("Imported (%1)").arg(count));
        EXPECT_EQ(editorScreen->photoView(), nullptr);
        EXPECT_EQ(observers(), 0);
    }
}

TEST_F(EditorImageImport, ATexturePhotoThatCannotBeWrittenOrIsMissingImportsNothing) {
    openScreen();
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no photo" : "unwritable");
        // Linux lets nobody create directories in /proc, root included, so the photo cannot be
        // written.
        if (!missing) editorScreen->imageImport().setPhotoFolder(QStringLiteral("/proc/velmora-photos"));
        editorScreen->showTakePhotoView(ImportType::texture);
        finishTransitions();
        callLog.clear();
        ::testing::internal::CaptureStdout();
        // The announcement is posted without a photo, so the handler runs with nothing to write.
        // In the other round the real shutter supplies a photo and only the folder fails.
        if (missing)
            toolkit::NotificationCenter::defaultCenter().post(
                QString::fromLatin1(shell::notifications::kDidTexturePhotoTaken));
        else
            photoView()->takePhoto(nullptr);
        finishTransitions();
        EXPECT_FALSE(::testing::internal::GetCapturedStdout().empty());
        // The materials are read again even though nothing was imported, so a failure shows as one
        // refresh with no importTexture line before it.
        EXPECT_EQ(take({"importTexture", "getMaterialsFromCategory"}),
                  Lines{"getMaterialsFromCategory ImportedMaterials"});
        EXPECT_EQ(editorScreen->photoView(), nullptr);
        EXPECT_EQ(observers(), 0);
        // The good folder returns before the next round, which leaves the absent photo as the only
        // reason for that round to fail.
        editorScreen->imageImport().setPhotoFolder(photos);
    }
}

// --- Picked images --------------------------------------------------------------------------

TEST_F(EditorImageImport, APickedPlanOpensThePlanScreenOnItsStagedCopy) {
    const QString original = userImage(QStringLiteral("plan.png"), QSize(80, 60));
    openScreen();
    editorScreen->openPhotoLibrary(ImportType::plan);
    ASSERT_TRUE(dialog.answer({original}));
    finishTransitions();
    editorpanels::ImportPlanViewController* plan = planScreen();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->image().size(), QSize(80, 60));
    EXPECT_EQ(plan->orientation(), std::optional<float>(0.0f));
    EXPECT_NE(plan->delegate(), nullptr);
    ASSERT_TRUE(plan->imagePath().has_value());
    // The plan screen works on a copy, and both files exist while it is open. The copy is not
    // deleted at once as a texture's is, since the screen still holds its path.
    EXPECT_NE(*plan->imagePath(), original);
    EXPECT_TRUE(QFile::exists(*plan->imagePath()));
    EXPECT_TRUE(QFile::exists(original));

    // A picture that cannot be read shows nothing.
    plan->cancelImport();
    finishTransitions();
    ASSERT_EQ(planScreen(), nullptr);
    // The file is named like a PNG but holds plain text, so its name gives no reason to refuse it
    // and the failure comes from reading the picture.
    QFile broken(folder.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    editorScreen->openPhotoLibrary(ImportType::plan);
    ASSERT_TRUE(dialog.answer({broken.fileName()}));
    finishTransitions();
    EXPECT_EQ(planScreen(), nullptr);
}

TEST_F(EditorImageImport, APickedTextureIsImportedFromItsCopyWhichIsThenDeleted) {
    const QString original = userImage(QStringLiteral("wood.png"));
    openScreen();
    editorScreen->openPhotoLibrary(ImportType::texture);
    EXPECT_EQ(editorScreen->importType, ImportType::texture);
    // Cleared after the picker opens and before it is answered, so the two lines expected below
    // come from the import alone.
    callLog.clear();
    ASSERT_TRUE(dialog.answer({original}));
    finishTransitions();
    const Lines lines = take({"importTexture", "getMaterialsFromCategory"});
    ASSERT_EQ(lines.size(), 2u);
    // Takes the path from between the command and the angle. The prefix is 14 characters long;
    // with a 10-character path the last space is at 24, and 24 - 14 gives back a length of 10.
    const std::string copy = lines[0].substr(std::string("importTexture ").size(),
                                             lines[0].rfind(' ') - std::string("importTexture ").size());
    EXPECT_NE(QString::fromStdString(copy), original);
    EXPECT_EQ(lines[0].substr(lines[0].rfind(' ') + 1), "0");
    EXPECT_EQ(lines[1], "getMaterialsFromCategory ImportedMaterials");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(copy)));
    EXPECT_TRUE(QFile::exists(original));

    // Cancelled: nothing.
    editorScreen->openPhotoLibrary(ImportType::texture);
    ASSERT_TRUE(dialog.cancel());
    finishTransitions();
    // The log is not cleared after the first import, so this relies on take having removed the
    // lines it returned; any line found now would come from the cancelled pick.
    EXPECT_TRUE(take({"importTexture", "getMaterialsFromCategory"}).empty());
}

} // namespace build_view_image_import_test
