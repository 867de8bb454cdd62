#pragma once
// Lists of records inside a reply of the community service. Every element is read in
// order; the first one that fails fails the list, and no partial list is ever handed
// on: the list is either whole or not there. A record type R is default-constructible
// and has `void read(JsonObjectReader&)`.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GUI/CommunityClient/JsonObjectReader.h"

namespace community {

// The array of objects under `key` (required) into `out`. On a failure the reader fails
// and `out` keeps what it held.
template <class R> void decodeList(JsonObjectReader& reader, std::string_view key, std::vector<R>& out) {
    std::vector<R> list;
    reader.objects(key, [&list](JsonObjectReader& element) {
        R record;
        record.read(element);
        list.push_back(std::move(record));
    });
    if (reader.ok()) out = std::move(list);
}

// A whole reply that is an array of records; none, with the reason in `error`, when it is
// not or an element fails.
template <class R>
std::optional<std::vector<R>> decodeList(std::string_view text, std::string* error = nullptr) {
    return decodeJsonArray<R>(text, error);
}

} // namespace community
