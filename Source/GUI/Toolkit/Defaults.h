#pragma once
// The screens' typed view of the user defaults (platform::UserDefaults, kept by the
// facade in a file only the user can read): flags, numbers, texts, data and JSON
// documents by key. Reading an absent key gives the type's empty value (false, 0, "",
// no data); contains() tells an absent key from a stored empty one. Writing stores at
// once; false when the file could not be written. A store kept in memory only (no file)
// takes every write.
//
// A light handle over a store that outlives it; main thread.

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <optional>

namespace platform {
class UserDefaults;
}

namespace toolkit {

class Defaults {
public:
    explicit Defaults(platform::UserDefaults& store) : store_(store) {}
    // Over the facade's user defaults (the facade must exist), or over the store set with
    // setStandardStore().
    static Defaults standard();
    // Puts `store` (not owned; null to stop) in place of the facade's for standard(), as
    // the user-interface tests do with a store in memory.
    static void setStandardStore(platform::UserDefaults* store);

    bool contains(const QString& key) const;
    // True only for a stored true flag or a non-zero whole number.
    bool flag(const QString& key) const;
    qint64 integer(const QString& key) const;
    double real(const QString& key) const;
    QString string(const QString& key) const;
    QByteArray data(const QString& key) const;
    // The document stored under `key` (as data or text), or none when absent or not JSON.
    std::optional<QJsonDocument> json(const QString& key) const;

    bool setFlag(const QString& key, bool value);
    bool setInteger(const QString& key, qint64 value);
    bool setReal(const QString& key, double value);
    bool setString(const QString& key, const QString& value);
    bool setData(const QString& key, const QByteArray& value);
    // Stored as compact UTF-8 data.
    bool setJson(const QString& key, const QJsonDocument& document);
    bool remove(const QString& key);

    platform::UserDefaults& store() const { return store_; }

private:
    platform::UserDefaults& store_;
};

} // namespace toolkit
