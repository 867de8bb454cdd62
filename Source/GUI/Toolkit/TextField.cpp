/*
 * Extends Qt's line edit with filtered input, secure entry, Return handling and a bar above the
 * on-screen keyboard. A user's edit passes through the filter before it is announced, so listeners
 * see only the kept text. Gaining and losing the focus switch one editing flag, which decides when
 * the bar is shown or hidden and when the begin and end signals go out. The bar is held by a
 * guarded pointer, because the window it moves to may delete it before the field does.
 */
#include "GUI/Toolkit/TextField.h"

#include <QAction>
#include <QKeyEvent>
#include <QMetaMethod>
#include <algorithm>
#include <limits>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Symbols.h"

namespace toolkit {

namespace {
constexpr double kSymbolPoints = 18;

QColor symbolGrey() {
    return NamedColors::named(NamedColors::kIconSecondary);
}
} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setFont(Fonts::system(15));
    setFrame(false);
    setTextMargins(6, 0, 6, 0);
    // textEdited comes from the user's changes only, not from setText, so text set by code is
    // neither filtered nor announced here. The signal's argument is ignored because the filter may
    // have changed the text since; text() is read afresh.
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
        applyFilter();
        emit userEdited(text());
    });
}

// The accessory may stand in the window rather than in the field: it goes with the field.
TextField::~TextField() {
    if (accessory_) accessory_->setFocusProxy(nullptr);
    delete accessory_.data();
}

void TextField::setPlaceholder(const QString& text, const QColor& color) {
    setPlaceholderText(text);
    QPalette p = palette();
    // An invalid colour, the default argument, selects the tertiary text colour.
    p.setColor(QPalette::PlaceholderText,
               color.isValid() ? color : NamedColors::named(NamedColors::kTextTertiary));
    setPalette(p);
}

QColor TextField::placeholderColor() const {
    return palette().color(QPalette::PlaceholderText);
}

void TextField::setSecureEntry(bool secure) {
    secure_ = secure;
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    // The eye button is made once, the first time the entry becomes secure. Later calls only show
    // or hide it, so turning secure entry on and off does not add more buttons.
    if (secure && !reveal_) {
        reveal_ = addAction(Symbols::icon(QStringLiteral("eye"), kSymbolPoints, symbolGrey()),
                            QLineEdit::TrailingPosition);
        reveal_->setObjectName(QStringLiteral("reveal"));
        connect(reveal_, &QAction::triggered, this, [this] { setRevealsText(!revealsText()); });
    }
    if (reveal_) reveal_->setVisible(secure);
}

void TextField::setRevealsText(bool reveals) {
    // Without secure entry there is nothing to reveal, and the echo mode stays normal.
    if (!secure_) return;
    setEchoMode(reveals ? QLineEdit::Normal : QLineEdit::Password);
    if (reveal_)
        reveal_->setIcon(Symbols::icon(reveals ? QStringLiteral("eye.slash") : QStringLiteral("eye"),
                                       kSymbolPoints, symbolGrey()));
}

void TextField::setCharacterFilter(Filter filter) {
    filter_ = std::move(filter);
    // Text already in the field is held to the new rule at once. userEdited is not sent for this,
    // as the user changed nothing.
    applyFilter();
}

TextField::Filter TextField::digits() {
    return [](QChar c, const QString&) { return c.isDigit(); };
}

TextField::Filter TextField::decimal() {
    // Each character is judged against what was kept before it, not against the raw text. From
    // "-1.5,2" the comma is refused because a point is already kept, which leaves "-1.52". A minus
    // passes only while nothing is kept yet.
    return [](QChar c, const QString& before) {
        if (c.isDigit()) return true;
        if (c == QLatin1Char('-')) return before.isEmpty();
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            return !before.contains(QLatin1Char('.')) && !before.contains(QLatin1Char(','));
        return false;
    };
}

TextField::Filter TextField::fileNameSafe() {
    return [](QChar c, const QString&) {
        return c.category() != QChar::Other_Control && !QStringLiteral("/\\:*?\"<>|").contains(c);
    };
}

void TextField::setMaximumLength(int characters) {
    // Zero and negative values both mean no limit, expressed as a length no text will reach.
    setMaxLength(characters > 0 ? characters : std::numeric_limits<int>::max() / 2);
}

