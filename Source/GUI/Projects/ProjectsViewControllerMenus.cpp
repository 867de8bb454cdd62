// The projects screen's context menus: a right click or a long press on a project or a
// folder opens its menu under a preview of it. The entries run the screen's own actions on
// the pressed item (index() set to it); the delete sub-menu is the confirmation, so its
// delete asks nothing more.

#include <QMetaObject>
#include <QPointer>
#include <utility>

#include "GUI/Bindings/Application.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/ProjectPreviewViewController.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/ArSession.h"
#include "Platform/Logger.h"

namespace projects {

namespace context_menus {

using toolkit::TextKey;
using toolkit::Texts;

// These keys are resolved by action() and deleteMenu() each time a menu is built, so the constants
// hold no translated text themselves.
constexpr TextKey kOpenTitle{"PROJECTS_MENU_OPEN_BUTTON"};
constexpr TextKey kShareTitle{"MAIN_MENU_SHARE_BUTTON"};
constexpr TextKey kRenameTitle{"PROJECTS_MENU_RENAME_BUTTON"};
constexpr TextKey kDuplicateTitle{"PROJECTS_MENU_COPY_BUTTON"};
constexpr TextKey kRemoveFromFolderTitle{"PROJECTS_MENU_REMOVE_FROM_FOLDER_BUTTON"};
constexpr TextKey kArTitle{"HOME_BAR_AR_BUTTON_TITLE"};
constexpr TextKey kDeleteTitle{"ALERT_BUTTON_SUPPR"};
constexpr TextKey kCancelDeleteTitle{"ALERT_BUTTON_CANCEL"};
constexpr TextKey kConfirmDeleteTitle{"PROJECTS_MENU_CONFIRM_DELETE_BUTTON"};

// The names go through QString::fromLatin1, so they must stay within Latin-1.
constexpr const char* kOpenSymbol = "tray.and.arrow.up";
constexpr const char* kShareSymbol = "square.and.arrow.up";
constexpr const char* kRenameSymbol = "square.and.pencil";
constexpr const char* kDuplicateSymbol = "plus.square.on.square";
constexpr const char* kRemoveFromFolderSymbol = "folder.badge.minus";
constexpr const char* kArSymbol = "arkit";
constexpr const char* kTrashSymbol = "trash";
constexpr const char* kCancelSymbol = "xmark";

// The editor's own slot that shows the augmented-reality view; called by name so that this
// screen needs none of the editor's headers.
constexpr const char* kOpenArSlot = "openAR";

// Builds an entry from positional values, so their order must follow the fields of Action. The
// destructive mark is not among them: a caller that needs it sets it on the result, as
// deleteMenu() does.
toolkit::ContextMenu::Action action(const char* identifier, TextKey title, const char* symbol,
                                    toolkit::ContextMenu::Handler handler) {
    return {QString::fromLatin1(identifier), Texts::get(title), QString::fromLatin1(symbol),
            std::move(handler)};
}

// The preview over a menu: given the menu's room, it takes the size its picture asks.
template <typename Item> QWidget* makePreview(const Item& item) {
    // Serves projects and folders alike. The preview is created without a parent and returned as a
    // raw pointer; nothing here deletes it.
    auto* preview = new ProjectPreviewViewController(item);
    const double side = ProjectsViewController::kMenuPreviewSide;
    // The order matters: the room is set before the view loads, and the preferred size is read
    // only after loading, then fixed so that a layout cannot stretch or shrink the preview.
    preview->resize(QSizeF(side, side).toSize());
    preview->loadViewIfNeeded();
    preview->setFixedSize(preview->preferredContentSize().toSize());
    return preview;
}

} // namespace context_menus

// Needs collectionView_ to exist already, otherwise it connects nothing. Call it once per
// collection view: these are plain connections, so a second call would make one tap on a preview
// run previewTapped() twice.
void ProjectsViewController::setupContextMenus() {
    toolkit::ContextMenuInteraction* menus =
        collectionView_ ? collectionView_->contextMenuInteraction() : nullptr;
    if (!menus) return;
    connect(menus, &toolkit::ContextMenuInteraction::previewTapped, this,
            &ProjectsViewController::previewTapped);
    connect(menus, &toolkit::ContextMenuInteraction::interactionEnded, this,
            [this](const QString&) { contextMenuEnded(); });
}

std::optional<toolkit::ContextMenuInteraction::Configuration>
ProjectsViewController::contextMenu(toolkit::CollectionView&, const toolkit::IndexPath& path, QPointF) {
    return contextMenuConfiguration(path.item);
}

// Records the pressed item, then describes its preview and menu. An empty result means no menu:
// the place is out of range (with 5 items, 4 is accepted while -1 and 5 are not), the screen is
// editing, or the item is neither project nor folder.
std::optional<toolkit::ContextMenuInteraction::Configuration>
ProjectsViewController::contextMenuConfiguration(int item) {
    if (item < 0 || item >= static_cast<int>(items_.size())) return std::nullopt;
    // Set before the editing check, so a press while editing moves the index too, although the
    // pressed project and folder keep their earlier values.
    index_ = item;
    if (isEditing()) return std::nullopt;
    const ProjectsItem& pressed = items_[static_cast<size_t>(item)];
    toolkit::ContextMenuInteraction::Configuration configuration;
    // The place as decimal text, "3" for item 3; previewTapped() ignores an identifier that does
    // not parse as a number.
    configuration.identifier = QString::number(item);
    if (const bindings::Project* project = projectOf(pressed)) {
        // Must come before makeProjectMenu(), which reads pressedProject_ to recognise a tutorial.
        // The other member is reset so that just one is set: previewTapped() tries the project
        // first and would open a stale one.
        pressedProject_ = *project;
        pressedFolder_.reset();
        // The preview is made later, when the function is called; its own copy keeps it
        // independent of a reload of items_ in between.
        const bindings::Project shown = *project;
        configuration.preview = [shown] { return context_menus::makePreview(shown); };
        configuration.menu = makeProjectMenu(QString::fromStdString(project->getName()));
        return configuration;
    }
    if (const bindings::Folder* folder = folderOf(pressed)) {
        pressedFolder_ = *folder;
        pressedProject_.reset();
        const bindings::Folder shown = *folder;
        configuration.preview = [shown] { return context_menus::makePreview(shown); };
        configuration.menu = makeFolderMenu(QString::fromStdString(folder->title()));
        return configuration;
    }
    return std::nullopt;
}

// Shared by the project and folder menus. The handler holds a QPointer, so an entry chosen after
// the screen has gone does nothing.
toolkit::ContextMenu ProjectsViewController::deleteMenu() {
    QPointer<ProjectsViewController> self(this);
    toolkit::ContextMenu remove(toolkit::Texts::get(context_menus::kDeleteTitle),
                                QString::fromLatin1(kDeleteMenu),
                                QString::fromLatin1(context_menus::kTrashSymbol));
    remove.setDestructive(true);
    // The empty handler is deliberate: cancelling changes nothing.
    remove.addAction(context_menus::action(kCancelDeleteAction, context_menus::kCancelDeleteTitle,
                                           context_menus::kCancelSymbol, [] {}));
    toolkit::ContextMenu::Action confirm = context_menus::action(
        kConfirmDeleteAction, context_menus::kConfirmDeleteTitle, context_menus::kTrashSymbol, [self] {
            // No item is passed along, unlike the handlers that use pressedProject_; the target is
            // the screen's current index, set when the menu was requested.
            if (self) self->deleteItems();
        });
    confirm.destructive = true;
    remove.addAction(std::move(confirm));
    return remove;
}

// Expects pressedProject_ to be set. A tutorial at the root gets only Open and the delete
// sub-menu; an ordinary project inside a folder, where augmented reality is supported, gets six
// entries and that sub-menu.
toolkit::ContextMenu ProjectsViewController::makeProjectMenu(const QString& title) {
    QPointer<ProjectsViewController> self(this);
    const bool tutorial = pressedProject_ && pressedProject_->getIsTutoProject();
    toolkit::ContextMenu group;
    group.addAction(
        context_menus::action(kOpenAction, context_menus::kOpenTitle, context_menus::kOpenSymbol, [self] {
            // The handlers read pressedProject_ when the entry is chosen, not when the menu is
            // built, so it must keep its value until then.
            if (self && self->pressedProject_) self->openProject(*self->pressedProject_);
        }));
    if (!tutorial) {
        group.addAction(context_menus::action(
            kShareAction, context_menus::kShareTitle, context_menus::kShareSymbol, [self] {
                if (self && self->pressedProject_)
                    self->shareFiles({QString::fromStdString(self->pressedProject_->getVMRAPath())});
            }));
        group.addAction(context_menus::action(
            kRenameAction, context_menus::kRenameTitle, context_menus::kRenameSymbol, [self] {
                if (self && self->pressedProject_) self->presentRenameProjectPrompt(*self->pressedProject_);
            }));
        group.addAction(context_menus::action(kDuplicateAction, context_menus::kDuplicateTitle,
                                              context_menus::kDuplicateSymbol, [self] {
                                                  if (self) self->duplicateItems();
                                              }));
    }
    // An empty currentFolder_ is the root, where there is no folder to leave. Tutorials get this
    // entry as well.
    if (!currentFolder_.empty())
        group.addAction(context_menus::action(kRemoveFromFolderAction, context_menus::kRemoveFromFolderTitle,
                                              context_menus::kRemoveFromFolderSymbol, [self] {
                                                  if (self && self->pressedProject_)
                                                      self->removeFromFolder({*self->pressedProject_});
                                              }));
    if (!tutorial && platform::ArSession::isSupported())
        group.addAction(
            context_menus::action(kArAction, context_menus::kArTitle, context_menus::kArSymbol, [self] {
                if (self && self->pressedProject_) self->openAugmentedReality(*self->pressedProject_);
            }));
    toolkit::ContextMenu menu(title);
    menu.addSection(std::move(group));
    menu.addSubmenu(deleteMenu());
    return menu;
}

// Expects pressedFolder_ to be set. Unlike a project's menu, its entries depend on no condition,
// and sharing, leaving a folder and augmented reality are not offered.
toolkit::ContextMenu ProjectsViewController::makeFolderMenu(const QString& title) {
    QPointer<ProjectsViewController> self(this);
    toolkit::ContextMenu group;
    group.addAction(
        context_menus::action(kOpenAction, context_menus::kOpenTitle, context_menus::kOpenSymbol, [self] {
            if (self && self->pressedFolder_) self->openFolder(*self->pressedFolder_);
        }));
    group.addAction(context_menus::action(kRenameAction, context_menus::kRenameTitle,
                                          context_menus::kRenameSymbol, [self] {
                                              if (self && self->pressedFolder_)
                                                  self->presentRenameFolderPrompt(*self->pressedFolder_);
                                          }));
    group.addAction(context_menus::action(kDuplicateAction, context_menus::kDuplicateTitle,
                                          context_menus::kDuplicateSymbol, [self] {
                                              if (self) self->duplicateItems();
                                          }));
    toolkit::ContextMenu menu(title);
    menu.addSection(std::move(group));
    menu.addSubmenu(deleteMenu());
    return menu;
}

// The event is logged before the project opens, so it counts the request even when no editor
// appears.
void ProjectsViewController::openAugmentedReality(const bindings::Project& project) {
    if (bindings::Application* core = app()) core->analyticsLogEvent(kArAnalyticsEvent);
    openProject(project, [](toolkit::ViewController* editor) {
        if (!editor) return;
        // The lookup by name happens at run time: renaming the slot still compiles, and
        // invokeMethod then returns false, which leaves the editor open with only this warning.
        if (!QMetaObject::invokeMethod(editor, context_menus::kOpenArSlot))
            VMR_LOG_WARNING("the editor shows no augmented-reality view");
    });
}

// The identifier is only checked to be a number; what opens is the copy taken when the menu was
// requested, so a list reordered since then does not change the target.
void ProjectsViewController::previewTapped(const QString& identifier) {
    bool number = false;
    identifier.toInt(&number);
    if (!number) return;
    if (pressedProject_)
        openProject(*pressedProject_);
    else if (pressedFolder_)
        openFolder(*pressedFolder_);
}

// Leaves pressedProject_ and pressedFolder_ as they are, so a handler or preview tap that arrives
// after the menu has closed still finds its item.
void ProjectsViewController::contextMenuEnded() {
    if (collectionView_) collectionView_->reloadData();
    if (header_) header_->repositoryButton()->setEnabled(true);
}

} // namespace projects
