#pragma once
// The onboarding's second page ("stepTwo"): the same house in 3D. One description text, a
// skip button, and previous and next buttons that stay hidden. Made by the onboarding;
// main thread.

#include "GUI/Onboarding/OnboardingStep.h"

namespace onboarding {

class SecondStepOnboarding : public OnboardingStep {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "stepTwo";
    static StepTraits pageTraits();

    explicit SecondStepOnboarding(QWidget* parent = nullptr);

    // To the first page.
    void showPreviousStep() override;
    // To the third page.
    void showNextStep() override;
};

} // namespace onboarding
