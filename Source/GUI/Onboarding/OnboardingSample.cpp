// The onboarding for the screenshot harness, on its first page, and the arc alone on a
// phone upright and on the desktop. Until the real pages are registered, three stand-in
// pages take their place: each shows the arc, the title, the labels and (on the first
// two) the skip button, with the pages' text keys.
#include <QPalette>
#include <QVBoxLayout>

#include "GUI/Onboarding/OnboardingArc.h"
#include "GUI/Onboarding/OnboardingLabel.h"
#include "GUI/Onboarding/OnboardingTitle.h"
#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Onboarding/SkipButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

constexpr double kStandInMargin = 24;

void paintStandInWhite(QWidget* view) {
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, Qt::white);
    view->setPalette(p);
}

// A page with the arc behind the shared views.
class StandInPage : public toolkit::ViewController {
public:
    StandInPage(const char* titleKey, const char* descriptionKey, bool skips)
        : titleKey_(titleKey), descriptionKey_(descriptionKey), skips_(skips) {
        setObjectName(QStringLiteral("StandInPage"));
    }

protected:
    void viewDidLoad() override {
        paintStandInWhite(this);
        auto* arc = new OnboardingArc(this);
        arc->setView(this);
        toolkit::pinEdges(arc, this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(static_cast<int>(kStandInMargin), static_cast<int>(kStandInMargin),
                                   static_cast<int>(kStandInMargin), static_cast<int>(kStandInMargin));
        if (skips_) {
            auto* skip = new SkipButton(this);
            skip->setTitle(toolkit::Texts::get(QStringLiteral("ONBOARDING_SKIP_BUTTON_TITLE")));
            column->addWidget(skip, 0, Qt::AlignRight);
        }
        column->addStretch(2);
        auto* title = new OnboardingTitle(this);
        title->titleLabel()->setText(toolkit::Texts::get(QLatin1String(titleKey_)));
        title->titleLabel()->setTextColor(toolkit::Palette::darkGrey().toQColor());
        column->addWidget(title);
        auto* labels = new OnboardingLabel(this);
        labels->firstLabel()->setText(toolkit::Texts::get(QLatin1String(descriptionKey_)));
        column->addWidget(labels, 1);
        column->addStretch(1);
        arc->lower();
    }

private:
    const char* titleKey_;
    const char* descriptionKey_;
    bool skips_;
};

void registerStandInPages() {
    const QString file = QString::fromLatin1(OnboardingViewController::kFile);
    struct Page {
        const char* identifier;
        const char* title;
        const char* description;
        bool skips;
    };
    const Page pages[] = {
        {"stepOne", "ONBOARDING_FIRST_STEP_TITLE", "ONBOARDING_FIRST_STEP_FIRST_DESCRIPTION", true},
        {"stepTwo", "ONBOARDING_SECOND_STEP_TITLE", "ONBOARDING_SECOND_STEP_DESCRIPTION", true},
        {"stepThree", "ONBOARDING_THIRD_STEP_TITLE", "ONBOARDING_THIRD_STEP_FIRST_DESCRIPTION", false},
    };
    for (const Page& page : pages) {
        const QString identifier = QString::fromLatin1(page.identifier);
        if (toolkit::ScreenRegistry::contains(file, identifier)) continue;
        toolkit::ScreenRegistry::registerScreen(file, identifier, [page]() -> toolkit::ViewController* {
            return new StandInPage(page.title, page.description, page.skips);
        });
    }
}

class ArcAlone : public toolkit::ViewController {
public:
    ArcAlone() { setObjectName(QStringLiteral("OnboardingArcSample")); }

protected:
    void viewDidLoad() override {
        paintStandInWhite(this);
        auto* arc = new OnboardingArc(this);
        arc->setView(this);
        toolkit::pinEdges(arc, this);
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kOnboardingSample(QStringLiteral("OnboardingViewController"), [](toolkit::Window& window) {
        registerStandInPages();
        window.setRootViewController(
            toolkit::ScreenRegistry::instantiate(QString::fromLatin1(OnboardingViewController::kFile)));
    });

const toolkit::ScreenRegistry::SampleRegistration kArcSample(
    QStringLiteral("OnboardingArc"),
    [](toolkit::Window& window) { window.setRootViewController(new ArcAlone); },
    toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop);

} // namespace

} // namespace onboarding
