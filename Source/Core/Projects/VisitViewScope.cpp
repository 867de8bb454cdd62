/*
 * Swaps the host's view state for a modified copy on construction and writes the saved one back on
 * destruction, updating after each.
 */
#include "Core/Projects/VisitViewScope.h"

namespace core {

VisitViewScope::VisitViewScope(ProjectHost* host, bool visitorMode) : mHost(host) {
    if (mHost == nullptr) return;
    mSaved = mHost->quantityViewState();
    ProjectHost::QuantityViewState shown = mSaved;
    shown.editionMode = kEditionMode3D;
    shown.perspectiveCameraState = kVisitCamera;
    // With visitorMode false, a visitor mode already on stays on.
    if (visitorMode) shown.visitorMode = true;
    mHost->setQuantityViewState(shown);
    mHost->updateQuantityView();
}

VisitViewScope::~VisitViewScope() {
    if (mHost == nullptr) return;
    mHost->setQuantityViewState(mSaved);
    mHost->updateQuantityView();
}

} // namespace core
