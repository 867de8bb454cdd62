// The shared styling operations: the state each leaves on the Toolkit widget, read back,
// and what the user then sees where the state alone would not show a fault (shadows,
// masks, gradients, the line under a field, the clear button's colour).
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QPalette>
#include <memory>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace {

using toolkit::Button;
using toolkit::StyledView;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::rowLightness;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 160, 0);

class Styling : public toolkit::testing::UiTestApp {
protected:
    // The host goes before the base class tears down, so that its widgets are destroyed while the
    // test application is still there.
    void TearDown() override {
        // The search bars' cancel colour is process-wide: leave it as the next test finds it.
        toolkit::SearchBar::setDefaultCancelButtonColor(QColor());
        host.reset();
        UiTestApp::TearDown();
    }

    // `view` at (40, 40) with `size` on a white host of 240 × 200, shown.
    template <typename View> View* onWhite(View* view, QSize size = QSize(100, 60)) {
        // Replaces an earlier host and deletes the view it held. The host becomes the parent and
        // owner of the new view, which is why tests can pass a bare new.
        host = std::make_unique<QWidget>();
        host->resize(240, 200);
        // Without this the widget would not paint its palette's window colour, and the pixel
        // checks could not count on white around the view.
        host->setAutoFillBackground(true);
        QPalette p = host->palette();
        p.setColor(QPalette::Window, Qt::white);
        host->setPalette(p);
        view->setParent(host.get());
        // A point in a picture of the host is therefore the point in the view plus 40 both ways. A
        // picture of the view itself needs no such shift.
        view->setGeometry(QRect(QPoint(40, 40), size));
        view->show();
        host->show();
        settle();
        return view;
    }

    std::unique_ptr<QWidget> host;
};

// --- Views

TEST_F(Styling, TheGradientLayerGoesUnderTheOthersWithTheViewsRadiusAndBounds) {
    StyledView view;
    view.resize(120, 60);
    view.setCornerRadius(12);
    view.insertGradient(QStringLiteral("existing"), toolkit::Gradient{{kRed, kBlue}});
    shell::addGradientLayer(view, kRed, kBlue);

    // The list runs from the bottom up, so the new layer stands before the one that was already
    // there.
    ASSERT_EQ(view.gradientNames(), QStringList({shell::kGradientLayerName, QStringLiteral("existing")}));
    const toolkit::Gradient layer = *view.gradient(shell::kGradientLayerName);
    EXPECT_EQ(layer.cornerRadius, 12);
    // The frame is taken from the view's present size, here the whole of 120 by 60.
    EXPECT_EQ(layer.frame, QRectF(0, 0, 120, 60));
    // The start rises from 0.2 of the height, not from the middle.
    EXPECT_EQ(layer.start, QPointF(0, 0.2));
    EXPECT_EQ(layer.end, QPointF(1, 0.5));
    EXPECT_EQ(layer.colors, QList<QColor>({kRed, kBlue}));
    EXPECT_EQ(layer.locations, QList<double>({0, 1}));
}

TEST_F(Styling, AnInsertedGradientRunsAcrossOrDiagonallyAndKeepsTheCallersFrame) {
    struct Case {
        bool horizontal;
        QPointF start;
        QPointF end;
    };
    // Start and end are fractions of the layer. Across means along the middle, from (0, 0.5) to
    // (1, 0.5), and otherwise the run goes from corner to corner.
    for (const Case& c : {Case{true, {0, 0.5}, {1, 0.5}}, Case{false, {0, 0}, {1, 1}}}) {
        SCOPED_TRACE(c.horizontal);
        StyledView view;
        view.resize(200, 80);
        // Gives the view a mask first, so that the check for an empty mask further down has
        // something to detect. A mask would cut off the shadow, which lies outside the view.
        shell::roundCorners(view, StyledView::AllCorners, 10);
        toolkit::Gradient layer;
        // Smaller than the view on purpose: 50 by 20 in 200 by 80. A frame replaced by the view's
        // bounds would be noticed, whereas addGradientLayer() does use the bounds.
        layer.frame = QRectF(0, 0, 50, 20);
        shell::insertGradientLayer(view, QStringLiteral("header"), layer, Qt::transparent, Qt::black,
                                   c.horizontal, 4);

        const toolkit::Gradient inserted = *view.gradient(QStringLiteral("header"));
        EXPECT_EQ(inserted.start, c.start);
        EXPECT_EQ(inserted.end, c.end);
        EXPECT_EQ(inserted.frame, QRectF(0, 0, 50, 20));
        // 4 comes from the argument and not from the 10 with which the view was rounded.
        EXPECT_EQ(inserted.cornerRadius, 4);
        EXPECT_EQ(inserted.colors, QList<QColor>({QColor(Qt::transparent), QColor(Qt::black)}));
        EXPECT_TRUE(view.maskPath().isEmpty()) << "the view is unmasked so that its shadow shows";
        const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(&view);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->color, QColor(Qt::black));
        EXPECT_EQ(shadow->offset, QPointF(0, 2));
        EXPECT_DOUBLE_EQ(shadow->opacity, 0.3);
        EXPECT_DOUBLE_EQ(shadow->radius, 3);
    }
}

