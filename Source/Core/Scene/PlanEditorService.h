#pragma once
// The plan editor's answers to what the building model asks when it imports raw geometry
// (arch::PlanEditor): one complete merge of the given control points and node lists, on a
// temporary merge solver, into the building's open command group, and closing loops of
// free walls into rooms (core::autoCreateRooms) in the same group.
//
// Both work on the current storey of the editor context it is made over (which must outlive
// it). Made by the application at start-up over its context (the editing harness in tests)
// and registered with arch::ModelServices::setPlanEditor; the destructor clears that
// registration when it is this object. Main thread only.

#include <string>
#include <vector>

#include "Architecture/Services/PlanEditor.h"

namespace core {

class EditorContext;

class PlanEditorService : public arch::PlanEditor {
public:
    explicit PlanEditorService(const EditorContext& context) : mContext(context) {}
    ~PlanEditorService() override;
    PlanEditorService(const PlanEditorService&) = delete;
    PlanEditorService& operator=(const PlanEditorService&) = delete;

    void mergeAfterMove(bool snap, const std::vector<arch::Id>& controlPoints,
                        const std::vector<arch::Id>& nodeLists, bool perPoint) override;
    void autoCreateRooms(const std::vector<arch::Id>& controlPoints, bool requireOnPath,
                         const std::string& floorMaterial, const std::string& ceilingMaterial, bool isTerrain,
                         bool isCeilingVisible) override;

private:
    const EditorContext& mContext;
};

} // namespace core
