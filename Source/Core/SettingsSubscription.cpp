/*
 * Pairs one addListener call with one removeListener call: the constructor joins, reset() leaves,
 * and a move hands the pending removal on so that it runs once.
 */
#include "Core/SettingsSubscription.h"

#include <utility>

#include "Core/SettingsSource.h"

namespace core {

SettingsSubscription::SettingsSubscription(SettingsSource* source, SettingsListener* listener) {
    if (source == nullptr || listener == nullptr) return;
    mSource = source;
    mListener = listener;
    mSourceAlive = source->lifetime();
    source->addListener(listener);
}

SettingsSubscription::~SettingsSubscription() {
    reset();
}

SettingsSubscription::SettingsSubscription(SettingsSubscription&& other) noexcept
    : mSource(std::exchange(other.mSource, nullptr)), mListener(std::exchange(other.mListener, nullptr)),
      mSourceAlive(std::move(other.mSourceAlive)) {}

SettingsSubscription& SettingsSubscription::operator=(SettingsSubscription&& other) noexcept {
    if (this != &other) {
        // Leaves the source held so far first; overwriting the pointers would strand its listener
        // in that list.
        reset();
        mSource = std::exchange(other.mSource, nullptr);
        mListener = std::exchange(other.mListener, nullptr);
        mSourceAlive = std::move(other.mSourceAlive);
    }
    return *this;
}

void SettingsSubscription::reset() {
    // The expiry test must precede the call, since mSource dangles once the source is destroyed.
    if (mSource != nullptr && !mSourceAlive.expired()) mSource->removeListener(mListener);
    mSource = nullptr;
    mListener = nullptr;
    mSourceAlive.reset();
}

} // namespace core
