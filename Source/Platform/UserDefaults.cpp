#include "Platform/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Platform/AtomicFileWriter.h"
#include "Platform/InputFileStream.h"
#include "Platform/Logger.h"
#include "Platform/UserDefaultsCodec.h"

namespace platform {

UserDefaults::UserDefaults(std::string filePath) : path_(std::move(filePath)) {
    load();
}

void UserDefaults::load() {
    if (path_.empty()) return;
    // A write killed before its rename leaves a whole temporary beside the file; the file
    // itself is still the previous one, so the temporary is only clutter.
    AtomicFileWriter::removeStaleTemporaries(path_);
    // Missing: no file yet, an empty store. Not a regular file, or far too large to be
    // ours: refused with a line, and the store starts empty.
    InputFileStream in;
    if (!in.open(path_, true)) return;
    std::string bytes;
    const bool read = in.readAll(bytes);
    in.close();
    std::optional<UserDefaultsCodec::Entries> entries =
        read ? UserDefaultsCodec::decode(bytes) : std::nullopt;
    if (entries) {
        entries_ = std::move(*entries);
        return;
    }
    // Keep the damaged file for inspection instead of overwriting it at the next change.
    const std::string aside = path_ + ".corrupt";
    if (std::rename(path_.c_str(), aside.c_str()) == 0)
        VMR_LOG_ERROR("user defaults unreadable, set aside as %s", aside.c_str());
    else
        VMR_LOG_ERROR("user defaults unreadable: %s: %s", path_.c_str(), std::strerror(errno));
}

bool UserDefaults::save() {
    if (path_.empty()) return false; // a store without a file keeps its values in memory only
    return AtomicFileWriter::write(path_, UserDefaultsCodec::encode(entries_), 0600);
}

bool UserDefaults::contains(const std::string& key) const {
    return entries_.count(key) != 0;
}

const DefaultsValue* UserDefaults::get(const std::string& key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

namespace {

template <typename T> std::optional<T> typed(const DefaultsValue* value) {
    if (value)
        if (const T* v = value->as<T>()) return *v;
    return std::nullopt;
}

} // namespace

std::optional<bool> UserDefaults::getBool(const std::string& key) const {
    return typed<bool>(get(key));
}

std::optional<int64_t> UserDefaults::getInteger(const std::string& key) const {
    return typed<int64_t>(get(key));
}

std::optional<double> UserDefaults::getReal(const std::string& key) const {
    if (std::optional<int64_t> whole = getInteger(key)) return static_cast<double>(*whole);
    return typed<double>(get(key));
}

std::optional<std::string> UserDefaults::getString(const std::string& key) const {
    return typed<std::string>(get(key));
}

std::optional<DefaultsValue::Date> UserDefaults::getDate(const std::string& key) const {
    return typed<DefaultsValue::Date>(get(key));
}

std::optional<DefaultsValue::Bytes> UserDefaults::getBytes(const std::string& key) const {
    return typed<DefaultsValue::Bytes>(get(key));
}

std::optional<DefaultsValue::Array> UserDefaults::getArray(const std::string& key) const {
    return typed<DefaultsValue::Array>(get(key));
}

std::vector<std::string> UserDefaults::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
}

bool UserDefaults::set(const std::string& key, DefaultsValue value) {
    entries_.insert_or_assign(key, std::move(value));
    return save();
}

bool UserDefaults::remove(const std::string& key) {
    if (entries_.erase(key) == 0) return true;
    return save();
}

} // namespace platform
