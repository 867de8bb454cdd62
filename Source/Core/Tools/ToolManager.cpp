/*
 * Owns the editor's tools and runs two state machines, one for the current tool and one for the
 * open browser. A request resets the tool in hand, lets the machine's table choose the next state,
 * and tells the host only if the index changed. Entering a browser brings back the default tool.
 * Questions and news about the selection go to the selection tool's model, with a neutral answer
 * when there is no selection tool.
 */
#include "Core/Tools/ToolManager.h"

#include <limits>

#include "Core/Entities/ElementEntity.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/CommentTracer.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/InactiveTool.h"
#include "Core/Tools/PipetteTool.h"
#include "Core/Tools/RoomTracer.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/WallTracer.h"
#include "Core/Tools/WireTracer.h"

namespace core {

// Both instance pointers are set before the tools are built, so the manager can already be reached
// from their constructors. The tables must be filled before the machines start on them.
ToolManager::ToolManager() {
    sInstance = this;
    EntityTools::setInstance(this);
    createTools();
    fillToolTable();
    fillBrowserTable();
    toolMachine.start(this, defaultTool);
    browserMachine.start(this, 0);
}

// The selection pointer is cleared before the tools go, so a call arriving while they are being
// destroyed gets the neutral answer instead of reaching a dead tool. The tools go before the
// machines stop.
ToolManager::~ToolManager() {
    sInstance = nullptr;
    mSelectionTool = nullptr;
    for (std::unique_ptr<Tool>& tool : mTools) tool.reset();
    toolMachine.stop();
    browserMachine.stop();
}

void ToolManager::createTools() {
    auto selection = std::make_unique<SelectionTool>();
    // The plain pointer is taken before ownership moves into slot 1.
    mSelectionTool = selection.get();
    mTools[0] = std::make_unique<InactiveTool>();
    mTools[1] = std::move(selection);
    // The tracers and the pipette.
    mTools[2] = std::make_unique<RoomTracer>(eRoomTracerTerrain);
    mTools[3] = std::make_unique<RoomTracer>(eRoomTracerRoom);
    mTools[4] = std::make_unique<WallTracer>(0);
    mTools[5] = std::make_unique<WireTracer>();
    mTools[6] = std::make_unique<CommentTracer>();
    mTools[7] = std::make_unique<PipetteTool>();
}

// Each entry reads: from this tool, on this request, go to that tool. The diagonal sends a
// repeated request to the default tool, so asking for tool 4 while it is current leaves it. Tool 0
// is the restricted one: besides the diagonal it has an entry for request 1 only.
void ToolManager::fillToolTable() {
    // Every handler of the tool machine is empty: none is set.
    for (int k = 0; k < kToolCount; ++k) toolMachine.setTransition(k, k, defaultTool);
    toolMachine.setTransition(0, 1, 1);
    toolMachine.setTransition(1, 0, 0);
    for (int j : {0, 1, 4, 5, 6, 3, 7}) toolMachine.setTransition(2, j, j);
    for (int k = 3; k < kToolCount; ++k)
        for (int j = 0; j < kToolCount; ++j)
            if (j != k) toolMachine.setTransition(k, j, j);
    for (int j = 2; j < kToolCount; ++j) toolMachine.setTransition(1, j, j);
}

void ToolManager::fillBrowserTable() {
    for (int k = 1; k < kBrowserCount; ++k)
        browserMachine.setHandlers(k, &ToolManager::browserEntered, nullptr, nullptr);
    for (int k = 1; k < kBrowserCount; ++k) browserMachine.setTransition(0, k, k);
    // Asking for the browser already open closes it, so the same request works as a toggle.
    for (int k = 1; k < kBrowserCount; ++k) browserMachine.setTransition(k, k, 0);
    for (int k = 1; k < kBrowserCount; ++k) browserMachine.setTransition(k, 0, 0);
    for (int to = 1; to < kBrowserCount; ++to)
        for (int from = 1; from < kBrowserCount; ++from)
            if (from != to) browserMachine.setTransition(from, to, to);
}

// Even if the default tool is already current, the request resets it and so ends its gesture; the
// host hears nothing because the index stays the same.
void ToolManager::browserEntered(int /*previous*/) {
    requestTool(defaultTool);
}

// Swaps the tool behind an index and hands the old one, with its ownership, to the caller. The
// machine stores indices, so the current state is unaffected; the old tool is not reset. The id
// must be that of an existing slot.
std::unique_ptr<Tool> ToolManager::replaceTool(int id, std::unique_ptr<Tool> tool) {
    std::unique_ptr<Tool>& slot = mTools[static_cast<std::size_t>(id)];
    std::unique_ptr<Tool> previous = std::move(slot);
    slot = std::move(tool);
    if (id == kDefaultTool) {
        // The entities the previous model told they are selected ask the new one again;
        // the handed-back tool is then told of no entity's deletion, so it holds none.
        if (mSelectionTool != nullptr) mSelectionTool->selectionModel()->releaseSignals();
        // Null if the new tool is not a SelectionTool; the selection calls then give their neutral
        // answers.
        mSelectionTool = dynamic_cast<SelectionTool*>(slot.get());
    }
    return previous;
}

void ToolManager::requestTool(int id) {
    const int previous = currentToolIndex();
    // The reset comes before the machine moves, so a gesture is abandoned while its tool is still
    // current, and it happens even if the request ends on the same tool.
    if (previous >= 0)
        if (Tool* current = tool(previous)) current->reset();
    toolMachine.request(id);
    const int next = currentToolIndex();
    // The index reached is compared, not the id asked for: with tool 4 current, requesting 4 ends
    // on the default tool and must be announced.
    if (next != previous)
        if (EditorHost* host = EditorHost::getInstance()) host->notifyCurrentToolChanged(next);
}

void ToolManager::requestBrowser(int id) {
    const int previous = currentBrowserIndex();
    browserMachine.request(id);
    const int next = currentBrowserIndex();
    if (next != previous)
        if (EditorHost* host = EditorHost::getInstance()) host->notifyCurrentBrowserChanged(next);
}

void ToolManager::resetBrowserAndSelection() {
    requestBrowser(0);
    if (mSelectionTool != nullptr) mSelectionTool->selectionModel()->clearSelection();
}

// Each tool hears of the entity, current or not, so that one waiting in its slot does not miss a
// change.
void ToolManager::elementEntityAdded(ElementEntity* entity) {
    for (std::unique_ptr<Tool>& tool : mTools)
        if (tool) tool->elementEntityInstanciated(entity);
}

void ToolManager::elementEntityRemoved(ElementEntity* entity) {
    for (std::unique_ptr<Tool>& tool : mTools)
        if (tool) tool->elementEntityDestroyed(entity);
}

// ---- EntityTools ----

bool ToolManager::isSelected(ElementEntity* entity) {
    return mSelectionTool != nullptr && mSelectionTool->selectionModel()->isSelected(entity);
}

void ToolManager::elementRemoved(arch::Element* element) {
    if (mSelectionTool != nullptr) mSelectionTool->selectionModel()->elementDestroyed(element);
}

void ToolManager::nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) {
    if (mSelectionTool != nullptr)
        mSelectionTool->selectionModel()->nodeListSplit(nodeList, splitNode, newNode);
}

