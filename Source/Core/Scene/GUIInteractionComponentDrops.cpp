// The interaction component's catalogue drags: a catalogue object, or the contextual
// menu's copied objects, created at once inside an open command group and moved by the
// selection tool; the drop keeps them as one undo step (with the recent lists, trophies,
// tutorial result and analytics), an invalid drop or leaving the view takes them back.
// Materials are in GUIInteractionComponentMaterials.cpp.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/EditorProjects.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Math/Quaternion.h"
#include "Math/Units.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/UndoCommandGroup.h"

namespace core {

namespace {

constexpr double kQuarterTurn = math::degreesToRadians(90.0);

// Every object dropped that is not a joinery counts for these.
const char* const kObjectTrophies[] = {
    "amateur_dobjets",   "cest_un_appartement_luxueux", "collectionneur",
    "maitre_decorateur", "premiere_pierre_a_ledifice",  "super_decorateur_dinterieur",
};

// The collection trophies: each follows the largest number of objects of its kind on one
// storey.
using KindTest = bool (*)(const std::string& name, const ObjectInformation& record);
bool nameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}
// Pairs a trophy key with the test for its kind. The tests capture nothing, which lets the lambdas
// convert to plain function pointers.
struct Collection {
    const char* trophy;
    KindTest isOfKind;
};
// countCollections keeps one counter per entry at the same index and takes its size from this
// table, so entries can be added or reordered here alone. One object may match several entries,
// and each is counted separately.
const Collection kCollections[] = {
    {"cest_du_propre",
     [](const std::string& n, const ObjectInformation&) {
         return nameHas(n, "baignoire") || nameHas(n, "douche");
     }},
    {"colisee", [](const std::string& n, const ObjectInformation&) { return nameHas(n, "colonne"); }},
    {"famille_nombreuse",
     [](const std::string& n, const ObjectInformation& r) {
         return r.hasTag("chaise") || nameHas(n, "chaise_");
     }},
    {"galerie_des_glaces",
     [](const std::string&, const ObjectInformation& r) { return r.hasTag("mirroir"); }},
    {"il_va_nous_falloir_des_chatieres",
     [](const std::string& n, const ObjectInformation&) { return nameHas(n, "chat"); }},
    {"je_hais_les_lundis", [](const std::string& n, const ObjectInformation&) { return nameHas(n, "chat"); }},
    {"la_vegetation",
     [](const std::string&, const ObjectInformation& r) { return r.furnishingId == "Vegetations"; }},
    {"le_meme_style_industriel",
     [](const std::string& n, const ObjectInformation& r) {
         return nameHas(n, "indu_") || r.hasTag("industriel");
     }},
    {"musicien", [](const std::string&, const ObjectInformation& r) { return r.hasTag("instrument"); }},
    {"pythagore",
     [](const std::string&, const ObjectInformation& r) { return r.furnishingId == "Geometries"; }},
    {"sportif_du_dimanche", [](const std::string&, const ObjectInformation& r) { return r.hasTag("sport"); }},
    {"top_chef", [](const std::string&, const ObjectInformation& r) { return r.hasTag("meublecuisine"); }},
    {"scandinavian",
     [](const std::string& n, const ObjectInformation& r) {
         return nameHas(n, "scan_") || r.hasTag("scandinave");
     }},
};

// The tutorial's drop steps.
constexpr ETutorialStep kDropSteps[] = {eDropDoor, eDropCouch, eDropRoof, eDropVelux};

EditorHost* host() {
    return EditorHost::getInstance();
}

SelectionTool* selectionTool() {
    ToolManager* manager = ToolManager::instance();
    return manager != nullptr ? manager->selectionTool() : nullptr;
}

bool isTutorialProject() {
    EditorProjects* projects = EditorProjects::getInstance();
    return projects != nullptr && projects->isTutorialProject();
}

bool isDropStep(ETutorialStep step) {
    for (ETutorialStep drop : kDropSteps)
        if (step == drop) return true;
    return false;
}

// An aborted or invalid drop, told to the tutorial when it waits for a drop.
void tellTutorialOfFailedDrop(ETutorialStepResult result) {
    // Silent unless the tutorial project is open and its current step waits for a drop; otherwise
    // a failed drop would finish an unrelated step.
    EditorHost* editor = host();
    if (editor == nullptr || !isTutorialProject() || !isDropStep(editor->getTutorialStep())) return;
    editor->tutorialStepFinished(result);
}

// A starts-with test that accepts both "Object" and the "ObjectCopy" types: once a drag has
// entered, single objects and copies are moved, dropped and abandoned alike.
bool isObjectPayload(const std::string& type) {
    return type.rfind("Object", 0) == 0;
}

math::Vector2<float> positionOf(const engine3D::GUIDragAndDropEvent& event) {
    return {static_cast<float>(event.position.x), static_cast<float>(event.position.y)};
}

// The yaw rounded to the nearest quarter turn, halves away from zero.
math::Quaternion<float> quarterTurnOf(float yaw) {
    // A yaw of 2.0 radians is 1.27 quarter turns, rounds to 1 and gives a heading of 1.5708. The
    // quaternion takes half that angle, hence {0.7071, 0, 0, 0.7071}, scalar part first.
    const double heading = std::round(static_cast<double>(yaw) / kQuarterTurn) * kQuarterTurn;
    return math::Quaternion<float>{static_cast<float>(std::cos(heading / 2.0)), 0.0f, 0.0f,
                                   static_cast<float>(std::sin(heading / 2.0))};
}

// Counts every known object on the dropped object's storey by kind, then raises the trophies of
// the kinds the dropped object belongs to.
void countCollections(arch::Object& dropped, const ObjectInformation& droppedRecord) {
    DayTimeHost* trophies = DayTimeHost::getInstance();
    DatabaseManager* catalogue = DatabaseManager::getInstance();
    arch::Storey* storey = dropped.storey();
    if (trophies == nullptr || catalogue == nullptr || storey == nullptr) return;
    int counts[std::size(kCollections)] = {};
    for (arch::Object* object : storey->objects()) {
        const ObjectInformation* record = catalogue->getObjectInformation(object->typeName());
        // Objects without a catalogue record cannot be tested for a kind and are left out of the
        // counts.
        if (record == nullptr) continue;
        for (std::size_t i = 0; i < std::size(kCollections); ++i)
            if (kCollections[i].isOfKind(object->typeName(), *record)) ++counts[i];
    }
    for (std::size_t i = 0; i < std::size(kCollections); ++i) {
        const Collection& collection = kCollections[i];
        if (!collection.isOfKind(dropped.typeName(), droppedRecord)) continue;
        // The stored value acts as a record to beat: with 3 stored and four matching objects on
        // the storey it is raised by 1, while with 5 stored it stays. One call adds at most 1 per
        // trophy, however wide the gap.
        if (trophies->trophyValue(collection.trophy) < counts[i])
            trophies->incrementTrophy(collection.trophy, 1);
    }
}

// Compares the dropped object with what the step asked for. An object of the wrong kind gives
// eOtherAction; a roof of the right kind whose primary constraint is missing or lies on another
// surface gives the more precise eRoofNotOnSlab.
ETutorialStepResult tutorialResultOf(ETutorialStep step, arch::Object& object,
                                     const ObjectInformation& record) {
    switch (step) {
    case eDropDoor:
        return record.categoryId == "Portes" ? eSuccess : eOtherAction;
    case eDropCouch:
        return record.furnishingId == "Canapes" ? eSuccess : eOtherAction;
    case eDropRoof: {
        if (record.categoryId != "Toits" || record.constraintType != 5) return eOtherAction;
        const arch::ObjectConstraint2* primary = object.primaryConstraint2();
        return primary != nullptr && primary->surfaceId == arch::ConstraintSurface::kTopSlabTop
                   ? eSuccess
                   : eRoofNotOnSlab;
    }
    case eDropVelux:
        return record.categoryId == "Toits" && record.constraintType == 7 ? eSuccess : eOtherAction;
    default:
        return eOtherAction;
    }
}

} // namespace

