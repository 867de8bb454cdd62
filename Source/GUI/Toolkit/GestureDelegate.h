#pragma once
// What a gesture recognizer asks of its delegate. Both questions have the answer a
// recognizer takes without a delegate, so an implementer overrides only what it needs;
// the recognizer does not own its delegate.

namespace toolkit {

class GestureRecognizer;

class GestureDelegate {
public:
    virtual ~GestureDelegate() = default;

    // Asked when `recognizer` is about to begin (or be recognized); false makes it fail.
    virtual bool shouldBegin(GestureRecognizer& /*recognizer*/) { return true; }
    // Whether `recognizer` and `other`, on the same view, may be recognized at the same
    // time. Either one's delegate saying yes is enough.
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer& /*recognizer*/,
                                               GestureRecognizer& /*other*/) {
        return false;
    }
};

} // namespace toolkit