TEST_F(Styling, AGradientShowsItsFirstColourAtTheLeftAndItsLastAtTheRight) {
    auto* view = onWhite(new StyledView, QSize(160, 40));
    shell::addGradientLayer(*view, kRed, kBlue);
    const QImage image = picture(view);
    // The points lie by the ends of the run. On a height of 40 it starts at 0.2 * 40 = 8 and ends
    // at 0.5 * 40 = 20. The wide tolerance allows for the point being a pixel inside.
    EXPECT_TRUE(colorNear(colorAt(image, {1, 8}), kRed, 40));
    EXPECT_TRUE(colorNear(colorAt(image, {158, 20}), kBlue, 40));
}

TEST_F(Styling, RoundedCornersAreTransparentAndTheMaskKeepsItsFirstSize) {
    auto* view = onWhite(new StyledView, QSize(100, 60));
    view->setBackgroundColor(kGreen);
    // The child fills the top-left corner, so it shows whether the mask cuts children off or just
    // the view's own background.
    auto* child = new StyledView(view);
    child->setBackgroundColor(kGreen);
    child->setGeometry(0, 0, 30, 30);
    child->show();
    shell::roundCorners(*view, StyledView::TopLeft, 20);
    settle();

    const QImage image = picture(host.get());
    // The top-left corner shows the white host, through the child as well; the others do not.
    EXPECT_TRUE(colorNear(colorAt(image, {41, 41}), Qt::white, 10));
    EXPECT_TRUE(colorNear(colorAt(image, {138, 41}), kGreen, 10));
    EXPECT_TRUE(colorNear(colorAt(image, {41, 98}), kGreen, 10));

    view->resize(200, 60);
    // The mask is made once, from the size at the call. A view that grows afterwards has to be
    // rounded again.
    EXPECT_EQ(view->maskPath().boundingRect(), QRectF(0, 0, 100, 60));
}

TEST_F(Styling, TheRowUnderAShadowedButtonIsDarkerThanTheBackground) {
    auto* button = onWhite(new Button, QSize(100, 40));
    // White on white, so whatever is darker under the button can come from nothing but the shadow.
    button->setBackgroundColor(Qt::white);
    shell::addStandardShadow(*button);
    settle();
    const QImage image = picture(host.get());
    // The button ends at 40 + 40 = 80, so row 81 lies just beneath it and row 150 is far out of
    // the shadow's reach. Both are measured over the same columns, and the margin of 10 keeps
    // faint noise from passing for a shadow.
    EXPECT_LT(rowLightness(image, 81, 50, 130), rowLightness(image, 150, 50, 130) - 10);
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(button);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
    EXPECT_DOUBLE_EQ(shadow->radius, 3);
}

TEST_F(Styling, ARightBorderIsAPlainLayerFromTheSizeAtTheCall) {
    StyledView view;
    view.resize(120, 50);
    shell::addRightBorder(view, kRed, 2);
    view.resize(300, 50);
    ASSERT_EQ(view.sublayers().size(), 1u);
    // x is the width at the call less the border: 120 - 2 = 118. After the resize to 300 the layer
    // has not moved, so a view that changes its width does not keep the border at its right edge.
    EXPECT_EQ(view.sublayers()[0].frame, QRectF(118, 0, 2, 50));
    EXPECT_EQ(view.sublayers()[0].color, kRed);
}

