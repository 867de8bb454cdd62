// A change of the window's size is announced to the screens that show: the root and the
// presented screens, and inside them the top of a navigation stack and a screen's
// children, but not a screen covered in its stack.
#include <gtest/gtest.h>

#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

namespace {

using toolkit::NavigationController;
using toolkit_test::Screen;

class SizeTransition : public toolkit::testing::UiTestApp {};

TEST_F(SizeTransition, ReachesTheScreensShownInsideTheRootAndThePresentedOnes) {
    auto* covered = new Screen(QStringLiteral("Covered"));
    auto* top = new Screen(QStringLiteral("Top"));
    auto* child = new Screen(QStringLiteral("Child"));
    auto* stack = new NavigationController(covered);
    toolkit::Window& w = window(QSize(600, 700), stack);
    stack->push(top, false);
    top->addChild(child);
    auto* presentedTop = new Screen(QStringLiteral("PresentedTop"));
    stack->present(new NavigationController(presentedTop), false);
    settle();

    w.resize(640, 700);
    settle();
    const QSizeF size(640, 700);
    EXPECT_EQ(top->sizes, QList<QSizeF>{size});
    EXPECT_EQ(child->sizes, QList<QSizeF>{size});
    EXPECT_EQ(presentedTop->sizes, QList<QSizeF>{size});
    EXPECT_TRUE(covered->sizes.isEmpty());
}

} // namespace
