#pragma once
// The screenshot overlay's in-memory copies of the screenshots the core writes: the file
// read back within fixed bounds, and reduced so that its longer side is at most
// kMaximumSide points at the screen's scale, yet never larger in pixels than the file it
// copies. The full-size pictures stay in the image library's files. Main thread (any
// thread would do: nothing here is shared).

#include <QImage>
#include <QSize>
#include <QString>

#include "GUI/Community/SharedInterfaceValues.h"

namespace projects {

struct ScreenshotCopy {
    // Longest side of a kept copy, in points.
    static constexpr double kMaximumSide = community::screenshotMaximumSide;
    // A screenshot file larger than this, or an image of more pixels, is not read.
    static constexpr qint64 kMaxFileBytes = 64ll << 20;
    static constexpr qint64 kMaxPixels = 50'000'000;

    // The image of the file at `path`; a null image (with an ERROR in the log) when the
    // path is empty, the file is missing, too large or does not decode.
    static QImage read(const QString& path);

    // The size in pixels of the copy of an image of `pixels` at `scale` pixels per point:
    // the longer side the smaller of the image's and kMaximumSide × scale, the other in
    // proportion (rounded, at least 1).
    static QSize reducedPixelSize(QSize pixels, double scale);

    // The copy of `image` at `scale`, drawn smoothly at reducedPixelSize, with the pixel
    // ratio that gives it its size in points: the image's own size up to kMaximumSide on
    // the longer side. The image itself when it needs no reduction or the drawing fails.
    static QImage reduced(const QImage& image, double scale);
};

} // namespace projects
