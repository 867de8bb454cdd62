/*
 * Binds four key sequences to the editor screen and turns each into the action of an on-screen
 * control. Every key's method first asks isScreenOnTop, then acts through clickIfActive or a
 * method of the screen. Escape walks a fixed chain of helpers, each answering whether it applied,
 * and stops at the first that did. The object keeps no state but its reference to the screen, so
 * each key press reads the panels, tool and buttons afresh.
 */
#include "GUI/Editor/EditorShortcuts.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>

#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/BrowserHeader.h"
// The texture detail's accessors need the colour view whole.
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

EditorShortcuts::EditorShortcuts(BuildViewController& screen) : QObject(&screen), screen_(screen) {
    // The screen is the parent of each shortcut as well as of this object, so Qt deletes them
    // along with it and nothing here needs a destructor.
    const auto add = [this](const QKeySequence& keys, const char* name, void (EditorShortcuts::*run)()) {
        auto* shortcut = new QShortcut(keys, &screen_);
        shortcut->setObjectName(QLatin1String(name));
        // The key works wherever the focus lies in the screen's window, even while another screen
        // covers this one. That is why the handlers check isScreenOnTop themselves.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), "undoShortcut", &EditorShortcuts::undo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redoShortcut", &EditorShortcuts::redo);
    add(QKeySequence(Qt::Key_Escape), "escapeShortcut", &EditorShortcuts::escape);
    add(QKeySequence(Qt::Key_Delete), "deleteShortcut", &EditorShortcuts::deleteSelection);
}

// Inside a navigation controller the presenter deals with the controller, not the screen, so two
// things must hold: the screen tops the navigation stack, and the controller is the presenter's
// topmost. Without a controller the screen itself is compared.
bool EditorShortcuts::isScreenOnTop() const {
    toolkit::Window* window = screen_.hostWindow();
    if (window == nullptr || !screen_.isVisible()) return false;
    toolkit::NavigationController* navigation = screen_.navigationController();
    if (navigation != nullptr && navigation->topViewController() != &screen_) return false;
    toolkit::ViewController* container =
        navigation != nullptr ? static_cast<toolkit::ViewController*>(navigation) : &screen_;
    return window->presenter().topMost() == container;
}

// The answer matters as much as the click: a false from a null, hidden or disabled button lets
// escape go on to its next step.
bool EditorShortcuts::clickIfActive(QAbstractButton* button) {
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}

void EditorShortcuts::undo() {
    if (isScreenOnTop()) clickIfActive(screen_.outlets().editBar->undoButton());
}

void EditorShortcuts::redo() {
    if (isScreenOnTop()) clickIfActive(screen_.outlets().editBar->redoButton());
}

void EditorShortcuts::deleteSelection() {
    if (!isScreenOnTop()) return;
    editorpanels::ContextualMenu* menu = screen_.outlets().contextualMenu;
    if (menu->isHidden()) return;
    clickIfActive(menu->deleteButton());
}

// One press undoes one thing. With the settings panel open during a search, the first Esc closes
// the panel and the second leaves the search.
void EditorShortcuts::escape() {
    if (!isScreenOnTop()) {
        passEscapeToWindow();
        return;
    }
    if (closeSettingsPanel()) return;
    if (leaveSearch()) return;
    if (leaveDetail()) return;
    if (closeHomeBarMenu()) return;
    if (closeBrowser()) return;
    endTracer();
}

bool EditorShortcuts::closeSettingsPanel() {
    if (screen_.outlets().settingsView->isHidden()) return false;
    screen_.removeSettingsView();
    return true;
}

bool EditorShortcuts::leaveSearch() {
    if (screen_.state.contentMode != editorpanels::ContentMode::search) return false;
    screen_.searchBarCancelButtonClicked(screen_.outlets().browserHeader->searchBar());
    return true;
}

// A texture detail is tried also when the plain detail exists but its back button cannot be
// clicked.
bool EditorShortcuts::leaveDetail() {
    if (screen_.detailView && clickIfActive(screen_.detailView->backButton())) return true;
    return screen_.detailTextureView && clickIfActive(screen_.detailTextureView->backButton());
}

bool EditorShortcuts::closeHomeBarMenu() {
    if (!screen_.outlets().whiteView->isVisible()) return false;
    screen_.handleTapHideHomeBar();
    return true;
}

bool EditorShortcuts::closeBrowser() {
    if (!screen_.isBrowserOpen()) return false;
    screen_.deselectSenderButton();
    screen_.closeBrowser();
    return true;
}

// The core names the current tool and the bar says whether its button is selected; both must
// agree. If the wall tool is current but its button is not selected, nothing is clicked, since
// that click would not be the second one.
bool EditorShortcuts::endTracer() {
    editorpanels::ToolBar* bar = screen_.outlets().toolBar;
    editorpanels::ToolBarButton* button = nullptr;
    switch (screen_.app_.getCurrentTool()) {
    case BuildViewController::kTerrainTool:
        button = bar->terrainButton();
        break;
    case BuildViewController::kRoomTool:
        button = bar->roomButton();
        break;
    case BuildViewController::kWallTool:
        button = bar->wallButton();
        break;
    default:
        return false;
    }
    // The second click of the button that started the tracer.
    return button->isSelected() && clickIfActive(button);
}

void EditorShortcuts::passEscapeToWindow() {
    // What the window does with an Esc that no shortcut takes: a key event sent to it
    // would come back here through the shortcut map.
    if (toolkit::Window* window = screen_.hostWindow()) window->presenter().handleEscape();
}

} // namespace editor
