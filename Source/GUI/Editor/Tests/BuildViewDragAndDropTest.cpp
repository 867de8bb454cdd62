// Catalogue drag and drop over the recording doubles, with real mouse input and the
// fixture's clock: the grid cells' pans (entered only outside the browser, moved only when
// the pixel changes, exited alone over the browser, the spring back), the types and
// records of the events (materials with and without an overlay colour, the copy view's
// object), the in-app sessions started by a long press (the edge band, drops on the grid,
// ends without a drop, the poll), the browser closing in the compact-regular class and
// the pans' delegate.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Bindings/Testing/RecordingScenes.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DragController.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/LongPressRecognizer.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace build_view_drag_and_drop_test {

using bindings::testing::CatalogueRecords;
using bindings::testing::RecordingGUILayer;
using editor::BuildViewController;
using toolkit::IndexPath;

// Puts a small catalogue behind the editor, drives the real mouse through the window, and reads
// the drag events back from the recording GUI layer. Time moves with advance(), so long presses,
// polls and animations happen when a test asks for them.
class EditorDragAndDrop : public editor::testing::BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        // The phone is the default for these tests. openTabletScreen() replaces it, and in both
        // cases the device is chosen before the screen is opened.
        useDevice(Idiom::Phone, 2532);
        project = bindings::testing::FakeProject::make("uuid-1", "Home");
        app->projectManager.answers.currentProject = project->project();
        app->answers.editionModeState = bindings::EditionModeState::e3D;
        auto& answers = app->databaseManager.answers;
        // The id given to a category is also the key its contents are filed under below: tapping
        // the entry with id "Canapes" lists objectsByCategory["Canapes"].
        answers.subCategories["materials"] = {records.category({"Wood", "Wood", 0})};
        answers.subCategories["objects"] = {records.category({"Canapes", "Sofas", 0})};
        for (int i = 0; i < 6; ++i)
            answers.materialsByCategory["Wood"].push_back(
                CatalogueRecords::material(CatalogueRecords::Material{"wood_" + std::to_string(i), "Wood"}));
        // The number in the id equals the item's place in the grid, so cell(1) carries "sofa_1".
        // That is how the tests tell which record an event holds.
        for (int i = 0; i < 6; ++i)
            answers.objectsByCategory["Canapes"].push_back(
                records.object({"sofa_" + std::to_string(i), "Sofa", "Canapes"}));
    }

    BuildViewController& openScreen(QSize size = QSize(390, 844)) {
        BuildViewController& screen = open(size);
        // From here animations advance with the fixture's scheduler. The spring back of a cell and
        // the closing of the browser therefore need an advance() before their end state can be
        // checked.
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
        return screen;
    }
    // The objects button, then the sofas.
    void openSofas() {
        // Two levels: the button lists the categories, and a tap on the first cell enters the one
        // category there is.
        tapWidget(ui().toolBar->objectsButton(), 1);
        tapWidget(grid().visibleCell(IndexPath{0, 0}), 1);
        // A fatal assertion in a helper leaves the helper alone. The test goes on, so a failure
        // here tends to be followed by others further down.
        ASSERT_EQ(editorScreen->state.collectionType, editorpanels::CollectionType::object);
    }
    void openWood() {
        tapWidget(ui().toolBar->texturesButton(), 1);
        tapWidget(grid().visibleCell(IndexPath{0, 0}), 1);
        ASSERT_EQ(editorScreen->state.collectionType, editorpanels::CollectionType::texture);
    }
    // A tablet upright: the browser stays open while a drag runs.
    BuildViewController& openTabletScreen() {
        // Has to come before the screen is opened, since it replaces the phone chosen in SetUp().
        useDevice(Idiom::Pad, 2732);
        return openScreen(QSize(1024, 1366));
    }
    QWidget* cell(int item) { return grid().visibleCell(IndexPath{0, item}); }
    // A point of `view` in the screen's view.
    QPoint inScreen(QWidget* view, QPoint at) const {
        // Goes through global coordinates, so it works for a widget at any depth, including the
        // copy view and the detail's image.
        return editorScreen->mapFromGlobal(view->mapToGlobal(at));
    }
    QPoint browserPoint() const {
        const QWidget* container = ui().browserContainerView;
        // Half way across and 20 below the container's top edge. One test takes the 20 off again
        // to get that edge, so the two numbers must change together.
        return editorScreen->mapFromGlobal(container->mapToGlobal(QPoint(container->width() / 2, 20)));
    }
    QPoint scenePoint(int y = 300) const { return QPoint(200, y); }

    // The mouse, through the window, at points of the screen's view.
    QWindow* window() const { return editorScreen->window()->windowHandle(); }
    // QTest's window events want coordinates of the window, while the tests think in those of the
    // editor's view.
    QPoint toWindow(QPoint p) const { return editorScreen->mapTo(editorScreen->window(), p); }
    void press(QPoint p) { QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, toWindow(p)); }
    void moveTo(QPoint p) { QTest::mouseMove(window(), toWindow(p)); }
    void release(QPoint p) { QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, toWindow(p)); }
    // Moves in `steps` from `from` to `to`.
    void glide(QPoint from, QPoint to, int steps = 6) {
        // The start is left out and the end is hit exactly, since the last step is the full
        // difference. From 0 to 40 in six steps, with Qt rounding each point, gives 7, 13, 20, 27,
        // 33 and 40.
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * i / steps);
    }
    // A press held still until the long press begins a session.
    void longPressAt(QPoint p) {
        press(p);
        // The margin of 0.05 takes the clock clearly past the recogniser's threshold. No move is
        // made meanwhile, as the press has to be still.
        advance(toolkit::LongPressRecognizer::kDefaultMinimumPressDuration + 0.05);
    }

    RecordingGUILayer& layer() { return app->guiLayer; }
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (const auto& drag : app->guiLayer.drags) out.push_back(drag.step);
        return out;
    }
    // Gives "none" for an empty list, so that a missing event shows up as a failed comparison and
    // front() is not called on nothing.
    std::string firstStep() const { return steps().empty() ? "none" : steps().front(); }
    std::string lastStep() const { return steps().empty() ? "none" : steps().back(); }
    // The record is a variant, and get_if gives null for the kinds it does not hold. Anything
    // other than an object or a material comes out as "none".
    static std::string idOf(const bindings::DragRecord& record) {
        if (const auto* o = std::get_if<bindings::ObjectInformation>(&record)) return o->getId();
        if (const auto* m = std::get_if<bindings::MaterialInformation>(&record)) return m->getId();
        return "none";
    }

    CatalogueRecords records;
    std::shared_ptr<bindings::testing::FakeProject> project;
};

