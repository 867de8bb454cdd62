// The quantity rows over the recording bridge: what each kind of material buys and how
// the bridge's texts are put together, the arrows stepping through the options with real
// clicks, the rows' screen adjustment, the material head's image and the room head's arrow.
#include "GUI/EditorPanels/MetreCell.h"

#include <gtest/gtest.h>

#include "GUI/EditorPanels/MaterialCell.h"
#include "GUI/EditorPanels/RoomCell.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"

namespace editorpanels {
namespace {

using toolkit::testing::tap;

constexpr toolkit::TextKey kQuantityTitle{"METRE_RECAP_ARRAY_QUANTITY_HEADER"};

// Leaves the rolls unset, which suits the kinds whose quantity comes from the area. The area is
// optional because a material may come without one.
MaterialSurface metreMaterial(const char* category, std::optional<double> surface) {
    return {.name = "m", .image = "", .category = category, .surface = surface};
}

class MetreCellTest : public testing::RecordingBridge {
protected:
    // Gives each row the same 480 by 44 frame and shows it, so that visibility checks and real
    // clicks work. Without a parent of its own it goes into a fresh 500 by 300 host.
    template <typename Cell> Cell* shown(QWidget* parent = nullptr) {
        auto* cell = new Cell(parent ? parent : host(QSize(500, 300)));
        cell->setGeometry(0, 0, 480, 44);
        cell->show();
        settle();
        return cell;
    }
    // The option is set before the row is configured, so the first text built is already the one
    // for that option.
    MetreCell* quantityRow(const MaterialSurface& material, int option = 0) {
        MetreCell* cell = shown<MetreCell>();
        cell->setClickCpt(option);
        cell->configureQuantity(kQuantityTitle, material);
        settle();
        return cell;
    }
    static QString quantity(const MetreCell* cell) { return cell->quantityLabel()->text(); }
};

TEST_F(MetreCellTest, EachKindBuysItsOwnQuantity) {
    // Carries both an area and a number of rolls: the texts below show that wallpaper is bought by
    // its rolls and that the 9 m² play no part.
    MaterialSurface paper{.category = "PapiersPeint", .surface = 9.0, .rolls = 3.0};
    MaterialSurface halfRolls = paper;
    halfRolls.rolls = 2.5;
    const struct {
        const char* name;
        MaterialSurface material;
        // Counts from zero while the text counts coats from one, so option 1 reads "2 coat(s)".
        int option;
        const char* text;
    } cases[] = {
        {"paint, two coats of 25 m²", metreMaterial("Peintures", 25.0), 1, "2 coat(s): 5 L *"},
        // 1.05 times 3 is 3.15: rounded up.
        {"paint, three coats of 10.5 m²", metreMaterial("Peintures", 10.5), 2, "3 coat(s): 4 L *"},
        {"paint of no area", metreMaterial("Peintures", 0.0), 0, "1 coat(s): 0 L *"},
        {"paint without an area", metreMaterial("Peintures", std::nullopt), 0, "1 coat(s): 0 L *"},
        {"tiles laid simply", metreMaterial("Carrelage", 20.0), 0, "Straight laying: 22 m²"},
        {"tiles laid otherwise", metreMaterial("Carrelage", 20.0), 1, "Other laying: 24 m²"},
        {"parquet laid simply", metreMaterial("BoisEtParquet", 10.01), 0, "Straight laying: 12 m²"},
        {"three rolls", paper, 0, "3.0 rolls, straight"},
        {"two and a half rolls", halfRolls, 0, "2.5 rolls, straight"},
        {"matched rolls unknown", paper, 1, "0.0 rolls, matched"},
        {"upholstery rolls", {.category = "ToilesDAmeublement", .rolls = 1.0}, 0, "1.0 rolls, straight"},
    };
    // Paint takes a litre for 10 m² and coat: 2 times 25 over 10 is 5. Tiles and parquet add a
    // tenth when laid straight and a fifth otherwise, then round up: 20 gives 22 or 24, and 10.01
    // gives 11.011, shown as 12. Rolls are printed with one decimal and not rounded, and unknown
    // matched rolls read 0.0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MetreCell* cell = quantityRow(c.material, c.option);
        EXPECT_EQ(quantity(cell).toStdString(), c.text);
        EXPECT_TRUE(cell->stackView()->isVisible());
        EXPECT_FALSE(cell->surfaceLabel()->isVisible());
        EXPECT_EQ(cell->infoLabel()->text(), QStringLiteral("To buy"));
        delete cell;
    }
}

// A category the rules do not know (or the core's "null") shows its area rounded up in
// place of a quantity, without arrows; so does a near miss of a known one.
TEST_F(MetreCellTest, OtherCategoriesShowTheirAreaRoundedUpWithoutArrows) {
    // The category is matched exactly: one letter too many or a small initial is enough to make it
    // unknown. The area of 12.2 then shows as 13.
    for (const char* category : {"null", "Pierres", "Carrelages", "peintures"}) {
        SCOPED_TRACE(category);
        MetreCell* cell = quantityRow(metreMaterial(category, 12.2));
        EXPECT_EQ(cell->surfaceLabel()->text(), QStringLiteral("13 m²"));
        EXPECT_TRUE(cell->surfaceLabel()->isVisible());
        EXPECT_FALSE(cell->stackView()->isVisible());
        delete cell;
    }
    EXPECT_TRUE(calls().empty()) << "a row changes nothing in the project";
}

TEST_F(MetreCellTest, TheArrowsStepThroughTheOptions) {
    const struct {
        const char* name;
        MaterialSurface material;
        bool right;
        // Coats counted from one, beginning with the state before the first click, so there is one
        // click fewer than there are entries.
        std::vector<int> coats;
    } cases[] = {
        {"paint, right", metreMaterial("Peintures", 10.0), true, {1, 2, 3, 1}},
        {"paint, left", metreMaterial("Peintures", 10.0), false, {1, 3, 2, 1}},
        {"tiles, right", metreMaterial("Carrelage", 10.0), true, {1, 2, 1}},
        {"tiles, left", metreMaterial("Carrelage", 10.0), false, {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MetreCell* cell = quantityRow(c.material);
        std::vector<int> seen{cell->clickCpt() + 1};
        std::vector<int> told;
        // Collects the options announced by the signal; the screen that owns the row can follow
        // the arrows only if every step is told once.
        QObject::connect(cell, &MetreCell::clickCptChanged, cell,
                         [&](int option) { told.push_back(option); });
        // Paint has three options and wraps at both ends: left from the first goes to the third.
        // Tiles have two, so both arrows give the same sequence.
        for (size_t i = 1; i < c.coats.size(); ++i) {
            tap(c.right ? cell->rightButton() : cell->leftButton());
            seen.push_back(cell->clickCpt() + 1);
            EXPECT_EQ(quantity(cell), cell->quantityText(c.material)) << "the label follows";
        }
        EXPECT_EQ(seen, c.coats);
        EXPECT_EQ(told.size(), c.coats.size() - 1);
        delete cell;
    }
    MetreCell* paint = quantityRow(metreMaterial("Peintures", 30.0));
    tap(paint->rightButton());
    // Two coats over 30 m² are 60 m², hence 6 litres; one coat would have read 3.
    EXPECT_EQ(quantity(paint), QStringLiteral("2 coat(s): 6 L *"));
}

// The settings choose the unit sign only: 30.25 is shown as given, neither converted nor rounded
// up as the quantity rows do.
TEST_F(MetreCellTest, AreaRowsShowTheAreaInTheSettingsUnit) {
    core().settings.answers.inMeters = false;
    MetreCell* cell = shown<MetreCell>();
    cell->configureSurface(toolkit::TextKey("METRE_ROOMS_ARRAY_WALLS_HEADER"), 30.25);
    EXPECT_EQ(cell->infoLabel()->text(), QStringLiteral("Walls"));
    EXPECT_EQ(cell->surfaceLabel()->text(), QStringLiteral("30.25 ft²"));
    EXPECT_FALSE(cell->stackView()->isVisible());
    // An area row's arrows are hidden; clicked anyway, they change nothing.
    cell->rightButtonTouched();
    EXPECT_EQ(cell->clickCpt(), 0);
}

// The phone of height 1136 and the pad of height 2048 lose the spacing and get a fixed label
// width; only that phone also changes the text size. The other two keep the normal layout.
TEST_F(MetreCellTest, TheRowFitsItsQuantityToTheScreen) {
    const struct {
        int nativeHeight;
        toolkit::DeviceProfile::Idiom idiom;
        int points;
        int spacing;
        bool widthFixed;
    } cases[] = {
        {1136, toolkit::DeviceProfile::Idiom::Phone, MetreCell::kSmallPhoneQuantityPoints, 0, true},
        {1334, toolkit::DeviceProfile::Idiom::Phone, MetreCell::kTextPoints, MetreCell::kStackSpacing, false},
        {2048, toolkit::DeviceProfile::Idiom::Pad, MetreCell::kTextPoints, 0, true},
        {2732, toolkit::DeviceProfile::Idiom::Pad, MetreCell::kTextPoints, MetreCell::kStackSpacing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nativeHeight);
        const std::optional<toolkit::DeviceProfile::Values> device =
            toolkit::DeviceProfile::device(c.idiom, c.nativeHeight);
        ASSERT_TRUE(device);
        // The current profile is shared by all widgets and has to be set before the row is made
        // for the row to be adjusted to it.
        toolkit::DeviceProfile::current().set(*device);
        MetreCell* cell = quantityRow(metreMaterial("Peintures", 10.0));
        EXPECT_EQ(cell->quantityLabel()->font().pixelSize(), c.points);
        EXPECT_EQ(cell->stackView()->spacing(), c.spacing);
        EXPECT_EQ(cell->quantityLabelWidthConstraintActive(), c.widthFixed);
        if (c.widthFixed) {
            // Checked only where the width is fixed; elsewhere the label takes whatever width its
            // text and the row give it.
            EXPECT_EQ(cell->quantityLabel()->width(), MetreCell::kQuantityLabelWidth);
        }
        delete cell;
    }
}

TEST_F(MetreCellTest, TheMaterialHeadShowsTheCataloguesImageOrAWhiteSquare) {
    // Scripts the bridge to answer this name with a picture of 64 by 32, a size that could not be
    // taken for the white square.
    core().answers.imageSizes["blanc.webp"] = {64, 32};
    MaterialCell* cell = shown<MaterialCell>();
    EXPECT_EQ(cell->materialLabel()->text(), QStringLiteral("Material"));
    cell->configure({.name = "blanc_001", .image = "blanc.webp"});
    EXPECT_EQ(cell->materialImageView()->image().size(), QSize(64, 32));
    EXPECT_EQ(cell->materialNameLabel()->text(), QStringLiteral("- blanc_001"));
    EXPECT_FALSE(cell->materialNameLabel()->isVisible());

    // An empty name and no name at all count alike: both mean a material without a picture and
    // give the white square, made to the size of the view.
    for (const std::optional<QString>& image :
         {std::optional<QString>(QString()), std::optional<QString>()}) {
        cell->configure({.name = "imported", .image = image});
        const QImage white = cell->materialImageView()->image();
        ASSERT_FALSE(white.isNull());
        EXPECT_EQ(white.size(), cell->materialImageView()->size());
        EXPECT_EQ(white.pixelColor(white.width() / 2, white.height() / 2), QColor(Qt::white));
    }
    // A name the bridge has no picture for is a different case from no name: the view is left with
    // a null image, not a white square.
    cell->configure({.name = "lost", .image = "lost.webp"});
    EXPECT_TRUE(cell->materialImageView()->image().isNull()) << "the bridge found no image";
}

// The room head's arrow is the back arrow turned round: its point on the right.
TEST_F(MetreCellTest, TheRoomHeadsArrowPointsRight) {
    RoomCell* cell = shown<RoomCell>();
    const QImage arrow = cell->accessoryImageView()->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(arrow.isNull());
    // The vertical extent of the drawn pixels in a column band.
    const auto extent = [&](int from, int to) {
        int top = arrow.height();
        int bottom = -1;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < arrow.height(); ++y)
                if (qAlpha(arrow.pixel(x, y)) > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top;
    };
    // An arrowhead pointing right spreads at its open left end and closes to a point on the right,
    // so the left third must be the taller one. Unturned, the comparison would be reversed.
    const int third = arrow.width() / 3;
    EXPECT_GT(extent(0, third), extent(2 * third, arrow.width()));
    // Looks at fully opaque pixels only, since the blended edge pixels say little about the colour
    // the arrow is drawn in.
    bool black = false;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            if (qAlpha(arrow.pixel(x, y)) == 255)
                black = black || QColor(arrow.pixel(x, y)) == QColor(Qt::black);
    EXPECT_TRUE(black);
}

} // namespace
} // namespace editorpanels
