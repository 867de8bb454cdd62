/*
 * Parses a JSON text once with nlohmann and lets records pull typed fields out of it by key. The
 * field methods wrap a conversion such as toInteger in failing, which turns a refused value into
 * an error, and pass it to readRequired or readOptional, which look the key up through value. A
 * reader and its children share one Document, whose error string is also the state of the whole
 * read: once it is non-empty, lookups give nothing and loops stop. Children hold bare pointers
 * into the parsed tree, so the tree must stay unchanged after parsing.
 */
#include "GUI/CommunityClient/JsonObjectReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace community {

using Json = nlohmann::json;

// Defined here so that the header needs no nlohmann include. An empty error means that the read
// still stands, so a failure must set a non-empty text.
struct JsonObjectReader::Document {
    Json root;
    std::string error;
    DateForm dates = DateForm::internet;
};

namespace {

// Undoes the const void* that stands in for the nlohmann type in the header; the pointer must be
// non-null and point to a Json value.
const Json& json(const void* value) {
    return *static_cast<const Json*>(value);
}

const char* typeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::boolean:
        return "a boolean";
    // The three number types of nlohmann share one name, so 3.5 under an integer key reads
    // "expected an integer, found a number".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    default:
        return "something else";
    }
}

// A parsed document, or one that failed with the reason.
std::shared_ptr<JsonObjectReader::Document> parse(std::string_view text, DateForm dates) {
    auto document = std::make_shared<JsonObjectReader::Document>();
    document->dates = dates;
    if (!jsonNestingWithin(text)) {
        document->error = "the JSON text nests deeper than " + std::to_string(kMaxJsonNesting) + " levels";
        return document;
    }
    try {
        // When parse throws, the assignment does not happen and root stays null. The callers
        // therefore test error before they judge the root's type, or this reason would give way to
        // a complaint about null.
        document->root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so its handler has to come before the general
        // one.
        document->error = "the text is no JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const Json::exception&) {
        // The parser also throws for a number beyond a double's range ("1e400").
        document->error = "the text holds a number beyond the range of a double";
    }
    return document;
}

// The conversions of one JSON value to a field's type: false when the value has another type.
bool toText(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get_ref<const std::string&>();
    return true;
}

