// The tutorial mask's touches and the end of its step: the recognizers on its pieces, the
// card closed, re-opened and enlarged, the bot dragged and snapped to a side, and the three
// ways a step ends.
#include <QPointer>

#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/WelcomeView.h"

namespace tutorial {

namespace {

using Gesture = toolkit::GestureRecognizer;
using Action = void (TutorialMask::*)(Gesture&);

// One tap of one finger on `view`, running `action` of the mask. The view takes clicks
// again, and keeps them: a click on a piece never reaches the mask's own recognizer.
toolkit::TapRecognizer* addTap(QWidget* view, TutorialMask* mask, Action action) {
    auto* tap = new toolkit::TapRecognizer(view);
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    tap->addTarget(mask, [mask, action](Gesture& gesture) { (mask->*action)(gesture); });
    view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    view->setAttribute(Qt::WA_NoMousePropagation);
    return tap;
}

} // namespace

// Carries the bot's leading value for the snap's spring: an animation of its own, which a
// new drag stops without touching the mask's other animations.
class BotSnapDriver : public QObject {
    Q_OBJECT
    Q_PROPERTY(double leading READ leading WRITE setLeading)
public:
    explicit BotSnapDriver(TutorialMask* mask) : QObject(mask), mask_(mask) {
        setObjectName(QStringLiteral("botSnapDriver"));
    }
    double leading() const { return mask_->botViewLeadingConstraint.constant(); }
    void setLeading(double leading) { mask_->botViewLeadingConstraint.setConstant(leading); }

private:
    TutorialMask* mask_;
};

// --- Wiring

void TutorialMask::addGestures() {
    if (botView_) {
        addTap(botView_, this, &TutorialMask::didTapBot);
        auto* pan = new toolkit::PanRecognizer(botView_);
        pan->addTarget(this, [this](Gesture& gesture) { didPanBot(gesture); });
    }
    if (closeButton_ && isShowingClose) addTap(closeButton_, this, &TutorialMask::didTapClose);
    if (tutorialCard_) addTap(tutorialCard_, this, &TutorialMask::didTapExpand);
    if (homeButton_) {
        // The button has no action of its own; its click is left to whoever watches it.
        addTap(homeButton_, this, &TutorialMask::didTapHome)->setCancelsTouchesInView(false);
    }
    if (hiddenTargetHolderView_) {
        if (!isTapRecognizerForTargetView) {
            auto* tap = new toolkit::TapRecognizer(this);
            tap->addTarget(this, [this](Gesture& gesture) { tapGestureSelectorWithTapGesture(gesture); });
        }
        addTap(hiddenTargetHolderView_, this, &TutorialMask::tapGestureSelectorWithTapGesture);
        // A click on a piece's part inside the hole belongs to the piece: the mask's own
        // filter sees it before the target's recognizers do.
        hiddenTargetHolderView_->installEventFilter(this);
    }
    installEventFilter(this);
}

void TutorialMask::tapGestureSelectorWithTapGesture(Gesture& gesture) {
    const bool didTapTarget = gesture.view() && gesture.view() == hiddenTargetHolderView_;
    completeTutorialStepWithAnimated(true, didTapTarget);
}

void TutorialMask::didTapBot(Gesture&) {
    if ((botType == BotType::Play || botType == BotType::Info) && cardSize == CardSize::Normal)
        completeTutorialStepForShowGifWithAnimated(true, false);
    if (cardSize == CardSize::Small) changeCardSize(CardSize::Normal, false);
}

void TutorialMask::didTapClose(Gesture&) {
    isExpanded = false;
    changeCardSize(CardSize::Small, true);
}

void TutorialMask::didTapExpand(Gesture&) {
    if (cardType != CardType::Gif) return;
    isExpanded = !isExpanded;
    expandCard(isExpanded);
}

void TutorialMask::didTapExpandButton(QWidget*) {
    isExpanded = !isExpanded;
    expandCard(isExpanded);
}

void TutorialMask::didTapHome(Gesture&) {
    debugLine(QString::fromUtf8(kHomeLine));
    endTutorialWithAnimated(false, false);
}

// --- The card's sizes

void TutorialMask::animateLayout(double duration, std::function<void()> completion) {
    toolkit::setNeedsLayout(this);
    toolkit::Animator::shared().animateLayout(this, duration, std::move(completion));
}

void TutorialMask::changeCardSize(CardSize size, bool hideClose) {
    cardSize = size;
    if (size == CardSize::Small) {
        if (tutorialCard_) tutorialCard_->setCardSize(cardType, size, hideClose);
        tutorialCardWidthConstraint.setConstant(0);
        tutorialCardHeightConstraint.setConstant(0);
    } else {
        tutorialCardWidthConstraint.setConstant(cardWidth);
        tutorialCardHeightConstraint.setConstant(cardHeight);
    }
    if (closeButton_) closeButton_->setHidden(hideClose);
    QPointer<TutorialMask> guard(this);
    animateLayout(kCardSizeDuration, [guard, size, hideClose] {
        // The content comes back once the card has grown.
        if (!guard || size == CardSize::Small || !guard->tutorialCard_) return;
        guard->tutorialCard_->setCardSize(guard->cardType, size, hideClose);
    });
}

void TutorialMask::expandCard(bool expanded) {
    cardSize = expanded ? CardSize::Big : CardSize::Normal;
    if (!containerView_) return;
    const toolkit::SizeClass::Case sizeClass = toolkit::SizeClass::caseOf(this);
    const bool regular = sizeClass == toolkit::SizeClass::Case::RR;
    const bool pad = toolkit::DeviceProfile::current().idiom() == toolkit::DeviceProfile::Idiom::Pad;
    const double available = pad ? static_cast<double>(containerView_->width()) : width();
    double bigWidth = kCompactExpandedWidth;
    if (sizeClass == toolkit::SizeClass::Case::CR)
        bigWidth = available - 2 * margin_ - kExpandedWidthAllowance;
    else if (regular)
        bigWidth = kRegularExpandedWidth;
    const double bigHeight = gifRatio && *gifRatio > 0
                                 ? bigWidth / *gifRatio
                                 : cardHeight * (regular ? kRegularExpandedGrowth : kCompactExpandedGrowth);
    tutorialCardWidthConstraint.setConstant(expanded ? bigWidth : cardWidth);
    tutorialCardHeightConstraint.setConstant(expanded ? bigHeight : cardHeight);
    animateLayout(kExpandDuration);
}

void TutorialMask::resizeCard(CardSize size, bool hidePieces, double duration) {
    isExpanded = false;
    const bool small = size == CardSize::Small;
    if (tutorialCard_) {
        // The card's own size; the mask's record stays what its controls made it.
        tutorialCard_->setCardSize(cardType, size, small);
        tutorialCardWidthConstraint.setConstant(small ? 0 : computeCardWidth());
    }
    if (closeButton_ && isShowingClose) closeButton_->setHidden(hidePieces);
    if (welcomeView_ && isWelcomeStep) welcomeView_->setHidden(hidePieces);
    if (small) {
        tutorialCardHeightConstraint.setConstant(0);
    } else {
        layoutForBotSide(botSide);
        if (tutorialCard_) {
            tutorialCard_->setContentHidden(false);
            tutorialCard_->setCardType(cardType);
            tutorialCard_->applyCardType(cardType);
            tutorialCard_->configure(cardType, primaryText, secondaryText, tertiaryText, gifImage);
        }
        tutorialCardHeightConstraint.setConstant(cardHeight);
    }
    animateLayout(duration);
}

// --- The bot's drag

double TutorialMask::botLeadingFor(BotSide side) const {
    const QRectF safe = safeArea();
    const QMarginsF insets = toolkit::DeviceProfile::current().safeAreaInsets();
    if (side == BotSide::Right) return safe.right() - insets.right() - kBotSide - kBotLeading;
    return safe.left() - insets.left() + kBotLeading;
}

void TutorialMask::didPanBot(Gesture& gesture) {
    if (auto* pan = qobject_cast<toolkit::PanRecognizer*>(&gesture)) handleBotPan(*pan);
}

void TutorialMask::handleBotPan(toolkit::PanRecognizer& gesture) {
    if (!gesture.view() || !botView_) return;
    const QPointF travel = gesture.translation();
    botViewTopConstraint.setConstant(botViewTopConstraint.constant() + travel.y());
    botViewLeadingConstraint.setConstant(botViewLeadingConstraint.constant() + travel.x());
    if (containerView_) {
        // Pulled back by what the bot, as last laid out, overshot of the safe area.
        const QRectF frame(botView_->geometry());
        const QRectF safe = safeArea();
        if (frame.bottom() > safe.bottom())
            botViewTopConstraint.setConstant(botViewTopConstraint.constant() -
                                             (frame.bottom() - safe.bottom()));
        if (frame.top() < safe.top())
            botViewTopConstraint.setConstant(botViewTopConstraint.constant() + (safe.top() - frame.top()));
        if (frame.right() > safe.right())
            botViewLeadingConstraint.setConstant(botViewLeadingConstraint.constant() -
                                                 (frame.right() - safe.right()));
        if (frame.left() < safe.left())
            botViewLeadingConstraint.setConstant(botViewLeadingConstraint.constant() +
                                                 (safe.left() - frame.left()));
    }
    gesture.setTranslation(QPointF());
    toolkit::setNeedsLayout(this);
    toolkit::layoutIfNeeded(this);

    switch (gesture.state()) {
    case Gesture::State::Began:
        // A snap still under way ends where it is: the bot is the finger's again.
        if (snapDriver_) toolkit::Animator::shared().stop(snapDriver_);
        resizeCard(CardSize::Small, true, kDragHideDuration);
        break;
    case Gesture::State::Ended:
    case Gesture::State::Cancelled: {
        if (!botView_) break;
        const bool right = QRectF(botView_->geometry()).center().x() >= width() / 2.0;
        const BotSide side = right ? BotSide::Right : BotSide::Left;
        if (!snapDriver_) snapDriver_ = new BotSnapDriver(this);
        toolkit::Animator::Timing timing;
        timing.duration = kSnapDuration;
        timing.spring = toolkit::Spring{kSnapDamping, kSnapVelocity};
        QPointer<TutorialMask> guard(this);
        toolkit::Animator::shared().animate(snapDriver_, "leading", botLeadingFor(side), timing,
                                            [guard, side](bool finished) {
                                                if (guard && finished) guard->finishBotSnap(side);
                                            });
        break;
    }
    default:
        break;
    }
}

void TutorialMask::finishBotSnap(BotSide side) {
    botSide = side;
    resizeCard(CardSize::Normal, false, kCardBackDuration);
    if (!containerView_ || !tutorialCard_ || !botView_) return;
    const QRectF safe = safeArea();
    // Where the layout puts the card: hanging from the bot's top.
    const double cardBottom = safe.top() + botViewTopConstraint.constant() +
                              tutorialCardTopConstraint.constant() + tutorialCardHeightConstraint.constant();
    if (cardBottom <= safe.bottom()) return;
    botViewTopConstraint.setConstant(botViewTopConstraint.constant() - (cardBottom - safe.bottom()));
    animateLayout(kBotLiftDuration);
}

// --- The end of a step

void TutorialMask::completeTutorialStepWithAnimated(bool, bool didTapTarget) {
    dismiss(false, didTapTarget);
}

void TutorialMask::completeTutorialStepForShowGifWithAnimated(bool, bool didTapTarget) {
    dismiss(true, didTapTarget);
}

void TutorialMask::endTutorialWithAnimated(bool, bool didTapTarget) {
    QPointer<TutorialMask> guard(this);
    if (onboarding::TutorialDelegate* d = delegate()) d->willDismiss(this, didTapTarget);
    if (!guard) return;
    if (onboarding::TutorialDelegate* d = delegate()) d->endTutorial(this, didTapTarget);
}

void TutorialMask::dismiss(bool afterTapBot, bool didTapTarget) {
    QPointer<TutorialMask> guard(this);
    if (onboarding::TutorialDelegate* d = delegate()) d->willDismiss(this, didTapTarget);
    if (!guard) return;
    // A mask already on its way out is told about again, and nothing more happens to it.
    if (!dismissing_) {
        dismissing_ = true;
        // From here on clicks go to whatever lies under the mask.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        pulseWanted_ = false;
        updatePulse();
        rippleFrame_.reset();
        update();
        animateDismissal();
    }
    if (!guard) return;
    if (onboarding::TutorialDelegate* d = delegate()) {
        if (afterTapBot)
            d->didDismissAfterTapBot(this, didTapTarget);
        else
            d->didDismiss(this, didTapTarget);
    }
    if (!guard || !didTapTarget) return;
    // A copy: the follow-up may clear the mask's own.
    const std::function<void()> followUp = afterTapBot ? onTapThroughBot : onTapThroughTarget;
    if (followUp) followUp();
}

void TutorialMask::animateDismissal() {
    std::vector<toolkit::PropertyChange> first = {{this, "holderScale", kDismissHolderScale}};
    if (tutorialCard_) {
        first.push_back({tutorialCard_, "scale", kDismissCardScale});
        first.push_back({tutorialCard_, "alpha", 0.0});
    }
    const std::vector<toolkit::Animator::Keyframe> keyframes = {
        {0.0, kDismissFirstShare, first},
        {kDismissFirstShare, 1.0 - kDismissFirstShare, {{this, "alpha", 0.0}}},
    };
    QPointer<TutorialMask> guard(this);
    toolkit::Animator::shared().animateKeyframes(
        keyframes, {.duration = kDismissDuration, .curve = toolkit::Curve::Linear}, [guard](bool) {
            if (guard) guard->removePieces();
        });
}

// Deleted later, not now: the dismissal may have begun inside one of their recognizers.
void TutorialMask::removePieces() {
    removeRingView();
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            widget->hide();
            widget->deleteLater();
        }
    tutorialCard_ = nullptr;
    botView_ = nullptr;
    closeButton_ = nullptr;
    welcomeView_ = nullptr;
    homeButton_ = nullptr;
    hiddenTargetHolderView_ = nullptr;
    holderFrame_.reset();
    copyFrame_.reset();
    targetCopy_ = QImage();
    if (containerView_)
        containerView_->overlays().remove(this);
    else
        hide();
}

} // namespace tutorial

#include "TutorialMaskGestures.moc"
