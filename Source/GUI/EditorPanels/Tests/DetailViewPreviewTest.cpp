// The object detail's 3D preview on a real GL view, over the recording bridge, under a
// virtual X server: a frame's calls and its grey, and what the drags on the preview send.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/Tests/DetailViewsFixture.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"

namespace editorpanels {
namespace detail_view_preview_test {

using bindings::testing::CatalogueRecords;
using testing::processFor;
using testing::processUntil;

class DetailViewPreview : public testing::DetailViewsTest {
protected:
    void SetUp() override {
        DetailViewsTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        DETAIL_VIEWS_REQUIRE_GL();
    }

    void setScale(double scale) {
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.scale = scale;
        toolkit::DeviceProfile::current().set(values);
    }

    // A configured detail of 320 × 300 points, its first frames drawn, the log empty.
    DetailView* openDetail() {
        view = new DetailView(host(QSize(320, 300)));
        view->setGeometry(0, 0, 320, 300);
        view->show();
        view->configure(
            records.object(CatalogueRecords::Object{"sofa_02", "Sofa", "sofas", {}, true, "2 m"}));
        EXPECT_TRUE(processUntil([this] { return frames() > 0; })) << "the first frame";
        processFor(200);
        calls();
        return view;
    }
    int touches() const {
        const std::vector<std::string>& lines = callLog.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("preview touch", 0) == 0;
        }));
    }
    // Until every pan event sent so far has had its frame.
    void settleFrames() {
        EXPECT_TRUE(processUntil([this] { return frames() >= touches(); }));
        processFor(30);
    }
    int frames() const {
        const std::vector<std::string>& lines = callLog.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::string("onFrameSwapped")));
    }

    // A drag on the preview as a finger makes it: the press at `from`, `steps` moves of
    // `step` points 16 ms apart (the fake clock too, for the pan's speed), the frames they
    // asked for drawn before the next, then the release.
    void dragOnPreview(QPoint from, QPoint step, int steps, const std::function<void(int)>& afterMove = {}) {
        QWindow* window = view->window()->windowHandle();
        QPoint at = view->glkView()->mapTo(view->window(), from);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 1; i <= steps; ++i) {
            advance(0.016);
            QTest::qWait(16);
            at += step;
            QTest::mouseMove(window, at);
            settleFrames();
            if (afterMove) afterMove(i);
        }
        advance(0.016);
        QTest::qWait(16);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        settleFrames();
    }

    DetailView* view = nullptr;
};

TEST_F(DetailViewPreview, AFrameUpdatesTheCoreRendersInEnginePixelsAndSwaps) {
    setScale(2);
    openDetail();
    view->glkViewNeedsDisplay();
    ASSERT_TRUE(processUntil([this] { return frames() > 0; }));
    const QRect r = view->glkView()->rect();
    const std::string pixels = "0 0 " + std::to_string(r.width() * 2) + " " + std::to_string(r.height() * 2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"update 100", "preview render " + pixels,
                                                 "preview blit " + pixels, "onFrameSwapped"}));
}

TEST_F(DetailViewPreview, TheFrameIsClearedToTheLightGrey) {
    openDetail();
    const QImage frame = view->glkView()->grabFrame();
    ASSERT_FALSE(frame.isNull());
    const QPoint right(frame.width() - 1, 0);
    const QPoint bottom(0, frame.height() - 1);
    for (const QPoint corner : {QPoint(0, 0), right, bottom})
        EXPECT_TRUE(toolkit::testing::colorNear(frame.pixelColor(corner), QColor(217, 217, 217), 1))
            << corner.x() << "," << corner.y();
}

TEST_F(DetailViewPreview, AHorizontalDragTurnsTheModelWithAFramePerEvent) {
    openDetail();
    dragOnPreview(QPoint(60, 120), QPoint(12, 0), 4);
    std::vector<std::string> touches;
    for (const std::string& line : callLog.lines())
        if (line.rfind("preview touch", 0) == 0) touches.push_back(line);
    // The pan begins once it has gone ten points; the translation from the press on.
    EXPECT_EQ(touches, (std::vector<std::string>{"preview touchBegan 12 0", "preview touchMoved 24 0",
                                                 "preview touchMoved 36 0", "preview touchMoved 48 0",
                                                 "preview touchEnd 48 0"}));
    EXPECT_EQ(frames(), static_cast<int>(touches.size()));
    EXPECT_EQ(view->scrollView()->verticalScrollBar()->value(), 0);
}

TEST_F(DetailViewPreview, AMostlyVerticalDragScrollsAndLeavesTheModel) {
    openDetail();
    QScrollBar* bar = view->scrollView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the content is taller than the view";
    dragOnPreview(QPoint(160, 200), QPoint(3, -20), 6);
    EXPECT_TRUE(processUntil([bar] { return bar->value() > 0; })) << "the content scrolls";
    for (const std::string& line : callLog.lines()) EXPECT_NE(line.rfind("preview touch", 0), 0u) << line;
}

TEST_F(DetailViewPreview, ACancelledPanSendsNothingMore) {
    openDetail();
    std::size_t linesAtCancel = 0;
    dragOnPreview(QPoint(60, 120), QPoint(12, 0), 5, [this, &linesAtCancel](int move) {
        if (move != 2) return;
        // The system takes the gesture over.
        view->panRecognizer()->setEnabled(false);
        linesAtCancel = callLog.lines().size();
    });
    ASSERT_GT(linesAtCancel, 0u);
    const std::vector<std::string> lines = callLog.lines();
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(linesAtCancel)).back(),
        "onFrameSwapped");
    for (std::size_t i = linesAtCancel; i < lines.size(); ++i)
        EXPECT_NE(lines[i].rfind("preview touch", 0), 0u) << lines[i];
}

} // namespace detail_view_preview_test
} // namespace editorpanels
