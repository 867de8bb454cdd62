// The showcase's instruction view: its defaults, the labels' width from where it stands,
// the labels' fonts and alignments, and what each layout pass leaves (two labels that take
// no click, the view as high as both).
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "GUI/Onboarding/MaterialShowcaseInstructionView.h"
#include "GUI/Onboarding/ShowcaseDefaults.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

using onboarding::MaterialShowcaseInstructionView;
using onboarding::ShowcaseDefaults;
using toolkit::AttributedLabel;
using toolkit::DeviceProfile;
using toolkit::Fonts;

namespace {

class InstructionViews : public toolkit::testing::UiTestApp {
protected:
    // The host goes first and takes the overlay and the view with it through Qt's parent
    // ownership, so the widgets made by placed() are gone before the base class tears down.
    void TearDown() override {
        host_.reset();
        UiTestApp::TearDown();
    }

    // Copies the current profile, changes the width and sets the whole copy back, so the screen's
    // height and the other values stay as they were.
    void setScreenWidth(double width) {
        DeviceProfile::Values values = DeviceProfile::current().values();
        values.screenSize.setWidth(width);
        DeviceProfile::current().set(values);
    }

    // A shown overlay of `frame` (in a host window) holding a new view at `viewFrame`.
    MaterialShowcaseInstructionView& placed(QRect overlayFrame, QRect viewFrame) {
        // Assigning a new host deletes the one from an earlier call together with its children, so
        // a view reference returned before is dead after a second call.
        host_ = std::make_unique<QWidget>();
        host_->resize(800, 900);
        overlay_ = new QWidget(host_.get());
        overlay_->setGeometry(overlayFrame);
        auto* view = new MaterialShowcaseInstructionView();
        // The view gets its parent before the host is shown. Qt shows such children along with the
        // window, while a child added to a visible parent stays hidden until it is shown itself.
        view->setParent(overlay_);
        view->setGeometry(viewFrame);
        host_->show();
        settle();
        return *view;
    }

    // Looks at direct children alone, so the tests can count what the layout passes have left in
    // the view itself.
    static QList<AttributedLabel*> labelsOf(const MaterialShowcaseInstructionView& view) {
        return view.findChildren<AttributedLabel*>(Qt::FindDirectChildrenOnly);
    }

