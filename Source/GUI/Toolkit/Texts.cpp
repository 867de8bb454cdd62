#include "GUI/Toolkit/Texts.h"

namespace toolkit {

namespace {
Texts::Translator& translator() {
    static Texts::Translator current;
    return current;
}
} // namespace

void Texts::setTranslator(Translator t) {
    translator() = std::move(t);
}

QString Texts::get(const QString& key) {
    if (!translator()) return key;
    const QString text = translator()(key);
    return text.isEmpty() ? key : text;
}

} // namespace toolkit
