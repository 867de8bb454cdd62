#include "GUI/Bindings/Testing/LoadedTexts.h"

#include "Core/Localization.h"

namespace bindings::testing {

LoadedTexts::LoadedTexts(const std::string& language) : mTable(std::make_unique<core::Localization>()) {
    mTable->load(VELMORA_DATA_DIR, language);
}

LoadedTexts::~LoadedTexts() = default;

} // namespace bindings::testing
