/*
 * Picks the folder names directly below a folder, filters them and sorts them for display.
 * subFolderNames lower-cases the filter once and passes it to matches, which puts each name
 * through the same lowerCase, so both sides are compared alike. ICU handles text beyond ASCII and
 * the sort keys.
 */
#include "GUI/Bindings/Internal/ProjectListing.h"

#include <unicode/locid.h>
#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>

namespace bindings {

namespace {

bool isAscii(std::string_view text) {
    // char may be signed: without the cast a byte such as 0xC3 would be negative and pass as
    // ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

} // namespace

std::string ProjectListing::lowerCase(std::string_view text) {
    // ASCII is its own full lower-casing with A-Z lowered: most names take this path.
    if (isAscii(text)) {
        std::string lowered(text);
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return lowered;
    }
    icu::UnicodeString unicode = fromUtf8(text);
    // The root locale: no language's special rules (Turkish, Lithuanian) apply.
    unicode.toLower(icu::Locale::getRoot());
    std::string lowered;
    unicode.toUTF8String(lowered);
    return lowered;
}

bool ProjectListing::matches(std::string_view name, std::string_view loweredFilter) {
    if (loweredFilter.empty()) return true;
    return lowerCase(name).find(loweredFilter) != std::string::npos;
}

std::vector<std::string> ProjectListing::subFolderNames(const std::set<std::string>& folders,
                                                        std::string folder, const std::string& filter) {
    // The added slash keeps look-alikes out: for "a" the prefix "a/" accepts "a/b/c" but not
    // "ab/c".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::set<std::string> names;
    for (const std::string& entry : folders) {
        std::string_view rest = entry;
        if (!folder.empty()) {
            // The folder itself, and what does not lie below it, are not its sub-folders.
            if (entry == folder || entry.compare(0, folder.size(), folder) != 0) continue;
            rest.remove_prefix(folder.size());
        }
        // Only the first component is kept, "b/c" giving "b"; without a slash find returns npos
        // and substr takes the whole rest. The set merges duplicates.
        rest = rest.substr(0, rest.find('/'));
        if (!rest.empty()) names.emplace(rest);
    }

    const std::string lowered = filter.empty() ? std::string() : lowerCase(filter);
    std::vector<std::string> kept;
    kept.reserve(names.size());
    for (const std::string& name : names)
        if (matches(name, lowered)) kept.push_back(name);

    // Keys share their index with kept; sorting indices converts each name once instead of at
    // every comparison.
    std::vector<icu::UnicodeString> keys;
    keys.reserve(kept.size());
    for (const std::string& name : kept) keys.push_back(fromUtf8(name));
    std::vector<std::size_t> order(kept.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // The byte tie-break gives names that fold alike a fixed order: "Abc" comes before "abc",
        // as 'A' is 0x41 and 'a' is 0x61.
        const std::int8_t compared = keys[a].caseCompare(keys[b], U_FOLD_CASE_DEFAULT);
        return compared != 0 ? compared < 0 : kept[a] < kept[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(kept.size());
    // Each index occurs once in order, so no moved-from name is read again.
    for (std::size_t index : order) sorted.push_back(std::move(kept[index]));
    return sorted;
}

} // namespace bindings
