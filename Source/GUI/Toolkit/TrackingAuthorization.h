#pragma once
// Whether the user lets the application track them across other makers' applications and
// sites, and the advertising identifier such tracking would use. Linux has neither the
// service nor the identifier: a request is answered at once, before it returns, with
// kRestricted (the user cannot be asked), and the identifier is all zeros, so nothing
// that identifies the machine is ever shown or logged.
//
// The scene delegate asks through the one it is given; tests give it
// testing::FakeTrackingAuthorization, which answers only when told. Main thread.

#include <QString>
#include <functional>

namespace toolkit {

class TrackingAuthorization {
public:
    // The answers, with the platform's numbers.
    enum Status : int { kNotDetermined = 0, kRestricted = 1, kDenied = 2, kAuthorized = 3 };
    using Handler = std::function<void(int status)>;

    static constexpr const char* kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

    TrackingAuthorization() = default;
    virtual ~TrackingAuthorization() = default;
    TrackingAuthorization(const TrackingAuthorization&) = delete;
    TrackingAuthorization& operator=(const TrackingAuthorization&) = delete;

    // Asks; `handler` is called once with the answer (here: kRestricted, at once).
    virtual void requestAuthorization(Handler handler);
    // The advertising identifier: kZeroIdentifier.
    virtual QString advertisingIdentifier() const;
};

} // namespace toolkit
