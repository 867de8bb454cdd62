#pragma once
// The three presentations of the editor's home bar (and of the stand-alone animated menu
// button). A plain enumeration: its cases carry no stored value. A bar not yet set up has
// no mode, held as an empty std::optional.

namespace editorpanels {

enum class MenuMode {
    small, // closed: only the menu button shows
    home,  // open on the home group of entries
    share, // open on the share group, reached from the import-and-share entry
};

} // namespace editorpanels
