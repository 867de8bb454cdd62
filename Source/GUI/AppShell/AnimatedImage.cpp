#include "GUI/AppShell/AnimatedImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "GUI/Bindings/ImagePaths.h"
#include "GUI/Toolkit/ImageView.h"
#include "Platform/Logger.h"

namespace shell {

namespace {

// The frames of an image file in memory, by the rules of ImageOps::readFrames: a frame
// that does not decode is left out with its delay.
std::vector<toolkit::ImageOps::Frame> framesOf(const QByteArray& bytes) {
    std::vector<toolkit::ImageOps::Frame> frames;
    if (bytes.isEmpty() || bytes.size() > toolkit::ImageOps::kMaxFileSize) return frames;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    int dropped = 0;
    for (int index = 0; index < toolkit::ImageOps::kMaxFrames && reader.canRead(); ++index) {
        QImage image;
        const bool decoded = reader.read(&image) && !image.isNull();
        const int delay = reader.nextImageDelay();
        if (decoded)
            frames.push_back(toolkit::ImageOps::Frame{std::move(image), delay});
        else
            ++dropped;
    }
    if (dropped > 0)
        VMR_LOG_WARNING("%d frame(s) of an animated image did not decode and are left out", dropped);
    return frames;
}

// Where the application's image store finds its files (the resources, then the skin, as
// the start-up installs it), else the store's default folders.
toolkit::ImageStore::Resolver applicationResolver() {
    return [fallback = toolkit::ImageStore::defaultResolver()](const QString& fileName) {
        const QString path = QString::fromStdString(bindings::ImagePaths::resolve(fileName.toStdString()));
        return path.isEmpty() ? fallback(fileName) : path;
    };
}

} // namespace

std::optional<AnimatedImage> AnimatedImage::gifNamed(const QString& name,
                                                     const toolkit::ImageStore::Resolver& resolver) {
    const toolkit::ImageStore::Resolver resolve = resolver ? resolver : applicationResolver();
    const QString path = name.isEmpty() ? QString() : resolve(name + QStringLiteral(".gif"));
    if (path.isEmpty()) {
        VMR_LOG_WARNING("the image \"%s\" does not exist", qPrintable(name));
        return std::nullopt;
    }
    QString whyNot;
    const std::vector<toolkit::ImageOps::Frame> frames = toolkit::ImageOps::readFrames(path, &whyNot);
    if (frames.empty()) {
        VMR_LOG_WARNING("the image \"%s\" cannot be read: %s", qPrintable(name), qPrintable(whyNot));
        return std::nullopt;
    }
    return animatedImage(frames);
}

std::optional<AnimatedImage> AnimatedImage::gifFromData(const QByteArray& bytes) {
    const std::vector<toolkit::ImageOps::Frame> frames = framesOf(bytes);
    if (frames.empty()) {
        VMR_LOG_WARNING("image doesn't exist");
        return std::nullopt;
    }
    return animatedImage(frames);
}

std::optional<AnimatedImage>
AnimatedImage::animatedImage(const std::vector<toolkit::ImageOps::Frame>& frames) {
    std::vector<int> delays;
    delays.reserve(frames.size());
    for (const toolkit::ImageOps::Frame& frame : frames) delays.push_back(frameDelay(frame));
    if (delays.empty()) return std::nullopt;

    qint64 total = 0;
    qint64 entries = 0;
    const int divisor = greatestCommonDivisor(delays);
    for (int delay : delays) {
        total += delay;
        entries += delay / divisor;
    }
    AnimatedImage animated;
    if (entries <= kMaxEntries) {
        for (size_t i = 0; i < frames.size(); ++i)
            // Copies of a QImage share its pixels.
            for (int repeat = delays[i] / divisor; repeat > 0; --repeat)
                animated.images.append(frames[i].image);
        animated.duration = static_cast<double>(total) / 1000.0;
        return animated;
    }
    // Delays with a small common divisor and a long total (a file may say anything) would
    // make millions of entries: each entry then stands for a longer unit, every frame
    // keeping at least one, and the run lasts as long as its entries.
    const double unit = std::ceil(static_cast<double>(total) / kMaxEntries);
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto repeats = std::max<qint64>(1, std::llround(delays[i] / unit));
        for (qint64 repeat = 0; repeat < repeats; ++repeat) animated.images.append(frames[i].image);
    }
    animated.duration = static_cast<double>(animated.images.size()) * unit / 1000.0;
    return animated;
}

int AnimatedImage::frameDelay(const toolkit::ImageOps::Frame& frame) {
    return std::max(frame.delayMs, kMinimumDelayMs);
}

int AnimatedImage::greatestCommonDivisor(const std::vector<int>& values) {
    int divisor = 0;
    for (int value : values) divisor = std::gcd(divisor, std::abs(value));
    // Zero would divide by zero where the divisor splits the delays.
    return divisor > 0 ? divisor : 1;
}

void AnimatedImage::play(toolkit::ImageView& view) const {
    view.setAnimationImages(images);
    view.setAnimationDuration(duration);
    view.setAnimationRepeatCount(0);
    view.startAnimating();
}

} // namespace shell
