#pragma once
// The typed key-value settings that the core and the user interface share (dates, texts,
// numbers, byte arrays, arrays). Kept in one file under the backup path; every change
// rewrites it atomically, so a crash leaves the previous or the new content, never a
// damaged file; the temporary file that such a crash leaves beside it is removed at the
// next load. A file that is damaged anyway is set aside as "<file>.corrupt" and the
// store starts empty. Owned by the platform facade. Main thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/DefaultsValue.h"

namespace platform {

class UserDefaults {
public:
    static constexpr const char* kFileName = "user_defaults.bin";

    // Reads `filePath` when it exists. An empty path gives a store kept in memory only,
    // whose writes report false.
    explicit UserDefaults(std::string filePath);

    bool contains(const std::string& key) const;
    // The value, or null when the key is absent.
    const DefaultsValue* get(const std::string& key) const;
    // The value when present and of that type.
    std::optional<bool> getBool(const std::string& key) const;
    std::optional<int64_t> getInteger(const std::string& key) const;
    // Whole numbers are given as reals too.
    std::optional<double> getReal(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const;
    std::optional<DefaultsValue::Date> getDate(const std::string& key) const;
    std::optional<DefaultsValue::Bytes> getBytes(const std::string& key) const;
    std::optional<DefaultsValue::Array> getArray(const std::string& key) const;
    std::vector<std::string> keys() const;

    // Stores the value and writes the file. False (logged) when the file could not be
    // written; the value is kept in memory and the next successful write saves it.
    bool set(const std::string& key, DefaultsValue value);
    // Removes the key and writes the file; true when nothing needed writing or it worked.
    bool remove(const std::string& key);

    const std::string& path() const { return path_; }

private:
    void load();
    bool save();

    std::string path_;
    std::map<std::string, DefaultsValue> entries_;
};

} // namespace platform
