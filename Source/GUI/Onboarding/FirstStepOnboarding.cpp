/*
 * Supplies the fixed traits of the onboarding's first page and registers a factory for it under
 * the onboarding's file and the page's identifier. The base class receives the traits at
 * construction; moving forward is the one behaviour the page adds.
 */
#include "GUI/Onboarding/FirstStepOnboarding.h"

#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace onboarding {

namespace {

// A static object, so the registration needs no explicit call.
const toolkit::ScreenRegistry::Registration
kFirstStepRegistration(QString::fromLatin1(OnboardingViewController::kFile),
                       QString::fromLatin1(FirstStepOnboarding::kIdentifier),
                       []() -> toolkit::ViewController* { return new FirstStepOnboarding; });

} // namespace

StepTraits FirstStepOnboarding::pageTraits() {
    StepTraits traits;
    traits.index = 0;
    traits.titleKey = "ONBOARDING_FIRST_STEP_TITLE";
    traits.descriptionKeys = {"ONBOARDING_FIRST_STEP_FIRST_DESCRIPTION",
                              "ONBOARDING_FIRST_STEP_SECOND_DESCRIPTION"};
    traits.smallDescriptionHeights = {1136, 1334};
    traits.hasSkipButton = true;
    traits.hasNextButton = true;
    traits.metricsStackSpacing = 20;
    traits.portrait1334 = PhoneMetrics{50, 220, 30};
    traits.portrait2556 = false;
    traits.landscape1334BottomSpacing = 35;
    return traits;
}

FirstStepOnboarding::FirstStepOnboarding(QWidget* parent) : OnboardingStep(pageTraits(), parent) {
    setObjectName(QStringLiteral("FirstStepOnboarding"));
}

void FirstStepOnboarding::showNextStep() {
    // Page indices start at 0, as the index in pageTraits() shows, so 1 is the second page.
    moveToPage(1, toolkit::PageViewController::Direction::Forward);
}

} // namespace onboarding
