// The stand-alone animated menu button: the modes its clicks go through and the pictures
// each shows.
#include "GUI/EditorPanels/HomeButtonView.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/SnapshotOverlay.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::tap;

class HomeButtonViewTest : public testing::RecordingBridge {
protected:
    void SetUp() override {
        RecordingBridge::SetUp();
        view = new HomeButtonView(host());
        view->setGeometry(10, 10, 200, 48);
        view->show();
        settle();
        // Drops whatever was recorded during set-up, so that each test's log starts empty.
        calls();
    }
    // What shows: the menu picture, the other picture, the title.
    std::vector<bool> shows() const {
        return {view->menuImageView()->isVisible(), view->backImageView()->isVisible(),
                view->titleLabel()->isVisible()};
    }

    QPointer<HomeButtonView> view;
};

TEST_F(HomeButtonViewTest, TwoClicksOpenAndCloseItAndNeverReachShare) {
    // The modes seen here are small, home, small, home: a click in home goes back to small, so
    // clicks alone just alternate between the two.
    ASSERT_EQ(view->menuMode(), MenuMode::small);
    EXPECT_EQ(shows(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(view->titleLabel()->text(), "Share");

    tap(view->button());
    EXPECT_EQ(view->menuMode(), MenuMode::home);
    // The second picture view serves two purposes. In home mode it carries the close image, in
    // share mode the back image, so the image name is checked along with its visibility.
    EXPECT_EQ(view->backImageName(), HomeButtonView::kCloseImage);
    EXPECT_EQ(shows(), (std::vector<bool>{false, true, false}));

    tap(view->button());
    EXPECT_EQ(view->menuMode(), MenuMode::small);
    EXPECT_EQ(shows(), (std::vector<bool>{true, false, false}));
    tap(view->button());
    EXPECT_EQ(view->menuMode(), MenuMode::home);
    // Nobody set a delegate: nothing was told.
    EXPECT_TRUE(calls().empty());
}

TEST_F(HomeButtonViewTest, ADelegateSetByItsOwnerIsToldWithTheButton) {
    view->setDelegate(&homeDelegate);
    tap(view->button());
    tap(view->button());
    // No click leads to share, so the test puts the button there by hand, setting the mode and
    // then animating to it.
    view->setMenuMode(MenuMode::share);
    view->animateToMode(MenuMode::share);
    EXPECT_EQ(view->backImageName(), HomeButtonView::kBackImage);
    EXPECT_TRUE(view->titleLabel()->isVisible());
    tap(view->button());
    EXPECT_EQ(view->menuMode(), MenuMode::home);
    EXPECT_EQ(view->backImageName(), HomeButtonView::kCloseImage);
    // One tap is told differently in each mode: as the menu button from small, as close from home,
    // and as back from share. The changes made by hand add no line.
    EXPECT_EQ(calls(), (Lines{"home didTapMenuButton button", "home didTapCloseButton button",
                              "home didTapMenuBackButton button"}));
}

TEST_F(HomeButtonViewTest, EachChangeDissolvesOverHalfASecond) {
    // The clock is put under the test's control before the tap, so the dissolve that the tap
    // starts stays at its beginning until advance() is called.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    tap(view->button());
    auto* cover = view->findChild<toolkit::SnapshotOverlay*>();
    ASSERT_NE(cover, nullptr);
    // Checked around the middle at 0.25 seconds and again at 0.51, when the snapshot must be gone.
    advance(0.25);
    EXPECT_GT(cover->opacity(), 0.1);
    EXPECT_LT(cover->opacity(), 0.9);
    advance(0.26);
    settle();
    EXPECT_EQ(view->findChild<toolkit::SnapshotOverlay*>(), nullptr);
}

} // namespace
} // namespace editorpanels
