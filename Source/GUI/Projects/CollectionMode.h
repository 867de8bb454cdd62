#pragma once
// The two inputs the projects header takes from the browser besides the editing state:
// where the browser stands in the projects tree, and what kind of selection is made.

namespace projects {

// The root of the projects folder, or inside one of its folders.
enum class CollectionMode { project = 0, folder = 1 };

// What is selected, which decides the action buttons the header enables.
enum class HeaderSelection {
    singleProjectInFolder = 0,
    singleProject = 1,
    severalProjects = 2,
    singleFolder = 3,
    severalWithFolder = 4,
    tutorialProject = 5,
    none = 6,
};

} // namespace projects
