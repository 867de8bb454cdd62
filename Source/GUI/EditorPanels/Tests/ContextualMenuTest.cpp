// The contextual menu over the recording bridge: how it starts, what each button sends to
// the core and to the delegate and in which order, its looks (red, selected, disabled),
// the small menu's corners and insets by device and size class, and the angle button's
// flash.
#include <gtest/gtest.h>

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/SnapshotOverlay.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::DeviceProfile;
using toolkit::SizeClass;
using toolkit::StyledView;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;
using Getter = ContextualButton* (ContextualMenu::*)() const;

// This is the menu's full width, at which the buttons show their titles; tests that count title
// pixels rely on it. Placed at (400, 20), the menu just fits the 600 × 800 host: 400 + 200 = 600.
constexpr QSize kMenuSize(200, 760);

// One menu per test, made at the first menu() and wired to the recording delegate. Core calls and
// delegate calls go into the same log, in the order they are made, so comparing the lines of
// calls() checks the order between the two as well.
class ContextualMenuTest : public testing::RecordingBridge {
protected:
    ContextualMenu* menu() {
        if (!menu_) {
            menu_ = new ContextualMenu(host(QSize(600, 800)));
            menu_->setGeometry(QRect(QPoint(400, 20), kMenuSize));
            menu_->setDelegate(&menuDelegate);
            menu_->show();
            settle();
            // Reading the log empties it. The result is dropped so that a test's first check sees
            // only what happened after the set-up.
            calls();
        }
        return menu_;
    }
    // The button, shown, as the editor shows it when the core makes it available.
    ContextualButton* shown(Getter getter) {
        // The getter is a pointer to a member function, so a table can name a button before the
        // menu exists; menu() makes the menu if need be. The button is then shown because a new
        // menu hides all but the delete button.
        ContextualButton* button = (menu()->*getter)();
        button->show();
        settle();
        return button;
    }
    // Gives the corners that have the menu's radius as a bit mask, to be compared with masks such
    // as TopLeft | BottomLeft. It reads menu_ directly, so menu() must have been called before.
    int roundedCorners() const {
        auto* content = static_cast<StyledView*>(menu_->view());
        int corners = 0;
        for (StyledView::Corner corner :
             {StyledView::TopLeft, StyledView::TopRight, StyledView::BottomLeft, StyledView::BottomRight})
            if (content->cornerRadius(corner) == ContextualMenu::kCornerRadius) corners |= corner;
        return corners;
    }

    // The host owns the menu as its parent. A QPointer turns null if the menu is destroyed, and
    // menu() would then make another.
    QPointer<ContextualMenu> menu_;
};

// How many pixels of the title's area are near `colour`, in a picture of `painted` (the
// button or one of its ancestors).
int titlePixels(ContextualButton* button, const QColor& colour, QWidget* painted = nullptr) {
    if (!painted) painted = button;
    const QImage image = picture(painted);
    const QWidget* label = button->contextualTitleLabel();
    // mapTo needs `painted` to be the button or an ancestor of it, and gives the label's place in
    // the coordinates of the picture.
    const QRect area(label->mapTo(painted, QPoint(0, 0)), label->size());
    int count = 0;
    // QRect's bottom and right are inclusive, hence <=: a label 20 high from y 0 ends at 19. The
    // added half samples the middle of a pixel, and the tolerance of 40 lets in slightly blended
    // glyph edges.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (colorNear(colorAt(image, QPointF(x + 0.5, y + 0.5)), colour, 40)) ++count;
    return count;
}

