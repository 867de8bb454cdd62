#pragma once
// The onboarding's first page ("stepOne"): drawing the plan. Two description texts, a
// skip button, and a next button that stays hidden. Made by the onboarding; main thread.

#include "GUI/Onboarding/OnboardingStep.h"

namespace onboarding {

class FirstStepOnboarding : public OnboardingStep {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "stepOne";
    static StepTraits pageTraits();

    explicit FirstStepOnboarding(QWidget* parent = nullptr);

    // To the second page.
    void showNextStep() override;
};

} // namespace onboarding
