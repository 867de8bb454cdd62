/*
 * Keeps the registered settings source in one unowned pointer, which that source clears when it is
 * destroyed.
 */
#include "Core/SettingsSource.h"

namespace core {

namespace {

SettingsSource* g_source = nullptr;

} // namespace

SettingsSource::~SettingsSource() {
    if (g_source == this) g_source = nullptr;
}

SettingsSource* SettingsSource::getInstance() {
    return g_source;
}

void SettingsSource::setInstance(SettingsSource* source) {
    g_source = source;
}

} // namespace core
