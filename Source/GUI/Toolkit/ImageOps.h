#pragma once
// Image operations of the screens on Qt images: the bridge to and from the platform's
// pixel buffers (platform::Image), the frames of an animated image file with their own
// delays, and the images the screens derive at run time: a black-and-white copy (locked
// trophies), a silhouette in one colour, a colour swatch, a rotated copy (photos turned
// upright), a round crop (avatars), a copy recoloured by luminance (material thumbnails)
// and an icon beside a text (segment images).
//
// An image's scale is its device pixel ratio; sizes are in points (pixels / ratio). The
// operations return new images and never change their argument; a null image is "no
// image". The screen's scale is the device profile's. Stateless; main thread (Qt images
// may be used on any thread, but the screens only use them there).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>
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
    // colour (a template image tinted for its place), at the image's ratio.
    static QImage tinted(const QImage& image, const QColor& color);

    // Grey by luminance (0.299 R + 0.587 G + 0.114 B), alpha kept, at the image's ratio;
    // null for a null image.
    static QImage noir(const QImage& image);
    // A swatch of `points` at the screen's scale, handed out as a bitmap of ratio 1 (so
    // its size in points is `points` × that scale); null for an empty size.
    static QImage solidColorImage(const QColor& color, const QSizeF& points);
    // Turned by `radians` (positive turns clockwise on the screen) about its centre, on a
    // canvas of the turned bounds rounded outward to whole points, at ratio 1; the image
    // itself when no canvas can be made.
    static QImage rotated(const QImage& image, double radians);
    // Clipped to a rounded rectangle of corner radius width / 2 (a circle for a square, a
    // capsule for a wide image) at the screen's scale; null for a null image.
    static QImage circleCropped(const QImage& image);

    // Recoloured towards `color` (its red, green and blue, clamped to 0..1) by each
    // pixel's luminance L: a channel of target c becomes 1 - 2 (1 - c)(1 - L) below
    // L = 0.5 and 2 c L from there, so mid-grey takes the colour exactly, black goes to
    // max(0, 2c - 1) and white to min(1, 2c). Works on the premultiplied pixels in one
    // pass; each channel is then limited to the pixel's alpha, so a transparent pixel
    // stays transparent. At the image's ratio. On failure, one of "unable to get cgImage",
    // "unable to create context", "unable to get context data" is logged and the image
    // itself returned.
    static QImage colorized(const QImage& image, const QColor& color);

    // `icon` and one line of `text` (in `font`, else the system font of 16 points; black)
    // side by side, 5 points apart, the shorter of the two centred vertically; the icon
    // first or after the text. At the screen's scale.
    static QImage textImage(const QImage& icon, const QString& text, bool iconFirst,
                            const std::optional<QFont>& font = std::nullopt);
    static constexpr double kTextImageSpacing = 5;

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

// How a material is shown; the raw value names it in the catalogue's records.
struct MaterialKey {
    enum class Key { _default };
    using enum Key;

    static QString rawValue(Key key);
    // The key of that raw value exactly ("_default"); none for any other text.
    static std::optional<Key> fromRawValue(const QString& raw);
};

} // namespace toolkit
