#pragma once
// What a context menu offers, as a value: a title, and entries in order: actions (an
// identifier, a title, a symbol, a handler; destructive ones show in the destructive
// colour), sub-menus (a ContextMenu of their own, destructive too if so marked) and
// sections (a ContextMenu whose entries stand inline, set apart by separators).
//
// makeMenu() turns it into a QMenu, optionally with a widget on top (the preview, a
// QWidgetAction named kPreviewName, whose clicks are the menu's): each action a QAction
// named after its identifier, each sub-menu a QMenu. Choosing an action
// runs its handler once. trigger() runs a handler by identifier without a menu.
//
// A value type; the handlers it holds run on the main thread.

#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QMenu;
class QWidget;

namespace toolkit {

class ContextMenu {
public:
    using Handler = std::function<void()>;

    struct Action {
        QString identifier;
        QString title;
        QString symbol; // a symbol's name; empty: none
        Handler handler;
        bool destructive = false;
    };

    // The property a destructive entry's QAction carries (true).
    static constexpr const char* kDestructiveProperty = "destructive";
    static constexpr const char* kPreviewName = "preview";
    static constexpr double kSymbolPoints = 18;

    ContextMenu() = default;
    explicit ContextMenu(const QString& title, const QString& identifier = {}, const QString& symbol = {});

    QString title() const { return title_; }
    QString identifier() const { return identifier_; }
    QString symbol() const { return symbol_; }
    bool isDestructive() const { return destructive_; }
    // A destructive sub-menu shows its own entry in the destructive colour.
    ContextMenu& setDestructive(bool destructive);

    ContextMenu& addAction(Action action);
    ContextMenu& addSubmenu(ContextMenu submenu);
    ContextMenu& addSection(ContextMenu section);
    bool isEmpty() const { return entries_.empty(); }

    // The actions of the menu, sub-menus and sections included, in order.
    std::vector<const Action*> actions() const;
    // Runs the handler of the action named `identifier`; false when there is none.
    bool trigger(const QString& identifier) const;

    // A new menu (owned by the caller, parented to `parent`) with `preview` (taken over)
    // on top when given, then the title when there is one, then the entries.
    QMenu* makeMenu(QWidget* parent = nullptr, QWidget* preview = nullptr) const;

private:
    struct Nested {
        std::shared_ptr<const ContextMenu> menu;
        bool inlineSection = false;
    };
    using Entry = std::variant<Action, Nested>;

    void fill(QMenu* menu) const;
    void collect(std::vector<const Action*>& out) const;

    QString title_;
    QString identifier_;
    QString symbol_;
    bool destructive_ = false;
    std::vector<Entry> entries_;
};

} // namespace toolkit
