#pragma once
// A trophy's picture as the trophy screens show it: the image named by the trophy's id,
// drawn at the size it is shown at (so that a vector picture stays sharp) with its own
// aspect ratio, and black and white while the trophy is locked. Main thread.

#include <QImage>
#include <QString>

namespace onboarding {

enum class PictureFit { Fit, Fill };

// The picture named `name`, scaled with its aspect ratio to fit inside (Fit) or cover
// (Fill) a square of `side` points, at `dpr` pixels a point; its black-and-white copy
// when `locked`. Null when the skin has no such picture or the copy cannot be made.
QImage trophyPicture(const QString& name, double side, PictureFit fit, bool locked, double dpr);

} // namespace onboarding
