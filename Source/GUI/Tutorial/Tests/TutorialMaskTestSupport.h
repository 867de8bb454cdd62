#pragma once
// A window holding a plain screen of one known colour with a button as the step's target,
// and a delegate that writes down the mask's notices, for the tutorial mask's tests.

#include <QColor>
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QStringList>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/TutorialMask.h"

namespace tutorial::testing {

// Counts the events of one type (presses, paints, redraw requests) that reach the objects
// it is installed on as an event filter.
class EventTally : public QObject {
public:
    explicit EventTally(QEvent::Type type) : type_(type) {}
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

// Every notice of the mask, as "will false", "did true", "didAfterTapBot false",
// "end false".
class RecordingTutorialDelegate : public onboarding::TutorialDelegate {
public:
    QStringList notices;

    void willDismiss(QWidget*, bool didTapTarget) override { record("will", didTapTarget); }
    void didDismiss(QWidget*, bool didTapTarget) override { record("did", didTapTarget); }
    void didDismissAfterTapBot(QWidget*, bool didTapTarget) override {
        record("didAfterTapBot", didTapTarget);
    }
    void endTutorial(QWidget*, bool didTapTarget) override { record("end", didTapTarget); }

private:
    void record(const char* notice, bool didTapTarget) {
        notices << QString::fromLatin1(notice) +
                       (didTapTarget ? QStringLiteral(" true") : QStringLiteral(" false"));
    }
};

inline const QColor kScreenColor(200, 120, 40);
inline const QColor kTargetColor(30, 60, 200);

class MaskTest : public toolkit::testing::UiTestApp {
protected:
    // A shown key window of `size` whose screen is kScreenColor, with a kTargetColor
    // button at `target`.
    void makeScene(QSize size, QRect target = QRect(170, 100, 60, 40)) {
        auto* root = new toolkit::ViewController();
        window_ = &window(size, root);
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, kScreenColor);
        root->setPalette(palette);
        target_ = new toolkit::Button(root);
        target_->setObjectName(QStringLiteral("target"));
        target_->setBackgroundColor(kTargetColor);
        target_->setTitleColor(Qt::yellow);
        target_->setGeometry(target);
        target_->show();
        settle();
    }

    // A mask for the target (none when `withTarget` is false), prepared by `fill`, shown.
    template <typename Fill> TutorialMask& showMask(Fill fill, bool withTarget = true) {
        auto* mask = new TutorialMask();
        if (withTarget) mask->setTargetView(target_);
        fill(*mask);
        mask->show();
        settle();
        return *mask;
    }
    TutorialMask& showMask() {
        return showMask([](TutorialMask&) {});
    }

    toolkit::Window* window_ = nullptr;
    toolkit::Button* target_ = nullptr;
};

// `color` darkened by the mask's dim.
inline QColor dimmed(const QColor& color) {
    return QColor(color.red() / 2, color.green() / 2, color.blue() / 2);
}

} // namespace tutorial::testing
