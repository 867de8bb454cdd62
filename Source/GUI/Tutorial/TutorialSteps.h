#pragma once
// The 58 steps of the guided tutorial in the editor as one table: for each step what its
// presenter announces to the core, what it points at, how its mask looks, which step
// flags it writes and what it prepares in the editor. GuidedTutorial runs every row by
// the same recipe. Also the fixed order in which a re-show looks for the first armed step
// and the control each key leaves enabled while its action runs. Constant data.

#include <optional>
#include <span>
#include <vector>

#include "GUI/Onboarding/TutorialTypes.h"
#include "GUI/Tutorial/TutorialEditorHost.h"

namespace tutorial {

// What a step points at.
struct TutorialStepTarget {
    enum class Kind {
        Control, // an editor control (role)
        Cell,    // the browser's cell at section 0, item
        Blank,   // a new view of zero frame: a card without target
    };
    Kind kind = Kind::Blank;
    TutorialControl role = TutorialControl::Plan;
    int item = 0;
};

// One thing a presenter does after its flag check, in the row's order.
enum class TutorialPreparation {
    WriteDisarms,      // false under the row's disarmed keys
    WriteArms,         // true under the row's armed keys
    ResetWelcomeFlags, // the editor's welcome reset (the welcome's disarms)
    RestrictToWallDimension,
    RestrictToDimensions,
    RestrictToNothing,
    EmptyKey,     // setTutorialKey("")
    CloseBrowser, // deselect the sender button, then close the browser
    BrowserToTop, // the browser's collection to offset zero, animated
    ClearSelection,
    EndUserAction,             // isTutoUserAction false
    StopWallDimensionChanging, // deselect WallDimension; the core stops changing it
    HideAltitudeSlider,        // deselect Altitude; hide the contextual slider
};

struct TutorialStepSpec {
    const char* key;
    // The number given to the core's beginTutorialStep, when the core judges the step.
    std::optional<int> coreStep;
    TutorialStepTarget target;
    // White at this alpha.
    double highlightAlpha = 1.0;
    bool tap = false;
    onboarding::CardType card = onboarding::CardType::Main;
    onboarding::BotType bot = onboarding::BotType::Normal;
    onboarding::BotSide side = onboarding::BotSide::Left;
    bool close = false;
    std::vector<const char*> disarms;
    std::vector<const char*> arms;
    std::vector<TutorialPreparation> preparations;
    // The presenter's own trace line, written before anything else (the room errors).
    const char* traceLine = nullptr;
    // Clears the core's selection before the flag check, whatever the flag.
    bool clearsSelectionFirst = false;
    // The closing step: the end-step presentation (End card, tap on, no close).
    bool isEnd = false;
};

// The 58 rows in tutorial order.
std::span<const TutorialStepSpec> tutorialSteps();
// The row of `key`, or null.
const TutorialStepSpec* findTutorialStep(const QString& key);
// The keys in the order a re-show searches them for the first armed step.
const std::vector<const char*>& tutorialReshowOrder();
// The control left enabled while the action of `tutorialKey` runs; none for the other
// keys and the empty key.
std::optional<TutorialControl> tutorialTargetControl(const QString& tutorialKey);

} // namespace tutorial
