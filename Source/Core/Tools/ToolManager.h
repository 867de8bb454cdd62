#pragma once
// The owner of the editor's eight tools, which decides through two table-driven machines
// which tool is current and which catalogue browser is open.
//
// Tool ids: 0 inactive, 1 selection (the default), 2 terrain tracer, 3 room tracer, 4 wall
// tracer, 5 wire tracer, 6 comment tracer, 7 pipette. Browser ids: 0 none open, 1 to 4 the browsers of
// the user interface.
//
// Tool table, its effect: from the inactive tool only the selection tool can be reached
// (requesting 0 or 1 gives 1, any other stays); from any other tool a request for 0 gives 0,
// for the current tool gives the selection tool (a tracer's button pressed twice), for
// another tool gives that tool, and the selection tool requested while current stays.
// Browser table: another browser is entered directly, the open one requested again closes
// (0), and entering a browser first requests the selection tool.
//
// Every tool request resets the current tool first, also when nothing changes; a change of
// tool or browser is told to the application listeners through the host. It hears of the
// element entities of the storey node it follows and hands each to tools 0 to 7 in order.
//
// It answers the entities' questions to the tools (EntityTools) through the selection tool
// and its selection model, and the contextual menu's questions through the menu; while
// there is no menu its altitudes read as none (0 snapped, NaN edited) and its modes as off.
//
// One per process (instance()), made by the application at start-up over the editor's
// context, which it hands to every tool it makes and in which it registers itself as the
// tools while it lives; registered as the entities' tools too. Main thread only.

#include <array>
#include <memory>

#include "Core/Entities/EntityTools.h"
#include "Core/Scene/ElementEntityInstanciationListener.h"
#include "Core/Tools/StateMachine.h"

namespace core {

class EditorContext;
class ElementEntity;
class SelectionTool;
class Tool;

class ToolManager : public ElementEntityInstanciationListener, public EntityTools {
public:
    static constexpr int kToolCount = 8;
    static constexpr int kBrowserCount = 5;
    static constexpr int kDefaultTool = 1;

    // Becomes instance() and the context's tools, makes the tools over the context (which
    // outlives the manager), fills both tables and starts both machines (tool 1, browser 0)
    // without resetting a tool or telling anyone.
    explicit ToolManager(EditorContext& context);
    // Clears instance() and the context's tools, deletes tools 0 to 7 in order, then stops
    // the tool machine and the browser machine.
    ~ToolManager() override;
    ToolManager(const ToolManager&) = delete;
    ToolManager& operator=(const ToolManager&) = delete;

    static ToolManager* instance() { return sInstance; }

    // -1 while the machine is stopped.
    EditorContext& context() const { return mContext; }
    int currentToolIndex() const { return toolMachine.state(); }
    int currentBrowserIndex() const { return browserMachine.state(); }
    SelectionTool* selectionTool() { return mSelectionTool; }
    Tool* tool(int id) { return mTools[static_cast<std::size_t>(id)].get(); }
    // Puts `tool` in slot `id` in place of the tool there, which is handed back (for tests
    // that watch the tools). selectionTool() is slot 1 when that is a selection tool, else
    // null.
    std::unique_ptr<Tool> replaceTool(int id, std::unique_ptr<Tool> tool);

    void requestTool(int id);
    void requestBrowser(int id);
    // Closes the browser, then clears the selection (a project was loaded).
    void resetBrowserAndSelection();

    void elementEntityAdded(ElementEntity* entity) override;
    void elementEntityRemoved(ElementEntity* entity) override;

    // ---- EntityTools ----
    bool isSelected(ElementEntity* entity) override;
    float wallTopSnappedAltitude() override;
    void elementRemoved(arch::Element* element) override;
    void nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) override;
    std::vector<arch::NodeList*> getSelectedNodeLists() override;
    Entity* pressedEntity() override;
    void unselect(ElementEntity* entity) override;
    void clearSelection() override;
    float wallTopAltitude() override;
    std::vector<ElementEntity*> getElementEntitySelections() override;
    bool isWallDimensionChanging() override;
    bool activateScaling(bool on) override;
    // The selection model signals the entities of its changes (SelectionModel::syncSignals).
    bool signalsEntities() const override { return true; }
    bool isSelectedUnrecorded(ElementEntity* entity) override;
    void syncSelectionSignals() override;
    void elementEntityDeleted(ElementEntity* entity) override;

    StateMachine<ToolManager> toolMachine{kToolCount};
    StateMachine<ToolManager> browserMachine{kBrowserCount};
    const int defaultTool = kDefaultTool;

private:
    void createTools();
    void fillToolTable();
    void fillBrowserTable();
    // The enter handler of browsers 1 to 4.
    void browserEntered(int previous);

    static inline ToolManager* sInstance = nullptr;

    EditorContext& mContext;

    std::array<std::unique_ptr<Tool>, kToolCount> mTools;
    SelectionTool* mSelectionTool = nullptr;
};

} // namespace core