bool toInteger(const Json& v, int64_t& out) {
    switch (v.type()) {
    case Json::value_t::number_integer:
        out = v.get<int64_t>();
        return true;
    // nlohmann keeps an integer literal without a minus sign as unsigned, so 3 arrives here too.
    // 2^63 - 1 passes and 2^63 is refused instead of wrapping to a negative number.
    case Json::value_t::number_unsigned: {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    case Json::value_t::number_float: {
        // A whole number written with a fraction or exponent (3.0, 1e3) within the range;
        // 2^63 is the first double past it.
        const double d = v.get<double>();
        // The range is tested before the cast because converting a double outside the int64 range
        // is undefined. 1e3 gives 1000, 3.5 differs from its truncation 3 and is refused, and
        // -2^63 is exact as a double and passes. Integer literals too long for 64 bits also arrive
        // as doubles and fail here.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
            d >= 9223372036854775808.0)
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    default:
        return false;
    }
}

// Integer literals count as well, so 3 reads as 3.0; beyond 2^53 an integer may be rounded to the
// nearest double.
bool toDouble(const Json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}

bool toFloat(const Json& v, float& out) {
    double d = 0;
    if (!toDouble(v, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool toBoolean(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool toAddress(const Json& v, Address& out) {
    if (!v.is_string()) return false;
    // A string that forms no address is refused like a value of another type, so the error then
    // reads "expected an address, found a text".
    std::optional<Address> address = Address::fromText(v.get_ref<const std::string&>());
    if (!address) return false;
    out = std::move(*address);
    return true;
}

// The form decides which JSON type counts: a string is refused in the stored form and a number in
// the internet form. In both cases date stays empty, just as when CommunityDate gives no date for
// the value.
bool toDate(const Json& v, DateForm form, CommunityDate& out) {
    std::optional<CommunityDate> date;
    if (form == DateForm::stored) {
        if (v.is_number()) date = CommunityDate::fromStoredSeconds(v.get<double>());
    } else if (v.is_string()) {
        date = CommunityDate::fromInternetText(v.get_ref<const std::string&>());
    }
    if (!date) return false;
    out = *date;
    return true;
}

// Fills a vector of its own and moves it to out only after the last element converted, so one bad
// element refuses the whole array and leaves out as it was. An empty array gives an empty vector.
template <class T, class Convert> bool toVector(const Json& v, std::vector<T>& out, const Convert& convert) {
    if (!v.is_array()) return false;
    std::vector<T> values(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (!convert(v[i], values[i])) return false;
    out = std::move(values);
    return true;
}

} // namespace

// Counts open brackets outside strings in one pass. Kinds are not matched and bad syntax is not
// reported, since that is left to the parser. With maxDepth 2, "[[1]]" passes and "[[[" stops at
// the third bracket.
bool jsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closing brackets are not counted: a negative depth would let later brackets
            // nest deeper than maxDepth.
            --depth;
        }
    }
    return true;
}

JsonObjectReader::JsonObjectReader(std::shared_ptr<Document> document, const void* object, std::string path)
    : document_(std::move(document)), object_(object), path_(std::move(path)) {}

JsonObjectReader JsonObjectReader::fromText(std::string_view text, DateForm dates) {
    std::shared_ptr<Document> document = parse(text, dates);
    // Points into the shared document on the heap, so it stays valid for as long as the reader,
    // even when moved, holds its shared pointer.
    const void* root = &document->root;
    // The reader sees an error set after it was built, because it reads the error from the shared
    // document.
    JsonObjectReader reader(document, root, "");
    if (document->error.empty() && !document->root.is_object())
        document->error = std::string("expected an object, found ") + typeName(document->root);
    return reader;
}

bool JsonObjectReader::readArray(std::string_view text, const ReadObject& each, std::string* error,
                                 DateForm dates) {
    std::shared_ptr<Document> document = parse(text, dates);
    if (document->error.empty() && !document->root.is_array())
        document->error = std::string("expected an array, found ") + typeName(document->root);
    // The condition looks at the shared error again for each element, so a failure inside `each`
    // ends the loop before the next one.
    for (size_t i = 0; document->error.empty() && i < document->root.size(); ++i) {
        const Json& element = document->root[i];
        const std::string path = "[" + std::to_string(i) + "]";
        if (!element.is_object()) {
            document->error = path + ": expected an object, found " + typeName(element);
            break;
        }
        // The index becomes the prefix of the element's keys: a text under "id" in the third
        // element reads "[2].id: expected an integer, found a text".
        JsonObjectReader reader(document, &element, path);
        each(reader);
    }
    if (!document->error.empty() && error) *error = document->error;
    return document->error.empty();
}

bool JsonObjectReader::ok() const {
    return document_->error.empty();
}

const std::string& JsonObjectReader::error() const {
    return document_->error;
}

// The root's path is empty, so its keys stand alone; a child at "me" turns "avatar" into
// "me.avatar".
std::string JsonObjectReader::pathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void JsonObjectReader::fail(std::string_view key, std::string_view reason) {
    // Keeps the first reason only, so a rule that a record checks after a failed field cannot hide
    // the cause.
    if (ok()) document_->error = pathOf(key) + ": " + std::string(reason);
}

// The lookup behind the field, object and array methods. A null result can mean that the read had
// already failed, that the key is absent or that its value is null; a caller that treats these
// differently has to ask ok() as well.
const void* JsonObjectReader::value(std::string_view key, bool required) {
    if (!ok()) return nullptr;
    const Json& object = json(object_);
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required) fail(key, it == object.end() ? "missing" : "null where a value is required");
        return nullptr;
    }
    return &*it;
}

template <class T, class Convert>
void JsonObjectReader::readRequired(std::string_view key, T& out, const Convert& convert) {
    const void* v = value(key, true);
    if (!v) return;
    // Converted into a local first, so a refused value leaves out untouched. The convert given by
    // the field methods has recorded the error by then, which is why a bare return is enough.
    T read{};
    if (!convert(json(v), read)) return;
    out = std::move(read);
}

