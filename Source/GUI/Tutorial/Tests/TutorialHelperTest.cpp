// The projects menu's hint presenter: the fonts by device, the three kinds of hint and
// their colours, the "later" button, an unknown key, and the notices with the caller's
// action, over a window like the menu's (three tabs, a navigation bar with a left item,
// a first project cell), driven by clicks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>
#include <cmath>
#include <functional>

#include "GUI/Onboarding/MaterialShowcaseInstructionView.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/MaterialShowcase.h"
#include "GUI/Tutorial/ShowcaseFonts.h"
#include "GUI/Tutorial/TutorialHelper.h"

namespace tutorial_helper_test {

using toolkit::SizeClass;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;
using tutorial::MaterialShowcase;
using tutorial::SkipButtonPosition;
using tutorial::TutorialHelper;

const QString kWelcome = QStringLiteral("projects_menu_welcome");
const QString kToProfile = QStringLiteral("projects_menu_to_profile");
const QString kTutorialProject = QStringLiteral("projects_menu_tutorial_project");

// Gives the words the screen should show: the row's title is a text key, which Texts then
// resolves. The key must name a row of the menu table, because the lookup result is dereferenced
// unchecked; description() has the same condition.
QString title(const QString& key) {
    return toolkit::Texts::get(tutorial::projectsMenuTutorialContents().find(key)->title);
}
QString description(const QString& key) {
    return toolkit::Texts::get(tutorial::projectsMenuTutorialContents().find(key)->content);
}

// The pointers below are null until makeMenu() has run, so a test that presents a hint or clicks
// must call it first.
class TutorialHelperTest : public toolkit::testing::UiTestApp {
protected:
    // One value for each presentShowcaseOn... function of the helper, so a test can loop over the
    // kinds of hint.
    enum class Variant { View, BarItem, TabItem };

    // A window like the projects menu's: three tabs, the first a navigation screen with a
    // left item and a first project cell whose text is red.
    void makeMenu(QSize size = QSize(375, 667)) {
        menu_ = new toolkit::ViewController();
        // The item's own handler only counts. That lets a test tell a click that reached the item
        // from one that merely closed the hint.
        profileItem_ = toolkit::BarButtonItem::withTitle(
            QStringLiteral("Profile"), [this] { ++profileOpened_; }, menu_);
        menu_->navigationItem().setLeftItem(profileItem_);
        auto* navigation = new toolkit::NavigationController(menu_);
        navigation->tabBarItem().setTitle(QStringLiteral("Projects"));
        tabs_ = new toolkit::TabBarController();
        // The order fixes the tab indexes used by the tests: 0 is the navigation screen with the
        // bar item and the cell, 2 is News.
        QList<toolkit::ViewController*> screens{navigation};
        for (const char* name : {"Catalog", "News"}) {
            auto* screen = new toolkit::ViewController();
            screen->tabBarItem().setTitle(QString::fromLatin1(name));
            screens << screen;
        }
        tabs_->setViewControllers(screens);
        window_ = &window(size, tabs_);
        cell_ = new QLabel(QStringLiteral("Tutorial"), menu_);
        QPalette palette = cell_->palette();
        // Red makes the label's own text colour recognisable: the view hint is expected to have a
        // white holder, so a holder colour taken from the label would fail.
        palette.setColor(QPalette::WindowText, Qt::red);
        cell_->setPalette(palette);
        cell_->setGeometry(16, 140, 160, 120);
        // Qt does not show a child added to a parent that is already visible, so the label is
        // shown explicitly.
        cell_->show();
        settle();
        // The bar item's view is what the hint points at and what the click tests measure, so it
        // must exist before a test goes on.
        ASSERT_NE(profileItem_->view(), nullptr);
    }

