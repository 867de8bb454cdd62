#pragma once
// What a catalogue model's mesh is for, read from its name. Model files mark their
// invisible and plan-only meshes by name: "b_..." meshes are boolean cut volumes (wall
// openings, ceiling and floor holes, roof pans), "topview_..." meshes the object's plan
// symbol, "baytopview_..." the plan symbol of a door or window, "i_..." meshes a second
// family of solids. The object entities, the storey node and the object preview sort
// meshes (and sub-entities, whose names start with their mesh's name) with these.
//
// Pure functions; any thread.

#include <string_view>

namespace engine3D {

// The kinds, in the order the name tests are made.
using SubMeshKind = int;
enum : SubMeshKind {
    kMeshKindSolid = 0,
    kMeshKindWallOpening = 1,      // exactly "b_o"
    kMeshKindWallInnerOpening = 2, // exactly "b_i"
    kMeshKindCeiling = 3,          // contains "b_ceiling"
    kMeshKindFloor = 4,            // contains "b_piscine" or "b_floor"
    kMeshKindRooftop = 5,          // contains "b_rooftop"
    kMeshKindRoof = 6,             // contains "b_roof"
    kMeshKindBoolean = 7,          // any other "b" name (see meshKindFromName)
    kMeshKindInterior = 8,         // the same tests with "i"
    kMeshKindTopView = 9,          // the same tests with "topview"
    kMeshKindBayTopView = 10,      // the same tests with "baytopview"
};

// The first kind whose test the name passes, in the order of the enumeration. For the
// kinds 7 to 10 with the word w ("b", "i", "topview", "baytopview"): the name starts
// with w + "_", contains ":" + w + "_", is exactly w, or contains ":" + w. Tests are
// case-sensitive. Anything else is a solid (0).
SubMeshKind meshKindFromName(std::string_view name);

// Kinds 1 to 7: the boolean cut volumes, never drawn as solids.
bool isBooleanMeshKind(SubMeshKind kind);
// Kind 9: plan symbols.
bool isTopViewMeshKind(SubMeshKind kind);
// Kind 10: plan symbols of doors and windows.
bool isBayTopViewMeshKind(SubMeshKind kind);

} // namespace engine3D