// Rebuilds the text from the characters the filter accepts and moves the cursor left by one for
// each character dropped ahead of it. With digits(), "1a2b" and the cursor at 4 become "12" and
// the cursor at 2.
void TextField::applyFilter() {
    if (!filter_ || filtering_) return;
    const QString current = text();
    QString kept;
    kept.reserve(current.size());
    int cursor = cursorPosition();
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (filter_(current[i], kept))
            kept.append(current[i]);
        else if (i < cursorPosition())
            --cursor;
    }
    // Unchanged text is not set again, since setText would move the cursor and clear the undo
    // history.
    if (kept == current) return;
    // setText emits textChanged, and a listener may lead back here. The flag stops that inner call
    // until the cursor is in place.
    filtering_ = true;
    setText(kept);
    setCursorPosition(std::max(0, cursor));
    filtering_ = false;
}

QAction* TextField::addTrailingAction(const QString& symbol) {
    QAction* action =
        addAction(Symbols::icon(symbol, kSymbolPoints, symbolGrey()), QLineEdit::TrailingPosition);
    action->setObjectName(symbol);
    return action;
}

void TextField::setInputAccessory(QWidget* accessory) {
    // Setting the same bar again must stop here, or the lines below would delete the bar just
    // passed in.
    if (accessory == accessory_) return;
    if (accessory_) accessory_->setFocusProxy(nullptr);
    delete accessory_.data();
    accessory_ = accessory;
    if (!accessory) return;
    accessory->hide();
    accessory->setParent(this);
    // The field may already have the focus, in which case no focus event will come to show the
    // bar.
    if (editing_) showAccessory();
}

void TextField::showAccessory() {
    if (!accessory_) return;
    const double keyboard = DeviceProfile::current().keyboardHeight();
    QWidget* host = window();
    // Without an on-screen keyboard, or when the field is itself the window and there is nothing
    // around it to hold the bar, the bar stays hidden.
    if (keyboard <= 0 || host == this) {
        accessory_->hide();
        return;
    }
    if (accessory_->parentWidget() != host) accessory_->setParent(host);
    accessory_->setFocusPolicy(Qt::NoFocus);
    // Covers the controls the bar has at this moment; it runs again at each showing, so ones added
    // in between are included then.
    for (QWidget* child : accessory_->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    // A click gives the focus to the first widget up from the one clicked that takes it
    // (the window does), unless it meets the focus on the way: through the proxy, the bar
    // stands for the field. Only while shown: a widget whose proxy has the focus counts as
    // focused, and hiding or deleting it would take the focus from the field.
    accessory_->setFocusProxy(this);
    const int height = std::max(accessory_->sizeHint().height(), accessory_->minimumHeight());
    // The bar's lower edge meets the keyboard's upper edge: in a window 800 high with a keyboard
    // of 300 and a bar of 44, it starts at 456.
    accessory_->setGeometry(0, host->height() - qRound(keyboard) - height, host->width(), height);
    accessory_->raise();
    accessory_->show();
}

void TextField::hideAccessory() {
    if (!accessory_) return;
    accessory_->setFocusProxy(nullptr);
    accessory_->hide();
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A next field takes precedence over listeners, so returnTyped is not sent when there is
        // one. The pointer clears itself if that field is deleted, and Return then falls through
        // to the cases below.
        if (next_) {
            next_->setFocus(Qt::TabFocusReason);
            next_->selectAll();
            event->accept();
            return;
        }
        // Asked at each key press, so the key goes back to the parent once the last listener
        // disconnects.
        if (isSignalConnected(QMetaMethod::fromSignal(&TextField::returnTyped))) {
            emit returnTyped();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        event->ignore(); // the parent's turn (an alert's default action)
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Still set when the focus returns from a popup, so editing is not announced a second time.
    if (editing_) return;
    editing_ = true;
    showAccessory();
    emit editingBegan();
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup (the context menu) takes the focus for a while; editing goes on.
    if (event->reason() == Qt::PopupFocusReason || !editing_) return;
    // The flag and the bar are settled before the signal, so a listener finds the field already
    // out of editing.
    editing_ = false;
    hideAccessory();
    emit editingEnded();
}

} // namespace toolkit
