/*
 * Loads a texts table and lends it to the Localizer, keeping ownership.
 */
#include "GUI/Bindings/Testing/LoadedTexts.h"

#include "Core/Localization.h"
#include "GUI/Bindings/Localizer.h"

namespace bindings::testing {

LoadedTexts::LoadedTexts(const std::string& language) : mTable(std::make_unique<core::Localization>()) {
    mTable->load(VELMORA_DATA_DIR, language);
    Localizer::useTable(mTable.get());
}

LoadedTexts::~LoadedTexts() {
    // Unregisters only its own table, so one registered since stays in use.
    if (Localizer::table() == mTable.get()) Localizer::useTable(nullptr);
}

} // namespace bindings::testing
