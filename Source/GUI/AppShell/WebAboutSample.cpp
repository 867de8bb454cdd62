// The screenshot harness's samples of the web screen and the about screen, on the fake
// web page (no browser engine): the web screen half-way through loading the shipped
// privacy policy, as the about screen opens it, in a navigation stack of its own; and the
// about screen's five entries in a navigation stack.
#include <memory>

#include "GUI/AppShell/AboutViewController.h"
#include "GUI/AppShell/LegalPages.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/Toolkit/FakeWebPage.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace web_about_samples {

// The fake page stands behind WebPage::create for the harness run.
toolkit::FakeWebPage::Installation& fakePages() {
    static toolkit::FakeWebPage::Installation installation;
    return installation;
}

// The web screen whose bar shows the page part loaded: each layout pass builds a new bar
// at 0, which the next progress value of the page would move on; here it is set at once.
class PartLoadedWebScreen : public WebViewController {
protected:
    void viewDidLayoutSubviews() override {
        WebViewController::viewDidLayoutSubviews();
        if (FadingProgressView* bar = progressView()) bar->setProgress(kShownProgress);
    }

private:
    static constexpr double kShownProgress = 0.6;
};

const toolkit::ScreenRegistry::SampleRegistration
    kWebSample(QStringLiteral("WebViewController"), [](toolkit::Window& window) {
        fakePages();
        auto* web = new PartLoadedWebScreen();
        web->setFromDetailView(true);
        web->setUrlString(legalPageUrl(LegalPage::PrivacyPolicy, QStringLiteral("en"), QString()).toString());
        window.setRootViewController(new toolkit::NavigationController(web));
    });

const toolkit::ScreenRegistry::SampleRegistration
    kAboutSample(QStringLiteral("AboutViewController"), [](toolkit::Window& window) {
        window.setRootViewController(new toolkit::NavigationController(new AboutViewController()));
    });

} // namespace web_about_samples

} // namespace shell
