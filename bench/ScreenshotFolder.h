#pragma once
// A folder of screenshots for the screenshot screens' benchmarks: one 4K picture written
// once as a JPEG and copied under every screenshot's name, in a folder removed at the end.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace bench {

class ScreenshotFolder {
public:
    explicit ScreenshotFolder(int count) {
        QImage image(3840, 2160, QImage::Format_RGB32);
        image.fill(QColor(200, 214, 230));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(60, 70, 90), 40));
        painter.drawRect(QRect(400, 300, 3040, 1560));
        painter.fillRect(QRect(1200, 800, 1400, 700), QColor(230, 180, 120));
        painter.end();
        const QString first = dir_.filePath(QStringLiteral("Screenshot_000000.jpg"));
        image.save(first, "JPEG", 90);
        paths.push_back(first);
        for (int i = 1; i < count; ++i) {
            const QString path =
                dir_.filePath(QStringLiteral("Screenshot_%1.jpg").arg(i, 6, 10, QLatin1Char('0')));
            QFile::copy(first, path);
            paths.push_back(path);
        }
        for (const QString& path : paths) pathStrings.push_back(path.toStdString());
    }
    std::vector<QString> paths;
    // The same, as the bridge takes them.
    std::vector<std::string> pathStrings;

private:
    QTemporaryDir folder_;
    QDir dir_{folder_.path()};
};

} // namespace bench
