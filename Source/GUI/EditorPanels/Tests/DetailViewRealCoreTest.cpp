// The object detail over the real core, under a virtual X server: the core made on the
// application's shared GL context, as the launch screen makes it, and the preview of a
// shipped model drawn by the detail's own GL view.
#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/Testing/ClockLink.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/Tests/DetailViewsFixture.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"

namespace editorpanels {
namespace detail_view_real_core_test {

// Compares two frames drawn by the detail's GL view, one with no model and one with the configured
// object, so the model's presence is judged from pixels. SetUp builds the core, lends a raw
// pointer to it to the fixture and hands the core itself to the application globals, where the
// preview scene is looked up. The test walks the catalogue through that raw pointer to find its
// object, then samples the centre and one corner of each frame. TearDown takes everything apart in
// an order that keeps the core alive for as long as something may still use it.
constexpr const char* kShippedModel = "canape_001";

class DetailViewRealCore : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        ui = std::make_unique<toolkit::testing::UiEnvironment>();
        // The core's GL objects belong to the context every GL view shares.
        QString whyNot;
        // Without a context SetUp returns before the core exists: a failure where GL is required,
        // a skip elsewhere. Both macros return from this function, so nothing below runs.
        if (!toolkit::GlContext::makeCurrent(&whyNot)) {
            if (testing::glRequired()) GTEST_FAIL() << "no shared GL context: " << whyNot.toStdString();
            GTEST_SKIP() << whyNot.toStdString();
        }
        RealCoreTest::SetUp();
        // A skip or fatal failure inside the base's SetUp returns only from that function, so it
        // has to be checked here before app is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ui->clock().advance(std::chrono::hours(1));
        link.emplace(ui->clock(), app.get());
        // Taken before app is moved into the globals below; from then on the globals own the core
        // and this pointer only borrows it.
        core = app.get();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects objects;
        // Built from *app, so it has to come before the move of app.
        objects.objectPreviewScene = std::make_unique<bindings::ObjectPreviewScene>(*app);
        objects.platformSpecifications = std::move(facade);
        objects.app = std::move(app);
        globals.adoptCore(std::move(objects));
        globals.glContext = toolkit::GlContext::shareContext();
        host = std::make_unique<QWidget>();
        host->resize(320, 420);
        host->show();
    }
    void TearDown() override {
        // The host goes first and deletes the detail view parented to it while the core is still
        // there. The link was given the core's pointer, so it ends before the globals let go.
        // After a skipped SetUp the host and link are empty, and resetting them does nothing.
        host.reset();
        link.reset();
        shell::AppGlobals::shared().reset();
        RealCoreTest::TearDown();
        ui.reset();
    }

    // The shipped object whose model the test shows.
    std::optional<bindings::ObjectInformation> shippedObject() {
        bindings::DatabaseManager& database = core->getDatabaseManager();
        // Tries each root by room and then not by room, four walks at most, and stops at the first
        // id that matches. With no match the caller gets nullopt and its assertion ends the test.
        for (const char* root : {"objects", "furnishings"})
            for (bool byRoom : {true, false})
                for (const bindings::CategoryInformation& category :
                     database.getSubCategories(root, byRoom)) {
                    const std::vector<bindings::ObjectInformation> listed =
                        std::string(root) == "furnishings"
                            ? database.getObjectsFromFurnishing(category.getId())
                            : database.getObjectsFromCategory(category.getId());
                    for (const bindings::ObjectInformation& object : listed)
                        if (object.getId() == kShippedModel) return object;
                }
        return std::nullopt;
    }

    bindings::Application* core = nullptr;
    std::unique_ptr<toolkit::testing::UiEnvironment> ui;
    std::optional<bindings::testing::ClockLink> link;
    std::unique_ptr<QWidget> host;
};

TEST_F(DetailViewRealCore, AShippedModelShowsInThePreviewOverTheGrey) {
    const std::optional<bindings::ObjectInformation> object = shippedObject();
    ASSERT_TRUE(object.has_value()) << kShippedModel << " is listed in the catalogue";
    auto* view = new DetailView(host.get());
    view->setGeometry(0, 0, 320, 420);
    view->show();
    ASSERT_TRUE(view->glkView()->hasSurface());
    // Centre and corner of the next frame drawn.
    const auto drawn = [view] {
        view->glkViewNeedsDisplay();
        // The wait needs a count above this one, so an image left from an earlier frame cannot
        // pass for the new one.
        const int before = view->glkView()->frameCount();
        EXPECT_TRUE(testing::processUntil([&] { return view->glkView()->frameCount() > before; }));
        testing::processFor(100);
        const QImage frame = view->glkView()->grabFrame();
        EXPECT_FALSE(frame.isNull());
        return std::make_pair(frame.pixelColor(frame.width() / 2, frame.height() / 2),
                              frame.pixelColor(0, 0));
    };

    // No model: the scene's backdrop alone, which it lays over the clear.
    shell::AppGlobals::shared().objectPreviewScene()->setModel("no_such_model");
    const auto [emptyCentre, emptyCorner] = drawn();
    EXPECT_TRUE(toolkit::testing::colorNear(emptyCentre, emptyCorner, 8));

    view->configure(*object);
    const auto [centre, corner] = drawn();
    // The corner must keep the colour it had without a model. The backdrop is then known to be
    // unchanged, and a centre that differs from the corner can only come from the object.
    EXPECT_TRUE(toolkit::testing::colorNear(corner, emptyCorner, 8));
    EXPECT_FALSE(toolkit::testing::colorNear(centre, corner, 8))
        << "centre " << centre.name().toStdString() << ", background " << corner.name().toStdString();
}

} // namespace detail_view_real_core_test
} // namespace editorpanels