TEST_F(Styling, ABlurCardLiesUnderTheContentAndFollowsTheViewsSize) {
    auto* view = onWhite(new StyledView, QSize(100, 60));
    auto* content = new QWidget(view);
    StyledView* card = shell::addBlurEffect(*view, shell::BlurStyle::Light);
    ASSERT_NE(card, nullptr);
    // Qt stacks siblings in the order of the children, the first at the bottom. The content was
    // added before the card, so the card must have been lowered and not just appended.
    EXPECT_EQ(view->children().indexOf(card), 0) << "under everything the view already holds";
    EXPECT_GT(view->children().indexOf(content), 0);
    auto* vibrancy = card->findChild<StyledView*>(shell::kVibrancyName);
    ASSERT_NE(vibrancy, nullptr);
    view->resize(180, 90);
    // Unlike the border layer above, the card and the vibrancy view inside it follow a later
    // resize, here without a further call.
    EXPECT_EQ(card->geometry(), QRect(0, 0, 180, 90));
    EXPECT_EQ(vibrancy->geometry(), QRect(0, 0, 180, 90));
}

TEST_F(Styling, DescendantsComeDepthFirstInChildOrder) {
    QWidget root;
    root.setObjectName("root");
    // Makes a child and returns it, so that calls can be nested to build a deeper level, as with
    // a2 and a2x.
    auto named = [](QWidget* parent, const char* name) {
        auto* w = new QWidget(parent);
        w->setObjectName(name);
        return w;
    };
    QWidget* a = named(&root, "a");
    named(a, "a1");
    named(named(a, "a2"), "a2x");
    QWidget* b = named(&root, "b");
    named(b, "b1");
    QWidget other;
    other.setObjectName("other");

    QStringList order;
    for (QWidget* w : shell::descendants({&root, &other})) order << w->objectName();
    // A widget comes before its children and a whole branch before its next sibling: a2x precedes
    // b. The roots are part of the result, and the second begins when the first tree is done.
    EXPECT_EQ(order, QStringList({"root", "a", "a1", "a2", "a2x", "b", "b1", "other"}));
}

TEST_F(Styling, ARecursiveTintReachesTheLeavesAndAPlainOneOnlyTheView) {
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new Button(middle);
    shell::setTintColor(root, kRed, false);
    EXPECT_EQ(shell::tintColor(root), kRed);
    // The leaf is two levels down, so this also shows that the plain tint is not handed on from
    // parent to child by itself.
    EXPECT_NE(leaf->tint(), kRed);

    shell::setTintColor(root, kBlue, true);
    EXPECT_EQ(shell::tintColor(*middle), kBlue);
    EXPECT_EQ(leaf->tint(), kBlue) << "a button draws its template images in it";
}

TEST_F(Styling, ScaleIsPressFeedbackAndResetTakesItBack) {
    auto* view = onWhite(new StyledView);
    shell::setScale(*view, 0.9);
    EXPECT_DOUBLE_EQ(view->scale(), 0.9);
    shell::resetTransform(*view);
    EXPECT_DOUBLE_EQ(view->scale(), 1);
}

// --- Bars and controls

TEST_F(Styling, TheLargeTitleOffsetIsTheOnlyLargeTitleAttribute) {
    toolkit::NavigationBar bar;
    bar.resize(375, 120);
    // A bar that was never given an offset reads as 0.
    EXPECT_EQ(shell::largeTitleOffset(bar), 0);

    shell::applyGradientBackground(bar, kRed, kBlue);
    EXPECT_EQ(bar.titleColor(), QColor(Qt::white));
    // The gradient sets a colour for the large title too. It is checked here so that its loss
    // after the offset is written can be told from never having been set.
    ASSERT_TRUE(bar.largeTitleAttributes().color);

    bar.setPrefersLargeTitles(true);
    // Measured after the switch to large titles, so that the difference below holds the offset
    // alone and not a shift caused by the change of style.
    const int before = bar.titleLabel()->x();
    shell::setLargeTitleOffset(bar, 16);
    EXPECT_EQ(shell::largeTitleOffset(bar), 16);
    // The offset replaces the whole set of attributes instead of being merged into it. The order
    // of calls matters: a colour set before the offset is gone afterwards.
    EXPECT_FALSE(bar.largeTitleAttributes().color) << "writing the offset drops the other attributes";
    EXPECT_EQ(bar.titleLabel()->x(), before + 16);
}

