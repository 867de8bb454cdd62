/*
 * Passes each key through one process-wide look-up function, or returns the key itself while that
 * function is empty; the language code is fetched the same way, as an ordinary key.
 */
#include "GUI/CommunityClient/Localization.h"

#include <utility>

namespace community {

namespace {

LocalizedTextLookup& installedLookup() {
    static LocalizedTextLookup lookup;
    return lookup;
}

} // namespace

std::string localized(const std::string& key) {
    const LocalizedTextLookup& lookup = installedLookup();
    return lookup ? lookup(key) : key;
}

std::string interfaceLanguageCode() {
    return localized("lang_id");
}

LocalizedTextLookup installLocalizedTextLookup(LocalizedTextLookup lookup) {
    return std::exchange(installedLookup(), std::move(lookup));
}

} // namespace community
