#include "Core/Tools/ContextualMenuInterface.h"

#include <algorithm>

#include "Utilities/Profiler.h"

namespace core {

ContextualMenuInterface::ContextualMenuInterface() {
    sInstance = this;
}

ContextualMenuInterface::~ContextualMenuInterface() {
    if (sInstance == this) sInstance = nullptr;
}

void ContextualMenuInterface::update() {
    const utilities::Profiler::Scope scope("ContextualMenuInterface::update");
}

void ContextualMenuInterface::addListener(ContextualMenuInterfaceListener* listener) {
    mListeners.push_back(listener);
}

void ContextualMenuInterface::removeListener(ContextualMenuInterfaceListener* listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found != mListeners.end()) mListeners.erase(found);
}

} // namespace core
