#pragma once
// The models of the catalogue's objects (one per row of objects.csv), each drawn by a
// function from simple solids (ModelBuilder), and the mesh-name conventions they keep:
//   - doors and windows carry their wall opening "b_o" (or another "b" mesh), a flat
//     outline in the x-z plane at y = 0, and their plan symbol as "baytopview_" lines;
//   - roofs carry one flat "b_roof_<n>" pan per slope, wound counter-clockwise seen from
//     above, and the matching "b_rooftop" surfaces on top of the covering;
//   - stairs and stairwells carry the "b_ceiling" hole they need, pools "b_piscine";
//   - "topview_" lines draw a plan symbol where the object seen from above says little.
// The generator centres every model but the wall objects (constraint types 2 and 10) in
// x and y; the preview model is the same model without its booleans and plan symbols.
//
// Constant table; any thread.

#include <map>
#include <string>

#include "DataGenerator/ModelBuilder.h"

namespace tools {

using ModelFunction = void (*)(ModelBuilder&);

// Every object's model function, by catalogue id.
const std::map<std::string, ModelFunction>& objectModels();

// The families of the table, one file each.
void addJoineryModels(std::map<std::string, ModelFunction>& models);
void addRoofModels(std::map<std::string, ModelFunction>& models);
void addFurnitureModels(std::map<std::string, ModelFunction>& models);
void addRoomModels(std::map<std::string, ModelFunction>& models);
void addOutdoorModels(std::map<std::string, ModelFunction>& models);

} // namespace tools
