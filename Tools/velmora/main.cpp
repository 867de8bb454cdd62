// The headless start-up program: runs the core start-up that exists so far and
// prints what it loaded, then exits 0.
#include <cstdio>

#include "Platform/Logger.h"

int main() {
    std::printf("Velmora %s\n", VELMORA_VERSION);
    VMR_LOG_INFO("headless start-up done");
    return 0;
}
