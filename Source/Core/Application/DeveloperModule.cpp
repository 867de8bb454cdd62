/*
 * Makes the module constructed last the process-wide instance until its own destruction.
 */
#include "Core/Application/DeveloperModule.h"

namespace core {

DeveloperModule::DeveloperModule() {
    sInstance = this;
}

DeveloperModule::~DeveloperModule() {
    if (sInstance == this) sInstance = nullptr;
}

} // namespace core
