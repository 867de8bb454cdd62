// The bottom bar of items and the symbol-and-text label content.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/IconText.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Toolbar.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

namespace {

using toolkit::BarButtonItem;
using toolkit::Toolbar;

// A test calls hostBar() before it touches bar, which is null until then. The screen is the bar's
// parent, so the fixture has nothing to delete.
class ToolbarInWindow : public toolkit::testing::UiTestApp {
protected:
    // The bar starts at x 0 and is exactly as wide as asked, so expected positions follow from
    // width alone: at 400, the last item has to end at 400 - kMargin.
    Toolbar* hostBar(int width) {
        auto* screen = new toolkit_test::Screen(QStringLiteral("Bar"));
        bar = new Toolbar(screen);
        bar->setGeometry(0, 100, width, static_cast<int>(Toolbar::kHeight));
        window(QSize(width, 400), screen);
        settle();
        return bar;
    }
    Toolbar* bar = nullptr;
};

TEST_F(ToolbarInWindow, ItemsStandLeftToRightWithFlexibleSpacesSharingTheRest) {
    hostBar(400);
    int clicks = 0;
    auto* left = BarButtonItem::withTitle(QStringLiteral("Left"), [&clicks] { ++clicks; });
    auto* middle = BarButtonItem::withImage(QStringLiteral("xmark"), {}, true);
    auto* trash = BarButtonItem::system(BarButtonItem::Kind::Trash, {});
    bar->setItems({left, BarButtonItem::flexibleSpace(), middle, BarButtonItem::flexibleSpace(), trash});
    // The views and their positions are read with no settle() after setItems(), so they have to be
    // ready as soon as they are asked for.
    ASSERT_NE(left->view(), nullptr);
    ASSERT_NE(middle->view(), nullptr);
    ASSERT_NE(trash->view(), nullptr);
    EXPECT_EQ(left->view()->x(), static_cast<int>(Toolbar::kMargin));
    // QRect::right() is x + width - 1, so + 1 gives the true edge: a view at 10 that is 20 wide
    // has right() 29 and ends at 30.
    EXPECT_NEAR(trash->view()->geometry().right() + 1, 400 - Toolbar::kMargin, 1);
    // The two flexible spaces are equal: the middle item stands halfway between its neighbours.
    const int gapBefore = middle->view()->x() - (left->view()->geometry().right() + 1);
    const int gapAfter = trash->view()->x() - (middle->view()->geometry().right() + 1);
    // One pixel of play covers a remainder that does not halve: 101 points become 50 and 51.
    EXPECT_NEAR(gapBefore, gapAfter, 1);
    // Spaces count as items too: three buttons and two spaces.
    EXPECT_EQ(bar->items().size(), 5);

    toolkit::testing::tap(left->view());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToolbarInWindow, ADisabledItemIgnoresClicksUntilEnabledAgain) {
    hostBar(320);
    int clicks = 0;
    auto* item = BarButtonItem::withImage(
        QStringLiteral("trash"), [&clicks] { ++clicks; }, true);
    bar->setItems({BarButtonItem::flexibleSpace(), item});
    // Disabled only after setItems(), so the change has to reach an item that already stands in
    // the bar.
    item->setEnabled(false);
    settle();
    ASSERT_NE(item->view(), nullptr);
    toolkit::testing::tap(item->view());
    EXPECT_EQ(clicks, 0);
    item->setEnabled(true);
    settle();
    toolkit::testing::tap(item->view());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToolbarInWindow, ReplacedItemsGoAndFixedSpacesKeepTheirWidth) {
    hostBar(320);
    // A QPointer turns null when its object is deleted, which lets the test see that the bar
    // destroys an item it no longer holds.
    QPointer<BarButtonItem> old = BarButtonItem::withTitle(QStringLiteral("Old"), {});
    bar->setItems({old.data()});
    auto* first = BarButtonItem::withTitle(QStringLiteral("A"), {});
    auto* second = BarButtonItem::withTitle(QStringLiteral("B"), {});
    bar->setItems({first, BarButtonItem::fixedSpace(50), second});
    settle();
    EXPECT_TRUE(old.isNull());
    const int between = second->view()->x() - (first->view()->geometry().right() + 1);
    // The fixed space is an item of its own, with the usual spacing on either side: B starts 50
    // plus two spacings after the end of A.
    EXPECT_NEAR(between, 50 + 2 * Toolbar::kItemSpacing, 1);
}

class IconTextLabel : public toolkit::testing::UiTestApp {
protected:
    // Each call builds a new screen and label and points label at the newest one, so a loop can
    // start every case with a fresh label.
    toolkit::AttributedLabel* hostLabel() {
        auto* screen = new toolkit_test::Screen(QStringLiteral("Label"));
        label = new toolkit::AttributedLabel(screen);
        label->setGeometry(10, 10, 200, 40);
        window(QSize(240, 80), screen);
        settle();
        return label;
    }
    // Every drawn pixel of the label, as (red-dominant, other) counts.
    std::pair<int, int> drawnPixels() {
        const QImage image = toolkit::testing::picture(label, 2.0);
        int red = 0;
        int other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels less than half opaque are background or faint edges and count for neither
                // side.
                if (c.alpha() < 128) continue;
                // The tint used below, (220, 20, 20), passes this test; black fails it on red and
                // lands in other.
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    ++red;
                else
                    ++other;
            }
        return {red, other};
    }
    toolkit::AttributedLabel* label = nullptr;
};

TEST_F(IconTextLabel, TheSymbolComesFirstOrLastWithOneBlank) {
    // U+FFFC is Unicode's object replacement character, which holds the place of an inline image
    // in the text.
    const QString object(QChar(0xFFFC));
    struct Case {
        bool iconFirst;
        QString expected;
    };
    for (const Case& c :
         {Case{true, object + QStringLiteral(" Bin")}, Case{false, QStringLiteral("Bin ") + object}}) {
        const toolkit::IconText content =
            toolkit::iconText(QStringLiteral("trash"), QStringLiteral("Bin"), c.iconFirst, Qt::red);
        EXPECT_EQ(content.plainText(), c.expected);
        hostLabel();
        content.apply(*label);
        EXPECT_EQ(label->text(), c.expected);
        EXPECT_EQ(label->inlineImageCount(), 1);
        EXPECT_EQ(label->textColor(), QColor(Qt::red));
    }
}

// The symbol alone (no text): every pixel drawn is the symbol's, in the tint.
TEST_F(IconTextLabel, TheSymbolIsDrawnInTheTint) {
    hostLabel();
    toolkit::iconText(QStringLiteral("trash"), QString(), true, QColor(220, 20, 20),
                      toolkit::SymbolConfiguration{24})
        .apply(*label);
    const auto [red, other] = drawnPixels();
    // The first check makes sure that something was drawn at all. The second leaves room for a few
    // blended edge pixels: with 100 red ones, at most 24 others pass.
    EXPECT_GT(red, 20);
    EXPECT_LT(other, red / 4) << "the symbol keeps its own black";
}

} // namespace
