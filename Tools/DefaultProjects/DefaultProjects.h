#pragma once
// The default projects shipped with the application and copied into the user's projects
// folder at the first launch: two small furnished houses to look around and the guided
// tutorial's starting point, an empty plan shown in 3D (the tutorial starts only in the 3D
// view and has the user trace the rooms).
//
// Each package holds the stored mimetype, the meta data and the scene state, as the
// application's package writer lays them out. The plans are built through the
// architecture model, without the engine; furniture is placed on the floor, not boxed by
// its model (the application boxes it when it loads the scene).

#include <string>
#include <vector>

namespace tools {

struct DefaultProject {
    std::string name; // the project's name, also the package's file name
    std::string uuid; // fixed, so that rebuilding gives the same identity
    bool tutorial = false;
};

// The shipped projects, in the order they are written.
const std::vector<DefaultProject>& defaultProjects();

// Writes every default project as "<folder>/<name>.vmra" (the folder made when missing),
// each package first written beside its final name and renamed into place. False, with
// the failing package named on standard error, when one cannot be written.
bool writeDefaultProjects(const std::string& folder);

} // namespace tools
