/*
 * Tests the tag button and the cell that wraps it, both by asking for their properties and by
 * drawing them and reading pixels back. The fixture opens a 400 by 300 window, and the widgets
 * under test are placed in its root view. The button is checked per style and per state against
 * named colours. The cell tests configure one cell, sometimes twice, and look at what it shows,
 * what it keeps and where its button lies. The last test puts cells into a collection view and
 * clicks on one; there the data source and delegate are a local object that has to be detached
 * before the test ends.
 */
#include "GUI/Community/CommunityTagButton.h"
#include "GUI/Community/CommunityTagCell.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace community {
namespace {

using toolkit::Button;
using toolkit::NamedColors;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

constexpr QSize kTagSize(120, 36);

// A window whose root view holds what the test puts in it.
class TagTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        // The base fixture goes first, since window() is called on what it has set up.
        UiTestApp::SetUp();
        root = new toolkit::ViewController();
        window(QSize(400, 300), root);
    }

    toolkit::ViewController* root = nullptr;
};

// ---- The button ----

TEST_F(TagTest, ButtonColoursFollowItsStyleInBothStates) {
    struct Case {
        const char* name;
        std::optional<TagType> type;
        const char* normalBackground;
        const char* selectedBackground;
        const char* normalTitle;
        const char* selectedTitle;
        const char* border;
    };
    // The filter is the odd one: its normal background is the plain primary one, and its selected
    // look is the blue fade that a category shows when normal. A button with no type is expected
    // to have the same five colours as a keyword.
    const Case cases[] = {
        {"keyword", TagType::keyword, "HomeOrangeFadeColor", "HomeOrangeColor", "HomeOrangeColor",
         "TextTertiaryColor", "HomeOrangeColor"},
        {"category", TagType::category, "HomeBlueFadeColor", "HomeBlueColor", "HomeBlueColor",
         "TextTertiaryColor", "HomeBlueColor"},
        {"award", TagType::award, "HomeGreenFadeColor", "HomeGreenColor", "HomeGreenColor",
         "TextTertiaryColor", "HomeGreenColor"},
        {"filter", TagType::filter, "BackgroundPrimaryColor", "HomeBlueFadeColor", "TextPrimaryColor",
         "HomeBlueColor", "HomeBlueColor"},
        {"no type", std::nullopt, "HomeOrangeFadeColor", "HomeOrangeColor", "HomeOrangeColor",
         "TextTertiaryColor", "HomeOrangeColor"},
    };
    for (const Case& c : cases) {
        auto* button = new CommunityTagButton(root->view());
        button->setGeometry(QRect(QPoint(10, 10), kTagSize));
        // Both attributed titles are left out, so the plain title and the style's own colours
        // decide what is shown.
        button->configure(c.type, QStringLiteral("Loft"), std::nullopt, std::nullopt);
        button->show();
        EXPECT_EQ(button->type(), c.type) << c.name;
        EXPECT_EQ(button->titleFor(Button::State::Normal), QStringLiteral("Loft")) << c.name;
        EXPECT_EQ(button->titleColorFor(Button::State::Normal), NamedColors::named(c.normalTitle)) << c.name;
        EXPECT_EQ(button->titleColorFor(Button::State::Selected), NamedColors::named(c.selectedTitle))
            << c.name;

        // The same button is switched from normal to selected, so the second round also shows that
        // a change of state repaints the background while the border colour stays.
        for (const bool selected : {false, true}) {
            button->setSelected(selected);
            // At two pixels to the point, x = 0.25 falls in pixel 0, inside the border, and x =
            // 1.75 falls in pixel 3, past the border's two pixels.
            const QImage shot = picture(button, 2.0);
            // Half of 36 points is 18, far enough from the top and bottom that the rounded corners
            // do not reach the sampled edge.
            const double middle = kTagSize.height() / 2.0;
            // A border one point wide, then the background; outside the rounded corner nothing.
            EXPECT_TRUE(colorNear(colorAt(shot, {0.25, middle}), NamedColors::named(c.border))) << c.name;
            EXPECT_TRUE(colorNear(colorAt(shot, {1.75, middle}),
                                  NamedColors::named(selected ? c.selectedBackground : c.normalBackground)))
                << c.name << (selected ? " selected" : " normal");
            EXPECT_EQ(colorAt(shot, {0.5, 0.5}).alpha(), 0) << c.name;
        }
        // The check works in both directions: a filter's tint must be fully transparent, and the
        // tint of the other types, no type included, must not be.
        EXPECT_EQ(button->tint().alpha() == 0, c.type == TagType::filter) << c.name;
        // Without this the buttons would pile up at the same position under the root view until it
        // is destroyed.
        delete button;
    }
}

