#include "GUI/Tutorial/MaterialShowcaseSequence.h"

#include "GUI/Toolkit/Defaults.h"
#include "GUI/Tutorial/MaterialShowcase.h"

namespace tutorial {

MaterialShowcaseSequence::~MaterialShowcaseSequence() {
    // Those never shown are still ours.
    for (const QPointer<MaterialShowcase>& showcase : showcaseArray_)
        if (showcase && !showcase->parent()) showcase->deleteLater();
}

MaterialShowcaseSequence& MaterialShowcaseSequence::addShowcase(MaterialShowcase* showcase) {
    showcaseArray_.emplace_back(showcase);
    return *this;
}

void MaterialShowcaseSequence::start() {
    if (key_ && toolkit::Defaults::standard().flag(*key_)) return;
    if (showcaseArray_.empty()) return;
    // From the beginning: a count left by an earlier run would skip showcases and could
    // record the series as seen before the user saw it.
    currentCase_ = 0;
    showAt(0);
}

MaterialShowcaseSequence& MaterialShowcaseSequence::setSeenKey(const std::optional<QString>& key) {
    if (key) key_ = key;
    return *this;
}

void MaterialShowcaseSequence::clearSeenState(const QString& key) {
    toolkit::Defaults::standard().remove(key);
}

void MaterialShowcaseSequence::showNext() {
    if (currentCase_ < static_cast<int>(showcaseArray_.size())) {
        showAt(currentCase_);
        return;
    }
    if (key_) toolkit::Defaults::standard().setFlag(*key_, true);
}

QList<MaterialShowcase*> MaterialShowcaseSequence::showcases() const {
    QList<MaterialShowcase*> list;
    for (const QPointer<MaterialShowcase>& showcase : showcaseArray_) list << showcase.data();
    return list;
}

void MaterialShowcaseSequence::showAt(int index) {
    MaterialShowcase* showcase = showcaseArray_[static_cast<size_t>(index)].data();
    // One that has gone shows nothing and still counts, as a showcase that cannot show
    // still completes.
    if (!showcase) {
        ++currentCase_;
        return;
    }
    showcase->showWithAnimated(true, true, false, [this] { ++currentCase_; });
}

} // namespace tutorial