// Half of `colour` over white: what a half-transparent button shows on the menu.
QColor halfOverWhite(const QColor& colour) {
    // The mean of each channel with 255: black becomes 127, a mid grey, and white stays 255.
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

TEST_F(ContextualMenuTest, ANewMenuIsSmallShowsOnlyDeleteAndPaintsItsThreeResetAndDeleteButtonsRed) {
    ContextualMenu* m = menu();
    EXPECT_EQ(m->menuState(), MenuState::small);
    EXPECT_FALSE(m->isShowingAccessoryView());
    ASSERT_EQ(m->buttons().size(), 15);
    // The multi-selection button is reachable by its getter but is not in the list, so the loops
    // over buttons() in these tests pass it by.
    EXPECT_FALSE(m->buttons().contains(m->multiSelectionButton()));
    EXPECT_EQ(m->buttons().front(), m->altitudeButton());
    EXPECT_EQ(m->buttons().back(), m->deleteButton());
    for (ContextualButton* button : m->buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->isHidden(), button != m->deleteButton());
        const bool red = button == m->resetDimensionsButton() || button == m->resetColorButton() ||
                         button == m->deleteButton();
        EXPECT_EQ(button->isRedButton(), red);
        EXPECT_EQ(button->contextualTitleLabel()->textColor(),
                  red ? ContextualButton::red() : QColor(Qt::black));
        EXPECT_FALSE(button->contextualImageView()->image().isNull());
    }
    EXPECT_EQ(m->deleteButton()->title(), QStringLiteral("Delete"));
    EXPECT_EQ(m->renameButton()->title(), QStringLiteral("Rename"));
    // The delete title is painted red on white.
    EXPECT_GT(titlePixels(m->deleteButton(), ContextualButton::red()), 10);
    EXPECT_EQ(titlePixels(m->deleteButton(), QColor(Qt::black)), 0);
    EXPECT_TRUE(calls().empty()) << "building reads nothing and sends nothing";
}

TEST_F(ContextualMenuTest, TheGripAndEveryButtonButDeleteAreEdgedWithAGreyLine) {
    ContextualMenu* m = menu();
    // Hidden buttons are not painted, so all of them are shown before the one picture of the menu
    // is taken.
    for (ContextualButton* button : m->buttons()) button->show();
    settle();
    const QImage image = picture(m);
    const QColor grey = ContextualMenu::lineColor();
    // Points are given in the part's own coordinates and moved into the menu's, since a single
    // picture serves the grip and all the buttons.
    const auto at = [&](QWidget* part, QPointF point) {
        return colorAt(image, part->mapTo(m, point.toPoint()));
    };
    // The grip: its own colour, with the line along its right edge.
    HandleView* grip = m->handleView();
    // The last column of the grip is at width - 1, as columns count from 0.
    EXPECT_TRUE(colorNear(at(grip, QPointF(grip->width() - 1, 20)), grey));
    EXPECT_TRUE(colorNear(at(grip, QPointF(2, 20)), toolkit::Palette::vmraThirdColor().toQColor()));
    // Each button's bottom row, clear of its icon.
    for (ContextualButton* button : m->buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The line is looked for in the last row, three pixels in from the right edge. The delete
        // button shows its white background there instead.
        const QColor bottom = at(button, QPointF(button->width() - 3, button->height() - 1));
        EXPECT_TRUE(colorNear(bottom, button == m->deleteButton() ? QColor(Qt::white) : grey));
    }
}

