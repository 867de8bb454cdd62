#pragma once
// Writes a record as one compact JSON object, its keys in the order the record writes
// them. An absent optional field is left out, never written as null. Texts are escaped
// as JSON asks (bytes that are not UTF-8 become U+FFFD); a float is written as the
// shortest decimal text that reads back to the same float, a double likewise; a date as
// the internet text in UTC or, in the stored form, as the stored seconds. A non-finite
// number cannot be written: the writer fails, and text() is then no JSON to send.
// A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GUI/CommunityClient/Address.h"
#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/JsonObjectReader.h"

namespace community {

class JsonObjectWriter {
public:
    explicit JsonObjectWriter(DateForm dates = DateForm::internet) : dates_(dates) {}

    void text(std::string_view key, const std::string& value);
    void text(std::string_view key, const char* value) { text(key, std::string(value)); }
    void text(std::string_view key, const std::optional<std::string>& value);
    void integer(std::string_view key, int64_t value);
    void integer(std::string_view key, const std::optional<int64_t>& value);
    void number(std::string_view key, double value);
    void number(std::string_view key, const std::optional<double>& value);
    void number(std::string_view key, float value);
    void number(std::string_view key, const std::optional<float>& value);
    void boolean(std::string_view key, bool value);
    void boolean(std::string_view key, const std::optional<bool>& value);
    void date(std::string_view key, const CommunityDate& value);
    void date(std::string_view key, const std::optional<CommunityDate>& value);
    void address(std::string_view key, const Address& value);
    void address(std::string_view key, const std::optional<Address>& value);
    void texts(std::string_view key, const std::vector<std::string>& values);
    void integers(std::string_view key, const std::vector<int64_t>& values);
    // A nested object or array of objects, written by writers of their own.
    void object(std::string_view key, const JsonObjectWriter& value);
    void objects(std::string_view key, const std::vector<JsonObjectWriter>& values);

    DateForm dates() const { return dates_; }
    // False once a non-finite number was given, here or in a nested writer.
    bool ok() const { return ok_; }
    // The object: "{" + the members + "}".
    std::string text() const { return "{" + members_ + "}"; }

    // The JSON array of the objects; none when one of them failed.
    static std::optional<std::string> arrayText(const std::vector<JsonObjectWriter>& objects);

private:
    void member(std::string_view key, const std::string& json);

    DateForm dates_;
    bool ok_ = true;
    std::string members_;
};

// A record type R written as JSON: R has `void write(JsonObjectWriter&) const`. None when
// the record holds a number that JSON cannot carry.
template <class R>
std::optional<std::string> encodeJson(const R& record, DateForm dates = DateForm::internet) {
    JsonObjectWriter writer(dates);
    record.write(writer);
    if (!writer.ok()) return std::nullopt;
    return writer.text();
}

} // namespace community