// ---- Drag entered ----

void GUIInteractionComponent::dragEntered(engine3D::GUIDragAndDropEvent* event) {
    if (event == nullptr) return;
    if (EditorCamera* camera = EditorCamera::getInstance()) {
        camera->autoPanSuspended = true;
        camera->updateAutoPan(positionOf(*event), false, true);
    }
    // The exact comparison has to come first, because "ObjectCopy" also begins with "Object". The
    // two kinds need separate entries since only the single object carries its catalogue record in
    // the event.
    if (event->type == "Object")
        objectDragEntered(*event);
    else if (event->type.rfind("ObjectCopy", 0) == 0)
        objectCopyDragEntered(*event);
    else if (event->type.rfind("Material", 0) == 0)
        materialDragEntered(*event);
    repaint();
}

void GUIInteractionComponent::objectDragEntered(engine3D::GUIDragAndDropEvent& event) {
    // The cast is unchecked: for the type "Object" the event's data must point to an
    // ObjectInformation that stays alive during this call.
    const auto* record = static_cast<const ObjectInformation*>(event.data);
    EditorHost* editor = host();
    if (record == nullptr || editor == nullptr) return;
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = record->id;
    snapshot.constraintType = record->constraintType;
    // In the plan the snapshot keeps its default orientation. In other modes the object is turned
    // to the quarter turn nearest the camera's yaw, so it starts aligned with the view; without a
    // camera the yaw counts as 0.
    if (editor->editionMode() != arch::eEditionModePlan) {
        EditorCamera* camera = EditorCamera::getInstance();
        snapshot.transform.orientation = quarterTurnOf(camera != nullptr ? camera->getYaw() : 0.0f);
    }
    // Opened before the object is made, so that cancelling the group takes the creation back. If
    // no object can be made the group stays open until the drop or the exit cancels it; if the
    // grip is missing, takeMoveGrip has already cancelled it.
    dragCommandGroup = editor->beginCommandGroup("GUIInteractionComponent::dragEntered Object", false);
    if (createDraggedObject(snapshot, nullptr) == nullptr || !takeMoveGrip(true)) return;
    // Only the selection tool moves a dropped object.
    Tool* tool = currentTool();
    // With another tool current, dragTool stays null: later moves are not forwarded, but the drop
    // still keeps or cancels the object.
    if (auto* selection = dynamic_cast<SelectionTool*>(tool)) {
        selection->startDragging(&event, gripSubEntity);
        dragTool = selection;
    }
}

