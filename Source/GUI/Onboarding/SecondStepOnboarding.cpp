/*
 * Describes a page to its base, OnboardingStep, through a StepTraits value, and registers a
 * factory under the onboarding's file name and the page's own identifier, the pair the onboarding
 * asks the registry for. The rest is the two moves to the neighbouring pages.
 */
#include "GUI/Onboarding/SecondStepOnboarding.h"

#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace onboarding {

namespace {

const toolkit::ScreenRegistry::Registration
kSecondStepRegistration(QString::fromLatin1(OnboardingViewController::kFile),
                        QString::fromLatin1(SecondStepOnboarding::kIdentifier),
                        []() -> toolkit::ViewController* { return new SecondStepOnboarding; });

} // namespace

StepTraits SecondStepOnboarding::pageTraits() {
    StepTraits traits;
    // Counted from 0, as are the targets given to moveToPage below: 0 and 2 lie on either side of
    // 1.
    traits.index = 1;
    traits.titleKey = "ONBOARDING_SECOND_STEP_TITLE";
    traits.descriptionKeys = {"ONBOARDING_SECOND_STEP_DESCRIPTION"};
    traits.smallDescriptionHeights = {1136};
    traits.hasSkipButton = true;
    traits.hasPreviousButton = true;
    traits.hasNextButton = true;
    traits.metricsStackSpacing = 20;
    traits.portrait1334 = PhoneMetrics{50, 220, 30};
    traits.portrait2556 = false;
    traits.landscape1334BottomSpacing = 35;
    return traits;
}

// pageTraits is static, so it can be called here while the base is not yet constructed.
SecondStepOnboarding::SecondStepOnboarding(QWidget* parent) : OnboardingStep(pageTraits(), parent) {
    setObjectName(QStringLiteral("SecondStepOnboarding"));
}

void SecondStepOnboarding::showPreviousStep() {
    moveToPage(0, toolkit::PageViewController::Direction::Reverse);
}

void SecondStepOnboarding::showNextStep() {
    moveToPage(2, toolkit::PageViewController::Direction::Forward);
}

} // namespace onboarding
