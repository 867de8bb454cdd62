/*
 * Keeps one table pointer for the process in a function-local static, handed out by reference so
 * that useTable can assign it; qsTr reads it afresh each call.
 */
#include "GUI/Bindings/Localizer.h"

#include "Core/Localization.h"

namespace bindings {

namespace {

const core::Localization*& registered() {
    static const core::Localization* table = nullptr;
    return table;
}

} // namespace

std::string Localizer::qsTr(const std::string& key) {
    const core::Localization* current = registered();
    return current ? current->localize(key) : key;
}

void Localizer::useTable(const core::Localization* table) {
    registered() = table;
}

const core::Localization* Localizer::table() {
    return registered();
}

} // namespace bindings
