#pragma once
// How a screen becomes a wrapper's delegate: setDelegate(d) keeps `d` (not owned) and
// hands back a registration; when the registration ends (the screen dies with it), the
// delegate is cleared, unless another was set since, which stays. A registration may
// outlive the wrapper. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace bindings {

class DelegateRegistration {
public:
    DelegateRegistration() = default;
    explicit DelegateRegistration(std::function<void()> clear) : mClear(std::move(clear)) {}
    DelegateRegistration(DelegateRegistration&& other) noexcept : mClear(std::exchange(other.mClear, {})) {}
    DelegateRegistration& operator=(DelegateRegistration&& other) noexcept {
        if (this != &other) {
            reset();
            mClear = std::exchange(other.mClear, {});
        }
        return *this;
    }
    DelegateRegistration(const DelegateRegistration&) = delete;
    DelegateRegistration& operator=(const DelegateRegistration&) = delete;
    ~DelegateRegistration() { reset(); }

    // Clears the delegate now (when it is still the one registered).
    void reset() {
        if (mClear) std::exchange(mClear, {})();
    }

private:
    std::function<void()> mClear;
};

// The delegate of one wrapper. Each set starts a new generation; a registration clears
// only its own.
template <typename Delegate> class DelegateSlot {
public:
    DelegateRegistration set(Delegate* delegate) {
        ++mState->generation;
        mState->delegate = delegate;
        std::weak_ptr<State> weak = mState;
        const std::uint64_t generation = mState->generation;
        return DelegateRegistration([weak, generation]() {
            if (std::shared_ptr<State> state = weak.lock(); state && state->generation == generation)
                state->delegate = nullptr;
        });
    }
    Delegate* get() const { return mState->delegate; }

private:
    struct State {
        Delegate* delegate = nullptr;
        std::uint64_t generation = 0;
    };
    std::shared_ptr<State> mState = std::make_shared<State>();
};

} // namespace bindings