TEST_F(Styling, AGradientBarRunsFromItsFirstColourToItsLastUnderWhiteTitles) {
    auto* bar = onWhite(new toolkit::NavigationBar, QSize(200, 44));
    shell::applyGradientBackground(*bar, kRed, kBlue);
    settle();
    const QImage image = picture(bar);
    // Both points lie on the middle row, 22 of 44, one pixel in from either end.
    EXPECT_TRUE(colorNear(colorAt(image, {1, 22}), kRed, 40));
    EXPECT_TRUE(colorNear(colorAt(image, {198, 22}), kBlue, 40));
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::white));
    bar->setPrefersLargeTitles(true);
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::white)) << "the large title too";
}

TEST_F(Styling, SegmentColoursGoToTheSelectedTextTintAndBackground) {
    toolkit::SegmentedControl control({"a", "b"});
    // The first colour is used twice, for the selected text and for the control's background. The
    // second is the tint of the selected segment.
    shell::applyColors(control, Qt::white, kRed);
    EXPECT_EQ(control.selectedTextColor(), QColor(Qt::white));
    EXPECT_EQ(control.selectedTint(), kRed);
    EXPECT_EQ(control.backgroundColor(), QColor(Qt::white));
}

TEST_F(Styling, ConfiguringOneSearchBarGivesLaterBarsItsCancelColour) {
    toolkit::SearchBar first;
    shell::configure(first, QStringLiteral("Find"), kRed, 14);
    EXPECT_EQ(first.placeholder(), "Find");
    EXPECT_EQ(first.cornerRadius(), 14);
    // The colour is stored as the default of the class as well as shown on this bar, which is why
    // TearDown() has to put the default back.
    EXPECT_EQ(first.cancelButtonColor(), kRed);

    // Made after the call and never configured itself, so its cancel colour can come from the
    // shared default alone.
    toolkit::SearchBar later;
    EXPECT_EQ(later.cancelButtonColor(), kRed);
    EXPECT_EQ(later.cornerRadius(), toolkit::SearchBar::kDefaultCornerRadius)
        << "only the cancel colour is shared";
}

// The colour of the most opaque pixel of an action's icon.
QColor iconInk(const QAction* action) {
    const QImage image = action->icon().pixmap(QSize(16, 16)).toImage();
    // Starts with an alpha of 0, and the comparison is strict, so fully transparent pixels are
    // passed over and the first of equally opaque ones wins. An icon without ink gives black, the
    // colour part of transparent.
    QColor ink = Qt::transparent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > ink.alpha()) ink = image.pixelColor(x, y);
    // Makes the result comparable with opaque colours even if the strongest pixel of a thin line
    // is partly see-through.
    ink.setAlpha(255);
    return ink;
}

TEST_F(Styling, FieldColoursReachTheFieldTextPlaceholderAndMagnifier) {
    toolkit::SearchBar bar;
    bar.setPlaceholder(QStringLiteral("Find"));
    // Three different colours, so that two of them swapped would be noticed. The magnifier has
    // none of its own and takes that of the text.
    shell::applyFieldColors(bar, kBlue, Qt::white, kRed);
    EXPECT_EQ(bar.fieldColor(), kBlue);
    EXPECT_EQ(bar.textColor(), QColor(Qt::white));
    EXPECT_EQ(bar.placeholderColor(), kRed);
    EXPECT_EQ(bar.placeholder(), "Find");
    // The action is found by its object name, which is the name of its symbol.
    const QAction* magnifier = bar.field()->findChild<QAction*>(QStringLiteral("magnifyingglass"));
    ASSERT_NE(magnifier, nullptr);
    EXPECT_TRUE(colorNear(iconInk(magnifier), Qt::white, 10));
}

TEST_F(Styling, TheBlackClearButtonIsDrawnBlack) {
    auto* bar = onWhite(new toolkit::SearchBar, QSize(200, 36));
    // The clear button is visible once there is text, and the test needs it to be there.
    bar->setText(QStringLiteral("chair"));
    ASSERT_TRUE(bar->clearAction()->isVisible());
    // The button must not be black to begin with, or the check after the call would prove nothing.
    EXPECT_FALSE(colorNear(iconInk(bar->clearAction()), Qt::black, 30));
    shell::applyBlackClearButton(*bar);
    EXPECT_EQ(bar->clearButtonColor(), QColor(Qt::black));
    EXPECT_TRUE(colorNear(iconInk(bar->clearAction()), Qt::black, 10));
}

