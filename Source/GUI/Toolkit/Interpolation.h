#pragma once
// The value between two property values at a progress (0 gives `from`, 1 gives `to`;
// a spring may go beyond either end). Numbers, points, sizes, rectangles, colours and
// transforms are interpolated; any other type keeps `from` until the progress reaches 1.
// Both values must hold the same type. Pure function; any thread.

class QVariant;

namespace toolkit {

QVariant interpolate(const QVariant& from, const QVariant& to, double progress);

} // namespace toolkit
