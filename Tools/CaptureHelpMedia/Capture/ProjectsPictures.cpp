// The help's two pictures of the projects screen: the screen and a folder of it, as the
// screenshot harness draws them at the tablet's profile (4:3, like the help's pictures),
// from the folder that VELMORA_HELP_MEDIA_SCREENS names.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "CaptureStage.h"

namespace helpmedia::capture {

namespace {

TEST(ProjectsPictures, FromTheScreenshotHarness) {
    const QString folder = qEnvironmentVariable("VELMORA_HELP_MEDIA_SCREENS");
    ASSERT_FALSE(folder.isEmpty()) << "VELMORA_HELP_MEDIA_SCREENS names no folder";
    ASSERT_FALSE(CaptureStage::outputFolder().isEmpty()) << "VELMORA_HELP_MEDIA_OUT names no folder";
    const struct {
        const char* shot;
        const char* name;
    } pictures[] = {{"ProjectsScreen-tablet.png", "help_tips_projectsmenu1_image"},
                    {"ProjectsScreenFolder-tablet.png", "help_tips_projectsmenu2_image"}};
    for (const auto& picture : pictures) {
        const QImage shot(QDir(folder).filePath(QString::fromLatin1(picture.shot)));
        ASSERT_FALSE(shot.isNull()) << picture.shot;
        ASSERT_NO_FATAL_FAILURE(writeStill(shot, shot.rect(), QString::fromLatin1(picture.name)));
    }
}

} // namespace

} // namespace helpmedia::capture
