#pragma once
// The desktop's keys over the editor screen, each one a control of the screen's own
// bars, so that a key does what the click does and nothing a click could not:
// - Ctrl+Z clicks the edit bar's undo button, Ctrl+Shift+Z its redo button; a click
//   happens only while the button is shown and enabled, so the core's undo history, the
//   guided tutorial's hold and a running gesture's command group all apply.
// - Esc leaves the first that applies: the settings panel (closed, its settings saved), the search, an open
// detail (its back button), the
//   home bar's menu (the veil's tap), an open catalogue browser, then a tracer tool (a
//   second click on its selected tool-bar button).
// - Delete clicks the selection's menu's delete button while the menu shows (something is
//   selected) and the button is enabled: the menu deletes through the core and tells the
//   screen, as on a click.
// The keys act only while the editor is its window's top screen: over a presented sheet
// or alert, Esc goes to the window (which closes the sheet) and the others do nothing. A
// focused text field keeps its own editing keys (it takes them before any shortcut).
//
// Made and owned by the screen when its view loads; main thread.

#include <QObject>

class QShortcut;

namespace editor {

class BuildViewController;

class EditorShortcuts : public QObject {
    Q_OBJECT
public:
    explicit EditorShortcuts(BuildViewController& screen);

    // What each key does, as the key itself would.
    void undo();
    void redo();
    void escape();
    void deleteSelection();

    // The editor is its window's top screen.
    bool isScreenOnTop() const;

private:
    // Clicks `button` when it is shown and enabled; whether it did.
    static bool clickIfActive(class QAbstractButton* button);
    // The Esc rows in order; whether one applied.
    bool closeSettingsPanel();
    bool leaveSearch();
    bool leaveDetail();
    bool closeHomeBarMenu();
    bool closeBrowser();
    bool endTracer();
    // Esc, when the editor is not on top, to the window's presenter as if no shortcut had
    // taken it.
    void passEscapeToWindow();

    BuildViewController& screen_;
};

} // namespace editor
