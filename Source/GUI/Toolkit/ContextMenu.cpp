/*
 * Holds a menu as a tree of entries and turns it into Qt menus on request. The add methods append
 * either an action or a nested ContextMenu, which is marked as a sub-menu or an inline section.
 * makeMenu() lays down the preview and title, then fill() walks the tree, recursing into the same
 * QMenu for a section and into a new one for a sub-menu. Destructive entries are flagged by a
 * property on their QAction, which MenuView reads when it paints. collect() walks the same tree
 * without Qt menus, and serves actions() and trigger().
 */
#include "GUI/Toolkit/ContextMenu.h"

#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Symbols.h"

namespace toolkit {

namespace {

constexpr double kPreviewMargin = 6;

// A QMenu that paints destructive entries in the destructive colour.
class MenuView : public QMenu {
public:
    explicit MenuView(QWidget* parent) : QMenu(parent) { setFont(Fonts::system(15)); }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        if (!action || !action->property(ContextMenu::kDestructiveProperty).toBool()) return;
        const QColor red = NamedColors::named(NamedColors::kDestructive);
        // HighlightedText is among the roles so that the entry keeps its colour while it is
        // highlighted.
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText})
            option->palette.setColor(role, red);
    }
};

QIcon symbolIcon(const QString& symbol, bool destructive) {
    if (symbol.isEmpty()) return {};
    return Symbols::icon(
        symbol, ContextMenu::kSymbolPoints,
        NamedColors::named(destructive ? NamedColors::kDestructive : NamedColors::kTextPrimary));
}

} // namespace

ContextMenu::ContextMenu(const QString& title, const QString& identifier, const QString& symbol)
    : title_(title), identifier_(identifier), symbol_(symbol) {}

ContextMenu& ContextMenu::setDestructive(bool destructive) {
    destructive_ = destructive;
    return *this;
}

ContextMenu& ContextMenu::addAction(Action action) {
    entries_.emplace_back(std::move(action));
    return *this;
}

ContextMenu& ContextMenu::addSubmenu(ContextMenu submenu) {
    // The nested menu is moved into shared, const storage: copies of this ContextMenu share it,
    // and it can't be changed after it is added.
    entries_.emplace_back(Nested{std::make_shared<const ContextMenu>(std::move(submenu)), false});
    return *this;
}

ContextMenu& ContextMenu::addSection(ContextMenu section) {
    entries_.emplace_back(Nested{std::make_shared<const ContextMenu>(std::move(section)), true});
    return *this;
}

// Goes depth first, so nested actions come out at the place where their menu stands. The pointers
// lead into entries_ and dangle once the owning menu is destroyed or gets another entry that makes
// the vector reallocate.
void ContextMenu::collect(std::vector<const Action*>& out) const {
    for (const Entry& entry : entries_) {
        if (const auto* action = std::get_if<Action>(&entry))
            out.push_back(action);
        else
            std::get<Nested>(entry).menu->collect(out);
    }
}

std::vector<const ContextMenu::Action*> ContextMenu::actions() const {
    std::vector<const Action*> out;
    collect(out);
    return out;
}

// With duplicate identifiers, the first in depth-first order wins. An action without a handler
// still counts as found and gives true.
bool ContextMenu::trigger(const QString& identifier) const {
    for (const Action* action : actions()) {
        if (action->identifier != identifier) continue;
        if (action->handler) action->handler();
        return true;
    }
    return false;
}

QMenu* ContextMenu::makeMenu(QWidget* parent, QWidget* preview) const {
    auto* menu = new MenuView(parent);
    menu->setObjectName(identifier_.isEmpty() ? QStringLiteral("contextMenu") : identifier_);
    menu->setTitle(title_);
    if (preview) {
        // The preview shows, but the clicks on it are the menu's.
        auto* frame = new QWidget(menu);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(QMargins(kPreviewMargin, kPreviewMargin, kPreviewMargin, kPreviewMargin));
        // The layout makes the preview a child of the frame, and the widget action below takes
        // over the frame, so the preview is destroyed along with the menu.
        layout->addWidget(preview);
        auto* action = new QWidgetAction(menu);
        action->setObjectName(QString::fromLatin1(kPreviewName));
        action->setDefaultWidget(frame);
        menu->addAction(action);
        menu->addSeparator();
    }
    if (!title_.isEmpty()) {
        QAction* heading = menu->addAction(title_);
        heading->setObjectName(QStringLiteral("title"));
        // Disabled, so the title reads as a heading and can't be chosen.
        heading->setEnabled(false);
    }
    // Comes last because fill() looks at what the menu already holds to decide whether a leading
    // section needs a separator.
    fill(menu);
    return menu;
}

void ContextMenu::fill(QMenu* menu) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (const auto* action = std::get_if<Action>(&entry)) {
            QAction* item = menu->addAction(symbolIcon(action->symbol, action->destructive), action->title);
            item->setObjectName(action->identifier);
            // Set even when false; MenuView::initStyleOption() looks it up to choose the text
            // colour.
            item->setProperty(kDestructiveProperty, action->destructive);
            // The handler is copied into the entry, so the menu works after the model goes.
            if (action->handler) QObject::connect(item, &QAction::triggered, item, action->handler);
            continue;
        }
        const Nested& nested = std::get<Nested>(entry);
        if (nested.inlineSection) {
            // Separators set a section apart from what stands before and after it.
            if (!menu->actions().isEmpty() && !menu->actions().back()->isSeparator()) menu->addSeparator();
            // Fills the same QMenu, so the section's own title and symbol are not shown. For A, a
            // section with B, then C, the result is A, separator, B, separator, C; a section
            // directly after another finds the separator already there and adds none before
            // itself.
            nested.menu->fill(menu);
            if (i + 1 < entries_.size()) menu->addSeparator();
            continue;
        }
        // A MenuView again, so destructive entries are coloured at any depth. Its parent owns it,
        // as addMenu() takes no ownership.
        auto* submenu = new MenuView(menu);
        submenu->setObjectName(nested.menu->identifier());
        submenu->setTitle(nested.menu->title());
        submenu->setIcon(symbolIcon(nested.menu->symbol(), nested.menu->isDestructive()));
        submenu->menuAction()->setObjectName(nested.menu->identifier());
        // The parent menu paints the sub-menu's entry from its menuAction(), so the flag has to
        // sit on that action rather than on the QMenu.
        submenu->menuAction()->setProperty(kDestructiveProperty, nested.menu->isDestructive());
        nested.menu->fill(submenu);
        menu->addMenu(submenu);
    }
}

} // namespace toolkit