using Steps = std::vector<std::string>;

// --- The cells' pans -----------------------------------------------------------------------

TEST_F(EditorDragAndDrop, ACellReleasedOverTheBrowserSendsExitedAloneAndSpringsBack) {
    openTabletScreen();
    openSofas();
    QWidget* sofa = cell(1);
    ASSERT_NE(sofa, nullptr);
    const QPoint home = sofa->pos();
    const QPoint start = inScreen(sofa, sofa->rect().center());
    callLog.clear();
    press(start);
    // Forty points sideways keep the pointer over the browser, so the drag begins without ever
    // reaching the scene.
    glide(start, start + QPoint(40, 0));
    release(start + QPoint(40, 0));
    settle();
    // The pan never entered the scene, so no "entered" comes before this one, and the core is not
    // asked to update either.
    EXPECT_EQ(steps(), Steps{"exited"});
    ASSERT_EQ(layer().drags.size(), 1u);
    EXPECT_EQ(idOf(layer().drags[0].record), "sofa_1");
    EXPECT_EQ(take({"update"}), Lines{});
    // Lets the spring back run to its end before the position is compared.
    advance(1);
    EXPECT_EQ(sofa->pos(), home);
    EXPECT_FALSE(editorScreen->state.isDragging);
    EXPECT_TRUE(grid().isScrollEnabled());
}

