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

#include <QString>
#include <QStringList>

namespace toolkit::testing {

int runScreenHarness(int argc, char** argv);

// The "<name> <profiles> <gl|plain>" lines that a harness program prints for --list, run
// on the offscreen platform (none when it does not finish within a minute): what screen
// libraries' tests read to see their samples linked in.
QStringList harnessSampleLines(const QString& program);

} // namespace toolkit::testing
