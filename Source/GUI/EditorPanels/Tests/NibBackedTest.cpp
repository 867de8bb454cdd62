/*
 * Checks how a NibBacked bar carries its content widget and shields what lies behind it. The
 * fixture puts a TestBar over a RecordingParent, so a press or touch that the bar lets through
 * shows up in the parent's counters. One test checks setup and resizing, one checks the bar's bare
 * background, and one checks that the button in the content still gets its click.
 */
#include "GUI/EditorPanels/NibBacked.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTouchEvent>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {
namespace {

using toolkit::testing::tap;

// A bar as the editor's bars are built: a content widget with one button on the left.
class TestBar : public NibBacked<toolkit::StyledView> {
public:
    // Called here, setupView reaches the overrides of TestBar, and the initialisers of setupCount
    // and button have already run. From a base constructor neither would hold.
    explicit TestBar(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) { setupView(); }

    int setupCount = 0;
    toolkit::Button* button = nullptr;

protected:
    QWidget* loadViewFromNib() override {
        auto* content = new QWidget();
        button = new toolkit::Button(QStringLiteral("Tool"), content);
        button->setGeometry(0, 0, 40, 40);
        return content;
    }
    void setupView() override {
        NibBacked<toolkit::StyledView>::setupView();
        ++setupCount;
    }
};

// Stands for the editor behind a bar: records the presses and touches that reach it.
class RecordingParent : public QWidget {
public:
    // Without this attribute Qt sends the widget no TouchBegin, and touches would stay 0 whatever
    // the bar did.
    RecordingParent() { setAttribute(Qt::WA_AcceptTouchEvents); }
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
        // Mouse presses pass through here too: QWidget::event hands them to mousePressEvent.
        return QWidget::event(event);
    }
};

class NibBackedTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit::ViewController();
        window(QSize(400, 300), root);
        parent = new RecordingParent();
        parent->setParent(root->view());
        parent->setGeometry(0, 0, 400, 300);
        parent->show();
        bar = new TestBar(parent);
        bar->setGeometry(20, 20, 200, 40);
        bar->show();
        settle();
    }

    RecordingParent* parent = nullptr;
    TestBar* bar = nullptr;
};

TEST_F(NibBackedTest, SetupRunsOnceAndTheContentFollowsTheOwnersSize) {
    EXPECT_EQ(bar->setupCount, 1);
    ASSERT_NE(bar->view(), nullptr);
    EXPECT_EQ(bar->view()->parentWidget(), bar);
    EXPECT_EQ(bar->view()->geometry(), QRect(0, 0, 200, 40));
    bar->resize(300, 60);
    // No settle() comes between the resize and this check, so the content has to follow within the
    // resize itself.
    EXPECT_EQ(bar->view()->geometry(), QRect(0, 0, 300, 60));
}

TEST_F(NibBackedTest, APressOnTheBackgroundStopsAtTheBar) {
    tap(bar, QPoint(150, 20));
    // x = 150 is right of the button, which ends at 40, so the touch begins on bare background.
    toolkit::testing::touchDrag(bar, {QPoint(150, 20)}, QPoint(5, 0));
    EXPECT_EQ(parent->presses, 0);
    EXPECT_EQ(parent->touches, 0);
    // Outside the bar the parent does get them: the recorder works.
    tap(parent, QPoint(300, 200));
    EXPECT_EQ(parent->presses, 1);
}

TEST_F(NibBackedTest, AClickOnAControlStillClicksIt) {
    int clicks = 0;
    QObject::connect(bar->button, &QAbstractButton::clicked, bar, [&clicks] { ++clicks; });
    tap(bar->button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(parent->presses, 0);
}

} // namespace
} // namespace editorpanels