std::vector<arch::NodeList*> ToolManager::getSelectedNodeLists() {
    return mSelectionTool != nullptr ? mSelectionTool->selectionModel()->getSelectedNodeLists()
                                     : std::vector<arch::NodeList*>();
}

Entity* ToolManager::pressedEntity() {
    return mSelectionTool != nullptr ? mSelectionTool->pressedEntity() : nullptr;
}

void ToolManager::unselect(ElementEntity* entity) {
    if (mSelectionTool != nullptr) mSelectionTool->selectionModel()->unselect(entity);
}

void ToolManager::clearSelection() {
    if (mSelectionTool != nullptr) mSelectionTool->clearSelection();
}

// NaN stands for no menu. It compares unequal to everything, itself included, so a caller has to
// test for it with isnan; the snapped altitude below falls back to 0 instead.
float ToolManager::wallTopAltitude() {
    ContextualMenuInterface* menu = ContextualMenuInterface::getInstance();
    return menu != nullptr ? menu->wallTopAltitude.get() : std::numeric_limits<float>::quiet_NaN();
}

float ToolManager::wallTopSnappedAltitude() {
    ContextualMenuInterface* menu = ContextualMenuInterface::getInstance();
    return menu != nullptr ? menu->wallTopSnappedAltitude.get() : 0.0f;
}

bool ToolManager::isWallDimensionChanging() {
    ContextualMenuInterface* menu = ContextualMenuInterface::getInstance();
    return menu != nullptr && menu->isWallDimensionChanging();
}

bool ToolManager::activateScaling(bool on) {
    ContextualMenuInterface* menu = ContextualMenuInterface::getInstance();
    return menu != nullptr && menu->activateScaling(on);
}

// Returns a copy, so a caller can go through it while changing the selection.
std::vector<ElementEntity*> ToolManager::getElementEntitySelections() {
    return mSelectionTool != nullptr ? mSelectionTool->selectionModel()->getElementEntitySelections()
                                     : std::vector<ElementEntity*>();
}

bool ToolManager::isSelectedUnrecorded(ElementEntity* entity) {
    return mSelectionTool != nullptr && mSelectionTool->selectionModel()->isSignalledSelected(entity);
}

void ToolManager::syncSelectionSignals() {
    if (mSelectionTool != nullptr) mSelectionTool->selectionModel()->syncSignals();
}

void ToolManager::elementEntityDeleted(ElementEntity* entity) {
    if (mSelectionTool != nullptr) mSelectionTool->selectionModel()->forgetEntity(entity);
}

} // namespace core
