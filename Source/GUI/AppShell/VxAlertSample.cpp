// The application's own alert in the screenshot harness: the developer menu's four test
// alerts (with or without a title, with or without an action), each over a screen with a
// line of text, so the dimming and the blurred card show what lies beneath.
#include <QPalette>
#include <optional>

#include "GUI/AppShell/VxAlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

// The keys are existing texts of the application, looked up when a sample is built; the background
// one is just something to read beneath the card.
constexpr toolkit::TextKey kVxSampleCancel{"ALERT_BUTTON_CANCEL"};
constexpr toolkit::TextKey kVxSampleBackground{"ERROR_POPUP_NO_INTERNET_DESCRIPTION"};

// The screen beneath the alert: one label over a flat colour. The label is made when the view
// loads and gets its place in the layout pass.
class VxAlertSampleScreen : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        // Qt paints a child widget's palette background only with this set; without it the colour
        // chosen below might not show.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, toolkit::Palette::homeGreen().toQColor());
        setPalette(palette);
        label_ = new toolkit::AttributedLabel(toolkit::Texts::get(kVxSampleBackground), this);
        label_->setNumberOfLines(0);
        label_->setFont(toolkit::Fonts::bold(24));
        label_->setTextColor(Qt::white);
    }
    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        // A layout pass can come before viewDidLoad has made the label, hence the test. The text
        // keeps 24 clear on each side, so a screen 400 wide gives a label 352 wide.
        if (label_) label_->setGeometry(rect().adjusted(24, 24, -24, -24));
    }

private:
    toolkit::AttributedLabel* label_ = nullptr;
};

// The developer menu's texts, fixed English as its own are.
void buildTestAlert(toolkit::Window& window, bool withTitle, bool withAction) {
    // The root screen and the key window come first: show() looks for both, and without them no
    // alert would appear.
    window.setRootViewController(new VxAlertSampleScreen());
    window.makeKey();
    // The pointer is not kept: show() may leave the controller to delete itself, so nothing here
    // uses it afterwards.
    auto* alert = new VxAlertController();
    // Neither callback is passed, so a button just dismisses the alert. An absent title or action
    // is nullopt, not an empty string.
    alert->show(
        QStringLiteral("avatar_fox"),
        withTitle ? std::optional<QString>(QStringLiteral("Test")) : std::nullopt,
        QStringLiteral("Test description, the description could be as long as needed, but only text and "
                       "emoji atm"),
        toolkit::Texts::get(kVxSampleCancel),
        withAction ? std::optional<QString>(QStringLiteral("Print test")) : std::nullopt);
}

// Each of these constants registers its builder under a name while the program's statics are set
// up; the alert itself is built when the lambda runs with a window. The two flags are title, then
// action.
const toolkit::ScreenRegistry::SampleRegistration kVxAlertFull(QStringLiteral("VxAlertTitleAction"),
                                                               [](toolkit::Window& window) {
                                                                   buildTestAlert(window, true, true);
                                                               });
const toolkit::ScreenRegistry::SampleRegistration kVxAlertTitle(QStringLiteral("VxAlertTitle"),
                                                                [](toolkit::Window& window) {
                                                                    buildTestAlert(window, true, false);
                                                                });
const toolkit::ScreenRegistry::SampleRegistration kVxAlertAction(QStringLiteral("VxAlertAction"),
                                                                 [](toolkit::Window& window) {
                                                                     buildTestAlert(window, false, true);
                                                                 });
const toolkit::ScreenRegistry::SampleRegistration kVxAlertPlain(QStringLiteral("VxAlertPlain"),
                                                                [](toolkit::Window& window) {
                                                                    buildTestAlert(window, false, false);
                                                                });

} // namespace

} // namespace shell
