/*
 * Turns a step key into a shown tutorial mask and turns the mask's closing notices back into the
 * caller's actions. The three present operations share one path: look the key up, make a new
 * current mask, fill in its fields, show it, then store the actions. The notices come back through
 * the delegate interface, write a diagnostic line, and reach a stored action only if the sender is
 * still the current mask. That identity check, together with the release of the previous mask,
 * keeps one step from driving the next.
 */
#include "GUI/Onboarding/TutorialManager.h"

#include <algorithm>

#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/Flags/TutorialContent.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "Platform/Logger.h"

namespace onboarding {

namespace {

// The step's texts, translated, in the order the card type shows them.
void setTexts(tutorial::TutorialMask& mask, const tutorial::TutorialContent& content, bool actionOrder) {
    const QString title = toolkit::Texts::get(content.title);
    const QString description = toolkit::Texts::get(content.content);
    const QString action = toolkit::Texts::get(content.action);
    if (actionOrder) {
        // The diagnostic lines quote primaryText, so for an action card they show the step's
        // content instead of its title.
        mask.primaryText = description;
        mask.secondaryText = action;
        mask.tertiaryText = title;
    } else {
        mask.primaryText = title;
        mask.secondaryText = description;
        mask.tertiaryText = action;
    }
    // A file name, not a text.
    mask.gifImage = content.image;
}

} // namespace

TutorialManager& TutorialManager::shared() {
    // Never destroyed: masks and actions may still refer to it while the process ends.
    static auto* manager = new TutorialManager();
    return *manager;
}

// This manager is not a QObject, so a TutorialDelegateRef cannot notice its destruction; the masks
// have to be told here. A mask that has since been given another delegate keeps it.
TutorialManager::~TutorialManager() {
    for (const QPointer<tutorial::TutorialMask>& mask : masks_)
        if (mask && mask->delegate() == this) mask->setDelegate(nullptr);
}

std::optional<tutorial::TutorialContent> TutorialManager::contentOf(const QString& key) {
    std::optional<tutorial::TutorialContent> content = tutorial::scene3dTutorialContents().find(key);
    if (!content)
        VMR_LOG_WARNING("tutorial step '%s' is not in the step table: nothing is presented", qPrintable(key));
    return content;
}

void TutorialManager::presentTutorial(QWidget* targetView, const QString& key,
                                      const QColor& targetHolderColor, bool isTapRecognizerForTargetView,
                                      CardType cardType, BotType botType, BotSide botSide, bool isWelcomeStep,
                                      bool isShowingClose, bool isEndedStep, Action targetCompletion,
                                      Action botCompletion, Action homeCompletion) {
    // The lookup comes before newMask, which already records the key and takes the previous mask
    // down; an unknown key must return before that.
    const std::optional<tutorial::TutorialContent> content = contentOf(key);
    if (!content) return;
    tutorial::TutorialMask& mask = newMask(key);
    mask.setTargetView(targetView);
    setTexts(mask, *content, cardType == CardType::Action);
    mask.cardType = cardType;
    mask.botType = botType;
    mask.botSide = botSide;
    mask.targetHolderColor = targetHolderColor;
    mask.isTapRecognizerForTargetView = isTapRecognizerForTargetView;
    mask.isShowingClose = isShowingClose;
    mask.isWelcomeStep = isWelcomeStep;
    mask.isEndedStep = isEndedStep;
    mask.show();
    // The parameters hide the members of the same name, so without this-> each would be moved onto
    // itself and the stored actions would stay as they were.
    this->targetCompletion = std::move(targetCompletion);
    this->botCompletion = std::move(botCompletion);
    this->homeCompletion = std::move(homeCompletion);
}

void TutorialManager::presentTutorialOnCollectionCell(toolkit::CollectionView* collectionView,
                                                      const toolkit::IndexPath& indexPath, const QString& key,
                                                      const QColor& targetHolderColor,
                                                      bool isTapRecognizerForTargetView, CardType cardType,
                                                      BotType botType, double targetHolderMultiplier,
                                                      BotSide botSide, bool isShowingClose,
                                                      Action targetCompletion, Action botCompletion) {
    const std::optional<tutorial::TutorialContent> content = contentOf(key);
    if (!content) return;
    tutorial::TutorialMask& mask = newMask(key);
    QWidget* cell = collectionView
                        ? collectionView->visibleCell(toolkit::IndexPath{indexPath.section, indexPath.item})
                        : nullptr;
    // The cell is the target as it is: the mask keeps its own tint rather than the cell's.
    const QColor defaultTint = mask.targetTintColor;
    mask.setTargetView(cell);
    // Must follow setTargetView: it puts back the tint read before that call, whatever the call
    // set.
    mask.targetTintColor = defaultTint;
    mask.targetHolderRadius = kCellHolderRadius;
    mask.targetHolderMultiplier = targetHolderMultiplier;
    setTexts(mask, *content, cardType == CardType::Action);
    mask.cardType = cardType;
    mask.botType = botType;
    mask.botSide = botSide;
    mask.targetHolderColor = targetHolderColor;
    mask.isTapRecognizerForTargetView = isTapRecognizerForTargetView;
    mask.isShowingClose = isShowingClose;
    mask.show();
    // homeCompletion keeps the action of an earlier presentation, and an endTutorial notice from
    // this mask would run that one.
    this->targetCompletion = std::move(targetCompletion);
    this->botCompletion = std::move(botCompletion);
}

void TutorialManager::presentTutorialEndStep(QWidget* targetView, const QString& key, Action homeCompletion) {
    const std::optional<tutorial::TutorialContent> content = contentOf(key);
    if (!content) return;
    tutorial::TutorialMask& mask = newMask(key);
    mask.setTargetView(targetView);
    setTexts(mask, *content, false);
    // The bot type, bot side and holder colour are not set here, so the mask's own defaults apply.
    mask.cardType = CardType::End;
    mask.isTapRecognizerForTargetView = true;
    mask.isShowingClose = false;
    mask.isEndedStep = true;
    mask.show();
    this->homeCompletion = std::move(homeCompletion);
}

tutorial::TutorialMask& TutorialManager::newMask(const QString& key) {
    reference_ = key;
    // Runs while tutorial_ still points to the previous mask; before the first step it is null and
    // letGo returns at once.
    letGo(tutorial_);
    // Drops only masks already deleted. One that letGo has just passed to deleteLater still
    // exists, so its entry stays until a later call.
    std::erase_if(masks_, [](const QPointer<tutorial::TutorialMask>& mask) { return mask.isNull(); });
    auto* mask = new tutorial::TutorialMask();
    mask->setDelegate(this);
    tutorial_ = mask;
    masks_.emplace_back(mask);
    return *mask;
}

void TutorialManager::letGo(tutorial::TutorialMask* mask) {
    if (!mask) return;
    // The cast also gives null for a null container, so a mask that was never placed takes the
    // branch below.
    auto* window = qobject_cast<toolkit::Window*>(mask->containerView());
    if (!window) {
        // Never on screen (no window to show it in): nobody else owns it.
        mask->setDelegate(nullptr);
        // Deletion waits for the event loop, so a mask whose own notice led to this call is not
        // destroyed while its code is still running.
        mask->deleteLater();
        return;
    }
    // A mask on its way out finishes its fade and removes itself; one gone already is the
    // window's to delete.
    if (mask->isDismissing() || !window->overlays().contains(mask)) return;
    // Cleared before the removal, so that nothing the mask sends while being removed reaches this
    // manager.
    mask->setDelegate(nullptr);
    window->overlays().remove(mask);
}

bool TutorialManager::isCurrent(const QWidget* mask) const {
    // The null test matters once the current mask is deleted: tutorial_ is then null too, and a
    // null sender would otherwise compare equal.
    return mask && mask == tutorial_.data();
}

QString TutorialManager::cardLine(const QWidget* mask, const char* ending) const {
    const auto* sender = qobject_cast<const tutorial::TutorialMask*>(mask);
    // A null sender, or one that is not a TutorialMask, falls back to the current mask; with
    // neither, the text is empty. A primary text of "Hello" gives "Tutorial Card Hello dismissed."
    const tutorial::TutorialMask* source = sender ? sender : tutorial_.data();
    const QString primary = source ? source->primaryText : QString();
    return QStringLiteral("Tutorial Card ") + primary + QLatin1String(ending);
}

void TutorialManager::run(const Action& action) {
    const Action copy = action;
    // An empty slot is skipped, since calling an empty std::function throws.
    if (copy) copy();
}

void TutorialManager::willDismiss(QWidget* mask, bool) {
    tutorial::debugLine(cardLine(mask, " will dismiss."));
}

// The tap flag is ignored: targetCompletion runs even when the target was not tapped, so a caller
// that wants no continuation has to empty the slot first.
void TutorialManager::didDismiss(QWidget* mask, bool) {
    tutorial::debugLine(cardLine(mask, " dismissed."));
    if (isCurrent(mask)) run(targetCompletion);
}

void TutorialManager::didDismissAfterTapBot(QWidget* mask, bool) {
    tutorial::debugLine(cardLine(mask, " dismissed and show its gif."));
    if (isCurrent(mask)) run(botCompletion);
}

void TutorialManager::endTutorial(QWidget* mask, bool) {
    tutorial::debugLine(QStringLiteral("Accueil"));
    if (isCurrent(mask)) run(homeCompletion);
}

} // namespace onboarding