TEST_F(TagTest, AttributedTitlesGiveEachStateItsSymbolTextAndColour) {
    auto* button = new CommunityTagButton(root->view());
    // No plain title is given, so text and title colours can only come from the two attributed
    // titles, the normal one first and the selected one second.
    button->configure(TagType::filter, std::nullopt,
                      TagAttributedTitle{"line.3.horizontal", "All", Qt::darkGray},
                      TagAttributedTitle{"checkmark", "All", Qt::red});
    EXPECT_EQ(button->titleFor(Button::State::Normal), QStringLiteral("All"));
    EXPECT_EQ(button->titleColorFor(Button::State::Normal), QColor(Qt::darkGray));
    EXPECT_EQ(button->titleColorFor(Button::State::Selected), QColor(Qt::red));
    // The style's backgrounds still apply.
    EXPECT_EQ(button->backgroundColorFor(Button::State::Selected), NamedColors::named("HomeBlueFadeColor"));
}

// ---- The cell ----

CommunityTagLocalized tag(const char* id) {
    // The id fills the first and third fields around a fixed second one, so records made from
    // different ids differ in two places.
    return {id, "style", id};
}

// One cell is configured twice, as happens when a list reuses it. The second call asks for no mark
// and gives no record, and must undo what the first call set.
TEST_F(TagTest, CellReusedForAnotherTagResetsItsMarkAndTag) {
    auto* cell = new CommunityTagCell(root->view());
    cell->setGeometry(QRect(QPoint(10, 10), kTagSize));
    cell->show();
    // The last three arguments are whether the delete mark shows, the tag record the cell keeps,
    // and whether the button's insets are removed.
    cell->configure(TagType::keyword, QStringLiteral("Loft"), std::nullopt, true, tag("loft"), false);
    // isHidden() reports the widget's own hidden flag, so the check does not depend on whether its
    // ancestors are on screen.
    EXPECT_FALSE(cell->deleteImage()->isHidden());
    EXPECT_EQ(cell->tagStruct(), tag("loft"));

    // An official tag of the share form: no mark; a project page's tag: no record.
    cell->configure(TagType::keyword, QStringLiteral("Best of"), std::nullopt, false, std::nullopt, false);
    EXPECT_TRUE(cell->deleteImage()->isHidden());
    EXPECT_EQ(cell->tagStruct(), std::nullopt);
    EXPECT_EQ(cell->tagButton()->titleFor(Button::State::Normal), QStringLiteral("Best of"));
}

TEST_F(TagTest, DeleteMarkIsTintedByStyle) {
    // A category and a filter share one colour, so blue is expected twice.
    const std::pair<std::optional<TagType>, const char*> cases[] = {{TagType::keyword, "HomeOrangeColor"},
                                                                    {TagType::category, "HomeBlueColor"},
                                                                    {TagType::award, "HomeGreenColor"},
                                                                    {TagType::filter, "HomeBlueColor"}};
    for (const auto& [type, colour] : cases) {
        auto* cell = new CommunityTagCell(root->view());
        cell->setGeometry(QRect(QPoint(10, 10), kTagSize));
        cell->show();
        cell->configure(type, QStringLiteral("Loft"), std::nullopt, true, std::nullopt, false);
        // The layout is run by hand because the picture is taken straight away, without a return
        // to the event loop that could place the mark first.
        toolkit::runLayout(cell);
        // On the disc, away from the cross in its middle.
        EXPECT_TRUE(
            colorNear(colorAt(picture(cell->deleteImage(), 2.0), {7, 1.5}), NamedColors::named(colour)))
            << colour;
        delete cell;
    }
}

