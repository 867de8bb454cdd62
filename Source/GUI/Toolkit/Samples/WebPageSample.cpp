// The toolkit's web page sample for the screenshot harness: a screen with the page's
// title, its load progress and the page itself, on the fake page (no browser engine), as
// screen tests see it.
#include <QVBoxLayout>
#include <memory>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/FakeWebPage.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/UrlPolicy.h"
#include "Platform/WebViewListener.h"

namespace toolkit {

namespace {

const QUrl kPage(QStringLiteral("https://help.example/privacy-policy/"));

// The listener is a private base, so only the screen's own code can treat it as one. Of its
// callbacks only shouldLoadUrl() decides anything; the others are empty.
class WebPageScreen : public ViewController, private platform::WebViewListener {
public:
    WebPageScreen() { setObjectName(QStringLiteral("WebPageSample")); }

protected:
    void viewDidLoad() override {
        WebPageSetup setup;
        setup.owner = this;
        // Made first, because the layout below needs its view and the connections need the page.
        page_ = std::make_unique<FakeWebPage>(setup);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* title = new AttributedLabel(this);
        title->setObjectName(QStringLiteral("pageTitle"));
        title->setFont(Fonts::system(17, Fonts::Weight::Semibold));
        title->setTextColor(NamedColors::named(NamedColors::kTextPrimary));
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 12, 16, 12);
        header->addWidget(title);
        layout->addLayout(header);
        auto* progress = new ProgressView(this);
        progress->setObjectName(QStringLiteral("pageProgress"));
        layout->addWidget(progress);
        // Stretch 1 gives the page all the height that the header and the progress bar leave.
        layout->addWidget(page_->view(), 1);

        // The connections come before load(), so nothing signalled during loading is missed. The
        // label is also the context object, so the connection ends with it and the lambda cannot
        // use a deleted label.
        connect(page_.get(), &WebPage::titleChanged, title,
                [title](const QString& text) { title->setText(text); });
        connect(page_.get(), &WebPage::progressChanged, progress, &ProgressView::setProgressValue);
        page_->load(kPage);
        page_->finish(QStringLiteral("Privacy policy"));
        // A second page half loaded, so the progress bar shows.
        page_->load(kPage.resolved(QUrl(QStringLiteral("../legal-terms/"))));
        page_->reportProgress(0.6);
    }

private:
    void onPageCommitted() override {}
    void onPageFinished(const std::string&) override {}
    bool shouldLoadUrl(const std::string& url) override { return policy_.allowsUrl(url); }
    void onScriptCall(const std::string&, const std::string&) override {}
    void onPageFailed() override {}

    // Both addresses the sample loads are on this host.
    platform::UrlPolicy policy_{{"help.example"}};
    // Declared after the policy, so it is destroyed first, while the policy that shouldLoadUrl()
    // reads still exists.
    std::unique_ptr<FakeWebPage> page_;
};

const ScreenRegistry::SampleRegistration kWebPageSample(QStringLiteral("WebPageSample"), [](Window& window) {
    window.setRootViewController(new WebPageScreen());
});

} // namespace

} // namespace toolkit