TEST_F(ContextualMenuTest, EachButtonMakesItsCoreCallsBeforeTellingTheDelegate) {
    // Each row holds the complete log expected from one tap, in order. Core calls stand bare and
    // delegate calls start with "menu ". The rows for the two toggles show that a tap asks for the
    // opposite of the present state: true when not selected, false when selected.
    const struct {
        Getter button;
        bool selected;
        Lines expected;
    } cases[] = {
        {&ContextualMenu::altitudeButton, false, {"menu didTapAltitudeButton altitudeButton"}},
        {&ContextualMenu::dimensionsButton, false, {"activateScaling true"}},
        {&ContextualMenu::dimensionsButton, true, {"activateScaling false"}},
        {&ContextualMenu::mirrorButton, false, {"switchMirror"}},
        {&ContextualMenu::copyButton, false, {"copyObject", "menu didTapCopyButton copyButton"}},
        {&ContextualMenu::wallDimensionButton, false, {"activateWallDimensionChanging true"}},
        {&ContextualMenu::wallDimensionButton, true, {"activateWallDimensionChanging false"}},
        {&ContextualMenu::thicknessButton, false, {"menu didTapThicknessButton thicknessButton"}},
        {&ContextualMenu::heightButton, false, {"menu didTapHeightButton heightButton"}},
        {&ContextualMenu::angleButton, false, {"addControlPoint"}},
        {&ContextualMenu::showButton, false, {"switchVisible"}},
        {&ContextualMenu::ceilingButton, false, {"switchCeilingVisible"}},
        {&ContextualMenu::opacityButton, false, {"menu didTapOpacityButton opacityButton"}},
        {&ContextualMenu::renameButton,
         false,
         {"activateWallDimensionChanging false", "menu didTapRenameRoomButton renameButton"}},
        {&ContextualMenu::resetDimensionsButton, false, {"resetDimensions"}},
        {&ContextualMenu::resetColorButton, false, {"resetMaterials"}},
        {&ContextualMenu::deleteButton,
         false,
         {"deleteSelection", "menu didTapContextualDeleteButton deleteButton"}},
    };
    // The second round runs without a delegate: the core must get the same calls, and the menu
    // must cope with having nobody to tell.
    for (const bool withDelegate : {true, false}) {
        menu()->setDelegate(withDelegate ? &menuDelegate : nullptr);
        for (const auto& c : cases) {
            ContextualButton* button = shown(c.button);
            SCOPED_TRACE(button->objectName().toStdString() + (c.selected ? " selected" : "") +
                         (withDelegate ? "" : ", no delegate"));
            // The menu and its buttons live on through all the rows, so the state is set each time
            // and not inherited from the row before.
            button->setSelected(c.selected);
            tap(button);
            Lines expected;
            // rfind with position 0 matches only at the start of the line, so this keeps the
            // core's lines when there is no delegate. The copy row shrinks to copyObject, and the
            // altitude row to nothing.
            for (const std::string& line : c.expected)
                if (withDelegate || line.rfind("menu ", 0) != 0) expected.push_back(line);
            EXPECT_EQ(calls(), expected);
            // The core's event, not the tap, changes a toggle's state.
            if (button != menu()->renameButton()) {
                EXPECT_EQ(button->isSelected(), c.selected);
            }
        }
    }
}

// Hears the rename with the wall-dimension button's state at that moment.
class RenameWatcher : public testing::RecordingContextualMenuDelegate {
public:
    using RecordingContextualMenuDelegate::RecordingContextualMenuDelegate;
    // Must be set before the rename button is tapped, as the handler reads the wall-dimension
    // button through it.
    ContextualMenu* menu = nullptr;
    void didTapRenameRoomButton(ContextualButton* sender) override {
        // Written before the base class adds its own line, so the state stands just ahead of the
        // delegate's line in the log.
        log_.add(std::string("wall dimensions ") +
                 (menu->wallDimensionButton()->isSelected() ? "selected" : "cleared"));
        RecordingContextualMenuDelegate::didTapRenameRoomButton(sender);
    }
};

TEST_F(ContextualMenuTest, RenamingSwitchesWallDimensionsOffAndDeselectsTheirButtonBeforeTheDelegateHears) {
    RenameWatcher watcher(callLog);
    watcher.menu = menu();
    menu()->setDelegate(&watcher);
    // Selected first, so that "cleared" in the log proves a change and not merely the starting
    // state.
    shown(&ContextualMenu::wallDimensionButton)->setSelected(true);
    tap(shown(&ContextualMenu::renameButton));
    EXPECT_EQ(calls(), (Lines{"activateWallDimensionChanging false", "wall dimensions cleared",
                              "menu didTapRenameRoomButton renameButton"}));
    EXPECT_FALSE(menu()->wallDimensionButton()->isSelected());
}