TEST_F(TagTest, RemovingInsetsLetsTheButtonFillTheCell) {
    auto* cell = new CommunityTagCell(root->view());
    cell->setGeometry(QRect(QPoint(10, 10), kTagSize));
    cell->show();
    cell->configure(TagType::filter, QStringLiteral("Loft"), std::nullopt, false, tag("loft"), false);
    toolkit::runLayout(cell);
    EXPECT_EQ(cell->tagButton()->geometry().topLeft(),
              QPoint(int(CommunityTagCell::kButtonInset), int(CommunityTagCell::kButtonInset)));

    // Only the last argument changes. No runLayout() follows this time, so the zero constants must
    // have reached the button's geometry by the time it is read below.
    cell->configure(TagType::filter, QStringLiteral("Loft"), std::nullopt, false, tag("loft"), true);
    EXPECT_EQ(cell->buttonTopConstraint().constant(), 0);
    EXPECT_EQ(cell->buttonLeadingConstraint().constant(), 0);
    EXPECT_EQ(cell->tagButton()->geometry(), QRect(QPoint(0, 0), kTagSize));
}

// A list of three tags; selections are recorded.
class TagList : public toolkit::CollectionViewDataSource, public toolkit::CollectionViewDelegate {
public:
    int numberOfItems(toolkit::CollectionView&, int) override { return 3; }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        auto* cell =
            view.dequeueCell<CommunityTagCell>(QString::fromLatin1(CommunityTagCell::kReuseIdentifier), path);
        // The cell is configured on each request, so one that comes back from reuse takes the
        // title of its new item: item 1 shows "Tag 1".
        cell->configure(TagType::filter, QStringLiteral("Tag %1").arg(path.item), std::nullopt, false,
                        std::nullopt, false);
        return cell;
    }
    void didSelectItem(toolkit::CollectionView&, const toolkit::IndexPath& path) override {
        // Appending instead of overwriting lets a click that is reported twice show up as two
        // entries.
        selected.push_back(path.item);
    }
    std::vector<int> selected;
};

// The click is aimed at the centre of the button, yet it has to act on the cell: the delegate
// hears of item 1 once, the cell becomes selected and the button reports no press.
TEST_F(TagTest, ClickOnTheTitleSelectsTheCellAndNotTheButton) {
    TagList list;
    auto* view = new toolkit::CollectionView();
    view->collectionLayout().setItemSize(QSizeF(kTagSize));
    // The identifier has to be registered before the list asks for cells, because cellForItem()
    // dequeues by that same identifier.
    view->registerCell(QString::fromLatin1(CommunityTagCell::kReuseIdentifier),
                       [] { return new CommunityTagCell(); });
    view->setDataSource(&list);
    view->setDelegate(&list);
    (new QVBoxLayout(root->view()))->addWidget(view);
    // Gives the new layout and the list time to fill, since the cell of item 1 is looked for among
    // the visible ones next.
    settle();
    CommunityTagCell* cell = nullptr;
    // The cell is picked by its index path, so the test does not rely on the order in which the
    // visible cells are returned.
    for (toolkit::CollectionViewCell* visible : view->visibleCells())
        if (visible->indexPath().item == 1) cell = qobject_cast<CommunityTagCell*>(visible);
    ASSERT_NE(cell, nullptr);
    int presses = 0;
    // Counting pressed and not clicked also catches a press that the button takes without
    // completing a click.
    QObject::connect(cell->tagButton(), &QAbstractButton::pressed, cell, [&presses] { ++presses; });

    toolkit::testing::tap(cell, cell->tagButton()->geometry().center());
    settle();
    EXPECT_EQ(list.selected, std::vector<int>{1});
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(presses, 0);
    // `list` is a local object while the view belongs to the window, which is still there when the
    // test body ends, so both pointers are cleared before `list` goes out of scope.
    view->setDataSource(nullptr);
    view->setDelegate(nullptr);
}

} // namespace
} // namespace community
