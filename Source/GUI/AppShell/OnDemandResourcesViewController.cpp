#include "GUI/AppShell/OnDemandResourcesViewController.h"

#include <QVBoxLayout>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

const toolkit::ScreenRegistry::Registration kScreen(QStringLiteral("OnDemandResourcesViewController"),
                                                    QString(),
                                                    []() { return new OnDemandResourcesViewController(); });

// Half-way through a download, as the launch screen shows it.
const toolkit::ScreenRegistry::SampleRegistration
    kSample(QStringLiteral("OnDemandResourcesViewController"), [](toolkit::Window& window) {
        auto* screen = new OnDemandResourcesViewController();
        window.setRootViewController(screen);
        screen->loadViewIfNeeded();
        screen->progressLabel()->setText(QStringLiteral("Downloading content… 50%"));
        screen->progressView()->setProgress(0.5);
    });

} // namespace

OnDemandResourcesViewController::OnDemandResourcesViewController(QWidget* parent) : ViewController(parent) {}

int OnDemandResourcesViewController::supportedInterfaceOrientations() const {
    return toolkit::DeviceProfile::current().idiom() == toolkit::DeviceProfile::Idiom::Pad
               ? kAllOrientations
               : kLandscapeOrientations;
}

void OnDemandResourcesViewController::viewDidLoad() {
    QWidget* root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(40, 40, 40, 40);
    column->addStretch(1);
    mProgressLabel = new toolkit::AttributedLabel(root);
    mProgressLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(mProgressLabel);
    mProgressView = new toolkit::ProgressView(root);
    column->addWidget(mProgressView);
    column->addStretch(1);
}

} // namespace shell
