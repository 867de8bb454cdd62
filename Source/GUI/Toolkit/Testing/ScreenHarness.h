#pragma once
// The screenshot harness: each registered sample built on its fake data in a window of
// each of its profiles, laid out with Immediate animations on a fake clock, and written
// as <out>/<name>-<profile>.png:
//   phone    375 × 667 points at 2 pixels per point
//   tablet  1024 × 768 at 2
//   desktop 1280 × 800 at 1
// A sample that throws, sets no root screen, or gives a picture of one flat colour fails:
// the run names it on the error stream, goes on with the others and ends with status 1.
//
//   <program> --out <folder> [--gl | --plain] [--only <name>] [--list]
// --gl builds only the samples that need GL, --plain only the others (the offscreen
// platform has no GL); --list prints "<name> <profiles> <gl|plain>" lines.
//
// The program makes its QApplication; main thread.

#include <QSize>
#include <QString>
#include <QStringList>

namespace toolkit::testing {

int runScreenHarness(int argc, char** argv);

// The "<name> <profiles> <gl|plain>" lines that a harness program prints for --list, run
// on the offscreen platform (none when it does not finish within a minute): what screen
// libraries' tests read to see their samples linked in.
QStringList harnessSampleLines(const QString& program);

// What the harness's tests check of a written picture: its size in pixels and whether every
// pixel is within `tolerance` of the first in each channel (alpha too), the file read whole,
// row by row, without an image of it kept (decoding a run's pictures into QImages cost the
// test more than the plain samples take to make them). `error` says why a file cannot be
// read (then the rest is empty); interlaced and larger than 16384 pixels a side are refused.
struct PictureSummary {
    QString error;
    QSize size;
    bool uniform = false;
};
PictureSummary summarizePicture(const QString& path, int tolerance);

} // namespace toolkit::testing