    std::unique_ptr<QWidget> host_;
    // Not an owner: host_ deletes the overlay, so this pointer is good only as long as that host
    // lives.
    QWidget* overlay_ = nullptr;
};

TEST_F(InstructionViews, ANewViewIsAsWideAsTheScreenWithTheDefaultTexts) {
    // Set before the view is built, because the constructor takes its width from the profile; the
    // height stays 0 until a layout pass has measured the texts.
    setScreenWidth(375);
    MaterialShowcaseInstructionView view;
    EXPECT_EQ(view.geometry(), QRect(0, 0, 375, 0));
    EXPECT_EQ(view.primaryText(), QString::fromUtf8(ShowcaseDefaults::kPrimaryText));
    EXPECT_EQ(view.secondaryText(), QString::fromUtf8(ShowcaseDefaults::kSecondaryText));
    EXPECT_EQ(view.primaryTextColor(), QColor(Qt::white));
    ASSERT_TRUE(view.secondaryTextColor());
    // rgb() leaves the alpha out, so the colour is compared here and its opacity on the next line,
    // with room for the rounding of a stored colour channel.
    EXPECT_EQ(view.secondaryTextColor()->rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(view.secondaryTextColor()->alphaF(), 0.87, 0.005);
    EXPECT_EQ(view.primaryTextSize(), 20.0);
    EXPECT_EQ(view.secondaryTextSize(), 15.0);
    // Fonts and alignments start as absent rather than as some default value, which is how a pass
    // can tell that nobody has set them. The label is null as well, since no pass has run yet.
    EXPECT_FALSE(view.primaryTextFont());
    EXPECT_FALSE(view.secondaryTextFont());
    EXPECT_FALSE(view.primaryTextAlignment());
    EXPECT_FALSE(view.secondaryTextAlignment());
    EXPECT_FALSE(view.primaryLabel());
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(InstructionViews, TheLabelsWidthFollowsTheViewAndItsOverlay) {
    struct Case {
        const char* what;
        double screenWidth;
        std::optional<QRect> overlay; // none: no parent
        QRect view;
        double width;
    };
    // The expected widths fit three sums. With the overlay inside the screen, or none, it is width
    // less x: 400 - 90 = 310. Past the right edge it is half of that: 310 / 2 = 155, and on the
    // 320 screen (335 - 40) / 2 = 147.5. With the overlay starting left of 0 it is 400 - 90 / 2 =
    // 355.
    const Case cases[] = {
        {"overlay left of the screen", 1280, QRect(-50, 0, 600, 800), QRect(90, 0, 400, 0), 355},
        {"overlay past the screen's right edge", 1280, QRect(0, 0, 1300, 800), QRect(90, 0, 400, 0), 155},
        {"overlay ending at the screen's edge", 1280, QRect(0, 0, 1280, 800), QRect(90, 0, 400, 0), 310},
        {"full-screen overlay on a phone", 375, QRect(0, 0, 375, 667), QRect(40, 0, 335, 0), 295},
        {"phone overlay on a narrower screen", 320, QRect(0, 0, 375, 667), QRect(40, 0, 335, 0), 147.5},
        {"no overlay", 375, std::nullopt, QRect(90, 0, 400, 0), 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setScreenWidth(c.screenWidth);
        QWidget overlay;
        // Declared after the overlay and so destroyed before it. An overlay that died first would
        // delete its child, and this view lives on the stack.
        MaterialShowcaseInstructionView view;
        if (c.overlay) {
            overlay.setGeometry(*c.overlay);
            view.setParent(&overlay);
        }
        view.setGeometry(c.view);
        // Read before any pass, so the width comes from the geometry and the profile and needs no
        // labels.
        EXPECT_DOUBLE_EQ(view.labelWidth(), c.width);
        toolkit::layoutIfNeeded(&view);
        ASSERT_TRUE(view.primaryLabel());
        // Widget widths are whole numbers, so the fraction is cut off: 147.5 gives labels 147
        // wide.
        EXPECT_EQ(view.primaryLabel()->width(), static_cast<int>(c.width));
        EXPECT_EQ(view.secondaryLabel()->width(), static_cast<int>(c.width));
        view.setParent(nullptr);
    }
}

TEST_F(InstructionViews, ASetFontWinsOverTheSizeAndTheSizeGivesTheSystemFont) {
    // 13 pixels differs from the size of 20 set beside it and from the defaults of 20 and 15, so a
    // font that lost to a size would show in the pixel sizes.
    const QFont medium = Fonts::system(13, Fonts::Weight::Medium, true);
    struct Case {
        const char* what;
        std::optional<double> size;
        std::optional<QFont> font;
        int titlePixels, descriptionPixels;
        bool fontWins;
    };
    const Case cases[] = {
        {"size 20", 20.0, std::nullopt, 20, 20, false},
        {"size 12", 12.0, std::nullopt, 12, 12, false},
        {"a font and a size", 20.0, medium, 13, 13, true},
        // A size set back to absent counts as the defaults.
        {"no size, no font", std::nullopt, std::nullopt, 20, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view for each row, so that no size or font from the row before can decide the
        // result.
        MaterialShowcaseInstructionView view;
        view.setPrimaryTextSize(c.size);
        view.setSecondaryTextSize(c.size);
        view.setPrimaryTextFont(c.font);
        view.setSecondaryTextFont(c.font);
        toolkit::layoutIfNeeded(&view);
        const QFont title = view.primaryLabel()->font();
        const QFont description = view.secondaryLabel()->font();
        EXPECT_EQ(title.pixelSize(), c.titlePixels);
        EXPECT_EQ(description.pixelSize(), c.descriptionPixels);
        if (c.fontWins) {
            EXPECT_EQ(title, medium);
            EXPECT_EQ(description, medium);
        } else {
            // A size fixes the pixels but not the weight: the title comes out bold and the
            // description regular at the same number.
            EXPECT_EQ(title, Fonts::bold(c.titlePixels));
            EXPECT_EQ(description, Fonts::system(c.descriptionPixels));
            EXPECT_EQ(title.weight(), QFont::Bold);
            EXPECT_EQ(description.weight(), QFont::Normal);
        }
    }
}

TEST_F(InstructionViews, EachPassLeavesTwoLabelsThatTakeNoClickAndTheViewAsHighAsBoth) {
    setScreenWidth(375);
    // The view starts 500 high, far more than its two texts need, so the height checked below must
    // come from the layout pass.
    MaterialShowcaseInstructionView& view = placed(QRect(0, 0, 375, 667), QRect(40, 300, 335, 500));
    auto* under = new QPushButton(overlay_);
    under->setGeometry(0, 280, 375, 200);
    // A child added later stacks above its older siblings. Without this the button would lie over
    // the view and take the clicks itself, and the count would prove nothing.
    under->lower();
    under->show();
    int clicks = 0;
    QObject::connect(under, &QPushButton::clicked, under, [&clicks] { ++clicks; });

    view.setPrimaryText(QStringLiteral("Your projects"));
    view.setSecondaryText(QStringLiteral("Every home you design is kept here. Tap one to open it again, or "
                                         "press and hold it to share, copy or delete it."));
    toolkit::layoutIfNeeded(&view);
    // A second pass with another title: labels left over from the first pass would make the count
    // below exceed two.
    view.setPrimaryText(QStringLiteral("Your projects, all of them, in one place"));
    toolkit::layoutIfNeeded(&view);
    settle();

    const QList<AttributedLabel*> labels = labelsOf(view);
    ASSERT_EQ(labels.size(), 2);
    AttributedLabel* title = view.primaryLabel();
    AttributedLabel* description = view.secondaryLabel();
    EXPECT_TRUE(labels.contains(title));
    EXPECT_TRUE(labels.contains(description));
    EXPECT_EQ(title->text(), QStringLiteral("Your projects, all of them, in one place"));

    // Each label as high as its text at the labels' width, the description under the title.
    EXPECT_EQ(title->geometry(), QRect(0, 0, 295, static_cast<int>(title->fittedHeight(295))));
    // The labels are 335 - 40 = 295 wide, and the description starts where the title ends, with no
    // gap between them.
    EXPECT_EQ(description->geometry(),
              QRect(0, title->height(), 295, static_cast<int>(description->fittedHeight(295))));
    // Both texts must wrap at 295, otherwise the height checks would hold for single lines and say
    // nothing about measuring at that width.
    EXPECT_GT(title->lineCount(), 1);
    EXPECT_GT(description->lineCount(), 1);
    // The pass changes the height alone; position and width stay as placed() set them.
    EXPECT_EQ(view.geometry(), QRect(40, 300, 335, title->height() + description->height()));

    // A click on either text reaches what lies under the view.
    for (QWidget* label : {static_cast<QWidget*>(title), static_cast<QWidget*>(description)}) {
        EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
        toolkit::testing::tap(label, QPoint(10, 5));
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(InstructionViews, OnlyAChangeOfASettingOrOfTheWidthAsksForANewPass) {
    MaterialShowcaseInstructionView& view = placed(QRect(0, 0, 375, 667), QRect(40, 300, 335, 0));
    toolkit::layoutIfNeeded(&view);
    // A pass puts new label objects in place of the old ones, so comparing this pointer later
    // tells whether a pass has run.
    const AttributedLabel* first = view.primaryLabel();
    ASSERT_TRUE(first);
    EXPECT_FALSE(view.needsLayout());

    // Its own height, and a move, leave the labels as they are.
    view.setGeometry(20, 100, 335, 400);
    EXPECT_FALSE(view.needsLayout());
    settle();
    EXPECT_EQ(view.primaryLabel(), first);

    // The height is passed back unchanged, so the width is the one thing that can ask for the
    // pass.
    view.resize(300, view.height());
    EXPECT_TRUE(view.needsLayout());
    toolkit::layoutIfNeeded(&view);
    const AttributedLabel* second = view.primaryLabel();
    EXPECT_NE(second, first);
    // The pass works with the position the view has by now: 300 - 20 = 280, where the x of 20
    // comes from the earlier move.
    EXPECT_EQ(second->width(), 280);

    // The setter marks the view as needing layout; the colour is read from the label after the
    // pass that follows.
    view.setSecondaryTextColor(QColor(Qt::yellow));
    EXPECT_TRUE(view.needsLayout());
    toolkit::layoutIfNeeded(&view);
    EXPECT_EQ(view.secondaryLabel()->textColor(), QColor(Qt::yellow));
    settle();
    EXPECT_EQ(labelsOf(view).size(), 2);
}

// Where the first and the last drawn column of a label's text are, in points.
std::pair<int, int> inkColumns(AttributedLabel* label) {
    // At scale 1 one image column is one point, so the columns found compare directly with label
    // coordinates.
    const QImage image = toolkit::testing::picture(label, 1);
    // Starting values beyond both ends let the first inked pixel replace them. A picture without
    // ink gives {width, -1}, which fails the check for a start below 4.
    int first = image.width(), last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 100) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(InstructionViews, TextsStandLeftUnlessAnAlignmentIsSet) {
    MaterialShowcaseInstructionView view;
    // With x at 0 and no overlay the labels get the full 400, so their middle is at 200 and a
    // short text standing left ends before it.
    view.setGeometry(0, 0, 400, 0);
    view.setPrimaryText(QStringLiteral("Short"));
    view.setSecondaryText(QStringLiteral("Short too"));
    view.setPrimaryTextColor(QColor(Qt::black));
    view.setSecondaryTextColor(QColor(Qt::black));
    toolkit::layoutIfNeeded(&view);
    for (AttributedLabel* label : {view.primaryLabel(), view.secondaryLabel()}) {
        const auto [first, last] = inkColumns(label);
        EXPECT_LT(first, 4);
        EXPECT_LT(last, 200);
    }

    view.setPrimaryTextAlignment(Qt::AlignHCenter);
    view.setSecondaryTextAlignment(Qt::AlignHCenter);
    toolkit::layoutIfNeeded(&view);
    // The labels are fetched again because the pass has replaced them; pointers kept from the loop
    // above would be stale.
    for (AttributedLabel* label : {view.primaryLabel(), view.secondaryLabel()}) {
        const auto [first, last] = inkColumns(label);
        EXPECT_NEAR((first + last) / 2.0, 200, 3);
    }
}

} // namespace
