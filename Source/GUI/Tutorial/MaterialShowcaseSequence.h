#pragma once
// Several spotlight showcases shown one after the other, which can remember in the user
// defaults that the whole series has been seen so that it does not show again. The
// sequence does not watch its showcases: its owner shows the first with start() and asks
// for each next one with showNext(), normally from the showcases' dismissal notice.
//
// Every showcase is shown animated, with a shadow and no skip button; as soon as one is
// on its way in, currentCase() points past it. A showcase is the sequence's until it is
// shown (the window's overlay host has it from then on, and throws it away when it has
// gone); one that has gone counts as shown. Main thread.

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

namespace tutorial {

class MaterialShowcase;

class MaterialShowcaseSequence {
public:
    MaterialShowcaseSequence() = default;
    virtual ~MaterialShowcaseSequence();
    MaterialShowcaseSequence(const MaterialShowcaseSequence&) = delete;
    MaterialShowcaseSequence& operator=(const MaterialShowcaseSequence&) = delete;

    // Appends `showcase` (taken over); returns the sequence, for chaining.
    virtual MaterialShowcaseSequence& addShowcase(MaterialShowcase* showcase);
    // Shows the first showcase from the beginning of the series, unless the series has a
    // key that is stored true (seen) or has no showcase.
    virtual void start();
    // A key replaces the one the sequence had; none keeps it. Returns the sequence.
    virtual MaterialShowcaseSequence& setSeenKey(const std::optional<QString>& key);
    // Forgets that the series of `key` was seen, so a sequence with that key shows again.
    virtual void clearSeenState(const QString& key);
    // Shows the showcase at currentCase(); past the last, records the key (if any) as seen.
    virtual void showNext();

    // The index of the next showcase to show.
    int currentCase() const { return currentCase_; }
    const std::optional<QString>& key() const { return key_; }
    // The showcases in showing order; null for one that has gone.
    QList<MaterialShowcase*> showcases() const;

private:
    void showAt(int index);

    std::vector<QPointer<MaterialShowcase>> showcaseArray_;
    int currentCase_ = 0;
    std::optional<QString> key_;
};

} // namespace tutorial
