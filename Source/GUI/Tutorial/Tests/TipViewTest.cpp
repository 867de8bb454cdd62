// A tip page: its parts as set up, the numbered rows showTips appends and the height their
// area takes, and the video button's click reaching a delegate only when it listens.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <vector>

#include "GUI/Onboarding/RoundLabel.h"
#include "GUI/Onboarding/TipElement.h"
#include "GUI/Onboarding/TipList.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/TipView.h"

using tutorial::HelpDelegate;
using tutorial::TipView;

namespace {

// Each call to page() builds a fresh window, root and page, so a test that loops over cases gets a
// page with no rows or delegate left from the case before.
class TipViewTest : public toolkit::testing::UiTestApp {
protected:
    // A page over a phone window, shown.
    TipView& page() {
        auto* root = new toolkit::ViewController();
        window_ = &window(QSize(375, 667), root);
        auto* tipView = new TipView(root);
        tipView->setGeometry(root->rect());
        tipView->show();
        settle();
        return *tipView;
    }

    // Overwritten by each page() call, so it belongs to the latest page. The tap in the video
    // button test relies on that, using it both as the receiver and as the origin of the position.
    toolkit::Window* window_ = nullptr;
};

TEST_F(TipViewTest, APageStartsWithItsOptionalPartsHiddenARoundedPictureAndATitledButton) {
    TipView& tip = page();
    // The image's pixels are never filled in, which does no harm here because only the view's
    // rectangle and mask are read.
    tip.imageView()->setImage(QImage(40, 30, QImage::Format_ARGB32));
    settle();
    EXPECT_TRUE(tip.subtitleContainer()->isHidden());
    EXPECT_TRUE(tip.descriptionContainer()->isHidden());
    EXPECT_TRUE(tip.tipList()->isHidden());
    EXPECT_FALSE(tip.tutorialContainer()->isHidden());
    EXPECT_EQ(tip.tutorialButton()->titleFor(toolkit::Button::State::Normal),
              QStringLiteral("Watch the video"));

    // The rectangle must not be empty, or the point checks below would mean nothing. QRect's
    // bottomRight() is the last pixel inside the rectangle, so its absence from the mask comes
    // from the rounding and not from lying outside the view.
    const QRect picture = tip.imageView()->rect();
    ASSERT_FALSE(picture.isEmpty());
    const QRegion clip = tip.imageView()->mask();
    EXPECT_TRUE(clip.contains(picture.center()));
    EXPECT_FALSE(clip.contains(picture.topLeft())) << "the corner is rounded off";
    EXPECT_FALSE(clip.contains(picture.bottomRight()));
    // Bounds the rounding from above: a point 5 across and 1 down must survive. A radius of 20,
    // for instance, would cut it off along with the corner.
    EXPECT_TRUE(clip.contains(QPoint(picture.left() + 5, picture.top() + 1)));
}

// The numbers and the texts of the rows of the stack, in order.
std::vector<QString> numbersOf(const TipView& tip) {
    std::vector<QString> numbers;
    // The cast is unchecked, so it holds only while showTips puts nothing but TipElement rows into
    // the stack.
    for (QWidget* row : tip.stackView()->arrangedSubviews())
        numbers.push_back(static_cast<onboarding::TipElement*>(row)->number()->text());
    return numbers;
}

TEST_F(TipViewTest, ShowTipsAppendsRowsNumberedFromOneAndSizesTheirArea) {
    // Each inner list of `calls` is one showTips call. The "twice" case fixes that a second call
    // keeps the earlier rows and starts its own numbers at 1 again.
    struct Case {
        const char* name;
        std::vector<QStringList> calls;
        std::vector<QString> numbers;
    };
    const QStringList three = {QStringLiteral("Open a project"), QStringLiteral("Draw a room"),
                               QStringLiteral("Add furniture from the catalogue")};
    const Case cases[] = {
        {"three texts", {three}, {"1", "2", "3"}},
        {"an empty list", {QStringList()}, {}},
        {"twice", {three, three}, {"1", "2", "3", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipView& tip = page();
        for (const QStringList& texts : c.calls) tip.showTips(texts);
        settle();
        // Holds for the empty list too: calling showTips reveals the list even when it adds no
        // row.
        EXPECT_FALSE(tip.tipList()->isHidden());
        EXPECT_EQ(numbersOf(tip), c.numbers);
        // The area is the rows' fitted height plus 16. The constraint's constant and the height
        // after layout are checked separately, so a constant that is right but not applied still
        // fails.
        const int fitted = tip.stackView()->compressedFittingSize().height();
        EXPECT_DOUBLE_EQ(tip.subTipViewHeightConstraint.constant(), fitted + 16.0);
        EXPECT_EQ(tip.subTipView()->height(), fitted + 16);
        int i = 0;
        for (QWidget* row : tip.stackView()->arrangedSubviews()) {
            auto* element = static_cast<onboarding::TipElement*>(row);
            // `i` runs on across both calls, with three texts in each: in "twice", i = 4 reads
            // calls[1][1], "Draw a room". The empty case has no rows and never indexes.
            EXPECT_EQ(element->text()->text(), c.calls[static_cast<size_t>(i / 3)][i % 3]);
            EXPECT_EQ(element->width(), tip.stackView()->width());
            ++i;
        }
        delete &tip;
    }
}

// Overrides one operation and leaves the others to HelpDelegate's own bodies, which exist because
// the test below also creates a plain HelpDelegate.
class WatchListener : public HelpDelegate {
public:
    std::vector<QWidget*> senders;
    void didTapWatchTutorialButton(QWidget* sender) override { senders.push_back(sender); }
};

// Listens to every other operation.
class OtherListener : public HelpDelegate {
public:
    int calls = 0;
    void didTapTipSegment(QWidget*) override { ++calls; }
    void didTapTutorialSegment(QWidget*) override { ++calls; }
    void didTapFaqSegment(QWidget*) override { ++calls; }
    void didTapSupportSegment(QWidget*) override { ++calls; }
};

TEST_F(TipViewTest, TheVideoButtonReachesOnlyADelegateThatListensToIt) {
    // The delegates live outside the loop, so they outlast the pages that point to them and their
    // records add up over all four cases.
    WatchListener watcher;
    OtherListener other;
    HelpDelegate silent;
    struct Case {
        const char* name;
        HelpDelegate* delegate;
    };
    const Case cases[] = {{"none", nullptr}, {"silent", &silent}, {"other", &other}, {"watcher", &watcher}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipView& tip = page();
        tip.setDelegate(c.delegate);
        toolkit::Button* button = tip.tutorialButton();
        // The tap is given in window coordinates, so the button's centre is mapped from the
        // button's own.
        toolkit::testing::tap(window_, button->mapTo(window_, button->rect().center()));
        settle();
        if (c.delegate == &watcher) {
            EXPECT_EQ(watcher.senders, std::vector<QWidget*>{button});
        }
        delete &tip;
    }
    // These totals span the whole loop: the other listener heard nothing, and the watcher heard
    // exactly its own page's tap.
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(watcher.senders.size(), 1u);
}

} // namespace
