#pragma once
// Image operations of the screens on Qt images: the bridge to and from the platform's
// pixel buffers (platform::Image), the template tint, and the frames of an animated
// image file with their own delays. Stateless; main thread (Qt images may be used on any
// thread, but the screens only use them there).

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace platform {
class Image;
}

namespace toolkit {

class ImageOps {
public:
    // A copy in the matching Qt format (RGB, premultiplied RGBA, grey); null for an empty
    // image.
    static QImage toQImage(const platform::Image& image);
    // A copy as premultiplied RGBA; empty for a null image.
    static platform::Image fromQImage(const QImage& image);

    // The image's silhouette in one colour: every pixel keeps its alpha and takes the
    // colour (a template image tinted for its place).
    static QImage tinted(const QImage& image, const QColor& color);

    struct Frame {
        QImage image;
        int delayMs = 0; // how long the frame shows, as the file says
    };
    // Larger files are refused; more frames are not read.
    static constexpr qint64 kMaxFileSize = 32 << 20;
    static constexpr int kMaxFrames = 1000;

    // Every frame of an animated image (GIF, or any format Qt reads, which gives one frame)
    // that decodes, each with its own delay: a frame that does not decode is left out
    // together with its delay, so frames and delays never drift apart. Empty, with the
    // reason in `whyNot`, when the file cannot be read.
    static std::vector<Frame> readFrames(const QString& path, QString* whyNot = nullptr);
};

} // namespace toolkit
