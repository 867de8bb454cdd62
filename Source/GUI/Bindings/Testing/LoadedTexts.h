#pragma once
// The shipped texts table loaded in one language for as long as the object lives, as the
// core's start-up loads it: for screen tests that read their texts through the bridge's
// Localizer (registered there while it lives) without starting the whole core. One at a
// time; main thread.

#include <memory>
#include <string>

namespace core {
class Localization;
}

namespace bindings::testing {

class LoadedTexts {
public:
    // `language`: a column of the table ("en", "fr"); an unknown one reads English.
    explicit LoadedTexts(const std::string& language);
    ~LoadedTexts();
    LoadedTexts(const LoadedTexts&) = delete;
    LoadedTexts& operator=(const LoadedTexts&) = delete;

private:
    std::unique_ptr<core::Localization> mTable;
};

} // namespace bindings::testing