TEST_F(ContextualMenuTest,
       ADisabledButtonIsHalfTransparentInItsOwnColoursAndASelectedOneIsWhiteOnTheMainColour) {
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    const struct {
        Getter button;
        QColor artwork; // the title when neither selected nor disabled
    } cases[] = {
        {&ContextualMenu::heightButton, QColor(Qt::black)},
        {&ContextualMenu::deleteButton, ContextualButton::red()},
    };
    for (const auto& c : cases) {
        ContextualButton* button = shown(c.button);
        SCOPED_TRACE(button->objectName().toStdString());
        const QPointF corner(3, 3); // background, clear of the icon and the line
        button->setEnabled(false);
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(button), ContextualButton::kDisabledAlpha);
        EXPECT_EQ(button->contextualTitleLabel()->textColor(), c.artwork);
        // On the menu: the white background stays white, the title half its colour.
        ContextualMenu* m = menu();
        // The picture is of the menu and not of the button alone, because the half transparency
        // shows only against what lies behind the button.
        const QImage onMenu = picture(m);
        EXPECT_TRUE(colorNear(colorAt(onMenu, button->mapTo(m, corner.toPoint())), Qt::white));
        EXPECT_GT(titlePixels(button, halfOverWhite(c.artwork), m), 10);

        button->setEnabled(true);
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(button), 1.0);
        // The button is enabled again first, so the selected look is judged at full opacity.
        button->setSelected(true);
        const QImage selected = picture(button);
        EXPECT_TRUE(colorNear(colorAt(selected, corner), main));
        EXPECT_EQ(button->contextualTitleLabel()->textColor(), QColor(Qt::white));
        EXPECT_GT(titlePixels(button, Qt::white), 10);
        // None of the ordinary title colour may remain, which rules out a title only partly
        // repainted.
        EXPECT_EQ(titlePixels(button, c.artwork), 0);
        // The icon is white too.
        const QImage icon = button->contextualImageView()->image();
        int white = 0, other = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                // Pixels less than half opaque are skipped: they are the icon's empty ground and
                // its faint edges, and their colour says little about the artwork.
                if (pixel.alpha() < 128) continue;
                (pixel.red() >= 245 && pixel.green() >= 245 && pixel.blue() >= 245 ? white : other)++;
            }
        // Without this check an entirely transparent icon would pass, as it has no pixel of
        // another colour either.
        EXPECT_GT(white, 0);
        EXPECT_EQ(other, 0);

        // Deselecting must bring back the button's own title colour, red for delete and black for
        // height, so the white of the selected state must not replace it for good.
        button->setSelected(false);
        EXPECT_EQ(button->contextualTitleLabel()->textColor(), c.artwork);
        EXPECT_TRUE(colorNear(colorAt(picture(button), corner), Qt::white));
    }
}

