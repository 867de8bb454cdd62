#pragma once
// Localised texts for the screens: the text of a key in the current language, or the key
// itself when the table has none (or no table is loaded yet).

#include <string>

namespace bindings {

class Localizer {
public:
    static std::string qsTr(const std::string& key);
};

} // namespace bindings
