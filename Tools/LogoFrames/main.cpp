// velmora_logo_frames <svg> <folder> <stem> <count> <size>: draws the logo authored as SVG
// into <count> square PNG frames of <size> pixels, "<stem>_000.png" on, that the launch
// screen plays: the logo grows from a small disc while a sweep uncovers it clockwise from
// the top, and the last frame is the whole logo at full size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Slow at both ends.
double ease(double t) {
    return t * t * (3 - 2 * t);
}

QImage frame(QSvgRenderer& renderer, int size, double t) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = 0.55 + 0.45 * ease(t);
    const double side = size * scale;
    const QRectF target((size - side) / 2, (size - side) / 2, side, side);
    if (t < 1.0) {
        // The sweep: a pie from twelve o'clock, clockwise.
        QPainterPath pie;
        pie.moveTo(target.center());
        pie.arcTo(target.adjusted(-side, -side, side, side), 90, -360.0 * ease(t));
        pie.closeSubpath();
        painter.setClipPath(pie);
    }
    renderer.render(&painter, target);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: velmora_logo_frames <svg> <folder> <stem> <count> <size>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int count = std::atoi(argv[4]);
    const int size = std::atoi(argv[5]);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || count < 2 || count > 1000 || size <= 0 || size > 4096) {
        std::fprintf(stderr, "velmora_logo_frames: cannot draw %s as %s frames of %s pixels\n", argv[1], argv[4],
                     argv[5]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QString stem = QString::fromLocal8Bit(argv[3]);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        const QString path = folder.filePath(QStringLiteral("%1_%2.png").arg(stem).arg(i, 3, 10, QLatin1Char('0')));
        if (!frame(renderer, size, t).save(path, "PNG")) {
            std::fprintf(stderr, "velmora_logo_frames: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
