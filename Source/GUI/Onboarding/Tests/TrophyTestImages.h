#pragma once
// The pictures the trophy screens' tests name: in a temporary folder that the shared
// image store reads while the fixture lives. "red_medal" (40 × 40), "wide_medal"
// (200 × 100) and "square_medal" (100 × 100) are one flat, strongly coloured colour
// (kMedalColour), so that black and white shows in any pixel.

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "GUI/Toolkit/ImageStore.h"

namespace onboarding::testing {

inline const QColor kMedalColour(200, 40, 40);

class TrophyTestImages {
public:
    TrophyTestImages() {
        EXPECT_TRUE(folder_.isValid());
        save(QStringLiteral("red_medal"), QSize(40, 40));
        save(QStringLiteral("wide_medal"), QSize(200, 100));
        save(QStringLiteral("square_medal"), QSize(100, 100));
        const QString path = folder_.path();
        toolkit::ImageStore::shared().setResolver([path](const QString& fileName) {
            const QString file = path + QLatin1Char('/') + fileName;
            return QFileInfo::exists(file) ? file : QString();
        });
    }
    ~TrophyTestImages() { toolkit::ImageStore::shared().setResolver(toolkit::ImageStore::defaultResolver()); }
    TrophyTestImages(const TrophyTestImages&) = delete;
    TrophyTestImages& operator=(const TrophyTestImages&) = delete;

    // Whether a colour is a grey: its three channels within 2 of each other.
    static bool isGrey(const QColor& colour) {
        return std::abs(colour.red() - colour.green()) <= 2 &&
               std::abs(colour.green() - colour.blue()) <= 2 && std::abs(colour.red() - colour.blue()) <= 2;
    }

private:
    void save(const QString& name, QSize size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(kMedalColour);
        EXPECT_TRUE(image.save(folder_.filePath(name + QStringLiteral(".png")), "PNG"));
    }

    QTemporaryDir folder_;
};

} // namespace onboarding::testing
