#pragma once
// One log of calls in the order made, shared by the recording doubles and the recording
// delegates of a test, so a test reads what the screen asked and what it was told as one
// sequence ("update 100", "delegate repaintRequested").

#include <string>
#include <utility>
#include <vector>

namespace bindings::testing {

class CallLog {
public:
    void add(std::string line) { mLines.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return mLines; }
    // The lines so far, and an empty log after.
    std::vector<std::string> take() { return std::exchange(mLines, {}); }
    void clear() { mLines.clear(); }

private:
    std::vector<std::string> mLines;
};

} // namespace bindings::testing
