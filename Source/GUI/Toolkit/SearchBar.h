#pragma once
// The screens' search field: a rounded field with a magnifier at its left, a placeholder,
// a clear button ("xmark.circle.fill") while it holds text, and a cancel button at its
// right ("TOOLKIT_CANCEL", in a colour of the caller's) from the moment editing begins
// until the user cancels, or editing ends with the field empty.
//
// What is searched for is announced by searchRequested(): on Return (the default), or on
// every change the user makes (typing, pasting, the clear button). Cancel empties the
// field, gives up the focus, hides the cancel button and announces cancelled(); it
// searches nothing. Text set by code announces nothing. The field takes the focus from a
// click (or code), never by itself when its window shows: a search starts when the user
// asks for it.
//
// Owned by its parent; main thread.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "GUI/Toolkit/Texts.h"

class QAction;

namespace toolkit {

class Button;
class TextField;

class SearchBar : public QWidget {
    Q_OBJECT
public:
    enum class SearchMode { OnReturn, EveryKeystroke };

    static constexpr TextKey kCancelText{"TOOLKIT_CANCEL"};
    static constexpr double kHeight = 36;
    static constexpr double kDefaultCornerRadius = 10;
    static constexpr double kSpacing = 8;
    // Wider than any window: what a bar that widens asks of its parent.
    static constexpr int kWideWidth = 4096;

    explicit SearchBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& text);

    // The field's background, its text (and the magnifier's tint) and its placeholder.
    void setFieldColors(const QColor& background, const QColor& text, const QColor& placeholder);
    QColor fieldColor() const { return fieldColor_; }
    QColor textColor() const { return textColor_; }
    QColor placeholderColor() const;
    void setCornerRadius(double radius);
    double cornerRadius() const { return cornerRadius_; }
    void setCancelButtonColor(const QColor& color);
    QColor cancelButtonColor() const;
    // The cancel colour every bar made from now on starts with (an invalid colour: the
    // button's own).
    static void setDefaultCancelButtonColor(const QColor& color);
    static QColor defaultCancelButtonColor();
    // The clear button's colour (invalid: the secondary icon colour).
    void setClearButtonColor(const QColor& color);
    QColor clearButtonColor() const;

    SearchMode searchMode() const { return mode_; }
    void setSearchMode(SearchMode mode) { mode_ = mode; }

    // Standing in a navigation bar's title place, the bar asks for all the room there is
    // (the navigation bar narrows a title view to the room between its items), again
    // whenever its parent changes or changes size.
    void setWidensInParent(bool widens);
    bool widensInParent() const { return widens_; }

    // Whether the cancel button shows.
    bool isEditing() const { return editing_; }
    // What the cancel button does.
    void cancel();

    TextField* field() const { return field_; }
    Button* cancelButton() const { return cancel_; }
    QAction* clearAction() const { return clear_; }

    QSize sizeHint() const override;

signals:
    void searchRequested(const QString& text);
    // Every change the user makes, with the field's new text.
    void textEdited(const QString& text);
    void editingBegan();
    void cancelled();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setEditing(bool editing);
    void userChanged(const QString& text);
    void relayout();
    void refreshIcons();
    void widen();

    TextField* field_;
    Button* cancel_;
    QAction* magnifier_ = nullptr;
    QAction* clear_ = nullptr;
    QColor fieldColor_;
    QColor textColor_;
    QColor clearColor_;
    double cornerRadius_ = kDefaultCornerRadius;
    SearchMode mode_ = SearchMode::OnReturn;
    bool editing_ = false;
    bool widens_ = false;
    QPointer<QWidget> watchedParent_;
};

} // namespace toolkit
