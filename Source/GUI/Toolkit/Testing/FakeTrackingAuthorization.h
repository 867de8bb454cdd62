#pragma once
// A tracking authorization that keeps its requests unanswered until the test answers
// them, so a test can place the answer where it wants (before the launch screen loads,
// between two activations, never). Main thread.

#include <utility>
#include <vector>

#include "GUI/Toolkit/TrackingAuthorization.h"

namespace toolkit::testing {

class FakeTrackingAuthorization : public TrackingAuthorization {
public:
    void requestAuthorization(Handler handler) override {
        ++requests_;
        pending_.push_back(std::move(handler));
    }

    // Answers every request still waiting, in the order they came.
    void answer(int status) {
        std::vector<Handler> waiting = std::exchange(pending_, {});
        for (Handler& handler : waiting)
            if (handler) handler(status);
    }

    int requestCount() const { return requests_; }
    size_t pendingCount() const { return pending_.size(); }

private:
    int requests_ = 0;
    std::vector<Handler> pending_;
};

} // namespace toolkit::testing
