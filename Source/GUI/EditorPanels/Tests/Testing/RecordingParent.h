#pragma once
// Stands for the editor behind a panel: counts the presses and touch beginnings that reach
// it, so that a test shows a panel keeps its own.

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace editorpanels::testing {

class RecordingParent : public QWidget {
public:
    explicit RecordingParent(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_AcceptTouchEvents);
    }
    int presses = 0;
    int touches = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::TouchBegin) {
            ++touches;
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
};

} // namespace editorpanels::testing
