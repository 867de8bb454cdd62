// The help's pictures and the tutorial's animations as shipped under Data/GUI/Common/:
// every one is there within its limits, and each animation plays in a tutorial card as
// the guided tutorial shows it.
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <memory>

#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "HelpMediaCheck.h"
#include "Platform/BuildTree.h"

namespace {

// The path is built from the VELMORA_DATA_DIR macro, so these tests read the real data and not a
// temporary copy.
QString shippedFolder() {
    return QDir(QString::fromUtf8(VELMORA_DATA_DIR)).filePath(QStringLiteral("GUI/Common"));
}

TEST(ShippedHelpMedia, EveryPictureAndAnimationIsThereWithinItsLimits) {
    const QStringList faults = helpmedia::checkHelpMedia(shippedFolder(), helpmedia::helpPictureNames(),
                                                         helpmedia::tutorialGifNames());
    // All the faults are joined into one message, so a single run names every file to mend.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

class ShippedTutorialGifs : public toolkit::testing::UiTestApp {};

TEST_F(ShippedTutorialGifs, EachPlaysInATutorialCard) {
    // The animator follows the environment's scheduler, so the test moves time itself with
    // advance() and does not wait for real seconds.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    for (const QString& name : helpmedia::tutorialGifNames()) {
        SCOPED_TRACE(name.toStdString());
        QWidget host;
        host.resize(360, 460);
        // The card belongs to `host` as its child and is deleted with it at the end of each pass,
        // so it needs no delete.
        auto* card = new onboarding::TutorialCard(&host);
        card->setGeometry(40, 40, 280, 360);
        card->setGifResolver(toolkit::ImageStore::defaultResolver(QString::fromUtf8(VELMORA_DATA_DIR)));
        host.show();
        settle();
        ::testing::internal::CaptureStdout();
        card->configure(onboarding::CardType::Gif, {}, {}, {}, name);
        // Reading the captured output also ends the capture, which has to happen before the next
        // pass starts another.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "gifName: " + name.toStdString() + "\n");
        // The ratio is optional; the fatal assertion protects the dereferences below.
        ASSERT_TRUE(card->gifRatio());
        EXPECT_GE(*card->gifRatio(), 0.5);
        EXPECT_LE(*card->gifRatio(), 3.0);

        toolkit::ImageView* image = card->gifImageView();
        ASSERT_TRUE(image->isAnimating());
        // Kept before the clock moves, as the picture the later ones are compared with.
        const QImage first = image->displayedImage();
        ASSERT_FALSE(first.isNull());
        // Within its run the picture changes: the user's action plays.
        bool changed = false;
        // 80 steps of 0.1 s cover 8 s, the longest run the media check allows; the loop stops at
        // the first change.
        for (int tenth = 0; tenth < 80 && !changed; ++tenth) {
            advance(0.1);
            changed = image->displayedImage() != first;
        }
        EXPECT_TRUE(changed);
    }
}

} // namespace
