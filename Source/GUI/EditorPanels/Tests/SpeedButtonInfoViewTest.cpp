// The speed toggle's two looks, and the editor's message panel: its colours, its text
// shrinking to fit, and presses kept from the screen behind it.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>

#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/SpeedButton.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {
namespace {

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

// Gives both panels a shared host and reads their looks from painted pictures, sampled at points
// rather than pixels.
class SmallPanelsTest : public toolkit::testing::UiTestApp {
protected:
    QWidget* host() {
        // The window is made on the first call; later calls in the same test return the same view,
        // so a filter installed on it and a panel placed in it meet.
        if (!host_) {
            auto* root = new toolkit::ViewController();
            window(QSize(400, 300), root);
            host_ = root->view();
        }
        return host_;
    }

    // The lightest and the darkest lightness in `area` (points) of `image`.
    static std::pair<int, int> lightnessRange(const QImage& image, QRectF area) {
        // Both start at the opposite extreme, so the first sample replaces them. An empty area
        // would return {0, 255}.
        int lightest = 0, darkest = 255;
        // Half a point is one pixel in the pictures taken at scale 2, so thin strokes are not
        // stepped over.
        for (double y = area.top(); y < area.bottom(); y += 0.5)
            for (double x = area.left(); x < area.right(); x += 0.5) {
                const int l = colorAt(image, QPointF(x, y)).lightness();
                lightest = std::max(lightest, l);
                darkest = std::min(darkest, l);
            }
        return {lightest, darkest};
    }

private:
    QWidget* host_ = nullptr;
};

TEST_F(SmallPanelsTest, ASpeedButtonIsFilledWhenSelectedAndFramedOtherwise) {
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    auto* button = new SpeedButton(QStringLiteral("x60"), host());
    button->setGeometry(10, 10, 80, 30);
    button->show();
    settle();
    const struct {
        const char* look;
        bool selected;
        QColor fill, edge;
        bool whiteTitle;
    } cases[] = {
        {"unselected", false, Qt::white, main, false},
        {"selected", true, main, main, true},
        {"unselected again", false, Qt::white, main, false},
    };
    // One button goes through all three states, so the last case shows that deselecting takes the
    // fill away again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        button->setSelected(c.selected);
        const QImage image = picture(button, 2.0);
        // Halfway down and 6 points in: past the edge line, but left of the area searched for the
        // title.
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(6, 15)), c.fill));
        // The outermost column of pixels at scale 2. The edge is allowed a wider colour tolerance
        // than the fill.
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(0.25, 15)), c.edge, 40));
        EXPECT_LT(colorAt(image, QPointF(0.25, 0.25)).alpha(), 60) << "a rounded corner";
        // The title: white strokes on the fill, or black ones.
        const auto [lightest, darkest] = lightnessRange(image, QRectF(25, 8, 30, 14));
        if (c.whiteTitle) {
            EXPECT_GT(lightest, 230);
            // Nothing in the title's area may be clearly darker than the fill, which rules out
            // black strokes beside the white ones.
            EXPECT_GE(darkest, main.lightness() - 10);
        } else {
            EXPECT_LT(darkest, 60);
        }
    }
}

TEST_F(SmallPanelsTest, TheInfoViewShowsItsTextOnDarkGreyAndShrinksItToFit) {
    auto* info = new InfoView(host());
    info->setGeometry(10, 10, 200, 40);
    info->label()->setText(QStringLiteral("Saved"));
    info->show();
    settle();
    EXPECT_DOUBLE_EQ(info->label()->fontScale(), 1.0);
    const QImage image = picture(info, 2.0);
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(4, 20)), toolkit::Palette::darkMediumGrey().toQColor()));
    EXPECT_LT(colorAt(image, QPointF(0.3, 0.3)).alpha(), 60) << "a rounded corner";

    info->label()->setText(QStringLiteral("The wall is too short to hold the window chosen for it"));
    // The new text has to be laid out before the scale is read. The panel keeps its 200 points, so
    // the longer sentence can fit only by shrinking.
    settle();
    EXPECT_LT(info->label()->fontScale(), 1.0);
}

TEST_F(SmallPanelsTest, APressOnTheInfoViewGoesNoFurther) {
    // Qt hands a mouse press that a widget ignores on to its parent, so a press the panel let
    // through would reach the host and be counted. Returning false leaves the event to go its
    // normal way.
    struct PressCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } counter;
    host()->installEventFilter(&counter);
    auto* info = new InfoView(host());
    info->setGeometry(10, 10, 200, 40);
    info->show();
    settle();
    toolkit::testing::tap(info);
    EXPECT_EQ(counter.presses, 0);
    // Well outside the panel, which ends at x 210 and y 50. This shows that the filter does count,
    // so the zero above means something.
    toolkit::testing::tap(host(), QPoint(300, 200));
    EXPECT_EQ(counter.presses, 1) << "the host hears presses beside the panel";
    host()->removeEventFilter(&counter);
}

} // namespace
} // namespace editorpanels
