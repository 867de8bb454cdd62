/*
 * Describes the third onboarding page as a set of traits and registers it so that it can be made
 * by name. The constructor hands the traits to OnboardingStep, so the page adds no layout code
 * here; its one action is the move back to the second page.
 */
#include "GUI/Onboarding/ThirdStepOnboarding.h"

#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace onboarding {

namespace {

// Constructed during static initialisation, so no other code has to call it. The factory makes
// each page without a parent.
const toolkit::ScreenRegistry::Registration
kThirdStepRegistration(QString::fromLatin1(OnboardingViewController::kFile),
                       QString::fromLatin1(ThirdStepOnboarding::kIdentifier),
                       []() -> toolkit::ViewController* { return new ThirdStepOnboarding; });

} // namespace

StepTraits ThirdStepOnboarding::pageTraits() {
    StepTraits traits;
    // Pages count from zero, so 2 is the third page and showPreviousStep() goes to 1.
    traits.index = 2;
    traits.titleKey = "ONBOARDING_THIRD_STEP_TITLE";
    traits.descriptionKeys = {"ONBOARDING_THIRD_STEP_FIRST_DESCRIPTION",
                              "ONBOARDING_THIRD_STEP_SECOND_DESCRIPTION",
                              "ONBOARDING_THIRD_STEP_THIRD_DESCRIPTION"};
    traits.smallDescriptionHeights = {1136};
    traits.hasStartButton = true;
    traits.hasPreviousButton = true;
    traits.metricsStackSpacing = 10;
    traits.portrait1334 = PhoneMetrics{50, 200, 10};
    traits.portrait2556 = true;
    traits.landscape1334BottomSpacing = 20;
    return traits;
}

ThirdStepOnboarding::ThirdStepOnboarding(QWidget* parent) : OnboardingStep(pageTraits(), parent) {
    setObjectName(QStringLiteral("ThirdStepOnboarding"));
}

void ThirdStepOnboarding::showPreviousStep() {
    moveToPage(1, toolkit::PageViewController::Direction::Reverse);
}

} // namespace onboarding