void GUIInteractionComponent::objectCopyDragEntered(engine3D::GUIDragAndDropEvent& event) {
    EditorHost* editor = host();
    ContextualMenuInterface* menu = ContextualMenuInterface::getInstance();
    SelectionTool* selection = selectionTool();
    if (editor == nullptr) return;
    dragCommandGroup = editor->beginCommandGroup("GUIInteractionComponent::dragEntered Object", false);
    // The copies are added to the selection one by one below, so it must start empty or earlier
    // objects would be selected with them.
    if (selection != nullptr) selection->selectionModel()->clearSelection();
    if (menu == nullptr) return;
    // Copies: the buffer stays as it is for the next paste.
    const std::vector<arch::ObjectSnapshot> copies = menu->copiedObjects();
    const std::vector<std::map<std::string, std::string>> materials = menu->copiedObjectMaterials();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Materials are matched to copies by index; a copy beyond the end of the materials list is
        // made without any.
        const std::map<std::string, std::string>* map = i < materials.size() ? &materials[i] : nullptr;
        // A copy that cannot be made is skipped and the others continue. A missing grip instead
        // cancels the shared group, and with it the copies already made.
        if (createDraggedObject(copies[i], map) == nullptr) continue;
        if (!takeMoveGrip(false)) return;
    }
    // The selection tool moves the copies whatever tool is current; the rest of the drag
    // goes to it as well.
    if (draggedObjectEntity != nullptr && selection != nullptr) {
        selection->startDragging(&event, gripSubEntity);
        dragTool = selection;
    }
}

// Works inside the command group its callers have opened. On failure it returns null and leaves
// draggedObjectEntity alone, so in a copy drag the previous copy remains the dragged one.
arch::Object*
GUIInteractionComponent::createDraggedObject(const arch::ObjectSnapshot& snapshot,
                                             const std::map<std::string, std::string>* materials) {
    ArchitectureSite* site = mContext.site();
    StoreyNode* node = site != nullptr ? site->currentStoreyNode() : nullptr;
    arch::Object* object = node != nullptr ? node->createObject(snapshot, true) : nullptr;
    if (object == nullptr) return nullptr;
    // The constraints and materials are applied after creation, on the object itself, because they
    // need an object to be set on.
    object->setConstraint(snapshot.constraint);
    object->setConstraints2FromShallow(snapshot.constraints2);
    if (materials != nullptr) object->setMaterials(*materials);
    // The site is known to exist here, since the node came from it. The entity found may still be
    // null, which is why the later steps test it separately from the object.
    draggedObjectEntity = site->objectEntityOf(object);
    return object;
}