TEST_F(EditorDragAndDrop, ACellEntersOnceAndMovesOnlyOutsideTheBrowser) {
    openTabletScreen();
    openSofas();
    QWidget* sofa = cell(0);
    const QPoint start = inScreen(sofa, sofa->rect().center());
    const QPoint out = scenePoint();
    const double s = toolkit::DeviceProfile::current().scale();
    callLog.clear();
    press(start);
    // The short sideways stretch settles the gesture as a drag of the cell and not a scroll,
    // before the pointer turns towards the scene.
    glide(start, start + QPoint(30, 0), 3);
    glide(start + QPoint(30, 0), out);
    moveTo(out); // the same pixel again: nothing
    glide(out, browserPoint());
    // A second way out of the browser in the same drag. The count of entries further down must
    // still be one.
    glide(browserPoint(), out + QPoint(10, 0));
    release(out + QPoint(10, 0));
    settle();

    const auto& drags = layer().drags;
    ASSERT_GE(drags.size(), 3u);
    EXPECT_EQ(drags.front().step, "entered");
    EXPECT_EQ(drags.back().step, "dropped");
    int entered = 0;
    for (size_t i = 0; i < drags.size(); ++i) {
        // The comparison counts as 0 or 1, so this adds up the entries.
        entered += drags[i].step == "entered";
        if (i > 0 && drags[i].step == "moved") {
            EXPECT_FALSE(drags[i].x == drags[i - 1].x && drags[i].y == drags[i - 1].y);
        }
        // Every event comes from outside the browser, in pixels.
        const QPoint points(static_cast<int>(drags[i].x / s), static_cast<int>(drags[i].y / s));
        // Taking 20 from browserPoint() gives the browser's top edge. The event's pixels were
        // divided by the scale first, so both sides are in points.
        EXPECT_LT(points.y(), browserPoint().y() - 20) << drags[i].step;
        EXPECT_EQ(drags[i].type, "Object");
        EXPECT_EQ(idOf(drags[i].record), "sofa_0");
    }
    EXPECT_EQ(entered, 1);
    // Each moved, then one update.
    std::vector<std::string> order;
    // The name "dispatchDragMoved" has 17 characters, so 18 keep the name and cut off the rest of
    // the line. The checks below compare beginnings only.
    for (const std::string& line : take({"dispatchDrag", "update"})) order.push_back(line.substr(0, 18));
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].rfind("dispatchDragMoved", 0) == 0) {
            // A moved event at the very end would have no update after it, and this also guards
            // the index used on the next line.
            ASSERT_LT(i + 1, order.size());
            EXPECT_EQ(order[i + 1].rfind("update", 0), 0u);
        }
    EXPECT_EQ(editorScreen->state.objIndex, 0);
}

TEST_F(EditorDragAndDrop, AMostlyVerticalPanScrollsTheGridAndAHorizontalOneDragsTheCell) {
    openScreen();
    openSofas();
    QWidget* sofa = cell(0);
    const QPoint start = inScreen(sofa, sofa->rect().center());
    // The pans' delegate decides by the velocity.
    auto* pan = sofa->findChild<toolkit::PanRecognizer*>();
    ASSERT_NE(pan, nullptr);
    // The pan may run beside the grid's own scrolling, a tap may not. Starting is another matter:
    // the delegate does not hold a tap back.
    EXPECT_TRUE(editorScreen->dragGestureRecognizesSimultaneously(*pan));
    auto* tap = editorScreen->findChild<toolkit::TapRecognizer*>();
    ASSERT_NE(tap, nullptr);
    EXPECT_FALSE(editorScreen->dragGestureRecognizesSimultaneously(*tap));
    EXPECT_TRUE(editorScreen->dragGestureShouldBegin(*tap));

    callLog.clear();
    press(start);
    for (int i = 1; i <= 6; ++i) {
        // The time between moves is what gives the pan a velocity: 12 points in 0.01 seconds is
        // 1200 points a second, here straight up.
        advance(0.01);
        moveTo(start + QPoint(0, -12 * i));
    }
    advance(0.01);
    // The pointer now goes to the scene, where a drag would enter. The gesture was already settled
    // as a scroll, so nothing may be sent.
    moveTo(scenePoint());
    release(scenePoint());
    settle();
    EXPECT_TRUE(layer().drags.empty());

    press(start);
    for (int i = 1; i <= 6; ++i) {
        advance(0.01);
        // Twelve across for two up: mostly horizontal but not purely so, which shows that the
        // larger component decides.
        moveTo(start + QPoint(12 * i, -2 * i));
    }
    advance(0.01);
    // Starts where the loop stopped: 6 times 12 is 72 and 6 times -2 is -12.
    glide(start + QPoint(72, -12), scenePoint());
    release(scenePoint());
    settle();
    EXPECT_EQ(firstStep(), "entered");
    EXPECT_EQ(lastStep(), "dropped");
}

// --- Types and records ---------------------------------------------------------------------

