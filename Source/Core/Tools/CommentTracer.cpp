/*
 * Handles a tap in one go: check that everything needed is there, create the comment inside a
 * command group, make it the selection, then leave the tool.
 */
#include "Core/Tools/CommentTracer.h"

#include <cstdint>
#include <limits>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/TracerInput.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

bool CommentTracer::tapped(engine3D::GUIGestureEvent* event) {
    if (event == nullptr || TracerInput::refusedButtons(event)) return false;
    SceneManager* scene = SceneManager::instance();
    ArchitectureSite* site = TracerInput::currentSite();
    arch::Storey* storey = TracerInput::currentStorey();
    EditorHost* host = EditorHost::getInstance();
    // All of these are checked before the group opens; from there on no return stands between
    // begin and end, so the group is always closed.
    if (scene == nullptr || site == nullptr || storey == nullptr || host == nullptr) return false;

    host->beginCommandGroup("CommentTracer::tapped", false);
    arch::CommentSnapshot snapshot;
    // The touch is projected onto the ground plane first and then clamped, so a tap beyond the
    // plan still gives a position within its limits.
    snapshot.position =
        TracerInput::clampToPlanXY(TracerInput::groundPoint(*scene, TracerInput::startOf(event)));
    snapshot.text.clear();
    snapshot.color = {0.0f, 0.34f, 0.78f, 1.0f};
    // The storey renumbers its comments after a creation: the new one comes last.
    snapshot.number = std::numeric_limits<std::int32_t>::max();
    arch::Comment* comment = storey->createComment(snapshot);

    if (ToolManager* tools = ToolManager::instance())
        if (SelectionTool* selectionTool = tools->selectionTool()) {
            SelectionModel* model = selectionTool->selectionModel();
            // Cleared even when no comment was created; otherwise the new comment becomes the only
            // selected element.
            model->clearSelection();
            // The entity is looked up through the site, and without one the selection simply stays
            // empty.
            if (comment != nullptr)
                if (CommentEntity* entity = site->commentEntityOf(comment)) model->select(entity, false);
        }
    if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance())
        platform->analyticsLogEvent("Add_new_comment", false);
    // The group closes before the tool changes, so nothing the switch does falls into this undo
    // step.
    host->endCommandGroup();
    host->switchToDefaultTool();
    return true;
}

} // namespace core
