#pragma once
// The rows of the step table in two halves (TutorialSteps.cpp joins them), and the small
// helpers their rows are written with. Private to the table's files.

#include <vector>

#include "GUI/Tutorial/TutorialSteps.h"

namespace tutorial::step_rows {

using onboarding::BotSide;
using onboarding::BotType;
using onboarding::CardType;
using StepPrep = TutorialPreparation;
using StepRole = TutorialControl;
using StepKind = TutorialStepTarget::Kind;

inline constexpr double kDimmedHighlight = 0.9;

inline TutorialStepTarget controlTarget(StepRole role) {
    return {StepKind::Control, role, 0};
}
inline TutorialStepTarget cellTarget(int item) {
    return {StepKind::Cell, StepRole::Plan, item};
}
inline TutorialStepTarget blankStepTarget() {
    return {StepKind::Blank, StepRole::Plan, 0};
}

// Most presenters only write their flags: the disarms, then the arms.
inline const std::vector<StepPrep> kStepFlagsOnly{StepPrep::WriteDisarms, StepPrep::WriteArms};

// Rows 1 to 28: the ground floor (room, door, sofa); rows 29 to 58: the texture, the
// upper storey, the roof and the end.
std::vector<TutorialStepSpec> groundFloorSteps();
std::vector<TutorialStepSpec> upperFloorSteps();

} // namespace tutorial::step_rows