TEST_F(EditorDragAndDrop, AMaterialCarriesTheOverlayTypeExactlyWhileTheCoreHasAColour) {
    // An empty optional stands for a core without an overlay colour, and it selects the plain
    // type.
    struct Case {
        std::optional<bindings::Rgb> colour;
        const char* type;
    };
    openTabletScreen();
    openWood();
    for (const Case& c :
         {Case{std::nullopt, "Material"}, Case{bindings::Rgb{1, 0.5f, 0}, "MaterialOverlay"}}) {
        SCOPED_TRACE(c.type);
        // Changed between two drags on a screen that stays open, so the type has to follow the
        // core's present answer and not one taken when the grid was filled.
        app->answers.overlayColor = c.colour;
        layer().drags.clear();
        QWidget* wood = cell(2);
        ASSERT_NE(wood, nullptr);
        const QPoint start = inScreen(wood, wood->rect().center());
        press(start);
        glide(start, start + QPoint(30, 0), 3);
        glide(start + QPoint(30, 0), scenePoint());
        release(scenePoint());
        settle();
        // Gives the cell time to return, since the next pass measures its starting point from
        // where it stands.
        advance(1);
        // Without an event the loop below would pass without checking anything.
        ASSERT_FALSE(layer().drags.empty());
        for (const auto& drag : layer().drags) {
            EXPECT_EQ(drag.type, c.type);
            EXPECT_EQ(idOf(drag.record), "wood_2");
        }
    }
}

TEST_F(EditorDragAndDrop, TheCopyViewsPanSendsTheCopiedObjectAsObjectCopyThenObject) {
    openScreen();
    editorScreen->state.copiedObj = {records.object({"chair_9", "Chair", "Chaises"})};
    // The index into copiedObj, apart from the one the grid uses. The next lines set the grid's
    // index to 3, and the record sent must still be the copied chair.
    editorScreen->state.copyIndexPath = 0;
    // Whatever the grid holds.
    editorScreen->state.dragIndexPath = 3;
    ui().copyView->show();
    settle();
    const QPoint start = inScreen(ui().copyView, QPoint(3, 3));
    callLog.clear();
    press(start);
    glide(start, scenePoint(), 8);
    release(scenePoint());
    settle();
    const auto& drags = layer().drags;
    ASSERT_GE(drags.size(), 3u);
    EXPECT_EQ(drags.front().step, "entered");
    EXPECT_EQ(drags.front().type, "ObjectCopy");
    EXPECT_EQ(drags.back().step, "dropped");
    // Starts at 1 because the first event alone carries "ObjectCopy". The moves and the drop after
    // it go out as a plain "Object".
    for (size_t i = 1; i < drags.size(); ++i) EXPECT_EQ(drags[i].type, "Object");
    for (const auto& drag : drags) EXPECT_EQ(idOf(drag.record), "chair_9");
    // The view itself stays.
    EXPECT_EQ(inScreen(ui().copyView, QPoint(3, 3)), start);
}

// --- Sessions ------------------------------------------------------------------------------

TEST_F(EditorDragAndDrop, ALongPressStartsASessionThatEntersAtOnceAndPollsThePointer) {
    openScreen();
    openSofas();
    QWidget* sofa = cell(0);
    const QPoint start = inScreen(sofa, sofa->rect().center());
    callLog.clear();
    longPressAt(start);
    // Unlike a cell's pan, a session enters as soon as it begins, with the pointer still over the
    // grid.
    EXPECT_EQ(steps(), Steps{"entered"});
    EXPECT_TRUE(editorScreen->isDragTimerRunning());
    EXPECT_TRUE(editorScreen->state.isDraggedFromCollectionView);
    // A still pointer: nothing.
    advance(0.05);
    // Polls have run in the meantime, but the position has not changed, and an unchanged position
    // sends nothing.
    EXPECT_EQ(steps(), Steps{"entered"});
    // Each 10 ms step after a move: one moved.
    for (int i = 1; i <= 3; ++i) {
        moveTo(start + QPoint(0, -40 * i));
        advance(BuildViewController::kDragPollInterval);
    }
    EXPECT_EQ(steps(), (Steps{"entered", "moved", "moved", "moved"}));
    moveTo(scenePoint());
    // Lets one poll pick up the last position before the release, so the drop comes after a
    // completed step.
    advance(BuildViewController::kDragPollInterval);
    release(scenePoint());
    settle();
    ASSERT_FALSE(steps().empty());
    EXPECT_EQ(lastStep(), "dropped");
    EXPECT_FALSE(editorScreen->isDragTimerRunning());
    // -1 here and (-1, -1) below mean no item and no last position. A value left over from this
    // drag would otherwise be there when the next one starts.
    EXPECT_EQ(editorScreen->state.dragIndexPath, -1);
    EXPECT_EQ(editorScreen->state.draggedLastPosition, QPoint(-1, -1));
}