TEST_F(ContextualMenuTest, TheSmallMenuRoundsItsCornersAndInsetsItsIconsByDeviceHostAndSizeClass) {
    constexpr int kLeft = StyledView::TopLeft | StyledView::BottomLeft;
    constexpr int kAll = StyledView::AllCorners;
    // None of the other expected masks is the top right corner alone, so finding it afterwards
    // means that the layout left the corners as they were.
    constexpr int kUnchanged = StyledView::TopRight; // what the corners were before
    const auto phone = [](int orientation) {
        return *DeviceProfile::device(DeviceProfile::Idiom::Phone, 2436, orientation);
    };
    const auto oldPhone = [](int orientation) {
        return *DeviceProfile::device(DeviceProfile::Idiom::Phone, 1334, orientation);
    };
    const auto pad = *DeviceProfile::device(DeviceProfile::Idiom::Pad, 2048);
    // The first value is the width's class and the second the height's, as compactWidth and
    // compactHeight show.
    const SizeClass regular{SizeClass::Regular, SizeClass::Regular};
    const SizeClass compactWidth{SizeClass::Compact, SizeClass::Regular};
    const SizeClass compact{SizeClass::Compact, SizeClass::Compact};
    const SizeClass compactHeight{SizeClass::Regular, SizeClass::Compact};
    // The inset is 18 only where both classes are regular, in the first and seventh rows, and 9 in
    // the others, whatever the device. The corners depend on more: without a host the pad still
    // rounds its left side, while the phone rounds all four corners.
    const struct {
        const char* name;
        DeviceProfile::Values device;
        bool hosted;
        SizeClass sizeClass;
        int corners;
        double inset;
    } cases[] = {
        {"pad, full screen", pad, true, regular, kLeft, 18},
        {"pad, a narrow split", pad, true, compactWidth, kLeft, 9},
        {"pad, on its side, without a host", pad, false, compact, kLeft, 9},
        {"notched phone on its side", phone(DeviceProfile::kOrientationLandscapeLeft), true, compact, kAll,
         9},
        {"large notched phone on its side", phone(DeviceProfile::kOrientationLandscapeRight), true,
         compactHeight, kAll, 9},
        {"notched phone upright", phone(DeviceProfile::kOrientationPortrait), true, compactWidth, kLeft, 9},
        {"notched phone, regular both ways", phone(DeviceProfile::kOrientationPortrait), true, regular,
         kUnchanged, 18},
        {"phone without insets, on its side", oldPhone(DeviceProfile::kOrientationLandscapeLeft), true,
         compact, kLeft, 9},
        {"phone without insets, without a host", oldPhone(DeviceProfile::kOrientationLandscapeLeft), false,
         compact, kAll, 9},
    };
    ContextualMenu* m = menu();
    auto* hostController = qobject_cast<toolkit::ViewController*>(host());
    // A failed qobject_cast gives null, and the rows marked as hosted would then run without a
    // host, so the test stops here.
    ASSERT_NE(hostController, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Device, size class, host and starting corners are all in place before updateLayout,
        // whose result is what the row checks.
        DeviceProfile::current().set(c.device);
        SizeClass::setOverride(host(), c.sizeClass);
        m->setSuperViewController(c.hosted ? hostController : nullptr);
        // Put back for each row. Otherwise the row that expects no change would find the left
        // corners set by the row before it.
        static_cast<StyledView*>(m->view())->setCornerRadius(ContextualMenu::kCornerRadius, kUnchanged);
        m->updateLayout();
        EXPECT_EQ(roundedCorners(), c.corners);
        for (ContextualButton* button : m->buttons())
            EXPECT_DOUBLE_EQ(button->imageViewLeftConstraint().constant(), c.inset);
        // The icon stands at the inset.
        settle();
        // The check above reads the constraint's constant; this one reads where the icon really
        // stands once the layout has run.
        EXPECT_EQ(m->deleteButton()->contextualImageView()->x(), static_cast<int>(c.inset));
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(ContextualMenuTest, TheSmallMenuShowsItsIconsAloneAndTheFullOneTheirTitlesWhole) {
    ContextualMenu* m = menu();
    ContextualButton* button = m->deleteButton();
    // The colour is taken from the label itself, so the search below looks for whatever the title
    // is painted in.
    const QColor red = button->contextualTitleLabel()->textColor();
    // The editor's widths: small (regular-regular, then the others), then full.
    for (const int width : {81, 63, 200}) {
        SCOPED_TRACE(width);
        // Only the width changes; the menu chooses between icons alone and whole titles from that.
        m->resize(width, m->height());
        settle();
        const bool full = width == 200;
        EXPECT_EQ(button->contextualTitleLabel()->isHidden(), !full);
        // No piece of the title beside the icon in the small forms.
        const QRect beside(button->contextualImageView()->geometry().right() + 1, 0,
                           button->width() - button->contextualImageView()->geometry().right() - 1,
                           button->height());
        const QImage image = picture(button);
        int redPixels = 0;
        for (int y = beside.top(); y <= beside.bottom(); ++y)
            for (int x = beside.left(); x < beside.right(); ++x)
                if (colorNear(colorAt(image, QPointF(x + 0.5, y + 0.5)), red, 40)) ++redPixels;
        // One comparison serves both ways: no title pixel at 81 and 63, at least one at 200.
        EXPECT_EQ(redPixels > 0, full);
    }
}

TEST_F(ContextualMenuTest, TheAngleButtonFlashesItsTitleAndIsNeverLeftHighlighted) {
    // In clocked mode the animation moves on only when the test advances the time, so the flash
    // can be looked at in the middle.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    ContextualButton* angle = shown(&ContextualMenu::angleButton);
    tap(angle);
    EXPECT_EQ(calls(), Lines{"addControlPoint"});
    advance(0.1);
    EXPECT_TRUE(angle->isHighlighted());
    // This makes 0.31 seconds since the tap. The flash is still on at 0.1 and must be over by now.
    advance(0.21);
    EXPECT_FALSE(angle->isHighlighted());

    // Broken off halfway, the flash still takes the highlight away.
    tap(angle);
    advance(0.1);
    ASSERT_TRUE(angle->isHighlighted());
    // Looked up while the flash is running, as the overlay on the title is what the animator knows
    // the flash by.
    auto* overlay = angle->contextualTitleLabel()->findChild<toolkit::SnapshotOverlay*>();
    ASSERT_NE(overlay, nullptr);
    // No time is advanced after this, so stopping must itself take the highlight away; waiting for
    // the normal end would leave the button lit.
    environment().animator().stop(overlay);
    EXPECT_FALSE(angle->isHighlighted());
    // The log was emptied after the first tap, so this is the second tap's call: breaking off the
    // flash neither repeats nor withdraws it.
    EXPECT_EQ(calls(), Lines{"addControlPoint"});
}

} // namespace
} // namespace editorpanels