template <class T, class Convert>
void JsonObjectReader::readOptional(std::string_view key, std::optional<T>& out, const Convert& convert) {
    // Needed although value makes the same test: after a failure value returns null, and the
    // branch below would then clear a field that must stay as it is.
    if (!ok()) return;
    const void* v = value(key, false);
    if (!v) {
        out.reset();
        return;
    }
    T read{};
    if (!convert(json(v), read)) return;
    out = std::move(read);
}

namespace {

// A conversion that fails the reader with "expected <what>, found <JSON type>". The value
// itself stays out of the text: the reason may be logged, and a value may be a secret.
template <class T, class Convert>
auto failing(JsonObjectReader& reader, std::string_view key, const char* what, const Convert& convert) {
    // Holds the reader by reference and the key as a view, so it must not outlive the call that
    // made it. T appears only in this lambda's parameters and cannot be deduced, so callers name
    // it.
    return [&reader, key, what, convert](const Json& v, T& out) {
        if (convert(v, out)) return true;
        reader.fail(key, std::string("expected ") + what + ", found " + typeName(v));
        return false;
    };
}

const char* dateWhat(DateForm form) {
    return form == DateForm::stored ? "whole stored seconds"
                                    : "an internet date-time to the second with a zone";
}

} // namespace

// In each pair of overloads the type of out picks the rule: a plain field goes to readRequired, a
// std::optional one to readOptional. Changing a record's field type thus changes whether its key
// may be missing.
void JsonObjectReader::text(std::string_view key, std::string& out) {
    readRequired(key, out, failing<std::string>(*this, key, "a text", toText));
}
void JsonObjectReader::text(std::string_view key, std::optional<std::string>& out) {
    readOptional(key, out, failing<std::string>(*this, key, "a text", toText));
}
void JsonObjectReader::integer(std::string_view key, int64_t& out) {
    readRequired(key, out, failing<int64_t>(*this, key, "an integer", toInteger));
}
void JsonObjectReader::integer(std::string_view key, std::optional<int64_t>& out) {
    readOptional(key, out, failing<int64_t>(*this, key, "an integer", toInteger));
}
void JsonObjectReader::number(std::string_view key, double& out) {
    readRequired(key, out, failing<double>(*this, key, "a number", toDouble));
}
void JsonObjectReader::number(std::string_view key, std::optional<double>& out) {
    readOptional(key, out, failing<double>(*this, key, "a number", toDouble));
}
void JsonObjectReader::number(std::string_view key, float& out) {
    readRequired(key, out, failing<float>(*this, key, "a number", toFloat));
}
void JsonObjectReader::number(std::string_view key, std::optional<float>& out) {
    readOptional(key, out, failing<float>(*this, key, "a number", toFloat));
}
void JsonObjectReader::boolean(std::string_view key, bool& out) {
    readRequired(key, out, failing<bool>(*this, key, "true or false", toBoolean));
}
void JsonObjectReader::boolean(std::string_view key, std::optional<bool>& out) {
    readOptional(key, out, failing<bool>(*this, key, "true or false", toBoolean));
}

void JsonObjectReader::date(std::string_view key, CommunityDate& out) {
    // The form belongs to the whole document. Capturing it gives toDate the two-parameter shape
    // that failing calls.
    const DateForm form = document_->dates;
    const auto convert = [form](const Json& v, CommunityDate& d) { return toDate(v, form, d); };
    readRequired(key, out, failing<CommunityDate>(*this, key, dateWhat(form), convert));
}
void JsonObjectReader::date(std::string_view key, std::optional<CommunityDate>& out) {
    const DateForm form = document_->dates;
    const auto convert = [form](const Json& v, CommunityDate& d) { return toDate(v, form, d); };
    readOptional(key, out, failing<CommunityDate>(*this, key, dateWhat(form), convert));
}
void JsonObjectReader::address(std::string_view key, Address& out) {
    readRequired(key, out, failing<Address>(*this, key, "an address", toAddress));
}
void JsonObjectReader::address(std::string_view key, std::optional<Address>& out) {
    readOptional(key, out, failing<Address>(*this, key, "an address", toAddress));
}