TEST_F(EditorDragAndDrop, ASessionReachingTheEdgeBandIsCancelledAndCannotBeDropped) {
    struct Case {
        const char* edge;
        QPoint at; // in the screen's view
    };
    openTabletScreen();
    // Read from the opened screen, because the right and bottom points are measured back from its
    // far edges. At 1024 by 1366 they would be x 1014 and y 1336.
    const int w = editorScreen->width();
    const int h = editorScreen->height();
    openSofas();
    for (const Case& c : {Case{"right", QPoint(w - 10, 300)}, Case{"bottom", QPoint(200, h - 30)},
                          Case{"left", QPoint(1, 300)}, Case{"top", QPoint(200, 1)}}) {
        SCOPED_TRACE(c.edge);
        // The passes share one screen, so each needs the browser still open to find its cell.
        ASSERT_TRUE(editorScreen->isBrowserOpen());
        layer().drags.clear();
        QWidget* sofa = cell(0);
        const QPoint start = inScreen(sofa, sofa->rect().center());
        longPressAt(start);
        glide(start, scenePoint());
        glide(scenePoint(), c.at);
        // Counted once the band is reached. Any later event of this session, of whatever kind,
        // would change the number.
        const size_t before = layer().drags.size();
        ASSERT_FALSE(steps().empty());
        EXPECT_EQ(lastStep(), "exited");
        EXPECT_FALSE(editorScreen->isDragTimerRunning());
        // Later updates cancel and send nothing; the release drops nothing.
        glide(c.at, scenePoint());
        EXPECT_EQ(editorScreen->activeDragController()->proposal().operation, toolkit::DropOperation::Cancel);
        advance(0.05);
        // Released over the scene, where a session that had not been cancelled would drop.
        release(scenePoint());
        settle();
        EXPECT_EQ(layer().drags.size(), before);
        EXPECT_EQ(editorScreen->state.dragIndexPath, -1);
        // Lets what the cancelled session set moving finish before the next pass measures the
        // cell.
        advance(1);
    }
}

TEST_F(EditorDragAndDrop, ADropOnTheGridAndASessionEndedWithoutDropEachSendOneExited) {
    openTabletScreen();
    openSofas();
    QWidget* sofa = cell(0);
    const QPoint start = inScreen(sofa, sofa->rect().center());
    longPressAt(start);
    glide(start, start + QPoint(40, 0));
    release(start + QPoint(40, 0));
    settle();
    // The entry comes from the long press itself. A pan let go at the same place sends the exit
    // alone.
    EXPECT_EQ(steps(), (Steps{"entered", "exited"}));
    EXPECT_EQ(editorScreen->state.dragIndexPath, -1);
    EXPECT_FALSE(editorScreen->state.isDraggedFromCollectionView);
    EXPECT_EQ(editorScreen->state.draggedLastPosition, QPoint(-1, -1));
    EXPECT_FALSE(editorScreen->isDragTimerRunning());

    // The copy view's image dropped on the grid: exited for the copied object.
    layer().drags.clear();
    editorScreen->state.copiedObj = {records.object({"chair_9", "Chair", "Chaises"})};
    editorScreen->state.copyIndexPath = 0;
    // A grid index that points at another item, so a record looked up in the grid would show up
    // below as a sofa and not as the chair.
    editorScreen->state.dragIndexPath = 4;
    ui().copyView->show();
    settle();
    QWidget* image = ui().copyView->imageView();
    const QPoint imageCentre = inScreen(image, image->rect().center());
    longPressAt(imageCentre);
    const QPoint onGrid = inScreen(cell(1), cell(1)->rect().center());
    glide(imageCentre, scenePoint());
    // Out to the scene and back to the grid: the drop lands on the browser's side, so the session
    // must end with an exit although it had been over the scene.
    glide(scenePoint(), onGrid);
    release(onGrid);
    settle();
    ASSERT_FALSE(layer().drags.empty());
    EXPECT_EQ(layer().drags.front().type, "ObjectCopy");
    EXPECT_EQ(lastStep(), "exited");
    for (const auto& drag : layer().drags) EXPECT_EQ(idOf(drag.record), "chair_9");
    EXPECT_FALSE(editorScreen->isDragTimerRunning());
}

