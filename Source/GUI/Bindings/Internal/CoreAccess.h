#pragma once
// The core objects behind the wrappers, for the bridge's own code and its test kit only:
// never included by a screen (the layer test keeps screens off every core header).

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/Bindings/ObjectInformation.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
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
    static core::ContextualMenuInterface* getCppObject(ContextualMenuInterface& menu) { return menu.mMenu; }
    static engine3D::ArchitectureScene* getCppObject(ArchitectureScene& scene) { return scene.mScene; }
    static engine3D::GUILayer* getCppObject(GUILayer& layer) { return layer.mLayer; }
    static engine3D::ObjectPreviewScene* getCppObject(ObjectPreviewScene& scene) {
        return scene.mScene.get();
    }
    // The catalogue's records; a material value's own record, which lives as long as it.
    static const core::CategoryInformation* getCppObject(const CategoryInformation& category) {
        return category.mRecord;
    }
    static const core::ObjectInformation* getCppObject(const ObjectInformation& object) {
        return object.mRecord;
    }
    static const core::MaterialInformation* getCppObject(const MaterialInformation& material) {
        return material.mRecord.get();
    }
};

} // namespace bindings
