#pragma once
// The onboarding's last page ("stepThree"): a furnished room. Three description texts, the
// start button, and a previous button that stays hidden. Once the start button is
// clicked it shows a white spinner in place of its title until the page goes off screen;
// the spinner then stops and hides, and the title stays empty. Made by the onboarding;
// main thread.

#include "GUI/Onboarding/OnboardingStep.h"

namespace onboarding {

class ThirdStepOnboarding : public OnboardingStep {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "stepThree";
    static StepTraits pageTraits();

    explicit ThirdStepOnboarding(QWidget* parent = nullptr);

    // To the second page.
    void showPreviousStep() override;
};

} // namespace onboarding
