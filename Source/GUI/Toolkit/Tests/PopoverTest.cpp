/*
 * Checks where a popover's card is placed, how it closes, and how the date and list pickers built
 * on it report a choice. Placement is first tested as a pure calculation, then in a real window,
 * where the fixture opens a host screen with a button, presents the popover and lets the
 * transition run out before anything is measured. Closing is followed through a dismissal count
 * kept by the fixture, so a popover that closes twice or not at all shows up. The pickers add
 * their own signals, which are collected in lists and compared whole.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QListWidget>
#include <memory>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/Popover.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::PickerPopover;
using toolkit::Popover;
using toolkit::PresentationStyle;
using toolkit::Presenter;
using toolkit::testing::key;
using toolkit::testing::tap;
using toolkit_test::Screen;

namespace {

// `open()` has to come first, since `present()` and the tests use the screen, anchor and window it
// sets. `dismissals` adds up over all popovers a test presents and is not reset between them.
class PopoverInWindow : public toolkit::testing::UiTestApp {
protected:
    // A window of `size` whose screen has a button at (100, 100, 80, 30).
    void open(QSize size = QSize(1024, 768)) {
        screen = new Screen(QStringLiteral("Host"));
        anchor = new toolkit::Button(QStringLiteral("Tags"), screen);
        anchor->setGeometry(100, 100, 80, 30);
        host = &window(size, screen);
    }

    // Presents `popover` and counts its dismissals.
    void present(Popover* popover) {
        // Connected before presenting, and once per call: presenting the same popover twice
        // through here would count each of its dismissals twice.
        QObject::connect(popover, &Popover::dismissed, screen, [this] { ++dismissals; });
        screen->present(popover, true);
        advance(Presenter::kTransitionDuration);
    }

    // The popover's parent is the card only while it is presented, so call this after `present()`.
    QRect cardOf(Popover* popover) const { return popover->parentWidget()->geometry(); }

    Screen* screen = nullptr;
    toolkit::Button* anchor = nullptr;
    toolkit::Window* host = nullptr;
    int dismissals = 0;
};

class PickerPopoverInWindow : public PopoverInWindow {};

} // namespace

TEST(Popover, StandsBelowItsAnchorOrWhereThereIsRoomOrInTheMiddle) {
    const QRectF area(0, 0, 1024, 768); // less the margin: 10 to 1014 across, 10 to 758 down
    struct Case {
        const char* name;
        QSizeF size;
        std::optional<QRectF> anchor;
        QRect frame;
    };
    // The gap to the anchor is 8. Below: centre 140 less 150 is -10, moved to 10, and the top is
    // 130 + 8 = 138. Above: 700 - 8 - 200 = 492. Beside: 150 + 8 = 158, with the top moved from
    // -30 to 10. Shortened: below the anchor 758 - 348 = 410 is free, above it only 282, so the
    // card goes below with height 410.
    const Case cases[] = {
        {"no anchor: centred", {300, 200}, std::nullopt, {362, 284, 300, 200}},
        {"below, kept inside on the left", {300, 200}, QRectF(100, 100, 80, 30), {10, 138, 300, 200}},
        {"above: no room below", {300, 200}, QRectF(500, 700, 40, 30), {370, 492, 300, 200}},
        {"beside: too tall above and below", {300, 700}, QRectF(100, 300, 50, 40), {158, 10, 300, 700}},
        {"shortened on the larger side", {1000, 700}, QRectF(400, 300, 100, 40), {10, 348, 1000, 410}},
        {"larger than the window", {2000, 2000}, std::nullopt, {10, 10, 1004, 748}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Popover::frameFor(c.size, c.anchor, area), c.frame);
    }
}

TEST_F(PopoverInWindow, OpensBelowItsAnchorAndEscClosesItWithOneDismissal) {
    open();
    auto* popover = new Popover(new Screen(QStringLiteral("Tags list")));
    popover->setSourceView(anchor);
    popover->setPreferredContentSize(QSizeF(300, 200));
    present(popover);
    EXPECT_EQ(host->presenter().styleOf(popover), PresentationStyle::Popover);
    EXPECT_EQ(cardOf(popover), QRect(10, 138, 300, 200));
    EXPECT_EQ(popover->contentViewController()->geometry(), QRect(0, 0, 300, 200));
    EXPECT_TRUE(screen->isVisible()); // the screen under it stays

    // A new preferred size, or an anchor that moves, moves the card at once.
    popover->setPreferredContentSize(QSizeF(300, 100));
    EXPECT_EQ(cardOf(popover), QRect(10, 138, 300, 100));
    anchor->move(100, 300);
    // The anchor's bottom is now 330, and the gap of 8 puts the card at 338.
    EXPECT_EQ(cardOf(popover), QRect(10, 338, 300, 100));

    key(host, Qt::Key_Escape);
    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // With the popover gone a second Esc finds nothing to close: neither the count nor the log may
    // grow.
    key(host, Qt::Key_Escape);
    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(log(QStringLiteral("escape closes")).size(), 1);
}

TEST_F(PopoverInWindow, AClickOutsideTheCardClosesItAndOneInsideDoesNot) {
    open();
    auto* popover = new Popover(new Screen(QStringLiteral("Tags list")));
    popover->setPreferredContentSize(QSizeF(300, 200));
    present(popover);
    EXPECT_EQ(cardOf(popover), QRect(362, 284, 300, 200)); // no anchor: in the middle
    tap(popover);
    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(dismissals, 0);
    // The button under the dim layer does not get the click.
    int clicks = 0;
    QObject::connect(anchor, &QAbstractButton::clicked, screen, [&] { ++clicks; });
    // The middle of the button, and outside the centred card, so the click reaches the dim layer
    // first.
    tap(host, QPoint(140, 115));
    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // Modal in presentation, it stays.
    auto* modal = new Popover(new Screen(QStringLiteral("Modal")));
    modal->setModalInPresentation(true);
    present(modal);
    // No card can cover this point, because placement keeps a margin of 10 on every side. The
    // popover therefore gets a true outside click whatever its size.
    tap(host, QPoint(5, 5));
    key(host, Qt::Key_Escape);
    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), modal);
    // Being modal stops only the user's ways out. A dismissal from code still works, and without
    // animation it is counted at once.
    modal->dismiss(false);
    EXPECT_EQ(dismissals, 2);
}

TEST_F(PopoverInWindow, OnAPhoneItIsASheetUnlessItKeepsItsShape) {
    // Set before the window opens, so that everything in it is built and presented under the phone
    // profile.
    toolkit::DeviceProfile::current().set(toolkit::testing::UiEnvironment::phone());
    open(QSize(375, 667));
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        auto* popover = new Popover(new Screen(QStringLiteral("List")));
        popover->setSourceView(anchor);
        popover->setPreferredContentSize(QSizeF(250, 200));
        popover->setKeepsPopoverOnPhone(keeps);
        present(popover);
        EXPECT_EQ(host->presenter().styleOf(popover),
                  keeps ? PresentationStyle::Popover : PresentationStyle::Sheet);
        if (keeps) {
            EXPECT_EQ(cardOf(popover).size(), QSize(250, 200));
        }
        // Frees the screen for the next round, since a screen that already presents something
        // refuses another.
        popover->dismiss(false);
    }
    EXPECT_EQ(dismissals, 2);
}

TEST_F(PickerPopoverInWindow, ADatePickerKeepsWithinItsBoundsAndDonePicksTheDate) {
    open();
    const QDate today(2024, 5, 10);
    // The maximum is the starting date itself, so one day more is already out of range.
    PickerPopover* picker = PickerPopover::makeDate(today, QDate(1900, 1, 1), today, QStringLiteral("Done"));
    QList<QDate> picked;
    QObject::connect(picker, &PickerPopover::datePicked, screen, [&](const QDate& date) { picked << date; });
    picker->setSourceView(anchor);
    present(picker);

    EXPECT_FALSE(picker->setDate(today.addDays(1)));
    EXPECT_FALSE(picker->setDate(QDate(1899, 12, 31)));
    EXPECT_EQ(picker->date(), today);
    // Stepped up by the keys at its maximum, the date stays there.
    picker->dateEdit()->setFocus();
    key(picker->dateEdit(), Qt::Key_Up);
    EXPECT_EQ(picker->date(), today);
    // Which part of the date steps down depends on the section the editor has current, so the test
    // asks only for an earlier date.
    key(picker->dateEdit(), Qt::Key_Down);
    EXPECT_LT(picker->date(), today);
    EXPECT_TRUE(picker->setDate(QDate(2000, 2, 29)));

    EXPECT_EQ(picker->doneButton()->titleFor(toolkit::Button::State::Normal), "Done");
    tap(picker->doneButton());
    advance(Presenter::kTransitionDuration);
    // One date in all: the refused dates, the key steps and `setDate()` must not have announced a
    // pick.
    EXPECT_EQ(picked, QList<QDate>{QDate(2000, 2, 29)});
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PickerPopoverInWindow, AListPicksTheRowClickedWhenDoneAndNothingWhenClosedOtherwise) {
    open();
    const QStringList rows{"Chair", "Table", "Lamp"};
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done);
        PickerPopover* picker = PickerPopover::makeList(rows, 0, QStringLiteral("Choose"));
        QList<int> picked;
        QObject::connect(picker, &PickerPopover::rowPicked, screen, [&](int row) { picked << row; });
        present(picker);
        // 3 * 44 + 52 = 184: the height grows by 44 for each row, on top of a fixed 52.
        EXPECT_EQ(cardOf(picker).size(), QSize(280, 3 * 44 + 52));
        QListWidget* list = picker->listWidget();
        // Item rectangles are in the viewport's coordinates, so the tap goes to the viewport and
        // not to the list widget.
        tap(list->viewport(), list->visualItemRect(list->item(2)).center());
        // The row is selected at once, but `rowPicked` waits for the done button; Esc drops the
        // choice.
        EXPECT_EQ(picker->selectedRow(), 2);
        if (done)
            tap(picker->doneButton());
        else
            key(host, Qt::Key_Escape);
        advance(Presenter::kTransitionDuration);
        EXPECT_EQ(picked, done ? QList<int>{2} : QList<int>{});
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
    // Never presented, so no window takes it over and the test has to delete it. Row 5 of three
    // selects nothing instead of the nearest row.
    const std::unique_ptr<PickerPopover> unshown(PickerPopover::makeList(rows, 5, QStringLiteral("Choose")));
    EXPECT_EQ(unshown->selectedRow(), -1);
    EXPECT_FALSE(unshown->setSelectedRow(3));
}

// A field that follows the list (it shows the row the user turns to) must not be
// rewritten when the screen itself moves the list to match what was typed.
TEST_F(PickerPopoverInWindow, AListAnnouncesTheRowsTheUserMovesToButNotThoseTheCallerSets) {
    open();
    PickerPopover* picker = PickerPopover::makeList({"Chair", "Table", "Lamp"}, 0, QStringLiteral("Choose"));
    QList<int> selected;
    QObject::connect(picker, &PickerPopover::rowSelected, screen, [&](int row) { selected << row; });
    present(picker);
    QListWidget* list = picker->listWidget();
    EXPECT_TRUE(picker->setSelectedRow(1));
    // One past the last index, 2: refused, with row 1 left selected.
    EXPECT_FALSE(picker->setSelectedRow(3));
    EXPECT_TRUE(selected.isEmpty());
    tap(list->viewport(), list->visualItemRect(list->item(2)).center());
    list->setFocus();
    key(list, Qt::Key_Up);
    // 2 from the tap, then 1 from the Up key. Row 1 set by the caller earlier is absent, although
    // it is the same row.
    EXPECT_EQ(selected, (QList<int>{2, 1}));
    EXPECT_EQ(picker->selectedRow(), 1);
}
