/*
 * Keeps the user's selection as a list of id records and turns it on demand into entities, node
 * lists and control points. The reading methods resolve each record against the current storey and
 * pass over those that lead nowhere. The editing methods copy the list, change the copy and hand
 * it to setSelections, which either stores it directly or pushes a command into the building's
 * open group. Separately, syncSignals compares the derived entities with those last told and
 * signals the difference, so it has to run before an entity's selected state is read.
 */
#include "Core/Tools/SelectionModel.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SetSelectionsCommand.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Platform/Logger.h"
#include "Utilities/UndoCommandGroup.h"

namespace core {

namespace {

using Selection = SelectionModel::Selection;

ArchitectureSite* currentSite() {
    ArchitectureSiteManager* manager = ArchitectureSiteManager::instance();
    return manager != nullptr ? manager->site.get() : nullptr;
}

// An id that names something other than an element fails the cast and counts as not found. A null
// storey or building also gives null, so callers need to test only the result.
arch::Element* findElement(arch::Storey* storey, arch::Id id) {
    arch::Architecture* building = storey != nullptr ? storey->architecture() : nullptr;
    return building != nullptr ? dynamic_cast<arch::Element*>(building->findElement(id)) : nullptr;
}

arch::Node* findNode(arch::Storey* storey, arch::Id id) {
    return storey != nullptr ? storey->findNode(id) : nullptr;
}

// The nodes of a run: `start`, then each next node up to `end`, excluded. The walk stops
// at the end of an open list, and when it comes round to `start` again: a stale run whose
// end no longer lies on the start's closed list would otherwise circle for ever.
std::vector<arch::Node*> runNodes(arch::Node* start, arch::Node* end) {
    // On a closed list A, B, C, D the run from A to C gives A and B, and the run from D to A gives
    // D alone. Equal ends give an empty run.
    std::vector<arch::Node*> nodes;
    for (arch::Node* node = start; node != nullptr && node != end;) {
        nodes.push_back(node);
        node = node->nextNode();
        if (node == start) break;
    }
    return nodes;
}

// The run from a node to its next node (an empty end at the end of an open list).
Selection segmentFrom(arch::Node* node) {
    arch::Node* next = node->nextNode();
    return {arch::Id(), node->id(), next != nullptr ? next->id() : arch::Id()};
}

// True in the 3D view's visit mode, where rooms and walls are not shown as selected. Both
// camera states are read with dependency recording.
bool isVisiting() {
    EditorCamera* camera = EditorCamera::getInstance();
    // The second state is read, and so recorded, only while the first one matches. That is enough,
    // because a change of the first state causes a new evaluation anyway.
    return camera != nullptr && camera->getCameraState() == 1 && camera->getPerspectiveCameraState() == 2;
}

} // namespace

SelectionModel::SelectionModel() = default;

SelectionModel::~SelectionModel() {
    // This runs before the members are destroyed, as releaseSignals still needs the list of
    // entities last told.
    releaseSignals();
}

// ---- Derived values ----

arch::Storey* SelectionModel::storeyBinding() {
    ArchitectureSite* site = currentSite();
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    return building != nullptr ? building->currentStorey() : nullptr;
}

std::vector<ElementEntity*> SelectionModel::elementEntitySelectionsBinding() {
    // Counted ahead of the early return, so derivations that end empty are included.
    ++mEntityDerivations;
    // The records and the storey are both read before the early return, so a list left empty for
    // want of a site still depends on them.
    const Selections& records = selections.get();
    std::vector<ElementEntity*> entities;
    ArchitectureSite* site = currentSite();
    arch::Storey* current = storey.get();
    if (site == nullptr || current == nullptr) return entities;
    const bool visiting = isVisiting();
    for (const Selection& record : records) {
        if (record.isElement()) {
            arch::Element* element = findElement(current, record.element);
            ElementEntity* entity = element != nullptr ? site->elementEntityOf(element) : nullptr;
            // In visit mode only room entities are dropped here; other selected elements stay.
            if (entity == nullptr || (visiting && entity->asRoomEntity() != nullptr)) continue;
            entities.push_back(entity);
            continue;
        }
        if (visiting) continue;
        arch::Node* start = findNode(current, record.startNode);
        arch::Node* end = findNode(current, record.endNode);
        // With ends on different lists the walk would never meet the end node and would gather
        // walls along the whole of the start's list.
        if (start == nullptr || end == nullptr || start->nodeList() != end->nodeList()) continue;
        for (arch::Node* node : runNodes(start, end)) {
            for (arch::Wall* wall : node->wallsToNextNode(false)) {
                ElementEntity* entity = site->elementEntityOf(wall);
                if (entity == nullptr || !entity->isVisible()) continue;
                // The search also covers what earlier records added, so a wall reached from two
                // runs appears once. Element records skip this test and keep their duplicates.
                if (std::find(entities.begin(), entities.end(), entity) == entities.end())
                    entities.push_back(entity);
            }
        }
    }
    return entities;
}

// ---- Reading ----

bool SelectionModel::isSelected(Entity* entity) {
    if (entity == nullptr) return false;
    // Each selected entity is cast up to the base class for the comparison, so an entity of
    // another kind can be asked about without a downcast.
    for (ElementEntity* selected : getElementEntitySelections())
        if (static_cast<Entity*>(selected) == entity) return true;
    return false;
}

std::vector<arch::NodeList*> SelectionModel::getSelectedNodeLists() {
    std::vector<arch::NodeList*> lists;
    arch::Storey* current = storey.get();
    for (const Selection& record : selections.get()) {
        if (record.isElement()) {
            arch::Element* element = findElement(current, record.element);
            arch::Room* room = element != nullptr ? element->asRoom() : nullptr;
            // Selected elements that are not rooms, and rooms without a contour, add nothing.
            if (room != nullptr && room->contour() != nullptr) lists.push_back(room->contour());
            continue;
        }
        arch::Node* start = findNode(current, record.startNode);
        arch::Node* end = findNode(current, record.endNode);
        if (start == nullptr || end == nullptr) continue;
        arch::NodeList* list = start->nodeList();
        // A run adds its list once, however many segments it spans.
        if (list != nullptr && list == end->nodeList()) lists.push_back(list);
    }
    return lists;
}

std::vector<arch::Id> SelectionModel::getSelectedNodeListIds() {
    std::vector<arch::Id> ids;
    for (arch::NodeList* list : getSelectedNodeLists()) ids.push_back(list->id());
    return ids;
}

std::vector<arch::ControlPoint*> SelectionModel::getSelectedControlPoints() {
    std::vector<arch::ControlPoint*> points;
    arch::Storey* current = storey.get();
    for (const Selection& record : selections.get()) {
        if (record.isElement()) {
            arch::Element* element = findElement(current, record.element);
            if (arch::Room* room = element != nullptr ? element->asRoom() : nullptr)
                room->appendControlPoints(points);
            continue;
        }
        arch::Node* start = findNode(current, record.startNode);
        arch::Node* end = findNode(current, record.endNode);
        if (start == nullptr || end == nullptr) continue;
        for (arch::Node* node : runNodes(start, end))
            if (arch::ControlPoint* point = node->controlPoint()) points.push_back(point);
        // runNodes leaves the end node out, so its point is added here. A run A, B, C gives three
        // points, while two separate runs A to B and B to C give A, B, B, C.
        if (arch::ControlPoint* point = end->controlPoint()) points.push_back(point);
    }
    return points;
}

std::vector<arch::Id> SelectionModel::getSelectedControlPointIds() {
    std::vector<arch::Id> ids;
    for (arch::ControlPoint* point : getSelectedControlPoints()) ids.push_back(point->id());
    return ids;
}

// ---- Changing ----

void SelectionModel::select(ElementEntity* entity, bool replace) {
    arch::Element* element = entity != nullptr ? entity->element.get() : nullptr;
    // Clearing comes before the null test, so replacing with no element simply empties the
    // selection. In an open command group a replacement can push two commands, first the emptying
    // and then the new list.
    if (replace) clearSelection();
    if (element == nullptr) return;
    // The copy must be taken after the clearing, or the old records would come back with it.
    Selections next = selections.mutableValue();
    if (arch::Wall* wall = element->asWall()) {
        // One node vector over all pieces: every piece adds its aligned nodes, then every
        // node gathered so far adds its run unless an equal record is there already.
        std::vector<arch::Wall*> pieces;
        wall->copyAllWallChunks(pieces);
        std::vector<arch::Node*> nodes;
        for (arch::Wall* piece : pieces) {
            piece->alignedNodes(nodes);
            // The vector grows from piece to piece, so earlier nodes are visited again. If the
            // first piece gives node A and the second adds B, the second round finds A's run
            // already present and adds only B's.
            for (arch::Node* node : nodes) {
                const Selection run = segmentFrom(node);
                if (std::find(next.begin(), next.end(), run) == next.end()) next.push_back(run);
            }
        }
    } else {
        // Selecting the same element twice stores two equal records, and one call of unselect
        // removes just one of them.
        next.push_back({element->id(), arch::Id(), arch::Id()});
    }
    setSelections(next);
}

void SelectionModel::selectSegment(arch::Node* node, bool replace) {
    if (replace) clearSelection();
    if (node == nullptr) return;
    Selections next = selections.mutableValue();
    next.push_back(segmentFrom(node));
    setSelections(next);
}

void SelectionModel::unselect(ElementEntity* entity) {
    Selections next = selections.mutableValue();
    arch::Element* element = entity != nullptr ? entity->element.get() : nullptr;
    if (element == nullptr) return;
    std::vector<arch::Node*> nodes;
    if (arch::Wall* wall = element->asWall()) {
        // A slab is selected through the runs of the piece it caps.
        arch::Wall* source = wall;
        if (wall->isTopWallSlab())
            source = wall->firstBelow(false);
        else if (wall->isBottomWallSlab())
            source = wall->firstAbove(false);
        // A slab with no wall to answer for it leaves the nodes empty, so no run is removed. For
        // elements other than walls the nodes are empty too, and only an element record can match.
        if (source != nullptr) source->alignedNodes(nodes);
    }
    for (std::size_t i = 0; i < next.size(); ++i) {
        const Selection& record = next[i];
        // A wall piece may carry the empty id, which every run's `element` holds too:
        // only an element record can name the element.
        bool matched = record.isElement() && record.element == element->id();
        auto node = nodes.end();
        if (!matched) {
            node = std::find_if(nodes.begin(), nodes.end(), [&record](arch::Node* candidate) {
                return candidate->id() == record.startNode;
            });
            matched = node != nodes.end();
        }
        if (!matched) continue;
        // Removal by swapping changes the order: taking the second of R0, R1, R2, R3 leaves R0,
        // R3, R2. `record` refers to this slot, so it must not be read for the old value from here
        // on.
        next[i] = next.back();
        next.pop_back();
        if (node != nodes.end()) {
            *node = nodes.back();
            nodes.pop_back();
        }
        break;
    }
    setSelections(next);
}

void SelectionModel::clearSelection() {
    // Replacing calls of select and selectSegment pass through here as well, so they also end a
    // pending dimension edit.
    setSelections({});
    if (EditorHost* host = EditorHost::getInstance()) host->finishWallCotationEdition();
}

void SelectionModel::setSelections(const Selections& next) {
    arch::Storey* current = storey.get();
    arch::Architecture* building = current != nullptr ? current->architecture() : nullptr;
    utilities::UndoCommandGroup* group = building != nullptr ? building->commandGroup() : nullptr;
    // Without a current storey or building there is no group to record into, and the list is
    // stored directly.
    if (group == nullptr) {
        setSelectionsWithoutCommand(next);
        return;
    }
    // An unchanged list must not leave a command behind, for instance when an already empty
    // selection is cleared during a gesture.
    if (next == selections.mutableValue()) return;
    // Pushing runs the command, which sets the new list.
    group->push(std::make_unique<SetSelectionsCommand>(*this, selections.mutableValue(), next));
}

// Never looks at the command group, so a list set through here cannot push a further command.
void SelectionModel::setSelectionsWithoutCommand(const Selections& next) {
    selections.set(next);
}

// ---- Telling the entities ----

void SelectionModel::syncSignals() {
    // A sync reached again from inside the derivation or a signal, or a derivation reached
    // from its own reads, would derive the list inside its own evaluation.
    if (mSyncing || elementEntitySelections.isEvaluating()) return;
    mSyncing = true;
    // Brings the derived list up to date; when it changed, the property's change callback has set
    // mEntitiesChanged.
    elementEntitySelections.evaluate();
    if (mEntitiesChanged) {
        // Reset before the signals go out, so that a change reported while they run is kept for
        // the next sync.
        mEntitiesChanged = false;
        // Sorting works on a copy because the cached list must keep its record order and its
        // duplicates for the other readers. std::less gives a total order even for unrelated
        // pointers, which the plain operator does not guarantee.
        std::vector<ElementEntity*> now = elementEntitySelections.cachedValue();
        std::sort(now.begin(), now.end(), std::less<>());
        // An element selected twice is listed twice. Without this step the difference between {A}
        // and {A, A} would contain A and signal it although its state is the same.
        now.erase(std::unique(now.begin(), now.end()), now.end());
        std::vector<ElementEntity*> changed;
        // With {A, B} told before and {B, C} now, the difference is {A, C}: A left, C entered, and
        // B hears nothing. Both inputs must be sorted by the same order.
        std::set_symmetric_difference(mSignalled.begin(), mSignalled.end(), now.begin(), now.end(),
                                      std::back_inserter(changed), std::less<>());
        // Stored after the difference is taken and before any signal, so an entity that asks
        // during its signal is answered from the new list.
        mSignalled = std::move(now);
        // Signalling only marks the readers of the entities' selected state.
        for (ElementEntity* entity : changed) entity->signalSelectionChange();
    }
    mSyncing = false;
}

bool SelectionModel::isSignalledSelected(ElementEntity* entity) {
    syncSignals();
    // During a running sync the call above returns at once, and the answer comes from the list as
    // it then stands. The search relies on the order used for sorting there.
    return std::binary_search(mSignalled.begin(), mSignalled.end(), entity, std::less<>());
}

void SelectionModel::forgetEntity(ElementEntity* entity) {
    const auto found = std::lower_bound(mSignalled.begin(), mSignalled.end(), entity, std::less<>());
    // lower_bound gives the first entry not below the entity, which may be a different one, hence
    // the comparison. Erasing keeps the list sorted.
    if (found != mSignalled.end() && *found == entity) mSignalled.erase(found);
}

void SelectionModel::releaseSignals() {
    // Moved into a local before anyone is told, so the loop does not walk a member that a sync or
    // forgetEntity could change meanwhile.
    const std::vector<ElementEntity*> told = std::move(mSignalled);
    mSignalled.clear();
    // A later sync tells the whole list anew.
    mEntitiesChanged = true;
    for (ElementEntity* entity : told) entity->signalSelectionChange();
}

// ---- What the storey tells ----

void SelectionModel::elementDestroyed(arch::Element* element) {
    // An empty id must stop here: a run reaching the end of an open list has an empty end node and
    // would match it.
    if (element == nullptr || !element->id().isValid()) return;
    const arch::Id id = element->id();
    Selections next;
    for (const Selection& record : selections.mutableValue()) {
        // For a run only its two end nodes count. A node destroyed strictly inside leaves the
        // record in place, and later walks follow the links as they then are.
        const bool named =
            record.isElement() ? record.element == id : record.startNode == id || record.endNode == id;
        if (!named) next.push_back(record);
    }
    setSelections(next);
}

// On a path A, B, C, D cut at B with new node N, the run A to D becomes A to B and N to D, the run
// B to D becomes N to D, and A to B stays. Runs are judged by the lists their nodes belong to at
// the time of the call, so one whose end is already on another list is kept unchanged.
void SelectionModel::nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) {
    if (nodeList == nullptr || splitNode == nullptr || newNode == nullptr) return;
    arch::Storey* current = storey.get();
    Selections next;
    for (const Selection& record : selections.mutableValue()) {
        arch::Node* start = record.isElement() ? nullptr : findNode(current, record.startNode);
        arch::Node* end = record.isElement() ? nullptr : findNode(current, record.endNode);
        const bool onCutList = start != nullptr && end != nullptr && start->nodeList() == nodeList &&
                               end->nodeList() == nodeList;
        // A run ending at the split node lies wholly before the cut. This test precedes the one on
        // the start, so a run with both ends at the split node is kept too.
        if (!onCutList || end == splitNode) {
            next.push_back(record);
            continue;
        }
        if (start == splitNode) {
            VMR_LOG_INFO("startNode == splitNode");
            next.push_back({arch::Id(), newNode->id(), record.endNode});
            continue;
        }
        const std::vector<arch::Node*> run = runNodes(start, end);
        // The first node of the run is its start: only the nodes strictly inside count.
        if (std::find(run.begin() + 1, run.end(), splitNode) == run.end()) {
            next.push_back(record);
            continue;
        }
        // Both halves take the place of the old record, so the order of the selection is
        // preserved.
        next.push_back({arch::Id(), record.startNode, splitNode->id()});
        next.push_back({arch::Id(), newNode->id(), record.endNode});
    }
    setSelections(next);
}

} // namespace core
