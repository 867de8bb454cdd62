#pragma once
// Values that the editor, the project browser and the community and account screens
// share: the open width of the editor's contextual menu by the running language, the
// layout numbers of the catalogue browser and of screenshots, and the style values made
// from colour assets.
//
// The layout numbers are constants; the style values are made once, at their first use,
// and shared; the menu width is looked up at every call (the language can change under
// it). Main thread.

#include <QColor>
#include <QSizeF>
#include <optional>

#include "GUI/CommunityClient/Records/ProjectSorting.h"
#include "GUI/CommunityClient/Records/TagType.h"

namespace community {

// The width of the editor's contextual menu when open, in points: by the language code
// that the texts table gives for "lang_id", compared as a whole string; 300 for any
// other code (a table without the row gives the key back, which is no code).
double contextualMenuFullWidth();

// Total horizontal spacing of the catalogue browser's four-column grid (side insets and
// cell spacing of 5 each) and of its three-column grid (of 8 each).
inline constexpr double browserCategoryGridSpacing = 25.0;
inline constexpr double browserItemGridSpacing = 32.0;
// Columns of the grid of a collection's categories, and of objects, textures and search
// results.
inline constexpr double browserCategoryGridColumns = 4.0;
inline constexpr double browserItemGridColumns = 3.0;
// Height added to an object cell while object and texture identifiers are displayed.
inline constexpr double browserIdLabelHeight = 46.0;
// Longest side, in points, of a screenshot taken in the editor.
inline constexpr double screenshotMaximumSide = 1920.0;

// The colours and offsets of the community and account views.
struct SharedStyle {
    QColor shadowColor;          // "ShadowColor": the community cards' shadows
    QSizeF shadowOffset;         // (0, 5), the same shadows
    QColor borderColor;          // "BorderColor"
    QColor borderAlternateColor; // "BorderAlternateColor": the member header's buttons
    QColor homeColors[4];        // by TagType: orange, blue, green, blue
    QColor fadeColors[4];        // the same, faded
    ProjectSorting defaultSort;  // the starting order of community lists

    // The colours of a tag style; no style draws as a keyword.
    QColor homeColor(std::optional<TagType> type) const;
    QColor fadeColor(std::optional<TagType> type) const;
};

// Made at the first call from the colour assets, the same object ever after. A missing
// asset is a fault of the colours file: an assertion, and that colour stays invalid.
const SharedStyle& sharedStyle();

} // namespace community
