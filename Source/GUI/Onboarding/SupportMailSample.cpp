// The support mail's confirmation for the screenshot harness, over a stand-in of the help
// screen, as the user sees it after touching the support segment.
#include <QPalette>

#include "GUI/Onboarding/SupportMailFlow.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

// The help screen's place: the screen the alert is presented from.
class HelpStandIn : public toolkit::ViewController {
public:
    HelpStandIn() { setObjectName(QStringLiteral("HelpStandIn")); }

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("Help"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::Palette::vmraThirdColor().toQColor());
        setPalette(p);
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kSupportMailConfirmationSample(QStringLiteral("SupportMailConfirmation"), [](toolkit::Window& window) {
        auto* help = new HelpStandIn;
        window.setRootViewController(help);
        auto* flow = new SupportMailFlow(*help, {});
        flow->setParent(help);
        flow->confirmSupportMail();
    });

} // namespace

} // namespace onboarding