TEST_F(Styling, ABottomShadowIsAHardOnePointLineUnderABorderlessWhiteField) {
    auto* field = onWhite(new toolkit::TextField, QSize(120, 30));
    shell::applyBottomShadow(*field, kRed);
    settle();
    EXPECT_FALSE(field->hasFrame());
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(field);
    ASSERT_TRUE(shadow);
    // An offset of 1 with no blur and full opacity turns the shadow into a line: the field's shape
    // moved down by one point, of which a single row shows below it.
    EXPECT_EQ(shadow->color, kRed);
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_DOUBLE_EQ(shadow->opacity, 1.0);
    EXPECT_DOUBLE_EQ(shadow->radius, 0);

    const QImage image = picture(host.get());
    // The field ends at 40 + 30 = 70, so the line fills the row from 70 to 71. The points are
    // taken at the middle of a row, 70.5 for the line and 71.5 for the one after it.
    EXPECT_TRUE(colorNear(colorAt(image, {100, 70.5}), kRed, 10)) << "the line under the field";
    EXPECT_TRUE(colorNear(colorAt(image, {100, 71.5}), Qt::white, 10)) << "one point, not blurred";
    EXPECT_TRUE(colorNear(colorAt(image, {150, 50}), Qt::white, 10)) << "the field itself is white";
}

TEST_F(Styling, AStyledFieldShowsItsPlaceholderByKeyOrTheKeyItself) {
    struct Case {
        QString key;
        QString shown;
    };
    for (const Case& c :
         {Case{"LOADING_TEXT", "Loading…"}, Case{"NO_SUCH_KEY_ANYWHERE", "NO_SUCH_KEY_ANYWHERE"}}) {
        SCOPED_TRACE(c.key.toStdString());
        toolkit::TextField field;
        shell::applyStyle(field, c.key, kRed, kBlue, Qt::white);
        EXPECT_EQ(field.placeholderText(), c.shown);
        EXPECT_EQ(field.placeholderColor(), kRed);
        // Base is the palette role Qt uses for the background of an entry field.
        EXPECT_EQ(field.palette().color(QPalette::Base), kBlue);
        EXPECT_FALSE(field.hasFrame());
        ASSERT_TRUE(toolkit::shadowOf(&field));
        // The last argument colours the shadow, which serves as the line under the field.
        EXPECT_EQ(toolkit::shadowOf(&field)->color, QColor(Qt::white));
    }
}

TEST_F(Styling, AButtonWaitingShowsAWhiteSpinnerInItsMiddleInPlaceOfTheTitle) {
    auto* button = onWhite(new Button(QStringLiteral("Send")), QSize(120, 40));
    shell::showActivityIndicator(*button);
    // The title is emptied, not covered. Whoever ends the waiting has to set it again.
    EXPECT_EQ(button->titleFor(Button::State::Normal), "");
    toolkit::ActivityIndicator* spinner = button->activityIndicator();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    // Compared through the centres, so the spinner may have any size as long as it lies in the
    // middle.
    EXPECT_EQ(spinner->geometry().center(), button->rect().center());
}

TEST_F(Styling, AnImageWithABackgroundSetsBothForTheSameStateOnly) {
    Button button;
    shell::setImage(button, QStringLiteral("header_blue_back_icon"), kRed, Button::State::Highlighted);
    EXPECT_EQ(button.backgroundColorFor(Button::State::Highlighted), kRed);
    EXPECT_NE(button.backgroundColorFor(Button::State::Normal), kRed);
    // The size that is read belongs to the image of the normal state, so an image set for the
    // highlighted state alone leaves it empty.
    EXPECT_TRUE(shell::sizeImage(button).isEmpty()) << "nothing for the normal state";
}

