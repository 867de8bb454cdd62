// The onboarding pages' layout, for every screen height the layout tells apart, on a
// phone upright and on its side, on a tablet upright (regular and in a narrow window) and
// on its side in windows from the full screen down to under a third of it, for each page.
// The expectation is composed from the layout's own tables: base values, the small-screen
// and large-tablet rules, then the branch for the device.
#include <gtest/gtest.h>

#include <QFont>
#include <map>
#include <sstream>

#include "GUI/Onboarding/OnboardingPicture.h"
#include "GUI/Onboarding/OnboardingStep.h"
#include "GUI/Onboarding/OnboardingTitle.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"
#include "OnboardingStepFixture.h"

namespace {

using onboarding::OnboardingStep;
using onboarding::testing::device;
using onboarding::testing::makePage;
using onboarding::testing::OnboardingStepTest;
using toolkit::DeviceProfile;
using Axis = toolkit::StackView::Axis;
using Alignment = toolkit::StackView::Alignment;

// Holds the real pages against tables of expected constraints, spacings, fonts and sizes, one test
// case for each row of page, native height, pose and window share. The rows come from allStepRows;
// for each, the test makes the device, shows the page, takes the size class from the window that
// results and passes it to expectedStepLayout with the page's actual width. That function starts
// from StepLayout's defaults and overwrites them step by step, so a later rule wins over an
// earlier one. A deliberate change to a page's layout has to be repeated in these tables.
constexpr int kLayoutHeights[] = {1136, 1334, 1920, 2208, 2340, 2426, 2436, 2532, 2556, 2732, 2048};

// The values index the `poses` array in describeStepRow, so the order here and there must stay the
// same.
enum class StepPose { PhonePortrait, PhoneLandscape, PadPortrait, PadPortraitNarrow, PadLandscape };

// The window's share of a tablet's screen on its side.
enum class WindowShare { Full, OverHalf, Between, Half, Third };

struct StepRow {
    int page;
    int nativeHeight;
    StepPose pose;
    // Read only for PadLandscape; rows of the other poses carry Full as a filler.
    WindowShare share;
};

// Names the row in failure messages. Both arrays are indexed by the enumerator's value: a new pose
// or share without a string at the same position would read past the end or print the wrong name.
std::string describeStepRow(const StepRow& row) {
    static const char* poses[] = {"phone upright", "phone on its side", "pad upright", "pad upright narrow",
                                  "pad on its side"};
    static const char* shares[] = {"w = S", "w = S/2 + 1", "w = 0.4 S", "w = S/2", "w = 0.3 S"};
    std::ostringstream out;
    out << "page " << row.page << ", N " << row.nativeHeight << ", " << poses[static_cast<int>(row.pose)];
    // The share has no effect on the other poses, so it is left out of their names.
    if (row.pose == StepPose::PadLandscape) out << ", " << shares[static_cast<int>(row.share)];
    return out.str();
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in StepRow's namespace;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const StepRow& row, std::ostream* out) {
    *out << describeStepRow(row);
}

// The defaults are the layout's base values, what a page has when no rule for its device applies.
// expectedStepLayout writes down only the differences from them.
struct StepLayout {
    double logo = 80, imageWidth = 420, imageHeight = 320, yCenter = 0;
    int stack = 20, top = 20, bottom = 20, text = 20, button = 20;
    Axis axis = Axis::Vertical;
    Alignment topAlignment = Alignment::Center;
    // Whether constraints are active, not their sizes. `edges` stands for four at once: the top
    // and bottom stacks' widths and the main stack's leading and trailing edges.
    bool portraitWidth = true, landscapeWidth = false, edges = true;
    int titlePoints = 34, buttonPoints = 18;
};

// The spacings that go together on an upright phone. The last page (index 2) has its main stack at
// 10 instead of 20. yCenter and imageWidth are not touched, so a caller sets those itself.
void expectPhoneMetrics(StepLayout& l, int page, double logo, double imageHeight, int bottom) {
    l.logo = logo;
    l.imageHeight = imageHeight;
    l.top = 20;
    l.stack = page == 2 ? 10 : 20;
    l.bottom = bottom;
}

// The tighter spacing of narrow tablet windows. The picture's height is left alone, because the
// two branches that use this differ in it: one keeps 320, the other takes 200.
void expectCompactSpacing(StepLayout& l) {
    l.logo = 60;
    l.top = 15;
    l.stack = 15;
    l.bottom = 10;
}

// `w` is the page's width and `S` the screen's, both in points; they matter only for a tablet on
// its side. Elsewhere the native height, the page and the size class decide.
StepLayout expectedStepLayout(const StepRow& row, toolkit::SizeClass::Case sizeClass, double w, double S) {
    StepLayout l;
    // Our base: a row where the height is compact.
    if (sizeClass == toolkit::SizeClass::Case::CC || sizeClass == toolkit::SizeClass::Case::RC)
        l.axis = Axis::Horizontal;
    const int n = row.nativeHeight;
    const int page = row.page;
    // The rules by height alone come before the switch and hold for every pose. A branch below may
    // still replace their values, as the 2732 tablet's picture height goes from 467 to 300 in a
    // window of half the screen.
    if (n == 1136) {
        l.titlePoints = 30;
        l.buttonPoints = 20;
    }
    if (n == 2732) {
        l.imageWidth = 595;
        l.imageHeight = 467;
    }
    switch (row.pose) {
    case StepPose::PhonePortrait:
        if (n == 1136) {
            l.yCenter = -10;
            expectPhoneMetrics(l, page, 50, 190, 10);
        } else if (n == 1334) {
            // At this height the last page gets a lower picture (200 against 220) and less space
            // at the bottom (10 against 30) than the other two.
            if (page == 2)
                expectPhoneMetrics(l, page, 50, 200, 10);
            else
                expectPhoneMetrics(l, page, 50, 220, 30);
        } else if (n == 1920 || n == 2208) {
            // On an upright phone, heights without a branch, such as 2048, keep the base values;
            // 2556 does so on pages 0 and 1 and joins the 2340 group only on page 2.
            expectPhoneMetrics(l, page, 60, 250, 30);
        } else if (n == 2340 || n == 2436 || n == 2426 || (n == 2556 && page == 2)) {
            expectPhoneMetrics(l, page, 70, 230, 30);
        } else if (n == 2532) {
            l.top = 30;
            l.stack = 30;
        }
        break;
    case StepPose::PhoneLandscape:
        // The logo is not mentioned in these branches: on its side a phone has the base width of
        // 80 again, whatever it had upright.
        if (n == 1136) {
            l.imageHeight = 200;
            l.stack = 35;
            l.bottom = 10;
            l.button = 20;
            l.text = 7;
        } else if (n == 1334) {
            l.stack = 30;
            l.bottom = page == 2 ? 20 : 35;
            l.button = 20;
        } else if (n == 1920 || n == 2208) {
            l.yCenter = -10;
            l.bottom = 30;
        } else if (n == 2340 || n == 2532) {
            l.stack = 35;
            l.bottom = 20;
            l.button = 20;
        } else if (n == 2436 || n == 2426) {
            l.bottom = 30;
        }
        break;
    case StepPose::PadPortrait:
    case StepPose::PadPortraitNarrow:
        break;
    case StepPose::PadLandscape:
        // Only a window regular in both directions turns the stack into a row, and then the width
        // and edge constraints of the upright layout give way to the landscape width. Narrower
        // windows keep the column and its constraints.
        if (sizeClass == toolkit::SizeClass::Case::RR) {
            l.axis = Axis::Horizontal;
            l.topAlignment = Alignment::Leading;
            l.portraitWidth = false;
            l.landscapeWidth = true;
            l.edges = false;
        }
        if (w == S) break;
        // With S = 1024, a width of 513 is over half and gets a 300 by 300 picture; 409 lies
        // between 341.3 and 512 and gets the compact spacing. Exactly 512 fails both comparisons,
        // so it ends in the last branches together with widths of a third or less.
        if (w > S / 2) {
            if (n < 2732) l.imageWidth = l.imageHeight = 300;
        } else if (w > S / 3 && w < S / 2) {
            if (n == 2732)
                l.imageHeight = 300;
            else
                expectCompactSpacing(l);
        } else if (n == 2732) {
            l.imageHeight = 300;
        } else {
            l.imageHeight = 200;
            expectCompactSpacing(l);
            l.titlePoints = 30;
        }
        break;
    }
    return l;
}

// Three pages by eleven heights by nine situations (four poses and the five shares of a tablet on
// its side) make 297 rows. Phone heights are tried on tablets too, and the other way round.
std::vector<StepRow> allStepRows() {
    std::vector<StepRow> rows;
    for (int page = 0; page < 3; ++page)
        for (int n : kLayoutHeights) {
            for (StepPose pose : {StepPose::PhonePortrait, StepPose::PhoneLandscape, StepPose::PadPortrait,
                                  StepPose::PadPortraitNarrow})
                rows.push_back({page, n, pose, WindowShare::Full});
            for (WindowShare share : {WindowShare::Full, WindowShare::OverHalf, WindowShare::Between,
                                      WindowShare::Half, WindowShare::Third})
                rows.push_back({page, n, StepPose::PadLandscape, share});
        }
    return rows;
}

class OnboardingStepLayoutTest : public OnboardingStepTest, public ::testing::WithParamInterface<StepRow> {};

TEST_P(OnboardingStepLayoutTest, FollowsTheTablesForTheDevice) {
    const StepRow row = GetParam();
    SCOPED_TRACE(describeStepRow(row));
    const bool phone = row.pose == StepPose::PhonePortrait || row.pose == StepPose::PhoneLandscape;
    const bool landscape = row.pose == StepPose::PhoneLandscape || row.pose == StepPose::PadLandscape;
    const DeviceProfile::Values values =
        device(phone ? DeviceProfile::Idiom::Phone : DeviceProfile::Idiom::Pad, row.nativeHeight, landscape);
    // The width in the current orientation, so the long side when the device lies on its side.
    const double S = values.screenSize.width();
    std::optional<int> width;
    if (row.pose == StepPose::PadPortraitNarrow) width = 320;
    if (row.pose == StepPose::PadLandscape) {
        static const std::map<WindowShare, double> widths = {{WindowShare::Full, S},
                                                             {WindowShare::OverHalf, S / 2 + 1},
                                                             {WindowShare::Between, 0.4 * S},
                                                             {WindowShare::Half, S / 2},
                                                             {WindowShare::Third, 0.3 * S}};
        width = static_cast<int>(widths.at(row.share));
    }
    OnboardingStep* page = makePage(row.page);
    showOn(values, page, width);

    const toolkit::SizeClass::Case sizeClass =
        toolkit::SizeClass::forSize(QSizeF(page->window()->size())).toCase();
    // These two checks make sure the pose really gives the size class it stands for; otherwise the
    // expectation would be worked out for another situation and could still match.
    if (row.pose == StepPose::PadPortrait) {
        ASSERT_EQ(sizeClass, toolkit::SizeClass::Case::RR);
    }
    if (row.pose == StepPose::PadPortraitNarrow) {
        ASSERT_EQ(sizeClass, toolkit::SizeClass::Case::CR);
    }
    // The width is read back from the page, so the expected branch follows the size the page
    // really has.
    const StepLayout l = expectedStepLayout(row, sizeClass, page->width(), S);

    EXPECT_EQ(page->logoWidthConstraint().constant(), l.logo);
    EXPECT_EQ(page->imageWidthConstraint().constant(), l.imageWidth);
    EXPECT_EQ(page->imageHeightConstraint().constant(), l.imageHeight);
    EXPECT_EQ(page->stackViewYCenterConstraint().constant(), l.yCenter);
    EXPECT_EQ(page->stackView()->spacing(), l.stack);
    EXPECT_EQ(page->stackViewTop()->spacing(), l.top);
    EXPECT_EQ(page->stackViewBottom()->spacing(), l.bottom);
    EXPECT_EQ(page->stackViewText()->spacing(), l.text);
    EXPECT_EQ(page->stackViewButton()->spacing(), l.button);
    EXPECT_EQ(page->stackView()->axis(), l.axis);
    EXPECT_EQ(page->stackViewTop()->alignment(), l.topAlignment);
    EXPECT_EQ(page->stackViewWidthPortraitConstraint().isActive(), l.portraitWidth);
    EXPECT_EQ(page->stackViewWidthLandscapeConstraint().isActive(), l.landscapeWidth);
    for (toolkit::LayoutValue* edge :
         {&page->stackViewTopWidthConstraint(), &page->stackViewBottomWidthConstraint(),
          &page->stackViewLeadingConstraint(), &page->stackViewTrailingConstraint()})
        EXPECT_EQ(edge->isActive(), l.edges) << edge->name().toStdString();
    EXPECT_EQ(page->titleLabel()->titleLabel()->font().pixelSize(), l.titlePoints);
    // The last page ends the onboarding with a start button where the others have a next button.
    toolkit::Button* mainButton = row.page == 2 ? page->startButton() : page->nextButton();
    EXPECT_EQ(mainButton->font().pixelSize(), l.buttonPoints);

    // What the values say is what is on screen, but for a picture that gives up height to
    // keep the texts and buttons on screen; the stack starts within the safe area.
    const QRect safe = page->rect() - values.safeAreaInsets.toMargins();
    EXPECT_EQ(page->logoImageView()->size(), QSize(static_cast<int>(l.logo), static_cast<int>(l.logo)));
    const int pictureHeight = page->imageContainerView()->height();
    EXPECT_LE(pictureHeight, static_cast<int>(l.imageHeight));
    EXPECT_LE(page->imageContainerView()->width(), static_cast<int>(l.imageWidth));
    // A lower picture is accepted only if the full one would not fit. If 70 points of 320 were
    // given up, the stack must be taller than the safe height less 70; a shorter one would have
    // had room for the whole picture.
    if (pictureHeight < l.imageHeight) {
        EXPECT_GE(pictureHeight, OnboardingStep::kMinimumPictureHeight);
        EXPECT_GT(page->stackView()->height(), safe.height() - (l.imageHeight - pictureHeight));
    }
    EXPECT_GE(page->stackView()->y(), safe.top());
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, OnboardingStepLayoutTest, ::testing::ValuesIn(allStepRows()));

} // namespace
