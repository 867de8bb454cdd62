#pragma once
// A listener's registration with one settings source, undone when the subscription goes:
// the listener leaves the source it joined, whether or not that source is still the
// registered one, and only while that source lives (a source destroyed first has no list
// left to leave). An object that listens to the settings holds one as a member, so that
// its destruction can never leave it behind in a source's list. Move-only; main thread.

#include <memory>

namespace core {

class SettingsListener;
class SettingsSource;

class SettingsSubscription {
public:
    SettingsSubscription() = default;
    // Appends `listener` to `source`'s listeners; nothing when either is null.
    SettingsSubscription(SettingsSource* source, SettingsListener* listener);
    ~SettingsSubscription();
    SettingsSubscription(SettingsSubscription&& other) noexcept;
    SettingsSubscription& operator=(SettingsSubscription&& other) noexcept;
    SettingsSubscription(const SettingsSubscription&) = delete;
    SettingsSubscription& operator=(const SettingsSubscription&) = delete;

    // Takes the listener out of the source now, if the source still lives.
    void reset();

private:
    SettingsSource* mSource = nullptr;
    SettingsListener* mListener = nullptr;
    std::weak_ptr<const void> mSourceAlive;
};

} // namespace core
