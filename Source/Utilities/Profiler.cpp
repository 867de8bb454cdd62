/*
 * Publishes the most recently constructed profiler through one global pointer.
 */
#include "Utilities/Profiler.h"

namespace utilities {

namespace {
Profiler* g_instance = nullptr;
}

Profiler::Profiler() : creationTime_(std::chrono::steady_clock::now()) {
    g_instance = this;
}

Profiler::~Profiler() {
    // Destroying an older profiler must not unregister a newer one.
    if (g_instance == this) g_instance = nullptr;
}

Profiler* Profiler::getInstance() {
    return g_instance;
}

} // namespace utilities
