/*
 * Lays a text field and a cancel button side by side and paints the field's rounded background
 * behind them. The field's signals drive one flag, editing_, which decides whether the cancel
 * button shows and how relayout() divides the width. Edits by the user pass through userChanged(),
 * which announces the change and, in EveryKeystroke mode, a search; Return reaches
 * searchRequested() by its own handler. A bar that widens also watches its parent's size through
 * an event filter that moves with it from parent to parent.
 */
#include "GUI/Toolkit/SearchBar.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Symbols.h"
#include "GUI/Toolkit/TextField.h"

namespace toolkit {

namespace {
constexpr double kMagnifierPoints = 16;
constexpr double kClearPoints = 16;

// Shared by every bar and created on first use. It starts as an invalid QColor, which the
// constructor reads as no default set.
QColor& defaultCancelColor() {
    static QColor color;
    return color;
}
} // namespace

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent), field_(new TextField(this)), cancel_(new Button(this)),
      fieldColor_(NamedColors::named(NamedColors::kProgressTrack)),
      textColor_(NamedColors::named(NamedColors::kTextPrimary)) {
    setObjectName(QStringLiteral("searchBar"));
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setAccessibleName(QStringLiteral("search"));
    field_->setFocusPolicy(Qt::ClickFocus);
    // The bar paints the field's rounded background; the line edit itself stays clear.
    field_->setAutoFillBackground(false);
    QPalette p = field_->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, textColor_);
    field_->setPalette(p);
    field_->setPlaceholder(QString());

    magnifier_ = field_->addAction(QIcon(), QLineEdit::LeadingPosition);
    magnifier_->setObjectName(QStringLiteral("magnifyingglass"));
    clear_ = field_->addTrailingAction(QStringLiteral("xmark.circle.fill"));
    clear_->setVisible(false);
    // Both actions must exist by now, since this sets an icon on each.
    refreshIcons();

    cancel_->setObjectName(QStringLiteral("searchCancel"));
    cancel_->setTitle(Texts::get(kCancelText));
    cancel_->setContentInsets(QMarginsF(4, 0, 4, 0));
    cancel_->setFont(Fonts::system(17));
    cancel_->hide();
    // Read only here, so a later change of the default leaves existing bars as they are.
    if (defaultCancelColor().isValid()) cancel_->setTitleColor(defaultCancelColor());

    // The flag is set first, so listeners to editingBegan() already find isEditing() true and the
    // cancel button laid out.
    connect(field_, &TextField::editingBegan, this, [this] {
        setEditing(true);
        emit editingBegan();
    });
    // With text left in the field the cancel button stays, so the user can still cancel after the
    // focus has gone.
    connect(field_, &TextField::editingEnded, this, [this] {
        if (field_->text().isEmpty()) setEditing(false);
    });
    connect(field_, &TextField::userEdited, this, &SearchBar::userChanged);
    // textChanged also fires for text set by code, so the clear button follows the content whoever
    // changed it.
    connect(field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { clear_->setVisible(!text.isEmpty()); });
    connect(field_, &TextField::returnTyped, this, [this] {
        if (mode_ == SearchMode::OnReturn) emit searchRequested(field_->text());
        // The search is under way: the field gives the keyboard up, as the screens expect.
        field_->clearFocus();
    });
    // Clearing by code does not count as typing, so the change is announced by hand; in
    // EveryKeystroke mode this searches for the empty text.
    connect(clear_, &QAction::triggered, this, [this] {
        field_->clear();
        userChanged(QString());
    });
    connect(cancel_, &QAbstractButton::clicked, this, &SearchBar::cancel);
    resize(sizeHint());
}

QString SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(const QString& text) {
    field_->setText(text);
}

QString SearchBar::placeholder() const {
    return field_->placeholderText();
}

// Passes the current colour along, so that new wording keeps the tint set by setFieldColors().
void SearchBar::setPlaceholder(const QString& text) {
    field_->setPlaceholder(text, placeholderColor());
}

QColor SearchBar::placeholderColor() const {
    return field_->placeholderColor();
}

