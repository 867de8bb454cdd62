#include "GUI/Bindings/Localizer.h"

#include "Core/Localization.h"

namespace bindings {

std::string Localizer::qsTr(const std::string& key) {
    const core::Localization* table = core::Localization::getInstance();
    return table ? table->localize(key) : key;
}

} // namespace bindings
