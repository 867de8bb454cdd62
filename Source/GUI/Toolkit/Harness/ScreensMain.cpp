// The screenshot harness over every screen linked into it (see ScreenHarness.h);
// scripts/screens.sh runs it.
#include "GUI/Toolkit/Testing/ScreenHarness.h"

int main(int argc, char** argv) {
    return toolkit::testing::runScreenHarness(argc, argv);
}
