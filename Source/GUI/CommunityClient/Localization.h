#pragma once
// The texts that the community client hands to its screens: a localisation key's text
// in the interface language, looked up at each use through one installed look-up. The
// application installs the core bridge's localiser when it starts; tests install a
// table of their own. Until one is installed every key reads as itself, as a key
// without a text does. Process-wide because the failure texts are free functions that
// screens call with no context at hand; main thread.

#include <functional>
#include <string>

namespace community {

using LocalizedTextLookup = std::function<std::string(const std::string& key)>;

// The text of `key`, or the key itself when no look-up is installed.
std::string localized(const std::string& key);

// The language code that the interface texts are in: the text of "lang_id", read anew
// at each call ("en", "fr").
std::string interfaceLanguageCode();

// Installs `lookup` (an empty function: none) and returns the one it replaces.
LocalizedTextLookup installLocalizedTextLookup(LocalizedTextLookup lookup);

} // namespace community
