// The editor's sample as scripts/screens.sh shoots it under a virtual X server: the core's
// frame of the template project fills the window, the sky above the ground, with nothing
// of the frame's clear colour or of the render view's placeholder left, and the bars lie
// over it on every profile.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "Platform/BuildTree.h"

namespace {

TEST(EditorSample, ShootsTheCoresFrameOfTheTemplateProjectOnTheDesktop) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess harness;
    harness.start(QString::fromUtf8(platform::BuildTree::file("velmora_screens")),
                  {"--gl", "--only", "BuildViewController", "--out", out.path()});
    ASSERT_TRUE(harness.waitForFinished(240000));
    ASSERT_EQ(harness.exitCode(), 0) << harness.readAllStandardError().right(2000).toStdString();

    // The phone and the tablet at two pixels per point: the home bar at the top left, the
    // tool bar at the bottom, light over the scene.
    for (const char* profile : {"phone", "tablet"}) {
        SCOPED_TRACE(profile);
        const QImage shot(out.path() + QStringLiteral("/BuildViewController-%1.png").arg(profile));
        ASSERT_FALSE(shot.isNull());
        bool homeBar = false;
        for (int y = 0; y < 2 * 200 && !homeBar; y += 2) {
            const QColor color = shot.pixelColor(2 * 10, y);
            homeBar = color.blue() > color.green() + 40;
        }
        EXPECT_TRUE(homeBar);
        const QColor toolBar = shot.pixelColor(shot.width() / 2, shot.height() - 2 * 12);
        EXPECT_GT(toolBar.lightness(), 170) << toolBar.name().toStdString();
    }
    const QImage shot(out.path() + QStringLiteral("/BuildViewController-desktop.png"));
    ASSERT_FALSE(shot.isNull());
    ASSERT_EQ(shot.size(), QSize(1280, 800));

    const int clear = qRound(editor::BuildViewController::kClearGrey * 255);
    const QColor grey(clear, clear, clear);
    int clearPixels = 0;
    // Between the bars at the sides and the tool bar at the bottom.
    for (int y = 0; y < 720; y += 20)
        for (int x = 300; x < 1100; x += 20)
            if (toolkit::testing::colorNear(shot.pixelColor(x, y), grey, 2)) ++clearPixels;
    EXPECT_EQ(clearPixels, 0) << "the scene covers the frame behind the bars";
    // The ground (green over blue) below, the sky above it.
    const QColor ground = shot.pixelColor(640, 700);
    EXPECT_GT(ground.green(), ground.blue() + 40) << ground.name().toStdString();
    EXPECT_NE(shot.pixelColor(640, 10), ground);
}

} // namespace
