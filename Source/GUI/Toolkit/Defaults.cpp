/*
 * Converts between Qt's types and those of platform::UserDefaults, holding nothing itself but a
 * reference to the store. A read turns the key into a std::string, asks the store for an optional
 * of one type and falls back to an empty value. A write goes the other way and passes the store's
 * answer through written(). standard() picks the store: the one set by setStandardStore() first,
 * else the facade's.
 */
#include "GUI/Toolkit/Defaults.h"

#include <QJsonParseError>

#include "Platform/Assert.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/UserDefaults.h"

namespace toolkit {

namespace {
std::string keyOf(const QString& key) {
    return key.toStdString();
}

// A function-local static is made at first use, so it is ready even when called while other
// globals are being initialised.
platform::UserDefaults*& standardOverride() {
    static platform::UserDefaults* store = nullptr;
    return store;
}

// The store reports false for a write it could not save to its file; a store without a
// file has nothing to save, so its writes succeed.
bool written(const platform::UserDefaults& store, bool saved) {
    return saved || store.path().empty();
}
} // namespace

// Affects later calls of standard(); a Defaults made earlier keeps the store it was given.
void Defaults::setStandardStore(platform::UserDefaults* store) {
    standardOverride() = store;
}

Defaults Defaults::standard() {
    // Checked before the facade is asked for, so with a store set here no facade need exist.
    if (platform::UserDefaults* store = standardOverride()) return Defaults(*store);
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // Before the facade exists nothing is read or saved: a store without a file answers.
    static platform::UserDefaults detached{std::string()};
    VMR_ASSERT(facade, Defaults(detached),
               "the platform facade must exist before the user defaults are used");
    return Defaults(facade->getUserDefaults());
}

bool Defaults::contains(const QString& key) const {
    return store_.contains(keyOf(key));
}

bool Defaults::flag(const QString& key) const {
    // A stored flag wins; the whole number is asked for when there is no flag, so a stored 2 reads
    // as true and 0 as false.
    if (std::optional<bool> value = store_.getBool(keyOf(key))) return *value;
    if (std::optional<int64_t> whole = store_.getInteger(keyOf(key))) return *whole != 0;
    return false;
}

qint64 Defaults::integer(const QString& key) const {
    return store_.getInteger(keyOf(key)).value_or(0);
}

double Defaults::real(const QString& key) const {
    return store_.getReal(keyOf(key)).value_or(0.0);
}

QString Defaults::string(const QString& key) const {
    return QString::fromStdString(store_.getString(keyOf(key)).value_or(std::string()));
}

QByteArray Defaults::data(const QString& key) const {
    // The optional must live until the return: QByteArray copies from its memory.
    const std::optional<platform::DefaultsValue::Bytes> bytes = store_.getBytes(keyOf(key));
    if (!bytes) return {};
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

std::optional<QJsonDocument> Defaults::json(const QString& key) const {
    QByteArray bytes = data(key);
    // Data comes first, then text. Empty data counts as no data here, so the text is tried for it
    // as well.
    if (bytes.isEmpty())
        if (std::optional<std::string> text = store_.getString(keyOf(key)))
            bytes = QByteArray::fromStdString(*text);
    if (bytes.isEmpty()) return std::nullopt;
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return document;
}

bool Defaults::setFlag(const QString& key, bool value) {
    return written(store_, store_.set(keyOf(key), value));
}

bool Defaults::setInteger(const QString& key, qint64 value) {
    // qint64 and int64_t can be different types of the same width; the cast names the store's type
    // exactly, so the choice among the set() overloads is not ambiguous.
    return written(store_, store_.set(keyOf(key), static_cast<int64_t>(value)));
}

bool Defaults::setReal(const QString& key, double value) {
    return written(store_, store_.set(keyOf(key), value));
}

bool Defaults::setString(const QString& key, const QString& value) {
    return written(store_, store_.set(keyOf(key), value.toStdString()));
}

bool Defaults::setData(const QString& key, const QByteArray& value) {
    return written(store_,
                   store_.set(keyOf(key), platform::DefaultsValue::Bytes(value.begin(), value.end())));
}

bool Defaults::setJson(const QString& key, const QJsonDocument& document) {
    // Goes through setData(), so json() finds the document in its first look-up, without trying
    // text.
    return setData(key, document.toJson(QJsonDocument::Compact));
}

bool Defaults::remove(const QString& key) {
    return written(store_, store_.remove(keyOf(key)));
}

} // namespace toolkit
