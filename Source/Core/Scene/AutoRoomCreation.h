#pragma once
// Automatic room creation: when a loop of free walls (walls of no room) closes, the current
// storey (of the editor context's current site) gains a room bounded by that loop. From a node of the walls
// just edited it builds a graph of the control points at that node's altitude, searches the closed cycles of
// walls reachable from it depth first, keeps the smallest that meets the caller's
// conditions, and replaces the free walls along it by the closed contour of a new room,
// carrying over their sides and re-attaching their doors, windows and loose objects.
//
// Every change is an undoable command in the building's open command group; nothing here
// opens or closes a group. The search keeps only the current path and the pending branches,
// tests each cycle as it is found, and gives up (no room, model untouched) after
// kMaxHierarchySteps visited branches, so a dense plan of free walls cannot freeze the
// editor. All working state lives in one call's context. Main thread only.
//
// AutoRoomCreationSearch.cpp holds the graph and the search, AutoRoomCreation.cpp the room.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Id.h"

namespace arch {
class ControlPoint;
class Node;
class NodeList;
class Room;
class Storey;
} // namespace arch

namespace core {

class ArchitectureSite;
class EditorContext;

// Tries to create one room on `editor`'s current storey through the walls at the given
// control points; appends the ids of the new contour's control points to `controlPointIds`
// when it does.
void autoCreateRooms(const EditorContext& editor, std::vector<arch::Id>& controlPointIds, bool requireOnPath,
                     const std::string& floorMaterial, const std::string& ceilingMaterial, bool isTerrain,
                     bool isCeilingVisible);

namespace AutoRoomCreation {

// Branches of the cycle search visited before it gives up: a 4 x 4 grid of free walls needs
// about 154,000 from a corner; a search stopped here takes about an eighth of a second of
// processor time, within a quarter second on a loaded machine.
constexpr std::size_t kMaxHierarchySteps = 200000;

struct Vertex {
    arch::ControlPoint* controlPoint = nullptr;
    std::vector<arch::Node*> nodes;
    std::vector<Vertex*> neighbours;
};

struct HierarchyNode {
    Vertex* vertex = nullptr;
    std::shared_ptr<HierarchyNode> parent;
};

// How cycles are judged: as they are found (the editor's way), or all recorded first and
// judged after the search without a step limit (a reference for tests).
enum class SearchMode { eAsFound, eRecordAllFirst };

// The working state of one call.
struct Context {
    // The site whose storey the call works on (it names the new room), and that storey.
    ArchitectureSite* site = nullptr;
    arch::Storey* storey = nullptr;
    std::vector<arch::Id> givenControlPointIds;
    std::vector<arch::Id> consumedNodeIds;
    SearchMode mode = SearchMode::eAsFound;
    // Figures of the last search, for tests and benchmarks.
    std::size_t hierarchySteps = 0;
    std::size_t recordedCycles = 0;
    bool stopped = false;
};

arch::Room* createRoomIfPossible(Context& context, arch::Node* start, bool requireOnPath,
                                 std::vector<arch::ControlPoint*>& outControlPoints,
                                 const std::string& floorMaterial, const std::string& ceilingMaterial,
                                 bool isTerrain, bool isCeilingVisible);
bool generateNodeGraphAndFindBestPath(Context& context, arch::Node* start, std::vector<arch::Node*>& out,
                                      bool requireOnPath);
// autoCreateRooms with the given context (its site and storey taken from `editor` when
// the storey is unset).
void run(const EditorContext& editor, Context& context, std::vector<arch::Id>& controlPointIds,
         bool requireOnPath, const std::string& floorMaterial, const std::string& ceilingMaterial,
         bool isTerrain, bool isCeilingVisible);
// The wall-end nodes along a cycle, in contour order; empty (and an ERROR line) when an
// edge's nodes are not found at its first vertex.
std::vector<arch::Node*> findPairsOfNodes(const std::vector<Vertex*>& cycle, float altitude);

} // namespace AutoRoomCreation

} // namespace core
