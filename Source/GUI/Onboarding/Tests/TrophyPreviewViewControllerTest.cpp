// The trophy preview card: the size it asks for by its picture's shape, its three texts
// and their fonts, the picture's side on a tablet and a phone with the texts chained
// around it, black and white while locked, and the texts alone around the centre
// without a picture.
#include <gtest/gtest.h>

#include <memory>

#include "GUI/Bindings/Trophy2.h"
#include "GUI/Onboarding/Tests/TrophyTestImages.h"
#include "GUI/Onboarding/TrophyPreviewViewController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace trophy_preview_test {

using onboarding::TrophyPreviewViewController;
using onboarding::testing::TrophyTestImages;

// Unlocked unless told otherwise, so that the size, text and layout tests work with the plain
// coloured picture. The 50 points are what the points label turns into "+ 50 XP".
bindings::Trophy2 trophy(const char* id, bool unlocked = true) {
    bindings::Trophy2 made;
    made.id = id;
    made.unlocked = unlocked;
    made.title = "Four Seasons";
    made.description = "Change the season of your project 4 times.";
    made.rewardPoints = 50;
    return made;
}

// The cards are loaded directly, without a window. Each test holds its cards in local variables,
// so they are destroyed before `TearDown` takes the test pictures away.
class TrophyPreviewTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        images_ = std::make_unique<TrophyTestImages>();
    }
    void TearDown() override {
        images_.reset();
        UiTestApp::TearDown();
    }

    // The card of `shown` in a root of `size`, loaded.
    std::unique_ptr<TrophyPreviewViewController> card(const bindings::Trophy2& shown,
                                                      QSize size = QSize(300, 500)) {
        auto made = std::make_unique<TrophyPreviewViewController>(shown);
        // Resized before loading, because the size the card asks for and the places of its parts
        // are checked against this root size.
        made->resize(size);
        made->loadViewIfNeeded();
        return made;
    }

    std::unique_ptr<TrophyPreviewViewController> card_;
    std::unique_ptr<TrophyTestImages> images_;
};

TEST_F(TrophyPreviewTest, AsksForTheFullWidthOfALandscapePictureAndTheFullHeightOtherwise) {
    struct Case {
        const char* id;
        QSize root;
        QSizeF preferred;
    };
    // In a root of 300 by 500 the wide picture, twice as wide as high, takes the full width of 300
    // and so a height of 150. The square one takes the full height of 500 and so a width of 500,
    // which may exceed the root's 300: the request is not cut to fit. At 400 by 260 the height
    // again decides, giving 260 by 260.
    for (const Case& c : {Case{"wide_medal", QSize(300, 500), QSizeF(300, 150)},
                          Case{"square_medal", QSize(300, 500), QSizeF(500, 500)},
                          Case{"square_medal", QSize(400, 260), QSizeF(260, 260)}}) {
        SCOPED_TRACE(c.id);
        const auto preview = card(trophy(c.id), c.root);
        EXPECT_NEAR(preview->preferredContentSize().width(), c.preferred.width(), 1e-9);
        EXPECT_NEAR(preview->preferredContentSize().height(), c.preferred.height(), 1e-9);
    }
}

