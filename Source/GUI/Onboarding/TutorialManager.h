#pragma once
// The one object through which the editor presents the steps of the guided tutorial. For
// each step the editor names the step key, the control to point at and how the step
// looks; the manager looks the step's texts up in the editor's step table, translates
// them, builds a TutorialMask with its card, bot and options, shows it, and keeps the
// three actions with which the editor wants to continue. The mask reports the end of the
// step to the manager, its delegate, and the manager runs the matching action: the
// editor never holds the mask.
//
// One step after another: the editor calls one of the three present operations; the mask
// later sends willDismiss and then didDismiss (targetCompletion), didDismissAfterTapBot
// (botCompletion) or endTutorial (homeCompletion). Each notice writes a diagnostic line
// first. An action is not cleared once it ran: a repeated notice runs it again, until a
// presentation replaces it. Code that takes a step off without continuing (the editor, the
// trophy screen) empties targetCompletion and botCompletion, then completes tutorial()
// without a target tap.
//
// Only the current mask (the one presented last) drives the tutorial: a notice from an
// older one, late or repeated, writes its line and nothing more, so it cannot run the
// actions of the step that followed it. A presentation lets the previous mask go: one
// still on screen and not leaving is taken off at once, without notices (left there, its
// full-window dim would cover the editor again once the new mask goes, and its taps would
// drive the new step); one already fading finishes its fade.
//
// A key that is not in the table presents nothing and changes nothing; the manager logs a
// warning naming it, since a mistyped key would otherwise stall the tutorial silently.
//
// The application uses shared(), made on first use and kept for the process; tests make
// their own. The masks are owned by the window's overlays once shown (by the manager
// before, or when there is no window to show them in): tutorial() reads null once the
// current mask has left the screen and been deleted. Main thread.

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "GUI/Onboarding/TutorialDelegate.h"
#include "GUI/Onboarding/TutorialTypes.h"

class QWidget;

namespace toolkit {
class CollectionView;
struct IndexPath;
} // namespace toolkit

namespace tutorial {
class TutorialMask;
struct TutorialContent;
} // namespace tutorial

namespace onboarding {

class TutorialManager : public TutorialDelegate {
public:
    using Action = std::function<void()>;

    // The holder radius of a step that points at a catalogue cell, in points.
    static constexpr double kCellHolderRadius = 65;

    static TutorialManager& shared();

    TutorialManager() = default;
    // Masks still alive stop telling this manager anything.
    ~TutorialManager() override;
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    // The key of the step presented last (none before the first).
    const std::optional<QString>& reference() const { return reference_; }
    // The mask of the step presented last, while it exists.
    tutorial::TutorialMask* tutorial() const { return tutorial_; }

    Action targetCompletion;
    Action botCompletion;
    Action homeCompletion;

    // A step pointing at `targetView`. For the card type Action the mask's texts are the
    // step's content, action and title; for every other type its title, content and
    // action. The three actions replace the stored ones (an empty one empties its slot).
    void presentTutorial(QWidget* targetView, const QString& key, const QColor& targetHolderColor,
                         bool isTapRecognizerForTargetView, CardType cardType, BotType botType,
                         BotSide botSide, bool isWelcomeStep, bool isShowingClose, bool isEndedStep,
                         Action targetCompletion, Action botCompletion, Action homeCompletion);

    // A step pointing at the cell `collectionView` shows for `indexPath`: the cell is the
    // mask's target as it is (the mask keeps its own target tint), with a holder of
    // kCellHolderRadius and `targetHolderMultiplier`. An item off screen has no cell, and
    // the mask then has no target. Only the target and bot actions are replaced.
    void presentTutorialOnCollectionCell(toolkit::CollectionView* collectionView,
                                         const toolkit::IndexPath& indexPath, const QString& key,
                                         const QColor& targetHolderColor, bool isTapRecognizerForTargetView,
                                         CardType cardType, BotType botType, double targetHolderMultiplier,
                                         BotSide botSide, bool isShowingClose, Action targetCompletion,
                                         Action botCompletion);

    // The closing step: an End card, completed only by a tap on the target, no close
    // button, and the large home button titled with the step's action text. Only the home
    // action is replaced: the target and bot actions of the step before stay armed.
    void presentTutorialEndStep(QWidget* targetView, const QString& key, Action homeCompletion);

    // The mask's notices.
    void willDismiss(QWidget* mask, bool didTapTarget) override;
    void didDismiss(QWidget* mask, bool didTapTarget) override;
    void didDismissAfterTapBot(QWidget* mask, bool didTapTarget) override;
    void endTutorial(QWidget* mask, bool didTapTarget) override;

private:
    // The step's content, or none (with a warning) for a key the table lacks.
    static std::optional<tutorial::TutorialContent> contentOf(const QString& key);
    // Records the key, lets the previous mask go and makes the new current mask, told to
    // this manager.
    tutorial::TutorialMask& newMask(const QString& key);
    void letGo(tutorial::TutorialMask* mask);
    bool isCurrent(const QWidget* mask) const;
    // "Tutorial Card <primary text><ending>", with the sending mask's primary text.
    QString cardLine(const QWidget* mask, const char* ending) const;
    // Runs a copy: the action may present the next step, which replaces the stored one.
    static void run(const Action& action);

    std::optional<QString> reference_;
    QPointer<tutorial::TutorialMask> tutorial_;
    // Every mask made and not yet deleted, so that none is left with a dangling delegate.
    std::vector<QPointer<tutorial::TutorialMask>> masks_;
};

} // namespace onboarding
