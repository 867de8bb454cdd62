#pragma once
// The two step tables. scene3dTutorialContents(): the 58 steps of the guided tutorial in
// the editor ("scene3d_" keys). projectsMenuTutorialContents(): the 4 spotlight hints of
// the projects menu ("projects_menu_" keys). A step key is also the user-defaults key of
// that step's flag (TutorialFlags). Each table is built once, on first use, and never
// changes afterwards.

#include "GUI/Tutorial/Flags/TutorialContentTable.h"

namespace tutorial {

const TutorialContentTable& scene3dTutorialContents();
const TutorialContentTable& projectsMenuTutorialContents();

} // namespace tutorial
