// The main window's sample, as scripts/screens.sh shoots it under a virtual X server: the
// launch screen over the real core fills the window at each profile with its artwork,
// centred and cut to the window's shape.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "Platform/BuildTree.h"

namespace {

// The artwork drawn as the launch screen places it: filling `size`, centred, cut.
QImage artworkFilling(const QSize& size) {
    QSvgRenderer renderer(QString::fromUtf8(VELMORA_DATA_DIR) +
                          QStringLiteral("/GUI/Common/launch_artwork.svg"));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QSizeF drawn = QSizeF(renderer.defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(), drawn);
    target.moveCenter(QRectF(QPointF(), QSizeF(size)).center());
    renderer.render(&painter, target);
    return image;
}

TEST(MainSample, ShootsTheLaunchScreenWithItsArtworkAtEveryProfile) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess harness;
    harness.start(QString::fromUtf8(platform::BuildTree::file("velmora_screens")),
                  {"--gl", "--only", "Main", "--out", out.path()});
    ASSERT_TRUE(harness.waitForFinished(240000));
    ASSERT_EQ(harness.exitCode(), 0) << harness.readAllStandardError().right(2000).toStdString();

    struct Profile {
        const char* name;
        QSize pixels;
    };
    const Profile profiles[] = {{"phone", {750, 1334}}, {"tablet", {2048, 1536}}, {"desktop", {1280, 800}}};
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        const QImage shot(out.path() + QStringLiteral("/Main-%1.png").arg(profile.name));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), profile.pixels);
        const QImage expected = artworkFilling(profile.pixels);
        // Above and below the loading text in the middle.
        for (const QPointF& at :
             {QPointF(0.5, 0.15), QPointF(0.5, 0.9), QPointF(0.1, 0.5), QPointF(0.9, 0.5)}) {
            const QPoint pixel(static_cast<int>(at.x() * (profile.pixels.width() - 1)),
                               static_cast<int>(at.y() * (profile.pixels.height() - 1)));
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(pixel.x()).arg(pixel.y()).toStdString());
            EXPECT_TRUE(toolkit::testing::colorNear(shot.pixelColor(pixel), expected.pixelColor(pixel), 12));
        }
    }
}

} // namespace
