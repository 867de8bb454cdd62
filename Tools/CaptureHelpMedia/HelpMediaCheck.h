#pragma once
// The pictures the help and the guided tutorial open by name, and the check that each is
// shipped within its limits: a still per picture name of the help's tables (the topics'
// covers and pages, the video tutorials' thumbnails), a PNG of 640 × 480; an animated GIF
// per image name of the tutorial's steps, which the application's GIF loader reads, that
// runs at most 8 s. Each file stays under its size, and all of them together under theirs,
// so the shipped data stays small.
//
// Stateless; main thread (the GIF loader is the screens').

#include <QSize>
#include <QString>
#include <QStringList>

namespace helpmedia {

struct MediaLimits {
    QSize stillSize{640, 480};
    qint64 stillBytes = 150'000;
    qint64 gifBytes = 400'000;
    double gifSeconds = 8.0;
    qint64 allBytes = 10'000'000;
};

// Every picture name of the help's tables, once each, sorted.
QStringList helpPictureNames();
// Every animated image of the tutorial's steps, once each, sorted.
QStringList tutorialGifNames();

// The file a picture or animation of that name is shipped as, in `folder`.
QString stillPath(const QString& folder, const QString& name);
QString gifPath(const QString& folder, const QString& name);

// One line per fault of the files in `folder`: a missing file, one over its size, a still
// of another size or that does not decode, a GIF the loader cannot read or that runs too
// long, and all the files together over their size. Empty when everything is in order.
QStringList checkHelpMedia(const QString& folder, const QStringList& stills, const QStringList& gifs,
                           const MediaLimits& limits = {});

} // namespace helpmedia
