#pragma once
// Reads the community service's JSON records strictly, one key at a time, into the
// fields of a record:
//   - a required key must be present, not null and of its JSON type;
//   - an optional key (an std::optional field) that is absent or null holds no value;
//   - a value of another JSON type fails the read;
//   - keys the record does not ask for are ignored.
// Types: a text is a JSON string; an integer a JSON number with no fraction within the
// int64 range (3 and 3.0 read; 3.5, "3", true and 2^63 do not); a float any JSON number;
// a boolean true or false only; a date the internet text or, in the stored form, the
// stored seconds (CommunityDate); an address a string that forms one (Address).
// The first failure ends the read: later calls change nothing, and error() names the
// key path ("me.avatar: expected a text"). A text nested deeper than kMaxJsonNesting
// levels is refused before it is parsed.
//
// A reader and its children (objects, array elements) share one parsed document; a
// child lives only within the callback it is given to. Plain data; any one thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GUI/CommunityClient/Address.h"
#include "GUI/CommunityClient/CommunityDate.h"

namespace community {

// How dates travel: the service's internet text, or the stored copy's seconds.
enum class DateForm { internet, stored };

inline constexpr int kMaxJsonNesting = 64;

// Whether the arrays and objects of `text` nest no deeper than `maxDepth` levels. Reads
// the text without parsing it (strings and their escapes are skipped), so that a deep
// text never reaches a parser.
bool jsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonNesting);

class JsonObjectReader {
public:
    using ReadObject = std::function<void(JsonObjectReader&)>;

    // The object that `text` holds; a reader that has already failed when the text is no
    // JSON, nests too deep, or holds something other than an object.
    static JsonObjectReader fromText(std::string_view text, DateForm dates = DateForm::internet);
    // Reads each element of the array that `text` holds as an object with `each`. False,
    // with the reason in `error`, when the text is no array or an element fails.
    static bool readArray(std::string_view text, const ReadObject& each, std::string* error = nullptr,
                          DateForm dates = DateForm::internet);

    bool ok() const;
    // The first failure, "" while none.
    const std::string& error() const;

    void text(std::string_view key, std::string& out);
    void text(std::string_view key, std::optional<std::string>& out);
    void integer(std::string_view key, int64_t& out);
    void integer(std::string_view key, std::optional<int64_t>& out);
    void number(std::string_view key, double& out);
    void number(std::string_view key, std::optional<double>& out);
    void number(std::string_view key, float& out);
    void number(std::string_view key, std::optional<float>& out);
    void boolean(std::string_view key, bool& out);
    void boolean(std::string_view key, std::optional<bool>& out);
    void date(std::string_view key, CommunityDate& out);
    void date(std::string_view key, std::optional<CommunityDate>& out);
    void address(std::string_view key, Address& out);
    void address(std::string_view key, std::optional<Address>& out);
    void texts(std::string_view key, std::vector<std::string>& out);
    void texts(std::string_view key, std::optional<std::vector<std::string>>& out);
    void integers(std::string_view key, std::vector<int64_t>& out);
    void integers(std::string_view key, std::optional<std::vector<int64_t>>& out);
    // A required array whose entries are each a text or null; a null entry keeps its place
    // as an absent text.
    void nullableTexts(std::string_view key, std::vector<std::optional<std::string>>& out);
    // The object under `key`, read by `read`.
    void object(std::string_view key, const ReadObject& read);
    // The same for an optional key; false when it is absent or null (`read` not called).
    bool optionalObject(std::string_view key, const ReadObject& read);
    // Each object of the array under `key`, read by `each` in order.
    void objects(std::string_view key, const ReadObject& each);
    bool optionalObjects(std::string_view key, const ReadObject& each);

    // Ends the read with `reason` (for a rule of the record beyond the JSON types).
    void fail(std::string_view key, std::string_view reason);

    struct Document;

private:
    JsonObjectReader(std::shared_ptr<Document> document, const void* object, std::string path);

    // The value of `key`, or null (after failing when `required`) when it is absent or null.
    const void* value(std::string_view key, bool required);
    std::string pathOf(std::string_view key) const;
    template <class T, class Convert> void readRequired(std::string_view key, T& out, const Convert& convert);
    template <class T, class Convert>
    void readOptional(std::string_view key, std::optional<T>& out, const Convert& convert);

    std::shared_ptr<Document> document_;
    const void* object_; // the nlohmann value of this object, inside document_
    std::string path_;
};

// A record type R decoded from JSON: R is default-constructible and has
// `void read(JsonObjectReader&)`. None, with the reason in `error`, when the read fails.
template <class R>
std::optional<R> decodeJson(std::string_view text, std::string* error = nullptr,
                            DateForm dates = DateForm::internet) {
    JsonObjectReader reader = JsonObjectReader::fromText(text, dates);
    R record;
    if (reader.ok()) record.read(reader);
    if (!reader.ok()) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return record;
}

// A JSON array of records; one element that fails makes the whole array fail.
template <class R>
std::optional<std::vector<R>> decodeJsonArray(std::string_view text, std::string* error = nullptr,
                                              DateForm dates = DateForm::internet) {
    std::vector<R> records;
    const bool read = JsonObjectReader::readArray(
        text,
        [&records](JsonObjectReader& element) {
            R record;
            record.read(element);
            records.push_back(std::move(record));
        },
        error, dates);
    if (!read) return std::nullopt;
    return records;
}

} // namespace community
