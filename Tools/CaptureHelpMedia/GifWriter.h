#pragma once
// Animated GIF files from captured frames, written with giflib (Qt reads GIFs but writes
// none). All frames share one palette of at most 255 colours, chosen by median cut over
// the colours of every frame, so a colour keeps its index from frame to frame. The first
// frame is whole; each later one holds only the rectangle that changed since the frame
// before, its unchanged pixels transparent (index 255), drawn over what is shown. The
// animation loops forever.
//
// Stateless; any thread.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace helpmedia {

struct GifFrame {
    QImage image;    // every frame of one animation has the same size
    int delayMs = 0; // how long it shows; GIF keeps hundredths of a second
};

class GifWriter {
public:
    // Palette entries for the colours: one index stays free for transparency.
    static constexpr int kMaxColours = 255;
    static constexpr int kTransparentIndex = 255;

    // The file's bytes; empty, with the reason in `whyNot`, for no frames, frames of
    // different sizes, a null frame or a colour count outside 2..kMaxColours.
    static QByteArray encode(const std::vector<GifFrame>& frames, int colours = kMaxColours,
                             QString* whyNot = nullptr);
    // `image` in `colours` colours of a palette chosen for it as encode() chooses one, as
    // an image of 8-bit indices (which a PNG holds in a byte a pixel); a null image for
    // a null one or a colour count outside 2..kMaxColours.
    static QImage withPalette(const QImage& image, int colours);
    // encode(), written to `path` through a flushed temporary renamed over it.
    static bool write(const QString& path, const std::vector<GifFrame>& frames, int colours = kMaxColours,
                      QString* whyNot = nullptr);
};

} // namespace helpmedia