bool GUIInteractionComponent::takeMoveGrip(bool replace) {
    SceneManager* scene = SceneManager::instance();
    SceneManager::ObjectGrips* grips = scene != nullptr ? scene->objectGrips() : nullptr;
    Entity* grip = grips != nullptr ? grips->moveGrip() : nullptr;
    // Covers a missing scene, missing grips and a grip without sub-entities alike; the first
    // sub-entity is taken below, so the map must not be empty.
    if (grip == nullptr || grip->subEntities().empty()) {
        // Nothing could move the new object, and a drop would keep it where it was made:
        // nothing of the drag is kept.
        cancelObjectDrag();
        return false;
    }
    gripSubEntity = grip->subEntities().begin()->second;
    grip->setDropTarget(true);
    if (draggedObjectEntity != nullptr) {
        // A single object replaces the selection, while copies pass false and accumulate, so that
        // the selection ends up holding all of them.
        if (SelectionTool* selection = selectionTool())
            selection->selectionModel()->select(draggedObjectEntity, replace);
    }
    if (EditorHost* editor = host())
        grips->updateApplicationEditionModeState(editor->editionMode(), 0.0f, 0.0f);
    return true;
}

// Can be called twice: the group pointer is cleared, so a second call does not cancel a group that
// someone else has opened since. The grip and the drag tool are left to drop and dragExited.
void GUIInteractionComponent::cancelObjectDrag() {
    if (dragCommandGroup != nullptr) {
        if (EditorHost* editor = host()) editor->cancelCommandGroup();
    }
    dragCommandGroup = nullptr;
    draggedObjectEntity = nullptr;
}

// ---- Drag moved ----

void GUIInteractionComponent::dragMoved(engine3D::GUIDragAndDropEvent* event) {
    if (event == nullptr) return;
    EditorCamera* camera = EditorCamera::getInstance();
    if (camera != nullptr) camera->updateAutoPan(positionOf(*event), false, true);
    if (isObjectPayload(event->type)) {
        // The tool moves the object before the offset below is measured; the other way round, the
        // offset would describe the previous position.
        if (gripSubEntity != nullptr && dragTool != nullptr) dragTool->panUpdated(event);
        if (draggedObjectEntity != nullptr && camera != nullptr) {
            arch::Object* object = draggedObjectEntity->object();
            if (object != nullptr)
                cameraOffset = camera->getCameraTransform().position - object->transform().position;
        }
    } else if (event->type.rfind("Material", 0) == 0) {
        materialDragMoved(*event);
    }
    repaint();
}

void GUIInteractionComponent::cameraTransformChanged() {
    // The camera reports its changes outside drags too; without a dragged object there is nothing
    // to carry along.
    if (draggedObjectEntity == nullptr) return;
    EditorCamera* camera = EditorCamera::getInstance();
    arch::Object* object = draggedObjectEntity->object();
    if (camera == nullptr || object == nullptr) return;
    // Starts from the object's present transform, so only the position changes and the orientation
    // is kept.
    math::Transform3<float> transform = object->transform();
    transform.position = camera->getCameraTransform().position - cameraOffset;
    object->forceTransform(transform);
}

// ---- Drop ----

void GUIInteractionComponent::drop(engine3D::GUIDragAndDropEvent* event) {
    if (event == nullptr) return;
    if (EditorCamera* camera = EditorCamera::getInstance()) camera->stopAutoPan(positionOf(*event), true);
    if (isObjectPayload(event->type))
        objectDropped(*event);
    else if (event->type.rfind("Material", 0) == 0)
        materialDropped(*event);
    // Cleared only after the handlers above, which still need the grip and the tool to finish the
    // pan.
    gripSubEntity = nullptr;
    dragTool = nullptr;
    repaint();
}