void SearchBar::setFieldColors(const QColor& background, const QColor& text, const QColor& placeholder) {
    fieldColor_ = background;
    textColor_ = text;
    QPalette p = field_->palette();
    p.setColor(QPalette::Text, text);
    field_->setPalette(p);
    field_->setPlaceholder(field_->placeholderText(), placeholder);
    refreshIcons();
    update();
}

void SearchBar::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void SearchBar::setCancelButtonColor(const QColor& color) {
    cancel_->setTitleColor(color);
}

QColor SearchBar::cancelButtonColor() const {
    return cancel_->titleColorFor(Button::State::Normal);
}

void SearchBar::setDefaultCancelButtonColor(const QColor& color) {
    defaultCancelColor() = color;
}

QColor SearchBar::defaultCancelButtonColor() {
    return defaultCancelColor();
}

void SearchBar::setClearButtonColor(const QColor& color) {
    clearColor_ = color;
    refreshIcons();
}

QColor SearchBar::clearButtonColor() const {
    return clearColor_.isValid() ? clearColor_ : NamedColors::named(NamedColors::kIconSecondary);
}

// The tint is given when an icon is made, so a change to either colour has to come through here
// again.
void SearchBar::refreshIcons() {
    magnifier_->setIcon(Symbols::icon(QStringLiteral("magnifyingglass"), kMagnifierPoints, textColor_));
    clear_->setIcon(Symbols::icon(QStringLiteral("xmark.circle.fill"), kClearPoints, clearButtonColor()));
}

void SearchBar::userChanged(const QString& text) {
    emit textEdited(text);
    if (mode_ == SearchMode::EveryKeystroke) emit searchRequested(text);
}

// The order matters: with the field empty and editing_ already false, an editingEnded caused by
// losing the focus finds nothing left to do. cancelled() comes last, so its listeners see the
// finished state.
void SearchBar::cancel() {
    field_->clear();
    setEditing(false);
    if (field_->hasFocus()) field_->clearFocus();
    emit cancelled();
}

void SearchBar::setEditing(bool editing) {
    if (editing_ == editing) return;
    editing_ = editing;
    cancel_->setVisible(editing);
    relayout();
}

// The filter is taken off the former parent before the new one is looked up, so repeated calls
// never leave it on two widgets. The pointer clears itself if the parent is destroyed.
void SearchBar::setWidensInParent(bool widens) {
    widens_ = widens;
    if (watchedParent_) watchedParent_->removeEventFilter(this);
    watchedParent_ = widens ? parentWidget() : nullptr;
    if (watchedParent_) watchedParent_->installEventFilter(this);
    widen();
}

void SearchBar::widen() {
    if (widens_) resize(kWideWidth, height());
}

bool SearchBar::event(QEvent* event) {
    // Qt sends ParentChange once the new parent is in place, so parentWidget() already returns it
    // and the filter can move there.
    if (event->type() == QEvent::ParentChange && widens_) setWidensInParent(true);
    return QWidget::event(event);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    // Before the parent lays out for its new size.
    if (watched == watchedParent_ && event->type() == QEvent::Resize) widen();
    // False lets the parent handle its own resize as usual.
    return false;
}

QSize SearchBar::sizeHint() const {
    return QSize(320, static_cast<int>(kHeight));
}

void SearchBar::relayout() {
    const int h = height();
    int fieldWidth = width();
    if (editing_) {
        const QSize hint = cancel_->sizeHint();
        const int cancelWidth = hint.width();
        // With a width of 320 and a cancel button 60 wide, the field gets 320 - 60 - 8 = 252 and
        // the button starts at 260. A bar too narrow for both leaves the field a width of 0, not a
        // negative one.
        fieldWidth = std::max(0, width() - cancelWidth - static_cast<int>(kSpacing));
        cancel_->setGeometry(width() - cancelWidth, 0, cancelWidth, h);
    }
    field_->setGeometry(0, 0, fieldWidth, h);
    update();
}

void SearchBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void SearchBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Follows the field's geometry, not the bar's, so the background shrinks when the cancel
    // button appears.
    shape.addRoundedRect(QRectF(field_->geometry()), cornerRadius_, cornerRadius_);
    painter.fillPath(shape, fieldColor_);
}

} // namespace toolkit