TEST_F(TrophyPreviewTest, ShowsTheTitleDescriptionAndPointsCentredInTheirFonts) {
    const auto preview = card(trophy("square_medal"));
    struct Case {
        toolkit::AttributedLabel* label;
        QString text;
        QFont font;
    };
    for (const Case& c :
         {Case{preview->titleLabel(), QStringLiteral("Four Seasons"), toolkit::Fonts::bold(30)},
          Case{preview->descriptionLabel(), QStringLiteral("Change the season of your project 4 times."),
               toolkit::Fonts::system(20, toolkit::Fonts::Weight::Medium)},
          Case{preview->pointsLabel(), QStringLiteral("+ 50 XP"), toolkit::Fonts::system(10)}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_EQ(c.label->font(), c.font);
        EXPECT_EQ(c.label->numberOfLines(), 0);
        // The card itself is not shown, so `isVisible()` would be false for its children;
        // `isVisibleTo` asks whether the label would appear once the card does.
        EXPECT_TRUE(c.label->isVisibleTo(preview.get()));
    }
    // A trophy without a title or description shows empty texts.
    const auto bare = card([] {
        bindings::Trophy2 made;
        made.id = "square_medal";
        return made;
    }());
    // Qt treats a null and an empty string as equal, so either one passes. The points label is not
    // left blank in the same situation: it shows a zero.
    EXPECT_EQ(bare->titleLabel()->text(), QString());
    EXPECT_EQ(bare->pointsLabel()->text(), QStringLiteral("+ 0 XP"));
}

TEST_F(TrophyPreviewTest, ThePictureIsACentredSquareByDeviceWithTheTextsChainedAroundIt) {
    struct Case {
        const char* name;
        toolkit::DeviceProfile::Values device;
        double side;
    };
    for (const Case& c : {Case{"tablet", toolkit::testing::UiEnvironment::tablet(), 190},
                          Case{"phone", toolkit::testing::UiEnvironment::phone(), 220}}) {
        SCOPED_TRACE(c.name);
        // The device is set before the card is made, since the side of the picture depends on it.
        toolkit::DeviceProfile::current().set(c.device);
        const auto preview = card(trophy("square_medal"), QSize(320, 600));
        const QRect image = preview->imageView()->geometry();
        EXPECT_TRUE(preview->imageView()->isVisibleTo(preview.get()));
        EXPECT_EQ(preview->imageView()->contentMode(), toolkit::ImageView::ContentMode::AspectFill);
        // On the tablet the picture starts at (320 - 190) / 2 = 65 across and (600 - 190) / 2 =
        // 205 down; on the phone, at 50 and 190.
        EXPECT_EQ(QRectF(image), QRectF((320 - c.side) / 2, (600 - c.side) / 2, c.side, c.side));
        const QRect title = preview->titleLabel()->geometry();
        const QRect description = preview->descriptionLabel()->geometry();
        const QRect points = preview->pointsLabel()->geometry();
        // The edge is computed as y plus height because `QRect::bottom()` is one less than that.
        // On the tablet the title ends at 205 - 20 = 185 and the description starts at 205 + 190 +
        // 20 = 415.
        EXPECT_EQ(title.y() + title.height(), image.y() - 20);
        EXPECT_EQ(description.y(), image.y() + image.height() + 20);
        EXPECT_EQ(points.y(), description.y() + description.height() + 3);
        for (const QRect& label : {title, description, points}) {
            // The texts keep 8 points free on either side of the root, whatever the picture's
            // width, which leaves them 304 of the 320.
            EXPECT_EQ(label.x(), 8);
            EXPECT_EQ(label.width(), 320 - 16);
            EXPECT_GT(label.height(), 0);
        }
    }
}

TEST_F(TrophyPreviewTest, ALockedTrophysPictureIsBlackAndWhite) {
    for (const bool unlocked : {true, false}) {
        SCOPED_TRACE(unlocked);
        const auto preview = card(trophy("square_medal", unlocked));
        const QImage shown = preview->imageView()->image();
        ASSERT_FALSE(shown.isNull());
        // Read from the image the view holds; the painted card is checked separately below, so a
        // wrong conversion can be told from wrong painting.
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(TrophyTestImages::isGrey(middle), !unlocked);
        // Unlike the cell, the card does not fade its picture: the unlocked one must match the
        // medal's colour within 2 on the white ground.
        const QImage painted = toolkit::testing::picture(preview.get(), 1.0, Qt::white);
        const QColor seen =
            toolkit::testing::colorAt(painted, QRectF(preview->imageView()->geometry()).center());
        if (unlocked)
            EXPECT_TRUE(toolkit::testing::colorNear(seen, onboarding::testing::kMedalColour, 2));
        else
            EXPECT_TRUE(TrophyTestImages::isGrey(seen)) << seen.name().toStdString();
    }
}

TEST_F(TrophyPreviewTest, WithoutAPictureTheTextsHangOnTheCentreAndNoSizeIsAsked) {
    const auto preview = card(trophy("no_such_medal", false), QSize(300, 500));
    EXPECT_FALSE(preview->imageView()->isVisibleTo(preview.get()));
    EXPECT_TRUE(preview->imageView()->image().isNull());
    // `isEmpty()` holds as soon as either side is zero or less, so no particular size is demanded
    // here.
    EXPECT_TRUE(preview->preferredContentSize().isEmpty());
    const QRect title = preview->titleLabel()->geometry();
    const QRect description = preview->descriptionLabel()->geometry();
    // Half of the root's height of 500 is 250. The gaps of 20 are the same as around a picture, as
    // if one of no height sat on the centre: the title ends at 230 and the description starts at
    // 270.
    EXPECT_EQ(title.y() + title.height(), 250 - 20);
    EXPECT_EQ(description.y(), 250 + 20);
    EXPECT_EQ(preview->pointsLabel()->geometry().y(), description.y() + description.height() + 3);
}

} // namespace trophy_preview_test
