#pragma once
// How a recorded action becomes a short animation: the part of the window it shows (what
// the action aims at and what it changes on screen, no more) and the frames it keeps
// within the animation's length (the action's motion kept, long still stretches cut).
//
// Pure functions over images; any thread.

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

#include "GifWriter.h"

namespace helpmedia {

// The bounding rectangle of the pixels that differ between one frame and the next (by more
// than `tolerance`, summed over red, green and blue), every `stride`-th pixel of every
// `stride`-th row looked at, only where `within` (8-bit grey, the frames' size) is not
// black when it is given; empty when nothing changes or the frames differ in size.
QRect changedArea(const std::vector<QImage>& frames, const QImage& within = {}, int tolerance = 48,
                  int stride = 2);

struct FramingRules {
    int margin = 16;       // points left round the subject
    double minRatio = 1.0; // width over height
    double maxRatio = 16.0 / 9.0;
    QSize minSize{360, 300};
};

// The part of `bounds` an animation shows to take in `subject`: the subject grown by the
// margin, brought to at least the rules' size and within their ratios by growing it about
// its centre, then moved (and, only where it cannot fit, shrunk) inside `bounds`. All of
// `bounds` for an empty subject.
QRect framing(QRect subject, QRect bounds, const FramingRules& rules = {});

// `frames` brought within `maxMs` in all: a run of frames equal to the one before past
// `keepStill` in a row is cut down to that many; when that is not enough, frames are left
// out evenly through the whole (the first and the last kept), each kept frame showing as
// long as before. The frames are compared as they are, so equal means pixel for pixel.
std::vector<GifFrame> shortened(std::vector<GifFrame> frames, int maxMs, int keepStill = 5);

} // namespace helpmedia
