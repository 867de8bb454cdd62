#pragma once
// An item of a navigation bar (or a tool bar): a text, an image by name (a template drawn
// in the bar's tint, or the item's own), a custom widget, one of the system items (Done,
// Edit, Cancel, Trash), or a space (flexible, or fixed in points). A click runs its
// action, then emits triggered. The action is the item's own, one at a time and gone with
// the item (whoever makes the item gives it); anyone else who wants the click connects to
// triggered with a receiver. The bar that shows the item makes its widget; view()
// answers that widget while the item is on screen and null otherwise.
//
// Owned by whoever holds it (a NavigationItem takes the items it is given). Main thread.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <functional>

#include "GUI/Toolkit/Texts.h"

class QWidget;

namespace toolkit {

class BarButtonItem : public QObject {
    Q_OBJECT
public:
    enum class Kind { Text, Image, Custom, Done, Edit, Cancel, Trash, FlexibleSpace, FixedSpace };
    using Action = std::function<void()>;

    // The system items' texts.
    static constexpr TextKey kDoneText{"TOOLKIT_DONE"};
    static constexpr TextKey kEditText{"TOOLKIT_EDIT"};
    static constexpr TextKey kCancelText{"TOOLKIT_CANCEL"};

    explicit BarButtonItem(Kind kind, QObject* parent = nullptr);
    ~BarButtonItem() override;

    static BarButtonItem* withTitle(const QString& title, Action action, QObject* parent = nullptr);
    // `symbol`: the name is a symbol ("xmark"); otherwise a named image of the skin.
    static BarButtonItem* withImage(const QString& name, Action action, bool symbol = false,
                                    QObject* parent = nullptr);
    // The item shows `view` (taken over) as it is, sized to `size` when that is not empty.
    static BarButtonItem* withCustomView(QWidget* view, const QSizeF& size = {}, QObject* parent = nullptr);
    static BarButtonItem* system(Kind kind, Action action, QObject* parent = nullptr);
    static BarButtonItem* flexibleSpace(QObject* parent = nullptr);
    static BarButtonItem* fixedSpace(double width, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    // The text shown: the item's own, else the system item's (Done, Edit or Done while
    // editing, Cancel).
    QString title() const;
    void setTitle(const QString& title);
    QString imageName() const { return imageName_; }
    bool isSymbol() const { return symbol_; }
    QWidget* customView() const { return custom_; }
    QSizeF customSize() const { return customSize_; }
    double width() const { return width_; }
    void setWidth(double width);

    // Invalid: the bar's tint.
    QColor tint() const { return tint_; }
    void setTint(const QColor& tint);
    // Bold text (Done is bold of its own).
    bool isBold() const;
    void setBold(bool bold);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // For the Edit item: whether its screen is editing (it then reads Done).
    void setEditing(bool editing);
    bool isEditing() const { return editing_; }

    // Replaces the item's own action.
    void setAction(Action action) { action_ = std::move(action); }
    // As a click: nothing while disabled.
    void trigger();

    QWidget* view() const { return view_; }

    // Made by the bar that shows the item; the bar owns it. Spaces have none.
    QWidget* makeView(const QColor& barTint, QWidget* parent);

signals:
    void changed();
    // A click (or trigger()) on the enabled item, after its action.
    void triggered();

private:
    Kind kind_;
    QString title_;
    QString imageName_;
    bool symbol_ = false;
    QPointer<QWidget> custom_;
    QSizeF customSize_;
    double width_ = 0;
    QColor tint_;
    bool bold_ = false;
    bool enabled_ = true;
    bool editing_ = false;
    Action action_;
    QPointer<QWidget> view_;
};

} // namespace toolkit
