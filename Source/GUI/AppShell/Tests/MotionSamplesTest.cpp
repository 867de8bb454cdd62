// The screenshot harness carries the carousel's and the animated image's samples.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

// Asks the screenshot program for its list of samples and looks for two whole lines, so a changed
// name, profile list or trailing word fails as much as a missing sample.
TEST(MotionSamples, TheHarnessListsTheCarouselAndTheAnimatedImageAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* line :
         {"ScalingCarousel phone,tablet,desktop plain", "AnimatedImage phone,tablet,desktop plain"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << lines.join('\n').toStdString();
}
