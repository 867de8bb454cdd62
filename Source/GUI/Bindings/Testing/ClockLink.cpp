#include "GUI/Bindings/Testing/ClockLink.h"

#include <cassert>
#include <chrono>

#include "Core/Application/Application.h"
#include "Engine3D/Animation/Timer.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "Platform/Clock.h"

namespace bindings::testing {

namespace {

const platform::Clock* gLinked = nullptr;

std::int64_t linkedNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(gLinked->now().time_since_epoch()).count();
}

} // namespace

ClockLink::ClockLink(const platform::Clock& clock, Application* application) : mApplication(application) {
    assert(gLinked == nullptr && "one clock link at a time");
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