    // The hint of `variant` on its control, with an action counting its runs.
    void present(TutorialHelper& helper, Variant variant, SizeClass::Case sizeClass = SizeClass::Case::CR,
                 bool hasSkipButton = false) {
        const std::function<void()> action = [this] { ++actionRuns_; };
        // Not all arguments reach each kind: the bar item has no "later" button to ask for, and
        // the tab item takes neither the button nor a size class. Passing them with those variants
        // has no effect.
        switch (variant) {
        case Variant::View:
            helper.presentShowcaseOnView(cell_, kTutorialProject, false, hasSkipButton, sizeClass, action);
            break;
        case Variant::BarItem:
            helper.presentShowcaseOnBarButtonItem(profileItem_, kToProfile, false, sizeClass, action);
            break;
        case Variant::TabItem:
            helper.presentShowcaseOnTabBarItem(tabs_->tabBar(), 0, kWelcome, false, action);
            break;
        }
        settle();
    }

    // Clicks are sent in window coordinates, so the view's corner is mapped there first. A view of
    // 160 by 120 whose corner maps to (16, 140) gives (96, 200).
    static QPointF centreIn(QWidget* view, QWidget* window) {
        return QRectF(view->mapTo(window, QPoint(0, 0)), QSizeF(view->size())).center();
    }

    toolkit::Window* window_ = nullptr;
    toolkit::TabBarController* tabs_ = nullptr;
    toolkit::ViewController* menu_ = nullptr;
    toolkit::BarButtonItem* profileItem_ = nullptr;
    QLabel* cell_ = nullptr;
    // Runs of the bar item's own handler, as opposed to the hint's action counted below.
    int profileOpened_ = 0;
    // Adds up over a whole test; tests that loop and expect one run per case set it back to 0
    // first.
    int actionRuns_ = 0;
};

// The shared object outlives a single test, so its initial values can be checked only while
// nothing has used it. The other tests here present through a helper of their own; one that used
// shared() could break this test, depending on the order.
TEST_F(TutorialHelperTest, TheSharedInstanceIsOneObjectMadeWithTheInitialValues) {
    TutorialHelper& shared = TutorialHelper::shared();
    EXPECT_EQ(&shared, &TutorialHelper::shared());
    EXPECT_FALSE(shared.reference);
    EXPECT_EQ(shared.showcase(), nullptr);
    EXPECT_FALSE(shared.completion);
    EXPECT_FALSE(shared.skipButtonTouched);
}

TEST_F(TutorialHelperTest, TheFontsFollowTheIdiomThenTheNativeHeightAndAreMadeOnce) {
    makeMenu();
    using Idiom = toolkit::DeviceProfile::Idiom;
    toolkit::DeviceProfile::Values padOf1136 = *toolkit::DeviceProfile::device(Idiom::Pad, 2048);
    // A pad with the height of the compact phone. The same 1136 gives 15 and 13 on a phone, but
    // here the pad's 24 and 20 must win, which shows that the idiom is looked at before the
    // height.
    padOf1136.nativeHeight = 1136;
    struct Case {
        const char* name;
        toolkit::DeviceProfile::Values device;
        const QFont& primary;
        const QFont& secondary;
        int primarySize;
        int secondarySize;
    };
    const Case cases[] = {
        {"pad", *toolkit::DeviceProfile::device(Idiom::Pad, 2048), tutorial::showcasePrimaryFontPad(),
         tutorial::showcaseSecondaryFontPad(), 24, 20},
        {"pad idiom first", padOf1136, tutorial::showcasePrimaryFontPad(),
         tutorial::showcaseSecondaryFontPad(), 24, 20},
        {"phone 1136", *toolkit::DeviceProfile::device(Idiom::Phone, 1136),
         tutorial::showcasePrimaryFontCompactPhone(), tutorial::showcaseSecondaryFontCompactPhone(), 15, 13},
        {"phone 1334", *toolkit::DeviceProfile::device(Idiom::Phone, 1334),
         tutorial::showcasePrimaryFontPhone(), tutorial::showcaseSecondaryFontPhone(), 18, 16},
        {"phone 2436", *toolkit::DeviceProfile::device(Idiom::Phone, 2436),
         tutorial::showcasePrimaryFontPhone(), tutorial::showcaseSecondaryFontPhone(), 18, 16},
    };
    // One helper serves all the devices, so fonts chosen once when the helper is made would fail
    // from the first phone on.
    TutorialHelper helper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile has to be set before present(), since that is when the fonts are picked.
        toolkit::DeviceProfile::current().set(c.device);
        // Decided at each presentation, the same on the second.
        for (Variant variant : {Variant::BarItem, Variant::TabItem}) {
            present(helper, variant);
            MaterialShowcase* showcase = helper.showcase();
            ASSERT_NE(showcase, nullptr);
            EXPECT_EQ(showcase->primaryTextFont, c.primary);
            EXPECT_EQ(showcase->secondaryTextFont, c.secondary);
            // Closes the hint so that the next presentation starts without it.
            showcase->completeShowcaseWithAnimated(false, false);
        }
        // Checked on the font itself, because the comparisons above would still pass if the
        // accessor and the showcase shared a wrong size.
        EXPECT_EQ(c.primary.pixelSize(), c.primarySize);
        EXPECT_EQ(c.secondary.pixelSize(), c.secondarySize);
    }
    // One object each, whatever the number of presentations.
    EXPECT_EQ(&tutorial::showcasePrimaryFontPhone(), &tutorial::showcasePrimaryFontPhone());
    // Compares addresses, not values: two equal fonts made separately would fail.
    EXPECT_EQ(&tutorial::showcaseSecondaryFontCompactPhone(), &tutorial::showcaseSecondaryFontCompactPhone());
    EXPECT_EQ(tutorial::showcasePrimaryFontPad(),
              toolkit::Fonts::system(24, toolkit::Fonts::Weight::Semibold));
    EXPECT_EQ(tutorial::showcaseSecondaryFontPad(), toolkit::Fonts::system(20));
}

