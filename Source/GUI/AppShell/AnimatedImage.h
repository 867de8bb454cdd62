#pragma once
// Animated GIF images as an ordinary image view plays them: a list of entries that are all
// shown for the same time (the greatest common divisor of the frames' delays), each frame
// repeated for as many entries as its delay holds that time, and the duration of one run.
// Repeated entries share the frame's pixels (QImage's implicit sharing), nothing is
// resampled. Every frame is decoded once, up front, on the calling thread.
//
// A frame shows for at least kMinimumDelayMs, so no frame flashes faster than that, and a
// frame without timing counts that long too. A frame that does not decode is left out with
// its own delay, so each frame keeps the delay the file gives it.
//
// The tutorial cards show the GIF of a step this way. Stateless; main thread.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"

namespace toolkit {
class ImageView;
}

namespace shell {

struct AnimatedImage {
    static constexpr int kMinimumDelayMs = 100;
    // Beyond this many entries each entry stands for a longer time than the common divisor
    // (the frames keep their order and, to that unit, their share of the run).
    static constexpr int kMaxEntries = 10000;

    // Every entry shows for duration / images.size() seconds.
    QList<QImage> images;
    double duration = 0; // seconds, one run

    // "<name>.gif" among the images' folders, found by `resolver`; when empty, where the
    // application's image store looks (the resources, then the skin), else in the store's
    // default folders. None, with one log line quoting the name, when no such file exists
    // or it gives no frame.
    static std::optional<AnimatedImage> gifNamed(const QString& name,
                                                 const toolkit::ImageStore::Resolver& resolver = {});
    // The bytes of a GIF file; none, with "image doesn't exist" logged, when nothing
    // decodes.
    static std::optional<AnimatedImage> gifFromData(const QByteArray& bytes);
    // The entries of decoded frames; none for no frames.
    static std::optional<AnimatedImage> animatedImage(const std::vector<toolkit::ImageOps::Frame>& frames);
    // How long a frame shows, in milliseconds: its delay, raised to kMinimumDelayMs.
    static int frameDelay(const toolkit::ImageOps::Frame& frame);
    // Of the values' magnitudes; 1 for an empty list or one of zeros only.
    static int greatestCommonDivisor(const std::vector<int>& values);

    // Gives `view` the entries and the duration and plays them in a loop.
    void play(toolkit::ImageView& view) const;
};

} // namespace shell
