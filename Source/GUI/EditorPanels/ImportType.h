#pragma once
// What a camera photo or a picked image is for: a texture (a material of the catalogue's
// imported materials) or a plan (the storey's background plan). A plain enumeration like
// the editor's others: no stored value, hashable through std::hash of an enumeration.

namespace editorpanels {

enum class ImportType {
    texture, // a material; the photo view's first purpose
    plan,    // a floor plan under the storey
};

} // namespace editorpanels
