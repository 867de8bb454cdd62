#pragma once
// The shape every bar, panel and bar button of the editor takes: an owner (a StyledView
// or a toolkit::Button) that builds its content widget in code (loadViewFromNib), keeps
// it in `view` at its own bounds, then styles itself and wires its actions (setupView).
//
// A base constructor cannot reach an override, so each final class's constructor ends by
// calling setupView() once, after its fields have their first values.
//
// A bar consumes the presses that begin on it outside its controls: they are accepted
// here and go no further, so they never reach the editor behind the bar, which forwards
// what it receives to the core. A press on a control still goes to the control. An owner
// that is itself a button takes its presses as a button does.
//
// Owned by its parent; main thread.

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWidget>
#include <type_traits>

namespace editorpanels {

template <typename Base> class NibBacked : public Base {
public:
    explicit NibBacked(QWidget* parent = nullptr) : Base(parent) {
        if constexpr (!kIsButton) this->setAttribute(Qt::WA_AcceptTouchEvents);
    }

    // The content widget; null until setupView() ran.
    QWidget* view() const { return view_; }

protected:
    static constexpr bool kIsButton = std::is_base_of_v<QAbstractButton, Base>;

    // Builds the content widget (the owner's outlets are set while building it).
    virtual QWidget* loadViewFromNib() = 0;

    // Stores the content in `view`, at the owner's bounds, and shows it. Overrides call
    // this first, then style the owner and connect its actions.
    virtual void setupView() {
        view_ = loadViewFromNib();
        view_->setParent(this);
        view_->setGeometry(this->rect());
        view_->show();
    }

    void resizeEvent(QResizeEvent* event) override {
        Base::resizeEvent(event);
        if (view_) view_->setGeometry(this->rect());
    }

    void mousePressEvent(QMouseEvent* event) override {
        Base::mousePressEvent(event);
        if constexpr (!kIsButton) event->accept();
    }

    bool event(QEvent* event) override {
        if constexpr (!kIsButton) {
            if (event->type() == QEvent::TouchBegin) {
                auto* touch = static_cast<QTouchEvent*>(event);
                // A touch on a control is left unaccepted, so that it comes back as the
                // press the control reacts to.
                if (!touch->points().isEmpty() && isOnControl(touch->points().first().position().toPoint())) {
                    event->ignore();
                    return false;
                }
                event->accept();
                return true;
            }
            if (event->type() == QEvent::TouchUpdate || event->type() == QEvent::TouchEnd ||
                event->type() == QEvent::TouchCancel) {
                event->accept();
                return true;
            }
        }
        return Base::event(event);
    }

private:
    // Whether the widget under `point` (in the owner) is, or lies in, a control: a widget
    // that takes the keyboard focus or a button.
    bool isOnControl(QPoint point) const {
        for (QWidget* widget = this->childAt(point); widget && widget != this;
             widget = widget->parentWidget()) {
            if (qobject_cast<QAbstractButton*>(widget) || widget->focusPolicy() != Qt::NoFocus) return true;
        }
        return false;
    }

    QPointer<QWidget> view_;
};

} // namespace editorpanels
