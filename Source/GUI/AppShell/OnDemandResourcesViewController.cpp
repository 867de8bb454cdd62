/*
 * Builds a screen with a centred text above a progress bar, and registers it by name together with
 * a screenshot sample. The screen does not advance by itself: whoever shows it writes the text and
 * the fraction through the accessors, once the view has been loaded.
 */
#include "GUI/AppShell/OnDemandResourcesViewController.h"

#include <QVBoxLayout>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

// A namespace-scope object, so the registration happens during static initialisation and the
// screen can be made by name.
const toolkit::ScreenRegistry::Registration kScreen(QStringLiteral("OnDemandResourcesViewController"),
                                                    QString(),
                                                    []() { return new OnDemandResourcesViewController(); });

// Half-way through a download, as the launch screen shows it.
const toolkit::ScreenRegistry::SampleRegistration
    kOnDemandSample(QStringLiteral("OnDemandResourcesViewController"), [](toolkit::Window& window) {
        constexpr int kHalfWay = 50;
        auto* screen = new OnDemandResourcesViewController();
        window.setRootViewController(screen);
        // Loading the view creates the label and the progress bar, so it has to come before the
        // accessors are used.
        screen->loadViewIfNeeded();
        screen->progressLabel()->setText(
            toolkit::Texts::get(OnDemandResourcesViewController::kProgressText).arg(kHalfWay));
        // The label takes the whole number 50, the bar the fraction 0.5. The divisor is a double
        // because 50 / 100 in integers would give 0.
        screen->progressView()->setProgress(kHalfWay / 100.0);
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
    root->setObjectName(QStringLiteral("OnDemandResources"));
    // Without this a plain child widget does not paint its palette's window colour, and the
    // background set below would not show.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    root->setPalette(palette);

    progressLabel_ = new toolkit::AttributedLabel(root);
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    progressLabel_->setAlignment(Qt::AlignCenter);

    progressView_ = new toolkit::ProgressView(root);
    progressView_->setObjectName(QStringLiteral("progressView"));
    progressView_->setAccessibleName(toolkit::Texts::get(kProgressNameText));

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    // Equal stretches above and below keep the pair vertically centred: 200 spare points become
    // 100 on each side.
    column->addStretch(1);
    column->addWidget(progressLabel_);
    column->addWidget(progressView_);
    column->addStretch(1);
}

} // namespace shell
