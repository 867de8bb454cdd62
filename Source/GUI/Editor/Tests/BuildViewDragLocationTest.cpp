// Where a catalogue drag tells the core it is, against the pointer, over the recording
// doubles with real mouse input: every entered, moved and dropped event of a drag from
// the grid, whichever way it starts (a cell's own pan or a long press) and whether the
// browser stays open or closes for it, is at the pointer's pixel, even when the grid lays
// its cells out again in the middle of the drag (as it does when the core's contextual
// menu changes) and so puts the dragged cell back in its slot for a moment.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Bindings/Testing/RecordingScenes.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/LongPressRecognizer.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace build_view_drag_location_test {

using bindings::testing::CatalogueRecords;
using editor::BuildViewController;
using toolkit::IndexPath;

class EditorDragLocation : public editor::testing::BuildViewFixture {
protected:
    using Pair = std::pair<int, int>;

    void SetUp() override {
        BuildViewFixture::SetUp();
        project = bindings::testing::FakeProject::make("uuid-1", "Home");
        app->projectManager.answers.currentProject = project->project();
        app->answers.editionModeState = bindings::EditionModeState::e3D;
        auto& answers = app->databaseManager.answers;
        answers.subCategories["objects"] = {records.category({"Canapes", "Sofas", 0})};
        for (int i = 0; i < 6; ++i)
            answers.objectsByCategory["Canapes"].push_back(
                records.object({"sofa_" + std::to_string(i), "Sofa", "Canapes"}));
    }

    // A phone upright (the browser closes as a drag starts) or a tablet upright (it stays
    // open), the sofas shown.
    void openSofas(bool tablet) {
        if (tablet)
            useDevice(Idiom::Pad, 2732);
        else
            useDevice(Idiom::Phone, 2532);
        open(tablet ? QSize(1024, 1366) : QSize(390, 844));
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
        ASSERT_NO_FATAL_FAILURE(tapWidget(ui().toolBar->objectsButton(), 1));
        ASSERT_NO_FATAL_FAILURE(tapWidget(grid().visibleCell(IndexPath{0, 0}), 1));
        ASSERT_EQ(editorScreen->state.collectionType, editorpanels::CollectionType::object);
    }
    QPoint inScreen(const QWidget* view, QPoint at) const {
        return editorScreen->mapFromGlobal(view->mapToGlobal(at));
    }
    QPoint toWindow(QPoint p) const { return editorScreen->mapTo(editorScreen->window(), p); }
    QWindow* window() const { return editorScreen->window()->windowHandle(); }

    // The events the core heard since the last call, each against the pointer then (in
    // the render view's pixels).
    void expectAtPointer(QPoint pointer, const char* when) {
        const double scale = toolkit::DeviceProfile::current().scale();
        const Pair pixels{static_cast<int>(pointer.x() * scale), static_cast<int>(pointer.y() * scale)};
        const auto& drags = app->guiLayer.drags;
        for (; checked_ < drags.size(); ++checked_)
            EXPECT_EQ(Pair(drags[checked_].x, drags[checked_].y), pixels)
                << drags[checked_].step << " " << when << ", pointer at " << pointer.x() << ","
                << pointer.y();
    }
    static Pair pair(QPoint p) { return {p.x(), p.y()}; }

    CatalogueRecords records;
    std::shared_ptr<bindings::testing::FakeProject> project;
    size_t checked_ = 0;
};

TEST_F(EditorDragLocation, EveryEventOfAGridDragIsAtThePointer) {
    struct Case {
        const char* name;
        bool tablet;    // the browser stays open
        bool longPress; // a session of the editor's own; else the cell's pan
        QPoint to;      // where the drag goes, in the screen's points
    };
    const Case cases[] = {
        {"a cell's pan, browser open", true, false, QPoint(200, 250)},
        {"a cell's pan, browser open, a quick move", true, false, QPoint(900, 120)},
        {"a cell's pan, browser closing", false, false, QPoint(200, 250)},
        {"a long press, browser open", true, true, QPoint(200, 250)},
        {"a long press, browser closing", false, true, QPoint(200, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openSofas(c.tablet));
        QWidget* sofa = grid().visibleCell(IndexPath{0, 0});
        ASSERT_NE(sofa, nullptr);
        const QPoint start = inScreen(sofa, sofa->rect().center());
        const QPoint slot = sofa->pos();
        app->guiLayer.drags.clear();
        checked_ = 0;

        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, toWindow(start));
        if (c.longPress) advance(toolkit::LongPressRecognizer::kDefaultMinimumPressDuration + 0.05);
        expectAtPointer(start, "at the press");
        // Across first, so that a cell's pan begins; then 12 moves to the scene.
        std::vector<QPoint> path{start + QPoint(10, 0), start + QPoint(20, 0), start + QPoint(30, 0)};
        for (int i = 1; i <= 12; ++i)
            path.push_back(start + QPoint(30, 0) + (c.to - start - QPoint(30, 0)) * i / 12);
        bool laidOut = false;
        for (const QPoint& pointer : path) {
            QTest::mouseMove(window(), toWindow(pointer));
            advance(BuildViewController::kDragPollInterval);
            expectAtPointer(pointer, "after a move");
            // A cell that its pan drags stays under the pointer where the pan took it.
            if (!c.longPress && c.tablet && pointer != path.front())
                EXPECT_EQ(pair(inScreen(sofa, editorScreen->state.locationPoint.toPoint())), pair(pointer));
            // Once the core has the drag, the grid lays its cells out again: the dragged cell
            // goes back to its slot until the next move.
            if (!laidOut && !app->guiLayer.drags.empty()) {
                toolkit::setNeedsLayout(&grid());
                toolkit::layoutIfNeeded(&grid());
                laidOut = true;
                if (!c.longPress && c.tablet) EXPECT_EQ(pair(sofa->pos()), pair(slot)) << "back in its slot";
            }
        }
        EXPECT_TRUE(laidOut) << "the core heard of the drag";
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, toWindow(path.back()));
        settle();
        expectAtPointer(path.back(), "at the release");
        ASSERT_FALSE(app->guiLayer.drags.empty());
        EXPECT_EQ(app->guiLayer.drags.front().step, "entered");
        EXPECT_EQ(app->guiLayer.drags.back().step, "dropped");
        advance(1);
        editorScreen->close();
        settle();
    }
}

} // namespace build_view_drag_location_test
