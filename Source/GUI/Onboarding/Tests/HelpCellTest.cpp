// The help grid's cell and its model, the preview of a topic, and the theme list.
#include <gtest/gtest.h>

#include "GUI/Onboarding/AllThemesViewController.h"
#include "GUI/Onboarding/HelpCell.h"
#include "GUI/Onboarding/HelpPreviewViewController.h"
#include "GUI/Onboarding/Support.h"
#include "GUI/Onboarding/Tests/HelpPagesFixture.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/RoundedImageView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

using onboarding::AllThemesViewController;
using onboarding::Help;
using onboarding::HelpCell;
using onboarding::HelpPreviewViewController;
using onboarding::Support;

namespace {

class HelpCellTest : public toolkit::testing::UiTestApp {};

// Looks at a cell as constructed, before any configure(), so these are the values a new cell
// brings with it.
TEST_F(HelpCellTest, ACellIsRoundedWithABorderedPictureAndASpinnerHiddenWhenStopped) {
    HelpCell cell;
    // The name is compared with the constant and the constant with its literal text, so changing
    // the identifier in one place alone fails here.
    EXPECT_EQ(cell.objectName(), QString::fromLatin1(HelpCell::kReuseIdentifier));
    EXPECT_EQ(QString::fromLatin1(HelpCell::kReuseIdentifier), QStringLiteral("HelpCell"));
    EXPECT_DOUBLE_EQ(cell.cornerRadius(toolkit::StyledView::TopLeft), 5);
    EXPECT_DOUBLE_EQ(cell.mediaView()->cornerRadius(toolkit::StyledView::BottomRight), 5);
    EXPECT_DOUBLE_EQ(cell.imageView()->cornerRadius(), 5);
    EXPECT_EQ(cell.imageView()->borderColor(), toolkit::StandardColors::lightGray.toQColor());
    EXPECT_DOUBLE_EQ(cell.imageView()->borderWidth(), 0.5);
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());
    EXPECT_TRUE(cell.loading()->hidesWhenStopped());
    // isHidden() is used rather than isVisible(), because the cell itself is never shown and its
    // children would count as not visible whatever their own state. The start and stop below show
    // that stopping hides the spinner again.
    EXPECT_TRUE(cell.loading()->isHidden());
    cell.loading()->startAnimating();
    cell.loading()->stopAnimating();
    EXPECT_TRUE(cell.loading()->isHidden());
}

TEST_F(HelpCellTest, AHelpOfTheHelpScreenShowsOnlyItsTitleAndPicture) {
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const Help help(picture, QStringLiteral("Snapping"));
    // The constructor taking a picture and a title leaves the optional parts unset, not merely
    // empty, and does not mark the entry as a video.
    EXPECT_FALSE(help.description.has_value());
    EXPECT_FALSE(help.tips.has_value());
    EXPECT_FALSE(help.isVideo);

    HelpCell cell;
    cell.configure(help);
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("Snapping"));
    // QImage compares by size and content, so the check does not depend on the view holding the
    // same object.
    EXPECT_EQ(cell.imageView()->image(), picture);

    // A reused cell configured with an entry without title or picture shows neither.
    cell.configure(Support());
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());
    EXPECT_TRUE(cell.imageView()->image().isNull());
}

TEST_F(HelpCellTest, ThePictureAndTheMediaViewShareTheAreaAboveTheTitle) {
    QWidget& host = window(QSize(375, 400));
    // The host is the cell's Qt parent and deletes it, so the test needs only a reference.
    auto& cell = *new HelpCell(&host);
    cell.setGeometry(0, 0, 160, 200);
    cell.show();
    settle();
    // The title takes kTitleHeight from the bottom of the 200 pixels, and the picture gets the
    // rest over the full width of 160.
    const QRect picture(0, 0, 160, 200 - static_cast<int>(HelpCell::kTitleHeight));
    EXPECT_EQ(cell.imageView()->geometry(), picture);
    EXPECT_EQ(cell.mediaView()->geometry(), picture);
    // QRect::bottom() is top plus height minus one, so the added 1 gives the first row below the
    // picture: the title adjoins it with neither gap nor overlap.
    EXPECT_EQ(cell.titleLabel()->geometry().top(), picture.bottom() + 1);
    EXPECT_TRUE(picture.contains(cell.loading()->geometry()));
}

// --- Preview ----------------------------------------------------------------------------

class HelpPreviewTest : public toolkit::testing::UiTestApp {
protected:
    // The tests add pictures here by name, and the previews look them up through pictures.store().
    onboarding::testing::PictureFolder pictures;
};

