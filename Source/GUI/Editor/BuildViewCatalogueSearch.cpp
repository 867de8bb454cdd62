// The catalogue browser's search: the header's search button turns the grid to the
// results, every change of the text searches the open catalogue's root again (the
// catalogue folds case, accents and width, and matches objects by tag too), Return ends
// the typing and cancel leaves the search.
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TextField.h"

namespace editor {

using editorpanels::Category;
using editorpanels::ContentMode;

void BuildViewController::didTapSearchButton(toolkit::Button*) {
    state.contentMode = ContentMode::search;
    state.browserHeight = constraints_.browserContainerHeightConstraint.constant();
    toolkit::setNeedsLayout(this);
    outlets_.browserCollectionView->reloadData();
    fadeBrowserContainer();
}

// The bar shows its cancel button itself once editing begins.
void BuildViewController::searchBarTextDidBeginEditing(toolkit::SearchBar*) {}

void BuildViewController::searchBarTextDidChange(toolkit::SearchBar* bar, const QString& text) {
    updateSearch(bar, text);
}

void BuildViewController::updateSearch(toolkit::SearchBar* bar, const QString& text) {
    if (bar) shell::applyBlackClearButton(*bar);
    if (text.isEmpty()) {
        state.filteredObjects.clear();
        state.filteredMaterials.clear();
        outlets_.browserCollectionView->reloadData();
        return;
    }
    bindings::DatabaseManager& database = app_.getDatabaseManager();
    const std::string typed = text.toStdString();
    const auto searchObjects = [&](const char* root) {
        state.filteredObjects.clear();
        for (bindings::ObjectInformation& record : database.getObjectsBySearch(typed, root, true))
            state.filteredObjects.emplace_back(std::move(record));
    };
    switch (state.cat) {
    case Category::architecture:
        searchObjects("joineries");
        break;
    case Category::object:
        searchObjects(outlets_.browserHeader->segmentedControl()->selectedIndex() == 0 ? "objects"
                                                                                       : "furnishings");
        break;
    case Category::texture:
        state.filteredMaterials.clear();
        for (bindings::MaterialInformation& record : database.getMaterialsBySearch(typed, "materials"))
            state.filteredMaterials.emplace_back(std::move(record));
        break;
    case Category::notSelected:
        break;
    }
    outlets_.browserCollectionView->reloadData();
}

void BuildViewController::searchBarSearchButtonClicked(toolkit::SearchBar* bar) {
    if (bar) bar->field()->clearFocus();
    reloadBrowserWithFade();
}

void BuildViewController::searchBarCancelButtonClicked(toolkit::SearchBar* bar) {
    if (bar) bar->setText(QString());
    leaveSearch();
}

} // namespace editor
