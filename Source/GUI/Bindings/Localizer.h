#pragma once
// Localised texts: the text of a key in the current language, or the key itself when the
// table has none (or no table is loaded yet). The source of the screens' texts: a screen
// reads them as QString through toolkit::Texts, which the shell points here
// (shell::LocalizedTexts), so both read the one table the core loaded.

#include <string>

namespace core {
class Localization;
}

namespace bindings {

class Localizer {
public:
    static std::string qsTr(const std::string& key);

    // The table read, not owned; null reads every key as itself. Process-wide because the
    // screens read their texts through a free function (toolkit::Texts) with no wrapper at
    // hand; the bridge's Application registers its core's table once the core has loaded it
    // and clears it before the core goes, and testing::LoadedTexts registers its own.
    static void useTable(const core::Localization* table);
    static const core::Localization* table();
};

} // namespace bindings