// Checks the settings on the showcase first, then a pixel of the drawn result, so a colour that is
// set but not painted is caught too.
TEST_F(TutorialHelperTest, EachVariantPointsAtItsControlOverTheSecondColourWithItsHolderAndRadius) {
    makeMenu();
    const QColor second = toolkit::Palette::vmraSecondColor().toQColor();
    struct Case {
        const char* name;
        Variant variant;
        SizeClass::Case sizeClass;
        // A function, so that the view is asked for after the hint is up and the comparison uses
        // the one the control has at that moment.
        std::function<QWidget*()> target;
        QColor holder;
        // For the bar item the radius depends on the size class: 400 in CR, 700 in RR and CC.
        double radius;
    };
    const Case cases[] = {
        {"view (red text)", Variant::View, SizeClass::Case::CR, [this] { return cell_; }, QColor(Qt::white),
         400},
        {"bar item CR", Variant::BarItem, SizeClass::Case::CR, [this] { return profileItem_->view(); },
         toolkit::Palette::vmraMainColor().toQColor(), 400},
        {"bar item RR", Variant::BarItem, SizeClass::Case::RR, [this] { return profileItem_->view(); },
         toolkit::Palette::vmraMainColor().toQColor(), 700},
        {"bar item CC", Variant::BarItem, SizeClass::Case::CC, [this] { return profileItem_->view(); },
         toolkit::Palette::vmraMainColor().toQColor(), 700},
        {"tab item 0", Variant::TabItem, SizeClass::Case::CR, [this] { return tabs_->tabBar()->itemView(0); },
         toolkit::Palette::vmraThirdColor().toQColor(), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen without the hint, needed later to work out what the translucent overlay
        // should look like over it.
        const QImage before = picture(window_);
        TutorialHelper helper;
        present(helper, c.variant, c.sizeClass);
        MaterialShowcase* showcase = helper.showcase();
        ASSERT_NE(showcase, nullptr);
        // Exactly one showcase may be up, so this also fails if the one from the previous case was
        // left behind.
        EXPECT_EQ(MaterialShowcase::showcasesOnKeyWindow(), QList<MaterialShowcase*>{showcase});
        EXPECT_EQ(showcase->delegate(), &helper);
        EXPECT_EQ(showcase->targetView(), c.target());
        EXPECT_EQ(showcase->backgroundPromptColor, second);
        EXPECT_DOUBLE_EQ(showcase->backgroundPromptColorAlpha, 0.96);
        EXPECT_EQ(showcase->targetHolderColor, c.holder);
        EXPECT_EQ(showcase->backgroundRadius, c.radius);
        EXPECT_FALSE(showcase->shouldSetTintColor);
        EXPECT_EQ(showcase->primaryText, title(helper.reference.value_or(QString())));
        // All these hints come without a "later" button, and their description starts with a line
        // break whatever the size class, CC included. With the button, that changes in the CC and
        // RC cases of the test further down.
        EXPECT_EQ(showcase->secondaryText, QStringLiteral("\n") + description(*helper.reference));
        ASSERT_TRUE(showcase->backgroundShadow()) << "shown with a shadow";

        // Beside the ripple, on the target's level: the second colour at 0.96 over the screen.
        const QImage shot = picture(window_);
        const QPointF centre = *showcase->holeCentre();
        // Four pixels to the right of the ripple, level with the hole's centre: outside the
        // ripple's own colour but still on the prompt's background.
        const QPointF beside(showcase->rippleRect().right() + 4, centre.y());
        const QColor under = colorAt(before, beside);
        const auto mix = [](int over, int below) {
            // Ordinary blending of one channel at 0.96. An overlay value of 200 above 50 gives 192
            // + 2 = 194.
            return static_cast<int>(std::lround(0.96 * over + 0.04 * below));
        };
        const QColor expected(mix(second.red(), under.red()), mix(second.green(), under.green()),
                              mix(second.blue(), under.blue()));
        // The margin of 4 allows for small differences between this arithmetic and the painted
        // pixel.
        EXPECT_TRUE(colorNear(colorAt(shot, beside), expected, 4));
        // Finished and settled while the helper still exists, because the helper is the showcase's
        // delegate and goes away at the end of this iteration.
        showcase->completeShowcaseWithAnimated(false, false);
        settle();
    }
}

// The two controls differ on purpose in what a click on the target does: both close the hint and
// run its action, but only the bar item also receives the click.
TEST_F(TutorialHelperTest, ClicksOnTheTargetPassToTheBarItemButNeverSelectTheTab) {
    makeMenu();
    // Another tab is selected first. If tab 0 were already current, a click that got through to it
    // would leave the index unchanged and go unnoticed.
    tabs_->setSelectedIndex(2);
    settle();
    int selections = 0;
    // Connected after the selection above, so the count covers only what the click causes.
    QObject::connect(tabs_, &toolkit::TabBarController::didSelect, window_, [&selections] { ++selections; });
    TutorialHelper helper;

    present(helper, Variant::TabItem);
    tap(window_, centreIn(tabs_->tabBar()->itemView(0), window_).toPoint());
    settle();
    EXPECT_EQ(actionRuns_, 1);
    EXPECT_EQ(tabs_->selectedIndex(), 2);
    EXPECT_EQ(selections, 0);

    // Back to the first tab, whose screen carries the bar item that is clicked next.
    tabs_->setSelectedIndex(0);
    settle();
    present(helper, Variant::BarItem);
    tap(window_, centreIn(profileItem_->view(), window_).toPoint());
    settle();
    // The count goes on from the tab hint: one run there, one here.
    EXPECT_EQ(actionRuns_, 2);
    EXPECT_EQ(profileOpened_, 1);
    EXPECT_TRUE(MaterialShowcase::showcasesOnKeyWindow().isEmpty());
}

// The size class decides two things together: where the button sits and whether the description
// begins with a line break.
TEST_F(TutorialHelperTest, TheLaterButtonPlacesItselfBySizeClassAndRunsTheActionOnceAfterSettingTheFlag) {
    makeMenu();
    struct Case {
        const char* name;
        SizeClass::Case sizeClass;
        bool leadingBreak;
        SkipButtonPosition position;
    };
    // In these cases the second letter settles it: C puts the button at the bottom left without
    // the break, R puts it below the instructions with the break.
    const Case cases[] = {
        {"CC", SizeClass::Case::CC, false, SkipButtonPosition::BottomLeft},
        {"RC", SizeClass::Case::RC, false, SkipButtonPosition::BottomLeft},
        {"CR", SizeClass::Case::CR, true, SkipButtonPosition::BelowInstruction},
        {"RR", SizeClass::Case::RR, true, SkipButtonPosition::BelowInstruction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialHelper helper;
        actionRuns_ = 0;
        bool flagSeen = false;
        // Called directly and not through present(), because the action has to look at the helper
        // while it runs.
        helper.presentShowcaseOnView(cell_, kTutorialProject, false, true, c.sizeClass, [&] {
            ++actionRuns_;
            // Records the flag at the moment of the action. Reading it only afterwards would give
            // true in either order, so this is what proves that the flag is set first.
            flagSeen = helper.skipButtonTouched;
        });
        settle();
        MaterialShowcase* showcase = helper.showcase();
        ASSERT_NE(showcase, nullptr);
        EXPECT_EQ(showcase->secondaryText,
                  (c.leadingBreak ? QStringLiteral("\n") : QString()) + description(kTutorialProject));
        EXPECT_EQ(showcase->skipButtonPosition, c.position);
        EXPECT_EQ(showcase->skipButtonType, tutorial::SkipButtonStyle::Title);
        EXPECT_EQ(showcase->skipButtonTitle(), QStringLiteral("Later"));
        toolkit::Button* later = showcase->closeButton();
        ASSERT_NE(later, nullptr);
        const QRect button = later->geometry();
        if (c.position == SkipButtonPosition::BottomLeft) {
            // In the 375 by 667 window the button's centre must lie left of 187 and below 333.
            EXPECT_LT(button.center().x(), window_->width() / 2);
            EXPECT_GT(button.center().y(), window_->height() / 2);
        } else {
            // The instruction view is mapped into the showcase's coordinates, the ones the
            // button's geometry is compared in.
            const QRect instructions(showcase->instructionView()->mapTo(showcase, QPoint(0, 0)),
                                     showcase->instructionView()->size());
            // QRect's bottom() is the last row inside the rectangle, so a button placed directly
            // underneath starts at bottom() + 1.
            EXPECT_GE(button.top(), instructions.bottom());
        }
        // Together with the check after the click this fixes how long the action is held: it is
        // there while the hint shows and dropped once "later" has run it.
        EXPECT_TRUE(helper.completion) << "stored while showing";

        tap(window_, showcase->mapTo(window_, button.center()));
        settle();
        EXPECT_EQ(actionRuns_, 1);
        EXPECT_TRUE(flagSeen);
        EXPECT_TRUE(helper.skipButtonTouched);
        EXPECT_FALSE(helper.completion);
        EXPECT_TRUE(MaterialShowcase::showcasesOnKeyWindow().isEmpty());
    }
}

// The lookup has to come before any change of state: a helper that first closed the old hint or
// stored the new action, and only then found no row, would fail here.
TEST_F(TutorialHelperTest, AKeyThatNamesNoHintShowsNothingAndChangesNothing) {
    makeMenu();
    TutorialHelper helper;
    // A real hint goes up first, so that there is a showcase, a reference and an action that could
    // be lost.
    present(helper, Variant::BarItem);
    MaterialShowcase* earlier = helper.showcase();
    helper.skipButtonTouched = true;
    int kept = 0;
    // A std::function cannot be compared with another, so a counting one is put in place and later
    // called to prove that it is still the one stored.
    helper.completion = [&kept] { ++kept; };
    // A valid key, but of the editor's table, so the helper must look only in the menu's.
    const QString editorKey = QStringLiteral("scene3d_welcome");
    const std::function<void()> other = [this] { ++actionRuns_; };
    const std::vector<std::function<void()>> presentations = {
        [&] { helper.presentShowcaseOnView(cell_, editorKey, false, true, SizeClass::Case::CR, other); },
        [&] {
            helper.presentShowcaseOnBarButtonItem(profileItem_, editorKey, false, SizeClass::Case::CR, other);
        },
        [&] { helper.presentShowcaseOnTabBarItem(tabs_->tabBar(), 0, editorKey, false, other); },
    };
    for (const auto& presentation : presentations) {
        presentation();
        settle();
        EXPECT_EQ(MaterialShowcase::showcasesOnKeyWindow(), QList<MaterialShowcase*>{earlier});
        EXPECT_EQ(helper.reference, kToProfile);
        EXPECT_EQ(helper.showcase(), earlier);
        EXPECT_TRUE(helper.skipButtonTouched);
        // Calling an empty std::function throws, so the test stops here if the action was dropped.
        ASSERT_TRUE(helper.completion);
        helper.completion();
    }
    // One call for each of the three presentations, all reaching the same stored action.
    EXPECT_EQ(kept, 3);
    // Neither the first hint's action nor any of those passed with the unknown key has run.
    EXPECT_EQ(actionRuns_, 0);
}

TEST_F(TutorialHelperTest, EveryDismissalWritesItsTwoLinesAndRunsTheActionOnce) {
    makeMenu();
    for (Variant variant : {Variant::View, Variant::BarItem, Variant::TabItem}) {
        TutorialHelper helper;
        actionRuns_ = 0;
        present(helper, variant);
        // Read before the clicks, as the title in the expected lines comes from this key.
        const QString key = *helper.reference;
        SCOPED_TRACE(key.toStdString());
        ::testing::internal::CaptureStdout();
        // A click on the dim part of the overlay, then one more while it fades.
        tap(window_, QPoint(window_->width() - 10, window_->height() / 2));
        // The second click must add nothing: the exact comparison below would show a repeated
        // line, and the counter a second run.
        tap(window_, QPoint(window_->width() - 10, window_->height() / 2));
        // The capture ends before settle(), so both lines must have been written by the time the
        // clicks return.
        const std::string lines = ::testing::internal::GetCapturedStdout();
        settle();
        const QString text = QStringLiteral("Showcase Optional(\"") + title(key) + QStringLiteral("\")");
        EXPECT_EQ(QString::fromStdString(lines), text + " will dismiss.\n" + text + " dismissed.\n");
        EXPECT_EQ(actionRuns_, 1);
        // Closing by a click on the overlay keeps the stored action, whereas the "later" button
        // clears it.
        EXPECT_TRUE(helper.completion) << "kept after running";
        EXPECT_FALSE(helper.skipButtonTouched);
    }
}

// A missing title gives nil without quotes. A present one is wrapped in Optional("...") with
// quotes, line breaks and backslashes escaped, so a title of two lines still makes a single line
// of output.
TEST_F(TutorialHelperTest, TheNoticeLineWritesTheTitleAsAnOptionalValue) {
    struct Case {
        std::optional<QString> text;
        QString line;
    };
    const Case cases[] = {
        {std::nullopt, QStringLiteral("Showcase nil dismissed.")},
        {QStringLiteral("Home"), QStringLiteral("Showcase Optional(\"Home\") dismissed.")},
        {QStringLiteral("A \"new\"\nline\\"),
         QStringLiteral("Showcase Optional(\"A \\\"new\\\"\\nline\\\\\") dismissed.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialHelper::noticeLine(c.text, QStringLiteral(" dismissed.")), c.line);
}

TEST_F(TutorialHelperTest, ANewHintLetsTheFormerGoAndTheNextHintChainsFromTheCompletion) {
    makeMenu();
    TutorialHelper helper;
    // As the menu chains them: the welcome's action presents the profile hint.
    helper.presentShowcaseOnTabBarItem(tabs_->tabBar(), 0, kWelcome, false, [&] {
        // Presented from inside the first hint's action, so the helper takes on a new showcase and
        // a new action while it is still dealing with the end of the old ones.
        helper.presentShowcaseOnBarButtonItem(profileItem_, kToProfile, false, SizeClass::Case::CR,
                                              [this] { ++actionRuns_; });
    });
    settle();
    // Kept only to compare addresses; the first showcase may be gone after the click, so it is not
    // used through this pointer.
    MaterialShowcase* welcome = helper.showcase();
    tap(window_, QPoint(window_->width() - 10, window_->height() / 2));
    settle();
    EXPECT_EQ(helper.reference, kToProfile);
    ASSERT_NE(helper.showcase(), nullptr);
    EXPECT_NE(helper.showcase(), welcome);
    EXPECT_EQ(MaterialShowcase::showcasesOnKeyWindow(), QList<MaterialShowcase*>{helper.showcase()});
    // The profile hint's action was stored during the welcome's dismissal, and that same dismissal
    // must not run it.
    EXPECT_EQ(actionRuns_, 0);
    // This click closes the second hint, and only now does its action run.
    tap(window_, QPoint(window_->width() - 10, window_->height() / 2));
    settle();
    EXPECT_EQ(actionRuns_, 1);
}

} // namespace tutorial_helper_test
