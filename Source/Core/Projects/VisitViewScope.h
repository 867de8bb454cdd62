#pragma once
// The application shown in the 3D visit view for the length of a scope, so that the
// entities' meshes are those of that view: the edition mode 1 (3D), the 3D camera's
// perspective state 2 (visit) and, when asked, visitor mode on, followed by one update
// with no time passing. Leaving the scope puts the saved edition mode, perspective state
// and visitor mode back (their dependants told only of a change) and runs one more update.
//
// The quantity reports measure the wall meshes inside one; the scene exporter writes the
// meshes inside one. Without a host it does nothing. Main thread only.

#include "Core/Services/ProjectHost.h"

namespace core {

class VisitViewScope {
public:
    VisitViewScope(ProjectHost* host, bool visitorMode);
    ~VisitViewScope();
    VisitViewScope(const VisitViewScope&) = delete;
    VisitViewScope& operator=(const VisitViewScope&) = delete;

    static constexpr std::int32_t kEditionMode3D = 1;
    static constexpr std::int32_t kVisitCamera = 2;

private:
    ProjectHost* mHost;
    ProjectHost::QuantityViewState mSaved;
};

} // namespace core