TEST_F(Styling, SizeImageReadsTheShownImageAndRedrawsOnlyAnExistingOne) {
    Button bare;
    EXPECT_EQ(shell::sizeImage(bare), QSizeF(0, 0));
    shell::setSizeImage(bare, QSizeF(40, 40));
    EXPECT_EQ(shell::sizeImage(bare), QSizeF(0, 0));
    // Compared with a fresh button, since a size remembered for a later image could change the
    // hint even though sizeImage() still reads zero.
    EXPECT_EQ(bare.sizeHint(), Button().sizeHint()) << "writing changes nothing without an image";

    Button withImage;
    withImage.setImage(QStringLiteral("header_blue_back_icon"));
    // The image's own size, before anything has been written.
    EXPECT_EQ(shell::sizeImage(withImage), QSizeF(24, 24));
    shell::setSizeImage(withImage, QSizeF(40, 40));
    EXPECT_EQ(shell::sizeImage(withImage), QSizeF(40, 40));
}

TEST_F(Styling, InlineImagesReplaceEveryLiteralToken) {
    struct Case {
        QString text;
        QString token;
        int images;
        QString shown;
    };
    // U+FFFC is the object replacement character, which stands in the text for an inline image.
    // There is one for each token that was replaced.
    const QString obj = QString(QChar(0xFFFC));
    const QList<Case> cases = {
        {"Tap %1$@ then %1$@", "%1$@", 2, "Tap " + obj + " then " + obj},
        {"Nothing to replace", "%1$@", 0, "Nothing to replace"},
        // Pattern characters are themselves: "a.c" is not "abc".
        {"abc a.c", "a.c", 1, "abc " + obj},
        {"(x) (x)", "(x)", 2, obj + " " + obj},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        toolkit::AttributedLabel label;
        // The token is plain text and not a pattern. In a regular expression the $ of %1$@ would
        // mean the end of the text, and (x) would be a group that matches the x alone and leaves
        // the brackets behind.
        shell::setText(label, c.text, c.token, QStringLiteral("header_blue_back_icon"));
        EXPECT_EQ(label.inlineImageCount(), c.images);
        EXPECT_EQ(label.text(), c.shown);
    }
}

TEST_F(Styling, AMissingInlineImageLeavesAnEmptyPlace) {
    toolkit::AttributedLabel label;
    shell::setText(label, QStringLiteral("Play %1$@ now"), QStringLiteral("%1$@"),
                   QStringLiteral("no_such_image"));
    // The token is replaced even when the image cannot be found, so the user does not see the raw
    // placeholder and the words around it keep their places.
    EXPECT_EQ(label.inlineImageCount(), 1);
    EXPECT_EQ(label.text(), "Play " + QString(QChar(0xFFFC)) + " now");
}

TEST_F(Styling, SizeToFitHeightKeepsTheWidthAndTakesTheWrappedHeight) {
    toolkit::AttributedLabel label(QStringLiteral("a text long enough to wrap over several lines here"));
    label.setNumberOfLines(0);
    // The height of 10 is too small for the text on purpose, and the position is not at the
    // origin, so a change to either can be seen.
    label.setGeometry(5, 7, 80, 10);
    shell::sizeToFitHeight(label);
    EXPECT_EQ(label.geometry().topLeft(), QPoint(5, 7));
    EXPECT_EQ(label.width(), 80);
    // At a width of 80 the text needs several lines. The exact height depends on the font, so the
    // test asks for more than 30 and not for a number.
    EXPECT_GT(label.height(), 30);
}

TEST_F(Styling, OnlyADisclosureChevronTakesTheIndicatorColour) {
    using Accessory = toolkit::TableViewCell::Accessory;
    for (Accessory accessory : {Accessory::None, Accessory::Checkmark}) {
        toolkit::TableViewCell cell;
        cell.setAccessory(accessory);
        // Read after the accessory is set, so the comparison covers the colour call alone.
        const QColor before = cell.accessoryTint();
        shell::setDisclosureIndicatorColor(cell, kRed);
        EXPECT_EQ(cell.accessoryTint(), before);
    }
    toolkit::TableViewCell cell;
    cell.setAccessory(Accessory::DisclosureIndicator);
    // Black instead of red, on a new cell, so the expected colour cannot be left over from the
    // calls in the loop.
    shell::setDisclosureIndicatorColor(cell, Qt::black);
    EXPECT_EQ(cell.accessoryTint(), QColor(Qt::black));
}

} // namespace
