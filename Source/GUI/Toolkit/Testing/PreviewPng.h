#pragma once
// A PNG writer for pictures that people look at (the screenshot harness's), made for speed
// over size: every row with the one "up" filter (a flat area, the usual in a screen, becomes
// zeros) and zlib's fastest level with run-length matching, where QImage's writer lets
// libpng try every filter on every row at zlib's default level. The pixels are kept
// exactly: a picture whose pixels are all opaque is written as RGB, any other as RGBA
// (straight alpha, as PNG stores it). Users' files go through platform::ImageEncoder, not
// this. Any thread.

#include <QString>

class QImage;

namespace toolkit::testing {

// Writes `image` to `path` (replacing what is there); "" when written, else why not. A
// file left half written by a failure is removed.
QString writePreviewPng(const QImage& image, const QString& path);

} // namespace toolkit::testing
