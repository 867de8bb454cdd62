// The material detail and its colour swatches over the recording bridge, offscreen: the
// colour the thumbnail and the star follow, the favourite's colour and index pair, the
// back button's clearing, the titles; the swatches on the bridge's list rule (a new colour
// first, the last one out), and how a swatch paints.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "GUI/EditorPanels/ColorControl.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/Tests/DetailViewsFixture.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"

namespace editorpanels {
namespace detail_texture_view_test {

using bindings::Rgb;
using bindings::testing::CatalogueRecords;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;

// Cyan and yellow are the colours that swatches 1 and 2 show when a test sets no list of its own.
const Rgb kCyan{0.0f, 1.0f, 1.0f};
const Rgb kYellow{1.0f, 1.0f, 0.0f};
// Teal serves as the core's colour and brick as the material's own. They differ, so the result
// tells which of the two was used.
const Rgb kTeal{0.2f, 0.4f, 0.6f};
const Rgb kBrick{0.6f, 0.2f, 0.1f};

// The row's own colours, as its swatches keep them.
Rgb ours(int red, int green, int blue) {
    // The swatches' colours are compared for exact equality, so the channels are divided by 255 as
    // floats: 0x1E is 30 and becomes about 0.118.
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f};
}

class MaterialDetail : public testing::DetailViewsTest {
protected:
    // Opens an empty detail with no record yet, for tests that choose the record themselves or
    // need none.
    DetailTextureView* makeView() {
        auto* view = new DetailTextureView(host(QSize(360, 480)));
        view->setGeometry(0, 0, 360, 480);
        view->setDelegate(&browserDelegate);
        view->show();
        return view;
    }
    // Every record shares the identifier parquet_03 and the category floors; only its own colour
    // and the VR mapping vary.
    static bindings::MaterialInformation material(std::optional<Rgb> own, bool vrMapping = false) {
        return CatalogueRecords::material(
            CatalogueRecords::Material{"parquet_03", "floors", {"wood"}, vrMapping, own, false, ""});
    }
    DetailTextureView* showing(const bindings::MaterialInformation& record) {
        DetailTextureView* view = makeView();
        // As the editor opens it: the title, then the record.
        view->setHeaderTitle(QStringLiteral("Floors"));
        view->setTextureDetail(record);
        view->updateDetail();
        // Opening the detail leaves entries of its own in the log and among the asked colours.
        // Both are emptied so that a test sees only what follows.
        calls();
        app->askedMaterialColors.clear();
        return view;
    }
};

using ColorSwatches = MaterialDetail;

TEST_F(MaterialDetail, ThePictureAndTheStarTakeTheCoresColourElseTheMaterialsElseNone) {
    struct Case {
        const char* name;
        std::optional<Rgb> core;
        std::optional<Rgb> own;
        std::optional<Rgb> expected;
    };
    // Teal wins over brick when both are present, brick shows when the core has no colour, and
    // with neither the thumbnail stays untinted.
    for (const Case& c :
         {Case{"core colour", kTeal, kBrick, kTeal}, Case{"own colour", std::nullopt, kBrick, kBrick},
          Case{"no colour", std::nullopt, std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // The answer has to be in place before the record is set and shown, because the view takes
        // its colour while updating.
        app->answers.overlayColor = c.core;
        const bindings::MaterialInformation record = material(c.own);
        DetailTextureView* view = makeView();
        view->setTextureDetail(record);
        view->updateDetail();

        // Setting the record and updating the view may ask for the colour only once between them.
        ASSERT_EQ(app->askedMaterialColors.size(), 1u);
        EXPECT_EQ(app->askedMaterialColors.back(), c.expected);
        const QImage thumbnail = toolkit::ImageOps::toQImage(record.getMaterialThumbnail());
        const QImage expected =
            c.expected ? toolkit::ImageOps::colorized(thumbnail, ColorControl::toQColor(*c.expected))
                       : thumbnail;
        EXPECT_EQ(view->imageView()->image(), expected);
        EXPECT_EQ(view->favoriteSymbol(), QString::fromLatin1(DetailTextureView::kStarSymbol));
        // The next round expects a single entry again, so this round's must not remain.
        app->askedMaterialColors.clear();
        delete view;
    }
}

TEST_F(MaterialDetail, AFavouriteClickStoresTheColourShownWithItsIndexPair) {
    struct Case {
        const char* name;
        std::optional<Rgb> core;
        std::optional<Rgb> own;
        const char* added;
        const char* removed;
    };
    // The log line for adding ends in the index pair: -1 -1 without a colour, 0 0 with one,
    // whether that comes from the core or from the material. The line for removing names the
    // material and the colour but carries no pair.
    for (const Case& c :
         {Case{"uncoloured", std::nullopt, std::nullopt, "addFavoriteMaterial parquet_03 none -1 -1",
               "removeFavoriteMaterial parquet_03 none"},
          Case{"core colour", kTeal, kBrick, "addFavoriteMaterial parquet_03 0.2 0.4 0.6 0 0",
               "removeFavoriteMaterial parquet_03 0.2 0.4 0.6"},
          Case{"own colour", std::nullopt, kBrick, "addFavoriteMaterial parquet_03 0.6 0.2 0.1 0 0",
               "removeFavoriteMaterial parquet_03 0.6 0.2 0.1"}}) {
        SCOPED_TRACE(c.name);
        app->answers.overlayColor = c.core;
        // All rounds use the same identifier, so the fixture's materials are emptied before it is
        // shown again.
        app->materials.clear();
        DetailTextureView* view = showing(material(c.own));

        tap(view->favoriteButton());
        EXPECT_EQ(calls(), std::vector<std::string>{c.added});
        EXPECT_EQ(view->favoriteSymbol(), QString::fromLatin1(DetailTextureView::kStarFillSymbol));
        // The same button takes the favourite back. The log was emptied by the check before, so
        // only the removal is in it.
        tap(view->favoriteButton());
        EXPECT_EQ(calls(), std::vector<std::string>{c.removed});
        EXPECT_EQ(view->favoriteSymbol(), QString::fromLatin1(DetailTextureView::kStarSymbol));
        delete view;
    }
}

TEST_F(MaterialDetail, AFavouriteClickWithoutAMaterialDoesNothing) {
    // No record is set on this view, so the star has neither a material to store nor a colour to
    // ask for.
    DetailTextureView* view = makeView();
    calls();
    tap(view->favoriteButton());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(app->askedMaterialColors.empty());
}

TEST_F(MaterialDetail, BackClearsTheCoresColourWithOrWithoutADelegate) {
    for (const bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate);
        // Going back clears this answer, so each round has to set it anew.
        app->answers.overlayColor = kTeal;
        DetailTextureView* view = showing(material(std::nullopt));
        // The delegate goes only after the detail has opened, which keeps the opening the same in
        // both rounds.
        if (!withDelegate) view->setDelegate(nullptr);
        tap(view->backButton());
        // The order counts: the core's colour is cleared before the delegate hears of the tap, and
        // it is cleared even when nobody is listening.
        std::vector<std::string> expected{"setOverlayColor none"};
        if (withDelegate) expected.push_back("browser didTapDetailBackButton backButton DetailTextureView");
        EXPECT_EQ(calls(), expected);
        EXPECT_EQ(app->answers.overlayColor, std::nullopt);
        delete view;
    }
}

TEST_F(MaterialDetail, TheTitlesFollowThePipetteAndTheIdentifierMode) {
    struct Case {
        bool ids;
        bool custom;
        const char* label;
    };
    // The header's title shows only when both flags are off. The identifier replaces it in
    // identifier mode, and a picked material has its own wording, followed by the identifier if
    // that mode is on.
    for (const Case& c :
         {Case{false, false, "Floors"}, Case{true, false, "parquet_03"}, Case{false, true, "Picked material"},
          Case{true, true, "Picked material: parquet_03"}}) {
        SCOPED_TRACE(c.label);
        // This is a shared global, so every round sets it, before the view is made.
        shell::AppGlobals::shared().showsCatalogueIds = c.ids;
        DetailTextureView* view = makeView();
        view->setHeaderTitle(QStringLiteral("Floors"));
        view->setCustomTexture(c.custom);
        view->setTextureDetail(material(std::nullopt));
        view->updateDetail();
        EXPECT_EQ(view->titleLabel()->text(), QString::fromUtf8(c.label));
        // The title button keeps the header's title in all four cases; only the label changes.
        EXPECT_EQ(view->titleButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Floors"));
        EXPECT_EQ(view->subcategoryLabel()->text(), QStringLiteral("   "));
        // The text is the record's category in lower case, not the header's "Floors", and it is
        // filled in although the label stays hidden.
        EXPECT_EQ(view->tagsLabel()->text(), QStringLiteral("floors"));
        EXPECT_TRUE(view->tagsLabel()->isHidden());
        delete view;
    }
}

TEST_F(MaterialDetail, TheVrButtonShowsForAMappedMaterialAndReports) {
    DetailTextureView* plain = showing(material(std::nullopt, false));
    EXPECT_TRUE(plain->vrButton()->isHidden());
    DetailTextureView* mapped = showing(material(std::nullopt, true));
    // An assertion, since a tap on a hidden button would say nothing about the report that
    // follows.
    ASSERT_FALSE(mapped->vrButton()->isHidden());
    tap(mapped->vrButton());
    EXPECT_EQ(calls(), std::vector<std::string>{"browser didTapVRButtonFromDetailView"});
}

TEST_F(ColorSwatches, TheDefaultListFillsTheFirstSwatchesAndTheWellTakesTheLastPlace) {
    DetailTextureView* view = showing(material(std::nullopt));
    ColorView* row = view->colorView();
    const QList<ColorControl*> swatches = row->swatches();
    // The tests index into this list, so its size is settled first. Place 0 is the default swatch,
    // which makes swatch k correspond to expected[k - 1]: swatch 3 is the blue 0x1E88E5.
    ASSERT_EQ(swatches.size(), 6);
    EXPECT_TRUE(swatches[0]->isDefault());
    const std::vector<Rgb> expected{kCyan, kYellow, ours(0x1E, 0x88, 0xE5), ours(0xD7, 0xB9, 0x8E),
                                    ours(0x75, 0x75, 0x75)};
    for (int k = 1; k < swatches.size(); ++k) {
        EXPECT_FALSE(swatches[k]->isDefault()) << k;
        EXPECT_EQ(swatches[k]->color(), expected[static_cast<std::size_t>(k - 1)]) << k;
    }
    toolkit::ColorWell* well = row->colorWell();
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(row->stackView()->arrangedSubviews().last(), well);
    EXPECT_EQ(well->title(), QStringLiteral("Other colour"));
    EXPECT_FALSE(well->supportsAlpha());
}

TEST_F(ColorSwatches, TheDefaultSwatchClearsTheColourAndDeselectsTheOthers) {
    DetailTextureView* view = showing(material(std::nullopt));
    const QList<ColorControl*> swatches = view->colorView()->swatches();
    // Selecting cyan first gives the default swatch a selection to undo; otherwise the checks
    // below would hold without it doing anything.
    tap(swatches[1]);
    ASSERT_TRUE(swatches[1]->isSelected());
    calls();
    tap(swatches[0]);
    EXPECT_EQ(calls(), std::vector<std::string>{"setOverlayColor none"});
    EXPECT_EQ(app->answers.overlayColor, std::nullopt);
    EXPECT_TRUE(swatches[0]->isSelected());
    for (int k = 1; k < swatches.size(); ++k) EXPECT_FALSE(swatches[k]->isSelected()) << k;
    // The thumbnail shows the material's own picture again, untinted.
    EXPECT_EQ(app->askedMaterialColors.back(), std::nullopt);
}

TEST_F(ColorSwatches, ASwatchBeyondTheListPutsItsColourFirst) {
    DetailTextureView* view = showing(material(std::nullopt));
    const QList<ColorControl*> swatches = view->colorView()->swatches();
    // Read before the tap, because the tap recolours the swatches at the front.
    const Rgb blue = swatches[3]->color();
    tap(swatches[3]);
    // The list starts as cyan and yellow and keeps its length of two: blue goes in front, cyan
    // moves to second place and yellow drops out.
    EXPECT_EQ(app->preferedOverlayColors(), (std::vector<Rgb>{blue, kCyan}));
    EXPECT_EQ(app->answers.overlayColor, blue);
    EXPECT_EQ(swatches[1]->color(), blue);
    EXPECT_EQ(swatches[2]->color(), kCyan);
    EXPECT_TRUE(swatches[1]->isSelected());
    EXPECT_FALSE(swatches[2]->isSelected());
    EXPECT_TRUE(swatches[3]->isSelected()) << "the touched swatch stays selected";
    EXPECT_EQ(app->askedMaterialColors.back(), blue);
}

TEST_F(ColorSwatches, AWellColourLandsOnSwatchOneAndPushesTheLastOut) {
    DetailTextureView* view = showing(material(std::nullopt));
    ColorView* row = view->colorView();
    const QList<ColorControl*> swatches = row->swatches();
    // Yellow is already listed, so this tap changes the selection but not the list. The well's
    // colour must then take the selection away from swatch 2.
    tap(swatches[2]);
    ASSERT_TRUE(swatches[2]->isSelected());

    tap(row->colorWell());
    QColorDialog* dialog = row->colorWell()->dialog();
    ASSERT_NE(dialog, nullptr);
    // The colour is set on the dialog directly and takes effect through its OK button, as a user
    // would confirm it.
    dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
    tap(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    // Lets the fixture's clock run on before the outcome is read.
    advance(1);

    ASSERT_TRUE(app->answers.overlayColor.has_value());
    // The colour passes from bytes to floats and back, so it is compared with the picked one
    // within a tolerance of 1. The exact comparisons below use the stored value instead.
    const Rgb chosen = *app->answers.overlayColor;
    EXPECT_TRUE(colorNear(ColorControl::toQColor(chosen), QColor(0x33, 0x66, 0x99), 1));
    EXPECT_EQ(app->preferedOverlayColors(), (std::vector<Rgb>{chosen, kCyan}));
    EXPECT_EQ(swatches[1]->color(), chosen);
    EXPECT_TRUE(swatches[1]->isSelected());
    EXPECT_FALSE(swatches[2]->isSelected());
    EXPECT_EQ(swatches[2]->color(), kCyan);
    EXPECT_TRUE(row->colorWell()->selectedColor().has_value()) << "the well keeps what it chose";
}

TEST_F(ColorSwatches, AListedColourLeavesTheListAndSelectsEveryEqualSwatch) {
    // Must come before the view opens, so that swatches 1 to 3 show this list. Yellow appears
    // twice on purpose.
    app->setPreferedOverlayColors({kYellow, kCyan, kYellow});
    DetailTextureView* view = showing(material(std::nullopt));
    const QList<ColorControl*> swatches = view->colorView()->swatches();
    tap(swatches[3]);
    // Yellow is already listed, so nothing moves and the duplicate stays. Swatches 1 and 3 both
    // show it and are both selected, though only the third was tapped.
    EXPECT_EQ(app->preferedOverlayColors(), (std::vector<Rgb>{kYellow, kCyan, kYellow}));
    EXPECT_TRUE(swatches[1]->isSelected());
    EXPECT_FALSE(swatches[2]->isSelected());
    EXPECT_TRUE(swatches[3]->isSelected());
    EXPECT_FALSE(swatches[4]->isSelected());
}

TEST_F(ColorSwatches, TheDefaultSwatchIsSlashedInRedAndASelectedRingIsWhite) {
    DetailTextureView* view = showing(material(std::nullopt));
    const QList<ColorControl*> swatches = view->colorView()->swatches();
    const double side = ColorControl::kSide;
    const QImage slashed = picture(swatches[0], 2);
    // The slash rises from bottom left to top right: 0.3 probes a point at 0.3 of the width and
    // 0.7 of the height. The mirrored point at (0.3, 0.3) lies off it and must be white.
    for (const double t : {0.3, 0.5, 0.7})
        EXPECT_TRUE(colorNear(colorAt(slashed, QPointF(side * t, side * (1 - t))), Qt::red, 40)) << t;
    EXPECT_TRUE(colorNear(colorAt(slashed, QPointF(side * 0.3, side * 0.3)), Qt::white, 6));

    // A point on the ring, at the left edge and half way down. It has the swatch's own cyan until
    // the selection turns it white, while the centre stays cyan.
    const QPointF ring(ColorControl::kStrokeWidth, side / 2);
    EXPECT_TRUE(colorNear(colorAt(picture(swatches[1], 2), ring), Qt::cyan, 6));
    tap(swatches[1]);
    ASSERT_TRUE(swatches[1]->isSelected());
    EXPECT_TRUE(colorNear(colorAt(picture(swatches[1], 2), ring), Qt::white, 6));
    EXPECT_TRUE(colorNear(colorAt(picture(swatches[1], 2), QPointF(side / 2, side / 2)), Qt::cyan, 6));
}

TEST_F(ColorSwatches, RepaintsLeaveTheSamePixels) {
    DetailTextureView* view = showing(material(std::nullopt));
    const QList<ColorControl*> swatches = view->colorView()->swatches();
    tap(swatches[2]);
    // One slashed swatch and one selected swatch, so both special ways of painting are repeated.
    for (ColorControl* swatch : {swatches[0], swatches[2]}) {
        const QImage first = picture(swatch, 2);
        // repaint() paints at once, whereas a row of update() calls could be merged into a single
        // paint.
        for (int i = 0; i < 100; ++i) swatch->repaint();
        EXPECT_EQ(picture(swatch, 2), first);
    }
}

} // namespace detail_texture_view_test
} // namespace editorpanels
