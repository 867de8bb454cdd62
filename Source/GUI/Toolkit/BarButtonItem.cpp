/*
 * Builds the widget for one bar item and keeps it in step with the item. The static makers fill in
 * the fields, and makeView() later turns them into a Button, or hands over the custom widget, and
 * keeps it in view_. Title, tint and enabled changes go straight to that widget, while width, bold
 * and editing changes are only announced through changed(). A click on a made Button ends in
 * trigger(), which runs the action before it emits triggered().
 */
#include "GUI/Toolkit/BarButtonItem.h"

#include <QWidget>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Texts.h"

namespace toolkit {

namespace {
constexpr double kImageSide = 24;
constexpr double kImageButton = 36;
} // namespace

// Trash is an image item in disguise: with imageName_ set, makeView() takes its image branch
// rather than the title one.
BarButtonItem::BarButtonItem(Kind kind, QObject* parent) : QObject(parent), kind_(kind) {
    if (kind == Kind::Trash) {
        imageName_ = QStringLiteral("trash");
        symbol_ = true;
    }
}

// custom_ is a QPointer, so a view already destroyed with its bar reads as null here and is not
// deleted twice.
BarButtonItem::~BarButtonItem() {
    // A custom view on a bar belongs to the bar's row; one never shown is ours.
    if (custom_ && !custom_->parent()) delete custom_;
}

BarButtonItem* BarButtonItem::withTitle(const QString& title, Action action, QObject* parent) {
    auto* item = new BarButtonItem(Kind::Text, parent);
    item->title_ = title;
    item->action_ = std::move(action);
    return item;
}

BarButtonItem* BarButtonItem::withImage(const QString& name, Action action, bool symbol, QObject* parent) {
    auto* item = new BarButtonItem(Kind::Image, parent);
    item->imageName_ = name;
    item->symbol_ = symbol;
    item->action_ = std::move(action);
    return item;
}

BarButtonItem* BarButtonItem::withCustomView(QWidget* view, const QSizeF& size, QObject* parent) {
    auto* item = new BarButtonItem(Kind::Custom, parent);
    item->custom_ = view;
    item->customSize_ = size;
    return item;
}

BarButtonItem* BarButtonItem::system(Kind kind, Action action, QObject* parent) {
    auto* item = new BarButtonItem(kind, parent);
    item->action_ = std::move(action);
    return item;
}

BarButtonItem* BarButtonItem::flexibleSpace(QObject* parent) {
    return new BarButtonItem(Kind::FlexibleSpace, parent);
}

BarButtonItem* BarButtonItem::fixedSpace(double width, QObject* parent) {
    auto* item = new BarButtonItem(Kind::FixedSpace, parent);
    item->width_ = width;
    return item;
}

// An item's own title beats the system text, except on an Edit item while editing: one titled
// "Change" reads "Change", then the Done text.
QString BarButtonItem::title() const {
    switch (kind_) {
    case Kind::Done:
        return title_.isEmpty() ? Texts::get(kDoneText) : title_;
    case Kind::Edit:
        if (editing_) return Texts::get(kDoneText);
        return title_.isEmpty() ? Texts::get(kEditText) : title_;
    case Kind::Cancel:
        return title_.isEmpty() ? Texts::get(kCancelText) : title_;
    default:
        return title_;
    }
}

void BarButtonItem::setTitle(const QString& title) {
    title_ = title;
    // Passes the resolved title(), so clearing the title of a system item brings its standard text
    // back.
    if (auto* button = qobject_cast<Button*>(view_)) button->setTitle(this->title());
    emit changed();
}

void BarButtonItem::setWidth(double width) {
    width_ = width;
    emit changed();
}

void BarButtonItem::setTint(const QColor& tint) {
    tint_ = tint;
    if (auto* button = qobject_cast<Button*>(view_)) {
        button->setTitleColor(tint);
        button->setTint(tint);
    }
    emit changed();
}

bool BarButtonItem::isBold() const {
    return bold_ || kind_ == Kind::Done || (kind_ == Kind::Edit && editing_);
}

void BarButtonItem::setBold(bool bold) {
    bold_ = bold;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (view_) view_->setEnabled(enabled);
    emit changed();
}

void BarButtonItem::setEditing(bool editing) {
    // Unlike the other setters this one stays silent when nothing changes, so repeating the same
    // editing state emits no changed().
    if (editing_ == editing) return;
    editing_ = editing;
    emit changed();
}

void BarButtonItem::trigger() {
    if (!enabled_) return;
    // Watches for the action deleting this item; emitting from a destroyed object would be
    // undefined behaviour.
    const QPointer<BarButtonItem> alive(this);
    if (action_) {
        Action action = action_; // the action may replace or delete the item
        action();
    }
    if (alive) emit triggered();
}

QWidget* BarButtonItem::makeView(const QColor& barTint, QWidget* parent) {
    switch (kind_) {
    case Kind::FlexibleSpace:
    case Kind::FixedSpace:
        return nullptr;
    case Kind::Custom:
        if (!custom_) return nullptr;
        // setParent() hides a widget, so show() has to follow it.
        custom_->setParent(parent);
        if (!customSize_.isEmpty()) custom_->setFixedSize(customSize_.toSize());
        custom_->show();
        view_ = custom_;
        return custom_;
    default:
        break;
    }
    auto* button = new Button(parent);
    const QColor color = tint_.isValid() ? tint_ : barTint;
    button->setTint(color);
    // Button draws symbols in the title colour and template images in the tint, so both get the
    // same colour.
    button->setTitleColor(color);
    button->setContentInsets(QMarginsF(6, 0, 6, 0));
    if (!imageName_.isEmpty()) {
        if (symbol_)
            button->setSymbol(imageName_);
        else {
            button->setImage(imageName_);
            button->setTemplateImage(true);
        }
        // A 24 point image in a 36 point square leaves (36 - 24) / 2 = 6 points on each side.
        button->setImageSize(QSizeF(kImageSide, kImageSide));
        button->setContentInsets(QMarginsF(0, 0, 0, 0));
        // An image button has a fixed square, image or not.
        button->setFixedSize(static_cast<int>(kImageButton), static_cast<int>(kImageButton));
    } else {
        button->setTitle(title());
        // The font comes before the resize because sizeHint() measures the title with the font set
        // at that moment.
        button->setFont(isBold() ? Fonts::system(17, Fonts::Weight::Semibold) : Fonts::system(17));
        button->resize(button->sizeHint());
    }
    button->setEnabled(enabled_);
    // With the item as context the connection ends with it, so a button that outlives its item
    // clicks into nothing.
    QObject::connect(button, &QAbstractButton::clicked, this, [this] { trigger(); });
    button->setAccessibleName(title().isEmpty() ? imageName_ : title());
    view_ = button;
    return button;
}

} // namespace toolkit
