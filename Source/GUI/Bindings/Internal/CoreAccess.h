#pragma once
// The core objects behind the wrappers, for the bridge's own code and its test kit only:
// never included by a screen (the layer test keeps screens off every core header).

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/OnlineDatabase.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Trophies.h"

namespace bindings {

struct CoreAccess {
    // Null for a test double.
    static core::Application* getCppObject(Application& application) { return application.mCore.get(); }
    static core::OnlineDatabase* getCppObject(OnlineDatabase& database) { return database.mDatabase; }
    static platform::PlatformSpecifications* getCppObject(PlatformSpecifications& facade) {
        return facade.mFacade;
    }
    static core::ProjectManager* getCppObject(ProjectManager& manager) { return manager.mManager; }
    static core::Trophies* getCppObject(Trophies& trophies) { return trophies.mTrophies; }
};

} // namespace bindings
