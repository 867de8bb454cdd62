/*
 * Forwards the building model's two requests, merging and room creation, to the code that does the
 * work, handing each the editor context kept at construction.
 */
#include "Core/Scene/PlanEditorService.h"

#include "Architecture/Services/ModelServices.h"
#include "Core/Scene/AutoRoomCreation.h"
#include "Core/Scene/MergeSolver.h"

namespace core {

PlanEditorService::~PlanEditorService() {
    // The comparison leaves a service registered after this one in place.
    if (arch::ModelServices::planEditor() == this) arch::ModelServices::setPlanEditor(nullptr);
}

void PlanEditorService::mergeAfterMove(bool snap, const std::vector<arch::Id>& controlPoints,
                                       const std::vector<arch::Id>& nodeLists, bool perPoint) {
    MergeSolver::mergeAfterMove(mContext, snap, controlPoints, nodeLists, perPoint);
}

void PlanEditorService::autoCreateRooms(const std::vector<arch::Id>& controlPoints, bool requireOnPath,
                                        const std::string& floorMaterial, const std::string& ceilingMaterial,
                                        bool isTerrain, bool isCeilingVisible) {
    std::vector<arch::Id> ids = controlPoints;
    // The core:: prefix is needed: the plain name would find this member function, which hides the
    // free one.
    core::autoCreateRooms(mContext, ids, requireOnPath, floorMaterial, ceilingMaterial, isTerrain,
                          isCeilingVisible);
}

} // namespace core
