// The help screens' toggle header: the row centred by size class and width, the buttons'
// clicks, and the restyling after the watch-tutorial message, with real clicks.
#include "GUI/Projects/MenuHeader.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "GUI/Projects/HeaderButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"

namespace projects {
namespace {

using toolkit::testing::tap;

const QSize kRegularWindow(1024, 768); // RR
const QSize kCompactWindow(667, 375);  // CC
const QSize kUprightWindow(375, 667);  // CR

// Each show() call builds a new root controller and header, so a test can call it again, as the
// size-class loop does, without selection or geometry carrying over.
class MenuHeaderTest : public toolkit::testing::UiTestApp {
protected:
    // A header `width` points wide built inside a window of `window`'s size class.
    MenuHeader& show(QSize window, int width, const QStringList& titles = {"Tips", "Videos", "FAQ"}) {
        auto* root = new toolkit::ViewController();
        UiTestApp::window(window, root);
        auto* header = new MenuHeader(root->view());
        header->setGeometry(0, 0, width, 50);
        header->setButtons(titles);
        header->show();
        settle();
        return *header;
    }

    // The fill above the title, inside the border.
    static QRgb fillOf(HeaderButton* button) {
        return toolkit::testing::colorAt(toolkit::testing::picture(button), QPointF(button->width() / 2.0, 3))
            .rgb();
    }
};

TEST_F(MenuHeaderTest, CentresTheRowByTheSizeClassAndTheRoomLeft) {
    struct Case {
        const char* name;
        QSize window;
        int width;
        double buttonWidth;
        double inset;
    };
    // The insets follow from the row: 3 * 191 + 2 * 10 = 593 leaves (800 - 593) / 2 = 103.5 on
    // each side, and 3 * 147 + 20 = 461 leaves 169.5. The upright phone has the same 461 row in
    // the same 800 points but is not centred, and a 593 row has no room to share in 400 points, so
    // both get 10.
    const Case cases[] = {
        {"regular, row 593", kRegularWindow, 800, 191, 103.5},
        {"compact, row 461", kCompactWindow, 800, 147, 169.5},
        {"upright phone keeps the inset", kUprightWindow, 800, 147, 10},
        {"row wider than the bar", kRegularWindow, 400, 191, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuHeader& header = show(c.window, c.width);
        EXPECT_EQ(header.buttonWidth(), c.buttonWidth);
        EXPECT_EQ(header.stackLayoutMargins(), QMarginsF(c.inset, 0, c.inset, 0));
        const double row = 3 * c.buttonWidth + 2 * header.spacing();
        for (HeaderButton* button : header.buttons()) EXPECT_EQ(button->width(), c.buttonWidth);
        // The stack holds the row and both insets, 593 + 207 = 800 in the first case; the point of
        // slack allows for widget widths being whole numbers.
        EXPECT_GE(header.stackView()->width(), row + 2 * c.inset - 1);
        // Only the 593 row in the 400 bar has to scroll. A scroll range in the other cases would
        // mean the insets push the content past the bar.
        const bool scrolls = row > c.width;
        EXPECT_EQ(header.scrollView()->horizontalScrollBar()->maximum() > 0, scrolls);
    }
}

TEST_F(MenuHeaderTest, AClickSelectsAButtonWithATitleAndNeverUnselects) {
    MenuHeader& header = show(kRegularWindow, 800, {"Tips", QString()});
    HeaderButton* titled = header.buttons().at(0);
    HeaderButton* untitled = header.buttons().at(1);
    tap(titled);
    EXPECT_TRUE(titled->isSelected());
    tap(titled);
    EXPECT_TRUE(titled->isSelected()) << "a second click leaves it selected";
    tap(untitled);
    EXPECT_FALSE(untitled->isSelected()) << "a button without a title is not selected";
}

TEST_F(MenuHeaderTest, TheWatchTutorialMessageLeavesOnlyTheSendersTitleSelected) {
    // The first and last titles are equal, so the deselection has to cover a repeated title and
    // not stop at the first button.
    MenuHeader& header = show(kRegularWindow, 800, {"Tips", "Videos", "FAQ", "Tips"});
    const QRgb lightOrange = toolkit::Palette::lightOrange().toQColor().rgb();
    const QRgb homeOrange = toolkit::Palette::homeOrange().toQColor().rgb();
    for (HeaderButton* button : header.buttons()) {
        tap(button);
        // The tap gives the state and this call the look, so each button starts out selected in
        // both and a change to either can be seen.
        button->applySelectedStyle(true);
    }
    settle();
    HeaderButton* sender = header.buttons().at(2);
    // The later check that the sender keeps its look means something only if it starts with the
    // selected fill.
    ASSERT_EQ(fillOf(sender), homeOrange);

    header.didTapWatchTutorialButton(sender);
    settle();
    for (qsizetype i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(header.buttons().at(i)->isSelected());
        EXPECT_EQ(fillOf(header.buttons().at(i)), lightOrange);
    }
    EXPECT_TRUE(sender->isSelected()) << "the sender's title keeps its state";
    EXPECT_EQ(fillOf(sender), homeOrange) << "and its look";
    // Read from the label's palette, because blended glyph edges would make a pixel probe
    // unreliable. A selected button has light orange text on home orange, an unselected one the
    // reverse.
    const auto titleColour = [](HeaderButton* button) {
        return button->headerTitleLabel()
            ->palette()
            .color(button->headerTitleLabel()->foregroundRole())
            .rgb();
    };
    EXPECT_EQ(titleColour(sender), lightOrange);
    EXPECT_EQ(titleColour(header.buttons().at(0)), homeOrange);
}

TEST_F(MenuHeaderTest, TheSecondButtonTakesTheSendersStateAndAnUntitledSenderUnselectsNothing) {
    MenuHeader& header = show(kRegularWindow, 800, {"Tips", "Videos"});
    toolkit::Button sender;
    // This sender is not in the header and has no title: the second button takes over its selected
    // state, while the tapped first one stays selected.
    sender.setSelected(true);
    tap(header.buttons().at(0));
    header.didTapWatchTutorialButton(&sender);
    settle();
    EXPECT_EQ(fillOf(header.buttons().at(1)), toolkit::Palette::homeOrange().toQColor().rgb());
    EXPECT_TRUE(header.buttons().at(0)->isSelected()) << "no title, no deselection";
}

TEST_F(MenuHeaderTest, WithOneButtonTheDeselectionStillRuns) {
    MenuHeader& header = show(kRegularWindow, 800, {"Tips"});
    tap(header.buttons().at(0));
    ASSERT_TRUE(header.buttons().at(0)->isSelected());
    // The title matches no button, so "Tips" is unselected although there is no second button to
    // take the sender's state.
    toolkit::Button sender(QStringLiteral("Videos"));
    header.didTapWatchTutorialButton(&sender);
    EXPECT_FALSE(header.buttons().at(0)->isSelected());

    MenuHeader& empty = show(kRegularWindow, 800, {});
    empty.didTapWatchTutorialButton(&sender); // nothing to restyle, nothing read past the list
}

} // namespace
} // namespace projects
