// The pop-ups' samples for the screenshot harness: a generic pop-up with a title over a
// screen ("GenericPopUp"), and the message and prompt pop-ups side by side
// ("SmallPopUps"), filled with texts of the table.
#include <QPalette>
#include <algorithm>

#include "GUI/AppShell/PopUps/GenericPopUp.h"
#include "GUI/AppShell/PopUps/MessagePopUpView.h"
#include "GUI/AppShell/PopUps/PopUpView.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

// Builds two demo screens and registers each under a name, for a window to take as its root. Each
// makes its child views in viewDidLoad and only positions them in layoutSubviews, so a new size
// needs no new views. The child pointers link the two steps: they are null until viewDidLoad has
// run.
constexpr toolkit::TextKey kPopUpSampleTitle{"PROJECTS_MENU_NEW_PROJECT_DEFAULT_NAME"};
constexpr toolkit::TextKey kPopUpSampleWarningTitle{"ERROR_POPUP_NO_INTERNET_TITLE"};
constexpr toolkit::TextKey kPopUpSampleWarning{"ERROR_POPUP_NO_INTERNET_DESCRIPTION"};
constexpr toolkit::TextKey kPopUpSampleNameError{"PROJECTS_MENU_ERROR_WRONG_NAME"};
constexpr double kPopUpSampleMargin = 20;

// Qt fills a child widget from its palette only while autoFillBackground is on, so the flag and
// the Window colour are both needed.
void paintBackground(QWidget* view) {
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, toolkit::Palette::homeBlue().toQColor());
    view->setPalette(palette);
}

// A screen with a line of text under a generic pop-up that covers it.
class GenericPopUpSampleScreen : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        paintBackground(this);
        // Qt stacks siblings in the order they are made, so the label has to come before the
        // pop-up to lie under it.
        background_ = new toolkit::AttributedLabel(toolkit::Texts::get(kPopUpSampleWarning), this);
        background_->setNumberOfLines(0);
        background_->setTextColor(Qt::white);
        popUp_ = new GenericPopUp(rect(), this);
        popUp_->setTitle(toolkit::Texts::get(kPopUpSampleTitle));
        auto* message =
            new toolkit::AttributedLabel(toolkit::Texts::get(kPopUpSampleWarning), popUp_->contentView());
        message->setObjectName(QStringLiteral("message"));
        message->setNumberOfLines(0);
        message->setAlignment(Qt::AlignCenter);
        message->setFont(toolkit::Fonts::system(15));
        message->setTextColor(toolkit::Palette::darkGrey().toQColor());
        message_ = message;
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        // A layout may come before viewDidLoad; the three pointers are set there together, so one
        // test covers them all.
        if (!popUp_) return;
        // A screen 400 wide gives 400 - 2 * 20 = 360; under 40 the width stays at 0 instead of
        // going negative.
        background_->setGeometry(static_cast<int>(kPopUpSampleMargin), static_cast<int>(kPopUpSampleMargin),
                                 std::max(0, width() - 2 * static_cast<int>(kPopUpSampleMargin)), 120);
        popUp_->setGeometry(rect());
        // The content view must have its new size before its rectangle is read below, or the
        // message would follow the former one. A content view of 300 by 200 gives the message 276
        // by 176.
        toolkit::layoutIfNeeded(popUp_);
        message_->setGeometry(popUp_->contentView()->rect().adjusted(12, 12, -12, -12));
    }

private:
    toolkit::AttributedLabel* background_ = nullptr;
    GenericPopUp* popUp_ = nullptr;
    QWidget* message_ = nullptr;
};

// The message pop-up and the prompt pop-up, one above the other, at their preferred sizes.
class SmallPopUpsSampleScreen : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        paintBackground(this);
        message_ = new MessagePopUpView(this);
        message_->titleLabel()->setText(toolkit::Texts::get(kPopUpSampleWarningTitle));
        message_->messageLabel()->setText(toolkit::Texts::get(kPopUpSampleWarning));
        prompt_ = new PopUpView(this);
        prompt_->titleLabel()->setText(toolkit::Texts::get(kPopUpSampleTitle));
        prompt_->messageLabel()->setText(toolkit::Texts::get(kPopUpSampleNameError));
        prompt_->textField()->setText(toolkit::Texts::get(kPopUpSampleTitle));
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (!message_) return;
        const QSize first = message_->sizeHint();
        const QSize second = prompt_->sizeHint();
        const int margin = static_cast<int>(kPopUpSampleMargin);
        // Half the spare width goes on each side: 300 in a screen of 400 starts at x = 50. A
        // pop-up wider than the screen gets a negative x and overhangs both sides alike.
        message_->setGeometry((width() - first.width()) / 2, margin, first.width(), first.height());
        // The top leaves one margin above the first pop-up and one between the two: with a first
        // height of 150 it is 2 * 20 + 150 = 190.
        prompt_->setGeometry((width() - second.width()) / 2, 2 * margin + first.height(), second.width(),
                             second.height());
    }

private:
    MessagePopUpView* message_ = nullptr;
    PopUpView* prompt_ = nullptr;
};

// The screen is made in the lambda, not at registration: this object is built during static
// initialization, and a Qt widget needs a QApplication first.
const toolkit::ScreenRegistry::SampleRegistration
    kGenericPopUpSample(QStringLiteral("GenericPopUp"), [](toolkit::Window& window) {
        window.setRootViewController(new GenericPopUpSampleScreen());
    });

const toolkit::ScreenRegistry::SampleRegistration
    kSmallPopUpsSample(QStringLiteral("SmallPopUps"), [](toolkit::Window& window) {
        window.setRootViewController(new SmallPopUpsSampleScreen());
    });

} // namespace

} // namespace shell
