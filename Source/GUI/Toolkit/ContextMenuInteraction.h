#pragma once
// Opens a context menu on a view: a long press (LongPressRecognizer, so on the desktop a
// right click too) asks the provider for the menu at that point (in the view's points);
// when it gives one, the menu opens there as a popup (never a nested event loop), with
// its preview on top. A click on the preview announces previewTapped and closes the menu.
// However the menu closes (an action, the preview, Esc, a click elsewhere), the
// interaction announces interactionEnded once.
//
// A child of its view; main thread.

#include <QMenu>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "GUI/Toolkit/ContextMenu.h"

class QAction;
class QWidget;

namespace toolkit {

class LongPressRecognizer;

class ContextMenuInteraction : public QObject {
    Q_OBJECT
public:
    struct Configuration {
        QString identifier;
        ContextMenu menu;
        // Makes the preview when the menu opens; none: no preview.
        std::function<QWidget*()> preview;
    };
    // The menu at a point of the view, or none (nothing opens).
    using Provider = std::function<std::optional<Configuration>(QPointF at)>;

    ContextMenuInteraction(QWidget* view, Provider provider);
    ~ContextMenuInteraction() override;

    QWidget* view() const { return view_; }
    LongPressRecognizer* recognizer() const { return recognizer_; }

    // Opens the menu for `at` as a long press there does; false when none opens.
    bool open(QPointF at);
    // The menu open now, or null.
    QMenu* menu() const { return menu_; }
    bool isOpen() const { return menu_ != nullptr; }
    QString identifier() const { return identifier_; }
    // Chooses the open menu's action named `identifier`, as a click on it does (the menu
    // closes, then its handler runs); false when no menu is open or it has no such action.
    bool trigger(const QString& identifier);
    void close();

signals:
    void previewTapped(const QString& identifier);
    void interactionEnded(const QString& identifier);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ended();

    QPointer<QWidget> view_;
    Provider provider_;
    LongPressRecognizer* recognizer_;
    QPointer<QMenu> menu_;
    QPointer<QAction> preview_;
    bool pressedOnPreview_ = false;
    QString identifier_;
};

} // namespace toolkit
