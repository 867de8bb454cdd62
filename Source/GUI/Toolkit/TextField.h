#pragma once
// The screens' one-line text input on Qt's line edit: a placeholder in its own colour,
// secure entry with an eye button that shows and hides the text, a clear button, a
// filter on the characters that may be typed or pasted, a maximum length, and Return
// that moves to the next field or is announced. Signals tell when editing begins, each
// change the user makes (after the filter), when editing ends, and Return; connect to
// them with a receiver, so that a listener goes with its owner. Trailing actions are
// symbols at the right end, each a QAction whose `triggered` the caller connects.
//
// Return with neither a next field nor a listener of returnTyped is left to the parent
// (an alert takes it as its default action).
//
// An input accessory is a bar that stands on top of the on-screen keyboard while the field
// edits. Only a device with such a keyboard (DeviceProfile::keyboardHeight() > 0) shows
// it; on the desktop Return does its job. Owned by its parent; main thread.

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class QAction;

namespace toolkit {

class TextField : public QLineEdit {
    Q_OBJECT
public:
    // Whether `c` may stand after `before`, the characters kept ahead of it. One per
    // field, kept by the field: a rule, not a listener.
    using Filter = std::function<bool(QChar c, const QString& before)>;

    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    // No colour: the palette's tertiary text colour.
    void setPlaceholder(const QString& text, const QColor& color = QColor());
    QColor placeholderColor() const;

    // Hides the text behind bullets, with an eye button at the right end to show it.
    void setSecureEntry(bool secure);
    bool isSecureEntry() const { return secure_; }
    // Whether the secure text is shown now (the eye button toggles it).
    bool revealsText() const { return secure_ && echoMode() == QLineEdit::Normal; }
    void setRevealsText(bool reveals);
    QAction* revealAction() const { return reveal_; }

    void setClearButton(bool shown) { setClearButtonEnabled(shown); }

    // Characters the filter refuses are dropped from what is typed or pasted, wherever
    // the cursor is; none (the default) lets every character through.
    void setCharacterFilter(Filter filter);
    static Filter digits();
    // Digits, one decimal separator ('.' or ','), and a leading minus.
    static Filter decimal();
    // Anything but the characters a file name cannot hold ("/\:*?"<>|) and controls.
    static Filter fileNameSafe();
    // 0: no limit.
    void setMaximumLength(int characters);

    void setNextField(TextField* next) { next_ = next; }
    TextField* nextField() const { return next_; }

    // A symbol at the right end, named after it (objectName); a click triggers the action.
    QAction* addTrailingAction(const QString& symbol);

    // Takes `accessory` over (null removes the current one, which is deleted). While the
    // field edits on a device with an on-screen keyboard, it spans the window's width just
    // above the keyboard, at its own height hint. Its controls never take the focus, so a
    // click on one leaves the field editing.
    void setInputAccessory(QWidget* accessory);
    QWidget* inputAccessory() const { return accessory_; }

signals:
    // Return on a field without a next field. While something listens, the field takes
    // the key; otherwise the parent has it.
    void returnTyped();
    // The field took the focus (a popup such as the context menu does not end editing).
    void editingBegan();
    // A change the user typed or pasted, with the text the filter kept.
    void userEdited(const QString& text);
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyFilter();
    void showAccessory();
    void hideAccessory();

    bool secure_ = false;
    QAction* reveal_ = nullptr;
    Filter filter_;
    bool filtering_ = false;
    QPointer<TextField> next_;
    bool editing_ = false;
    // Parented to the field while hidden, to its window while shown.
    QPointer<QWidget> accessory_;
};

} // namespace toolkit