TEST_F(EditorDragAndDrop, ADetailImageDragEndsWithOneExitedOutsideEveryTargetAndAfterTheEdgeBand) {
    openTabletScreen();
    openSofas();
    tapWidget(cell(2), 1);
    // Tapping an object opens its detail, and its image is the source of the three drags that
    // follow.
    ASSERT_TRUE(editorScreen->detailView);
    QWidget* image = editorScreen->detailView->imageView();
    ASSERT_NE(image, nullptr);
    const QPoint centre = inScreen(image, image->rect().center());

    // Released over the detail itself, where nothing takes drops.
    longPressAt(centre);
    glide(centre, centre + QPoint(20, 0), 2);
    release(centre + QPoint(20, 0));
    settle();
    EXPECT_EQ(steps(), (Steps{"entered", "exited"}));
    for (const auto& drag : layer().drags) EXPECT_EQ(idOf(drag.record), "sofa_2");
    EXPECT_FALSE(editorScreen->isDragTimerRunning());
    // A session that merely ended without a drop must not be marked as cancelled. That mark
    // belongs to the edge band.
    EXPECT_FALSE(editorScreen->state.dropCancelled);

    // Into the edge band: one exited, and neither a drop nor a second exited after it.
    layer().drags.clear();
    longPressAt(centre);
    glide(centre, scenePoint());
    glide(scenePoint(), QPoint(editorScreen->width() - 5, 300));
    ASSERT_EQ(lastStep(), "exited");
    // The exit sent at the band is included, so an equal count later rules out both a drop and a
    // second exit.
    const size_t cancelled = layer().drags.size();
    glide(QPoint(editorScreen->width() - 5, 300), scenePoint());
    advance(0.05);
    release(scenePoint());
    settle();
    EXPECT_EQ(layer().drags.size(), cancelled);
    EXPECT_FALSE(editorScreen->isDragTimerRunning());

    // The next drag starts clean.
    layer().drags.clear();
    longPressAt(centre);
    glide(centre, scenePoint());
    release(scenePoint());
    settle();
    EXPECT_EQ(firstStep(), "entered");
    // Were the cancelled state of the previous drag still in force, this release over the scene
    // would drop nothing.
    EXPECT_EQ(lastStep(), "dropped");
}

TEST_F(EditorDragAndDrop, ADragStartClosesTheBrowserInCompactRegular) {
    openScreen();
    openSofas();
    QWidget* sofa = cell(0);
    const QPoint start = inScreen(sofa, sofa->rect().center());
    press(start);
    glide(start, start + QPoint(30, 0), 3);
    // Long enough for the closing to finish while the button is still held, so the rest of the
    // drag runs with the browser gone.
    advance(1);
    EXPECT_FALSE(editorScreen->isBrowserOpen());
    // The drag goes on without its cell.
    glide(start + QPoint(30, 0), scenePoint());
    release(scenePoint());
    settle();
    EXPECT_EQ(firstStep(), "entered");
    EXPECT_EQ(lastStep(), "dropped");
}

TEST_F(EditorDragAndDrop, ADragStartLeavesTheBrowserOpenInRegularRegularExceptInTheTutorial) {
    openTabletScreen();
    openSofas();
    // The order matters: the tutorial pass closes the browser, so it has to come last. Run first,
    // it would leave the other pass without a visible cell to press.
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        // Changes the project the core already gives as current, so the editor must ask at the
        // start of the drag and not when the screen opens.
        project->tutorial = tutorial;
        QWidget* sofa = cell(0);
        ASSERT_NE(sofa, nullptr);
        const QPoint start = inScreen(sofa, sofa->rect().center());
        press(start);
        glide(start, start + QPoint(30, 0), 3);
        advance(1);
        // Checked while the button is down, since it is the start of the drag, not its end, that
        // closes the browser.
        EXPECT_EQ(editorScreen->isBrowserOpen(), !tutorial);
        release(start + QPoint(30, 0));
        settle();
        advance(1);
    }
}

} // namespace build_view_drag_and_drop_test
