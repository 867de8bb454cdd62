#include "GUI/Toolkit/Texts.h"

namespace toolkit {

namespace {

Texts::Translator& translator() {
    static Texts::Translator current;
    return current;
}

// The table's text, empty when it has none.
QString lookUp(const QString& key) {
    return translator() ? translator()(key) : QString();
}

} // namespace

void Texts::setTranslator(Translator t) {
    translator() = std::move(t);
}

QString Texts::get(TextKey key) {
    return get(key.toString());
}

QString Texts::get(const QString& key) {
    const QString text = lookUp(key);
    return text.isEmpty() ? key : text;
}

QString Texts::plural(TextKey key, qint64 count) {
    const QString base = key.toString();
    QString text;
    if (count == 0) text = lookUp(base + QLatin1String(kZeroSuffix));
    if (text.isEmpty()) text = get(base + QLatin1String(count == 1 ? kOneSuffix : kOtherSuffix));
    // A form may leave the number out ("No projects"); arg() would warn of it.
    return text.contains(QLatin1String("%1")) ? text.arg(count) : text;
}

} // namespace toolkit