TEST_F(HelpPreviewTest, ThePreferredSizeFitsThePictureToTheViewsWidthOrHeight) {
    const QString title = toolkit::Texts::get(QStringLiteral("HELP_07_SNAP_TITLE"));
    // The tip table is keyed by localised title, so the title must come from Texts in the language
    // the table was built in. The ASSERT stops the test before a picture is added under an empty
    // name.
    const QString imageName = onboarding::helpTipImages().value(title);
    ASSERT_FALSE(imageName.isEmpty());
    struct Case {
        const char* name;
        QSize picture;
        QSize view;
        QSizeF preferred;
    };
    // A picture wider than it is high takes the view's width: 200×100 in a 300 wide view gives 300
    // × 100/200 = 150 high, even though the view is only 100 high. Otherwise it takes the view's
    // height: 100×200 at 240 high gives 240 × 100/200 = 120 wide.
    const Case cases[] = {
        {"wide: the view's width", {200, 100}, {300, 100}, {300, 150}},
        {"square: the view's height", {80, 80}, {300, 240}, {240, 240}},
        {"tall: the view's height", {100, 200}, {300, 240}, {120, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row stores its picture under the same name and then builds a new preview. The
        // check of the image size below makes sure that the preview got this row's picture and not
        // the one before.
        pictures.add(imageName, c.picture);
        HelpPreviewViewController preview(title, &pictures.store());
        // The view gets its size first because the preferred size is worked out from it. The
        // preview is not shown in this test, so loadViewIfNeeded() has to load the view.
        preview.resize(c.view);
        preview.loadViewIfNeeded();
        EXPECT_EQ(preview.imageView()->image().size(), c.picture);
        EXPECT_EQ(preview.preferredContentSize(), c.preferred);
        EXPECT_EQ(preview.sizeHint(), c.preferred.toSize());
    }
}

TEST_F(HelpPreviewTest, ThePictureFillsTheViewAndFollowsItsSize) {
    const QString title = toolkit::Texts::get(QStringLiteral("HELP_07_SNAP_TITLE"));
    pictures.add(onboarding::helpTipImages().value(title), QSize(200, 100));
    QWidget& host = window(QSize(375, 400));
    auto& preview = *new HelpPreviewViewController(title, &pictures.store(), &host);
    EXPECT_EQ(preview.tip(), title);
    preview.resize(300, 200);
    preview.show();
    settle();
    EXPECT_EQ(preview.imageView()->parentWidget(), &preview);
    // The picture is 2:1 and the view 3:2, so the two shapes differ; the image view must still
    // cover the whole rectangle.
    EXPECT_EQ(preview.imageView()->contentMode(), toolkit::ImageView::ContentMode::AspectFill);
    EXPECT_EQ(preview.imageView()->geometry(), preview.rect());
    preview.resize(180, 120);
    // The new size reaches the image view through layout, so events have to settle before its
    // geometry is read.
    settle();
    EXPECT_EQ(preview.imageView()->geometry(), QRect(0, 0, 180, 120));
}

TEST_F(HelpPreviewTest, ATitleWithoutPictureAsksForTheViewsOwnSize) {
    // No tip image belongs to this title, so there are no proportions to fit and the preferred
    // size falls back to the 250×180 set below.
    HelpPreviewViewController preview(QStringLiteral("No such topic"), &pictures.store());
    preview.resize(250, 180);
    preview.loadViewIfNeeded();
    EXPECT_TRUE(preview.imageView()->image().isNull());
    EXPECT_EQ(preview.preferredContentSize(), QSizeF(250, 180));
}

TEST_F(HelpPreviewTest, APreviewNeverShownLetsGoOfItsPictureView) {
    // A QPointer turns null when its object is destroyed, so after the inner scope it tells
    // whether the picture view went with its controller, although the preview was neither shown
    // nor loaded explicitly.
    QPointer<toolkit::ImageView> view;
    {
        HelpPreviewViewController preview(QStringLiteral("Topic"), &pictures.store());
        view = preview.imageView();
    }
    EXPECT_TRUE(view.isNull());
}

// --- Theme list -------------------------------------------------------------------------

class AllThemesTest : public toolkit::testing::UiTestApp {};

TEST_F(AllThemesTest, TheRegisteredListIsEmpty) {
    // The screen is made by its registered name, so this also covers the registration; the ASSERT
    // stops before a null pointer is used.
    auto* themes = toolkit::ScreenRegistry::instantiateAs<AllThemesViewController>(
        QString::fromLatin1(AllThemesViewController::kScreenName));
    ASSERT_NE(themes, nullptr);
    window(QSize(375, 667), themes);
    settle();
    EXPECT_TRUE(themes->items().isEmpty());
    EXPECT_EQ(themes->tableView()->numberOfItems(0), 0);
    EXPECT_TRUE(themes->tableView()->visibleCells().isEmpty());
}

TEST_F(AllThemesTest, ItemsBecomeDisclosureRowsThatSelectNothing) {
    auto* themes = new AllThemesViewController();
    window(QSize(375, 667), themes);
    // The items arrive after the screen is in its window, so the table has to take up the change.
    // Settling and forcing the layout come before visibleCells() is read, since cells are wanted
    // for the new rows.
    themes->setItems({QStringLiteral("Rooms"), QStringLiteral("Roofs")});
    settle();
    toolkit::layoutIfNeeded(themes->tableView());
    const QList<toolkit::CollectionViewCell*> cells = themes->tableView()->visibleCells();
    ASSERT_EQ(cells.size(), 2);
    QStringList texts;
    for (toolkit::CollectionViewCell* cell : cells) {
        // visibleCells() hands out the base type. The cast gives null for any other kind of cell,
        // and the ASSERT then ends the test before the row is used.
        auto* row = qobject_cast<toolkit::TableViewCell*>(cell);
        ASSERT_NE(row, nullptr);
        texts.append(row->text());
        EXPECT_EQ(row->accessory(), toolkit::TableViewCell::Accessory::DisclosureIndicator);
        EXPECT_EQ(row->selectionStyle(), toolkit::TableViewCell::SelectionStyle::None);
    }
    // Sorted so that the check does not depend on the order in which visibleCells() returns the
    // rows; "Roofs" comes before "Rooms" because f sorts before m.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Roofs"), QStringLiteral("Rooms")}));
}

} // namespace