namespace {

// Fixes the element conversion for failing, which sees the array as one value: ["a", 3] reads
// "expected an array of texts, found an array", without the index of the bad entry.
bool toTexts(const Json& v, std::vector<std::string>& out) {
    return toVector(v, out, toText);
}
bool toIntegers(const Json& v, std::vector<int64_t>& out) {
    return toVector(v, out, toInteger);
}

} // namespace

void JsonObjectReader::texts(std::string_view key, std::vector<std::string>& out) {
    readRequired(key, out, failing<std::vector<std::string>>(*this, key, "an array of texts", toTexts));
}
void JsonObjectReader::texts(std::string_view key, std::optional<std::vector<std::string>>& out) {
    readOptional(key, out, failing<std::vector<std::string>>(*this, key, "an array of texts", toTexts));
}
void JsonObjectReader::integers(std::string_view key, std::vector<int64_t>& out) {
    readRequired(key, out, failing<std::vector<int64_t>>(*this, key, "an array of integers", toIntegers));
}
void JsonObjectReader::integers(std::string_view key, std::optional<std::vector<int64_t>>& out) {
    readOptional(key, out, failing<std::vector<int64_t>>(*this, key, "an array of integers", toIntegers));
}

namespace {

bool toNullableText(const Json& v, std::optional<std::string>& out) {
    // Null is a value for an entry here, where toText would refuse it. A null under the key itself
    // still fails, because value stops it before any conversion.
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (!v.is_string()) return false;
    out = v.get_ref<const std::string&>();
    return true;
}
bool toNullableTexts(const Json& v, std::vector<std::optional<std::string>>& out) {
    return toVector(v, out, toNullableText);
}

} // namespace

void JsonObjectReader::nullableTexts(std::string_view key, std::vector<std::optional<std::string>>& out) {
    readRequired(key, out,
                 failing<std::vector<std::optional<std::string>>>(*this, key, "an array of texts or nulls",
                                                                  toNullableTexts));
}

void JsonObjectReader::object(std::string_view key, const ReadObject& read) {
    const void* v = value(key, true);
    if (!v) return;
    if (!json(v).is_object()) return fail(key, std::string("expected an object, found ") + typeName(json(v)));
    // The child shares the document, so a failure inside `read` shows in this reader's ok()
    // without being passed back.
    JsonObjectReader child(document_, v, pathOf(key));
    read(child);
}

// True means that `read` was called, not that it succeeded; a failure inside it shows only in
// ok(). False also covers a value of another type, with the error set, and a read that had failed
// before.
bool JsonObjectReader::optionalObject(std::string_view key, const ReadObject& read) {
    const void* v = value(key, false);
    if (!v) return false;
    if (!json(v).is_object()) {
        fail(key, std::string("expected an object, found ") + typeName(json(v)));
        return false;
    }
    JsonObjectReader child(document_, v, pathOf(key));
    read(child);
    return true;
}

void JsonObjectReader::objects(std::string_view key, const ReadObject& each) {
    // This lookup serves to fail on an absent or null key; optionalObjects then finds the value
    // again, checks its type and runs the loop.
    if (value(key, true)) optionalObjects(key, each);
}

bool JsonObjectReader::optionalObjects(std::string_view key, const ReadObject& each) {
    const void* v = value(key, false);
    if (!v) return false;
    const Json& array = json(v);
    if (!array.is_array()) {
        fail(key, std::string("expected an array of objects, found ") + typeName(array));
        return false;
    }
    // An empty array calls `each` not once and still returns true, as does an array whose element
    // failed, so ok() tells the two apart.
    for (size_t i = 0; ok() && i < array.size(); ++i) {
        const std::string path = pathOf(key) + "[" + std::to_string(i) + "]";
        if (!array[i].is_object()) {
            // Set directly because fail would pass the finished path through pathOf and, in a
            // nested reader, put this object's path in front twice. The loop's ok() test ensures
            // that no earlier error is overwritten.
            document_->error = path + ": expected an object, found " + typeName(array[i]);
            break;
        }
        JsonObjectReader child(document_, &array[i], path);
        each(child);
    }
    return true;
}

} // namespace community
