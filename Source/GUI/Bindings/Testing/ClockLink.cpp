#include "GUI/Bindings/Testing/ClockLink.h"

#include <chrono>
#include <cstdlib>

#include "Core/Application/Application.h"
#include "Engine3D/Animation/Timer.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "Platform/Assert.h"
#include "Platform/Clock.h"

namespace bindings::testing {

namespace {

const platform::Clock* gLinked = nullptr;

std::int64_t linkedNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(gLinked->now().time_since_epoch()).count();
}

} // namespace

ClockLink::ClockLink(const platform::Clock& clock, Application* application) : mApplication(application) {
    // Two links would restore each other's clocks in the wrong order: a test that makes a
    // second one is stopped at once.
    if (gLinked != nullptr) [[unlikely]] {
        platform::assertionFailed(__FILE__, __LINE__, "gLinked == nullptr", "one clock link at a time");
        std::abort();
    }
    gLinked = &clock;
    engine3D::Timer::setClock(&linkedNanoseconds);
    if (core::Application* core = mApplication ? CoreAccess::getCppObject(*mApplication) : nullptr)
        core->setClock(&clock);
}

ClockLink::~ClockLink() {
    engine3D::Timer::setClock(nullptr);
    if (core::Application* core = mApplication ? CoreAccess::getCppObject(*mApplication) : nullptr)
        core->setClock(&platform::Clock::steady());
    gLinked = nullptr;
}

} // namespace bindings::testing
