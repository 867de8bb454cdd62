#pragma once
// Localised texts: the text of a key in the current language, or the key itself when the
// table has none (or no table is loaded yet). The source of the screens' texts: a screen
// reads them as QString through toolkit::Texts, which the shell points here
// (shell::LocalizedTexts), so both read the one table the core loaded.

#include <string>

namespace bindings {

class Localizer {
public:
    static std::string qsTr(const std::string& key);
};

} // namespace bindings
