#pragma once
// The modes the editor screen and its panels keep. Plain enumerations: the cases carry no
// stored value and are never written to files or user defaults, so their order below is
// only how other code names a case briefly. Each is hashable through std::hash of an
// enumeration. A field that may hold no mode is a std::optional of its enumeration, whose
// empty state equals no case.

namespace editorpanels {

// Which dimension the editor's dimension field is changing.
enum class CotationEditionType {
    object, // the selected object's dimension
    wall,   // a wall dimension of the selection
};

// How the editor presents the scene.
enum class SceneStyle {
    project,    // ordinary editing, with the bars and panels
    screenshot, // taking a screenshot: most bars hidden
    visit,      // the locked visit
};

// What the catalogue browser shows.
enum class ContentMode {
    collection, // the grid of categories or items
    search,     // the search results
    detail,     // the detail of one object or material
};

// Which catalogue the browser has open.
enum class Category {
    architecture, // joinery and architecture
    object,       // furniture
    texture,      // materials
    notSelected,  // none
};

// What the browser's grid lists at its current level.
enum class CollectionType {
    category, // categories
    object,   // the objects of one category
    texture,  // the materials of one category
};

// Which list the quantities screen shows.
enum class MetreType {
    material, // quantities per material
    room,     // quantities per room
    detail,   // the detail of one room
};

// The size of the contextual menu.
enum class MenuState {
    small,
    full,
};

// Which value the contextual slider edits.
enum class SliderMode {
    thickness, // the selected walls' thickness
    height,    // the selected walls' height
    altitude,  // the selected object's altitude
    opacity,   // the selection's opacity
};

// The camera the camera view's button asks for.
enum class CameraMode {
    fps,     // the first-person visit camera
    orbital, // the orbiting aerial camera
};

} // namespace editorpanels
