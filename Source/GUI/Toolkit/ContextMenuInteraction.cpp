#include "GUI/Toolkit/ContextMenuInteraction.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "GUI/Toolkit/LongPressRecognizer.h"

namespace toolkit {

ContextMenuInteraction::ContextMenuInteraction(QWidget* view, Provider provider)
    : QObject(view), view_(view), provider_(std::move(provider)), recognizer_(new LongPressRecognizer(view)) {
    recognizer_->addTarget(this, [this](GestureRecognizer& gesture) {
        if (gesture.state() != GestureRecognizer::State::Began) return;
        const QPointF at = gesture.location();
        // The press that opened the menu ends in the menu, never on the view: the
        // recognizer starts over now, or it would wait for that release for ever.
        gesture.setEnabled(false);
        gesture.setEnabled(true);
        open(at);
    });
}

ContextMenuInteraction::~ContextMenuInteraction() {
    if (menu_) {
        disconnect(menu_, nullptr, this, nullptr);
        menu_->deleteLater();
    }
}

bool ContextMenuInteraction::open(QPointF at) {
    if (!view_ || !provider_) return false;
    close();
    std::optional<Configuration> configuration = provider_(at);
    if (!configuration) return false;
    QWidget* preview = configuration->preview ? configuration->preview() : nullptr;
    QMenu* menu = configuration->menu.makeMenu(view_, preview);
    identifier_ = configuration->identifier;
    menu_ = menu;
    preview_ =
        menu->findChild<QAction*>(QString::fromLatin1(ContextMenu::kPreviewName), Qt::FindDirectChildrenOnly);
    pressedOnPreview_ = false;
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToHide, this, &ContextMenuInteraction::ended);
    menu->popup(view_->mapToGlobal(at.toPoint()));
    return true;
}

bool ContextMenuInteraction::trigger(const QString& identifier) {
    if (!menu_ || identifier.isEmpty()) return false;
    QAction* action = nullptr;
    for (QAction* candidate : menu_->findChildren<QAction*>(identifier))
        if (!candidate->menu()) action = candidate;
    if (!action || !action->isEnabled()) return false;
    // As a click does: the menus close first, then the action runs.
    close();
    action->trigger();
    return true;
}

void ContextMenuInteraction::close() {
    if (menu_) menu_->close();
}

bool ContextMenuInteraction::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menu_ || !preview_) return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool over = menu_->actionGeometry(preview_).contains(mouse->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress) {
        pressedOnPreview_ = over && mouse->button() == Qt::LeftButton;
        return pressedOnPreview_;
    }
    // A tap is a press and a release on the preview (the press that opened the menu is none).
    if (!pressedOnPreview_ || mouse->button() != Qt::LeftButton) return false;
    pressedOnPreview_ = false;
    if (!over) return false;
    emit previewTapped(identifier_);
    close();
    return true;
}

void ContextMenuInteraction::ended() {
    QMenu* menu = menu_;
    if (!menu) return;
    menu_ = nullptr;
    disconnect(menu, nullptr, this, nullptr);
    // Later: the menu may be inside its own event handler, or about to trigger an action.
    menu->deleteLater();
    emit interactionEnded(identifier_);
}

} // namespace toolkit