// Finishes the tool's pan, then keeps or cancels everything made in the drag's group. In a copy
// drag the last copy made is the one judged, and its verdict holds for all the copies.
void GUIInteractionComponent::objectDropped(engine3D::GUIDragAndDropEvent& event) {
    arch::Object* object = draggedObjectEntity != nullptr ? draggedObjectEntity->object() : nullptr;
    bool valid = true;
    if (draggedObjectEntity != nullptr) {
        // An entity that has lost its object counts as invalid, so the object dereferenced in the
        // valid branch is never null.
        valid = object != nullptr && object->validity() == arch::eValid;
        draggedObjectEntity->setDraggable(false);
    }
    // The drop position goes to the tool as a last move before the end, so the pan finishes where
    // the finger left. This happens while the command group is still open, so what the tool
    // changes belongs to the same step.
    if (gripSubEntity != nullptr && dragTool != nullptr) {
        dragTool->panUpdated(&event);
        dragTool->panEnded(&event);
    }
    EditorHost* editor = host();
    if (draggedObjectEntity == nullptr) {
        // Nothing was made: nothing is kept.
        cancelObjectDrag();
        tellTutorialOfFailedDrop(eAborted);
    } else {
        if (!valid) {
            if (editor != nullptr) editor->cancelCommandGroup();
            tellTutorialOfFailedDrop(eInvalidUnknown);
        } else {
            // Closing the group first makes the creation and the moves one undo step; the recent
            // lists and trophies are updated after it.
            if (editor != nullptr) editor->endCommandGroup();
            validObjectDropped(*object);
        }
        dragCommandGroup = nullptr;
        draggedObjectEntity = nullptr;
    }
    SelectionTool* selection = selectionTool();
    // Applies after a failed drop as well. Under multi-selection the selection is left as it is.
    if (selection != nullptr && !selection->isMultiSelection()) selection->clearSelection();
}

void GUIInteractionComponent::validObjectDropped(arch::Object& object) {
    DatabaseManager* catalogue = DatabaseManager::getInstance();
    const ObjectInformation* record =
        catalogue != nullptr ? catalogue->getObjectInformation(object.typeName()) : nullptr;
    SceneManager* scene = SceneManager::instance();
    // Joineries have their own recent list and earn none of the object trophies. An object without
    // a record takes the other branch, so it still enters the recent objects and counts for those
    // trophies before the method returns.
    if (record != nullptr && catalogue->isJoinery(*record)) {
        if (scene != nullptr) scene->addRecentJoinery(object.typeName());
    } else {
        if (scene != nullptr) scene->addRecentObject(object.typeName());
        if (DayTimeHost* trophies = DayTimeHost::getInstance())
            for (const char* trophy : kObjectTrophies) trophies->incrementTrophyIfEnabled(trophy);
    }
    // An object the catalogue does not know counts for no collection, tutorial or event.
    if (record == nullptr) return;
    countCollections(object, *record);
    EditorHost* editor = host();
    if (editor != nullptr && isTutorialProject()) {
        const ETutorialStep step = editor->getTutorialStep();
        // The result is reported even when the wrong object was dropped, so the tutorial can react
        // to eOtherAction; at a step that waits for something else, nothing is reported.
        if (isDropStep(step)) editor->tutorialStepFinished(tutorialResultOf(step, object, *record));
    }
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->analyticsLogEvent(
            "Object_Drop",
            {{"id", record->id}, {"categoryId", record->categoryId}, {"furnitureId", record->furnishingId}},
            false);
}

// ---- Drag exited ----

void GUIInteractionComponent::dragExited(engine3D::GUIDragAndDropEvent* event) {
    // Leaving the view abandons the drag: whatever was created is taken back without judging its
    // validity, and the tutorial is not told. If the drag enters again, dragEntered creates its
    // objects anew.
    if (event == nullptr) return;
    if (EditorCamera* camera = EditorCamera::getInstance()) camera->stopAutoPan(positionOf(*event), false);
    if (isObjectPayload(event->type)) {
        if (draggedObjectEntity != nullptr) {
            // The tool ends its pan while the object still exists; cancelling the group first
            // would take the object away from under it.
            if (dragTool != nullptr) dragTool->panEnded(event);
            if (EditorHost* editor = host()) editor->cancelCommandGroup();
        } else if (dragCommandGroup != nullptr) {
            // A failed creation left its group open.
            if (EditorHost* editor = host()) editor->cancelCommandGroup();
        }
        // Cleared after the cancel, so that neither a later camera change nor a later drop reaches
        // for the object just taken back.
        dragCommandGroup = nullptr;
        draggedObjectEntity = nullptr;
    } else if (event->type.rfind("Material", 0) == 0) {
        materialDragExited(*event);
    }
    gripSubEntity = nullptr;
    dragTool = nullptr;
}

} // namespace core
