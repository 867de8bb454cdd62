/*
 * Tests three views used for sharing: the form with its two switches, the section header with its
 * add button, and the screenshot cell. Each test places a new view in the fixture's root view,
 * drives it by taps or configure(), and reads the result from the widgets or from a recording
 * delegate. The first two are also tapped before they have a delegate, which must be harmless and
 * must leave no report for the delegate set afterwards. Screenshots use the fixture's image cache,
 * so their bytes come only when a test answers.
 */
#include "GUI/Community/CommunityScreenshotCell.h"
#include "GUI/Community/CommunityShareMetaView.h"
#include "GUI/Community/CommunityShareSectionHeaderView.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Community/Tests/CommunityCellFixture.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Texts.h"

namespace community {
namespace {

using testing::address;
using testing::pngOf;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;

// Stores the two flags separately and both start false, so a switch that wrote to the wrong one
// would be noticed.
class FlagsDelegate : public QObject, public CommunityShareMetaViewDelegate {
public:
    bool shouldUploadProjectBinary() const override { return binary; }
    void setShouldUploadProjectBinary(bool should) override { binary = should; }
    bool shouldUploadToSketchfab() const override { return sketchfab; }
    void setShouldUploadToSketchfab(bool should) override { sketchfab = should; }
    bool binary = false;
    bool sketchfab = false;
};

// Notes every tap in order, with the section as it was at that moment. The sender is kept as a
// bare pointer, for comparison only.
class AddDelegate : public QObject, public CommunityShareSectionHeaderViewDelegate {
public:
    struct Tap {
        std::optional<CommunityShareSection> section;
        QObject* sender;
    };
    void didTapAddButton(std::optional<CommunityShareSection> section, QObject* sender) override {
        taps.push_back({section, sender});
    }
    std::vector<Tap> taps;
};

using ShareViewsTest = testing::CommunityCellTest;

// ---- The meta view ----

TEST_F(ShareViewsTest, MetaViewSwitchesSetTheDelegatesMatchingFlag) {
    auto* meta = new CommunityShareMetaView(root->view());
    meta->setGeometry(0, 0, 400, 360);
    meta->show();
    EXPECT_EQ(meta->descriptionTitleLabel()->text(),
              toolkit::Texts::get(QString::fromLatin1(CommunityShareMetaView::kDescriptionTitleKey)));
    EXPECT_EQ(meta->shareProjectBinaryLabel()->text(),
              toolkit::Texts::get(QString::fromLatin1(CommunityShareMetaView::kBinaryTitleKey)));
    EXPECT_EQ(meta->shareSketchfabLabel()->text(),
              toolkit::Texts::get(QString::fromLatin1(CommunityShareMetaView::kSketchfabTitleKey)));
    EXPECT_EQ(meta->shareProjectBinarySwitch()->onTint(), toolkit::Palette::vmraMainColor().toQColor());
    EXPECT_EQ(meta->shareSketchfabSwitch()->offBackground(), toolkit::Palette::vmraThirdColor().toQColor());

    // Without a delegate a switch changes only itself.
    tap(meta->shareProjectBinarySwitch());
    // This switch stays on for the steps below, which start from that state.
    EXPECT_TRUE(meta->shareProjectBinarySwitch()->isOn());
    EXPECT_FALSE(meta->shareSketchfabSwitch()->isOn());

    FlagsDelegate form;
    meta->setDelegate(&form);
    tap(meta->shareSketchfabSwitch());
    EXPECT_TRUE(form.sketchfab);
    // The binary switch has been on since before the delegate came, yet neither setDelegate() nor
    // a tap on the other switch passes that on.
    EXPECT_FALSE(form.binary);
    tap(meta->shareProjectBinarySwitch()); // on → off
    // The flag takes the switch's new state and isn't just flipped: it was false before this tap,
    // so flipping would have made it true.
    EXPECT_FALSE(form.binary);
    EXPECT_TRUE(form.sketchfab);
    tap(meta->shareProjectBinarySwitch());
    EXPECT_TRUE(form.binary);
}

// ---- The section header ----

TEST_F(ShareViewsTest, SectionsFromRawValues) {
    struct Case {
        int raw;
        std::optional<CommunityShareSection> section;
    };
    // The valid raw values are 0 to 2; the cases include the nearest value on either side, 3 and
    // -1, which give no section.
    const Case cases[] = {{0, CommunityShareSection::meta},
                          {1, CommunityShareSection::screenshot},
                          {2, CommunityShareSection::tag},
                          {3, std::nullopt},
                          {-1, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(communityShareSectionFromRaw(c.raw), c.section) << c.raw;
    // Goes there and back over the list itself, so a section added to the list is covered without
    // a new case.
    for (CommunityShareSection section : kCommunityShareSections)
        EXPECT_EQ(communityShareSectionFromRaw(rawValue(section)), section);
}

TEST_F(ShareViewsTest, AddButtonTellsTheDelegateItsSectionOrNone) {
    auto* header = new CommunityShareSectionHeaderView(root->view());
    header->setGeometry(0, 0, 400, 44);
    header->show();
    tap(header->addButton()); // no delegate: nothing

    AddDelegate form;
    header->setDelegate(&form);
    // No section has been set yet, so this tap must report none instead of some default section.
    tap(header->addButton());
    header->setSection(CommunityShareSection::tag);
    tap(header->addButton());
    // Two, not three: the tap made before the delegate was set isn't delivered later.
    ASSERT_EQ(form.taps.size(), 2u);
    EXPECT_EQ(form.taps[0].section, std::nullopt);
    EXPECT_EQ(form.taps[0].sender, header->addButton());
    EXPECT_EQ(form.taps[1].section, CommunityShareSection::tag);
}

// ---- The screenshot cell ----

TEST_F(ShareViewsTest, ScreenshotDeleteMarkFollowsEachConfigure) {
    auto* cell = new CommunityScreenshotCell(root->view());
    cell->setGeometry(10, 10, 160, 120);
    cell->show();
    // Checked before any configure(), so both indicators must start hidden.
    EXPECT_FALSE(cell->selectIndicator()->isVisible());
    EXPECT_FALSE(cell->emptySelectIndicator()->isVisible());

    CommunityImage image;
    // Both sizes get an address, so that the fetched one shows which the cell chose.
    image.urls.originalSize = address("https://images.example.com/s/original.png");
    image.urls.sliderSize = address("https://images.example.com/s/slider.png");
    // The same image is configured three times, with the mark off, on and off again, so each call
    // has to set it both ways. The fetch stays unanswered meanwhile, and only one request may come
    // of it.
    cell->configure(image, false);
    EXPECT_FALSE(cell->deleteImage()->isVisible());
    cell->configure(image, true);
    EXPECT_TRUE(cell->deleteImage()->isVisible());
    cell->configure(image, false);
    EXPECT_FALSE(cell->deleteImage()->isVisible());

    // Only the original size is asked for, at the image view's size.
    EXPECT_EQ(fetchedUrls(), QStringList{"https://images.example.com/s/original.png"});
    // Twice the view's size (inside its 1-point border) comes down to it.
    answer(QStringLiteral("https://images.example.com/s/original.png"), pngOf(QSize(316, 236), Qt::green));
    // The cell of 160 × 120 less 1 point on each side leaves 158 × 118, and twice that is the 316
    // × 236 sent. At ratio 1 the picture is halved; at ratio 2 it already fits.
    const QImage shown = cell->screenshotImageView()->image();
    EXPECT_EQ(shown.size(),
              cell->screenshotImageView()->size() * cell->screenshotImageView()->devicePixelRatioF());
}

TEST_F(ShareViewsTest, ScreenshotWithoutAnAddressIsAnEmptyFrameWithItsBorder) {
    auto* cell = new CommunityScreenshotCell(root->view());
    cell->setGeometry(10, 10, 160, 120);
    cell->show();
    CommunityImage image;
    // Only the slider size has an address. The screenshot cell must not fall back to it, unlike
    // the project cell, which takes whichever of the two sizes is there.
    image.urls.sliderSize = address("https://images.example.com/s/slider.png");
    cell->configure(image, false);
    EXPECT_TRUE(fetchedUrls().isEmpty());
    EXPECT_TRUE(cell->screenshotImageView()->image().isNull());

    const QImage drawn = picture(cell);
    // Half a point in from an edge is the middle of the 1-point border: here the left side,
    // half-way down, and next the bottom side, half-way across.
    EXPECT_TRUE(colorNear(colorAt(drawn, QPointF(0.5, 60)), sharedStyle().borderColor, 40));
    EXPECT_TRUE(colorNear(colorAt(drawn, QPointF(80, 119.5)), sharedStyle().borderColor, 40));
    // The picture has a transparent ground, so alpha 0 means that the cell painted nothing at that
    // point.
    EXPECT_EQ(colorAt(drawn, QPointF(80, 60)).alpha(), 0);   // empty inside
    EXPECT_EQ(colorAt(drawn, QPointF(0.5, 0.5)).alpha(), 0); // rounded corner
}

} // namespace
} // namespace community
