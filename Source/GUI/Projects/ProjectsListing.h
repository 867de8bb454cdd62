#pragma once
// How the projects screen orders what it lists: the projects of a folder sorted by name or
// by date, and the grid's items (the tutorial project, then the folders, then the other
// projects). Plain functions over the bridge's values, so the rules are checked without a
// screen. Main thread (the projects answer on it).

#include <string>
#include <variant>
#include <vector>

#include "GUI/Bindings/Folder.h"
#include "GUI/Bindings/Project.h"

namespace projects {

// One cell of the grid: a project or a folder.
using ProjectsItem = std::variant<bindings::Project, bindings::Folder>;

// The same project (by its UUID) or the same folder (by its name).
bool sameItem(const ProjectsItem& a, const ProjectsItem& b);
const bindings::Project* projectOf(const ProjectsItem& item);
const bindings::Folder* folderOf(const ProjectsItem& item);

// The key names are sorted by: canonical composition, upper case by Unicode's rules (the
// same in every locale), as UTF-8, whose byte order is the code points' order.
std::string nameSortKey(const std::string& name);

// Sorts in place, stably: by name (each name's key computed once) ascending, else by the
// last modification, newest first. Equal keys keep the bridge's order.
void sortProjects(std::vector<bindings::Project>& projects, bool byName);

// The grid's items: the first tutorial project, then every folder in the bridge's order,
// then every other project in the sorted order (a further tutorial project among them).
std::vector<ProjectsItem> orderedItems(const std::vector<bindings::Project>& projects,
                                       const std::vector<bindings::Folder>& folders);

} // namespace projects
