#pragma once
// Internal to the model's .cpp files: while an instance lives, reads made by the binding
// being evaluated are not recorded as its dependencies (the evaluation stack's top entry
// counts as announcing). Used where a binding edits what it must not depend on, such as
// the wall pieces a control point rebuilds. Main thread only.

#include "Utilities/IProperty.h"

namespace arch {

class UnrecordedReads {
public:
    UnrecordedReads() : active_(!utilities::evaluationStack.empty()) {
        if (active_) ++utilities::evaluationStack.back().notificationDepth;
    }
    ~UnrecordedReads() {
        if (active_) --utilities::evaluationStack.back().notificationDepth;
    }
    UnrecordedReads(const UnrecordedReads&) = delete;
    UnrecordedReads& operator=(const UnrecordedReads&) = delete;

private:
    bool active_;
};

} // namespace arch
