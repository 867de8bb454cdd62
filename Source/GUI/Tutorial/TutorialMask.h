#pragma once
// The overlay of one guided-tutorial step: it dims the whole window, cuts a round hole
// around the step's target so the real target shows through, pulses a white ring around
// the hole, and arranges the step's pieces over the dim: the bot near the top, the card
// hanging beside it, the close button on the card's upper corner, the welcome panel above
// the card and the home button.
//
// The dim, the hole, the ripple, the holder disc and the target's snapshot are painted by
// the mask itself, every one of them clipped by the hole (the mask's rectangle and the
// hole's circle, even-odd); the hidden holder, a transparent child over the hole, takes
// the clicks meant for the target, so that the real target's own action never runs. The
// pieces are child widgets; a piece overlapping the hole is cut by the same circle in its
// painting only (clicks there still reach it).
//
// The tutorial manager creates one mask per step, fills its properties, sets its target
// and calls show() once. The mask goes into the stacking mask slot of the key window's
// overlays (the next step's mask may come up while this one fades) and covers the window,
// following its resizes; the hole, the holder and the snapshot keep their first geometry.
// Without a key window it is added nowhere. A step without a target still gets its
// pieces, around a target of no size, so the user keeps the bot, the card and the home
// button.
//
// The mask is modal: only the bot (tap and drag), the close button, the card, the home
// button and the target's square take clicks, each through its own recognizer; a click
// anywhere else stays with the mask, and completes the step too unless only the target
// may. The card closes (close button), re-opens (bot), grows (card or expand button) and
// hides while the bot is dragged; the bot snaps to the nearer side when let go.
//
// A step ends in one of three ways, each told to the delegate: the normal dismissal (a tap
// on the target or the dim, or from outside), the bot's dismissal (a play or info bot with
// an open card), and the end of the tutorial (the home button; the mask stays until the
// step is completed). A dismissal fades the mask out over 0.5 s, taking no more clicks
// from its start, then removes its pieces and leaves the overlay host. Completing a mask
// already dismissed tells the delegate again and changes nothing else.
//
// The pulse repeats until the mask goes, and rests while the application is inactive or
// the window hidden. Its frames repaint only the ring's box; while something else in the
// window draws frames (the editor's render view), they are painted with that redraw
// rather than costing the window a composition of their own, which over a GL view is a
// whole window's worth of work. In a window that already composes GL views, the pulsing
// ring (ripple and holder) is drawn in a small GL view of its own over the ring's box,
// composed over the dim with its transparency: a repaint of the backing store there would
// make the window copy and upload all of it at every pulse frame. The view goes when the
// pulse rests or the mask is dismissed (a GL view inside would keep the mask from fading),
// and the mask paints the ring itself again, as it does wherever GL is missing. Owned by the window's overlay
// host once shown (by its creator before), which deletes it after its dismissal: whoever keeps it holds a
// QPointer. Main thread.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "GUI/Onboarding/TutorialDelegate.h"
#include "GUI/Onboarding/TutorialTypes.h"
#include "GUI/Toolkit/Layout.h"
#include "Platform/Clock.h"

class QLabel;
class QPainter;

namespace toolkit {
class AppLifecycle;
class AttributedLabel;
class Button;
class GestureRecognizer;
class PanRecognizer;
class Window;
} // namespace toolkit

namespace onboarding {
class TutoCloseButton;
class TutorialCard;
} // namespace onboarding

namespace tutorial {

class BotView;
class WelcomeView;

// The lines `label`'s text takes at the label's width in its font, rounded up; 0 for a
// label without text.
int lineCount(const QLabel& label);
int lineCount(const toolkit::AttributedLabel& label);

class TutorialMask : public QWidget, public toolkit::Layoutable, public onboarding::TutorialDelegate {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(double rippleAlpha READ rippleAlpha WRITE setRippleAlpha)
    Q_PROPERTY(double rippleScale READ rippleScale WRITE setRippleScale)
    Q_PROPERTY(double holderScale READ holderScale WRITE setHolderScale)
public:
    using CardType = onboarding::CardType;
    using CardSize = onboarding::CardSize;
    using BotSide = onboarding::BotSide;
    using BotType = onboarding::BotType;

    static constexpr double kDimAlpha = 0.5;
    static constexpr double kFadeInDuration = 0.5;
    static constexpr double kPulseDuration = 1.0;
    static constexpr double kPulseRippleAlpha = 0.5;
    static constexpr double kPulseGrowth = 1.1;
    static constexpr double kPulseRippleEndScale = 1.6;
    // How long after the window's last redraw for something else (the editor's frames) the
    // pulse still waits to ride on the next one rather than repaint on its own.
    static constexpr double kPulseRideWindow = 0.1;

    static constexpr double kBotSide = 80;
    static constexpr double kBotTop = 50;
    static constexpr double kBotLeading = 13;
    static constexpr double kCardTop = 25;
    static constexpr double kCardInset = 15;
    static constexpr double kCloseSide = 30;
    static constexpr double kCloseOffset = 7;
    static constexpr double kWelcomeHeight = 39;
    static constexpr double kWelcomeOverlap = 8;
    static constexpr double kHomeSide = 30;
    static constexpr double kHomeEndedWidth = 250;
    static constexpr double kHomeEndedHeight = 60;
    static constexpr double kHomeEndedGap = 50;
    static constexpr double kHomeTop = 8;
    static constexpr double kHomeTopRegular = 16;
    static constexpr double kHomeLeading = 93;
    static constexpr double kHomeLeadingRegular = 101;
    static constexpr double kHomeRadius = 15;
    static constexpr double kHomeEndedRadius = 9;
    static constexpr double kHomeBorderWidth = 2;
    static constexpr const char* kHomeSymbol = "house";

    static constexpr double kRegularCardWidth = 450;
    static constexpr double kCompactCardWidth = 325;
    // Subtracted, with the view bar and three margins, from the width a compact card has.
    static constexpr double kCardWidthAllowance = 7 + 20 + 16;
    static constexpr int kOneLineStackSpacing = 13;
    static constexpr double kCardVerticalPadding = 24;

    // The card closed or re-opened; enlarged or back.
    static constexpr double kCardSizeDuration = 0.3;
    static constexpr double kExpandDuration = 0.5;
    static constexpr double kRegularExpandedWidth = 450 * 1.2;
    static constexpr double kCompactExpandedWidth = 325 * 1.1;
    // Subtracted, with two margins, from the width an enlarged compact card has.
    static constexpr double kExpandedWidthAllowance = 20 + 16;
    static constexpr double kRegularExpandedGrowth = 1.2;
    static constexpr double kCompactExpandedGrowth = 1.1;
    // The bot dragged: the card hides, the bot snaps to a side, the card comes back.
    static constexpr double kDragHideDuration = 0.1;
    static constexpr double kSnapDuration = 0.5;
    static constexpr double kSnapDamping = 0.7;
    static constexpr double kSnapVelocity = 0.7;
    static constexpr double kCardBackDuration = 0.5;
    static constexpr double kBotLiftDuration = 0.3;
    // The dismissal: the holder shrinks and the card swells and fades over the first
    // share, then the mask fades.
    static constexpr double kDismissDuration = 0.5;
    static constexpr double kDismissFirstShare = 0.6;
    static constexpr double kDismissHolderScale = 0.4;
    static constexpr double kDismissCardScale = 1.3;
    static constexpr const char* kHomeLine = "Je tape le bouton de retour à l'accueil";

    TutorialMask();
    ~TutorialMask() override;

    // --- The step's data, in the order the tutorial manager knows it.
    // The key window at creation; null without one.
    QWidget* containerView() const;
    QWidget* targetView() const { return targetView_; }
    onboarding::TutorialCard* tutorialCard() const { return tutorialCard_; }
    BotView* botView() const { return botView_; }
    onboarding::TutoCloseButton* closeButton() const { return closeButton_; }
    WelcomeView* welcomeView() const { return welcomeView_; }
    toolkit::Button* homeButton() const { return homeButton_; }
    // The holder disc, the ripple and the snapshot, painted by the mask: their frames in
    // the mask's points (none before they are made).
    std::optional<QRectF> targetHolderFrame() const { return holderFrame_; }
    QWidget* hiddenTargetHolderView() const { return hiddenTargetHolderView_; }
    std::optional<QRectF> targetRippleFrame() const { return rippleFrame_; }
    std::optional<QRectF> targetCopyFrame() const { return copyFrame_; }
    const QImage& targetCopy() const { return targetCopy_; }

    std::function<void()> onTapThroughTarget;
    std::function<void()> onTapThroughBot;

    bool isTapRecognizerForTargetView = false;
    QColor targetTintColor;
    QColor targetHolderColor = Qt::white;
    double targetHolderRadius = 45;
    double targetHolderMultiplier = 2;
    QString primaryText;
    QString secondaryText;
    QString tertiaryText;
    QString gifImage;
    QColor primaryTextColor;
    QColor secondaryTextColor = Qt::black;
    double primaryTextSize = 20;
    double secondaryTextSize = 17;
    CardType cardType = CardType::Main;
    CardSize cardSize = CardSize::Normal;
    double cardWidth = 0;
    double cardHeight = 0;
    BotSide botSide = BotSide::Left;
    BotType botType = BotType::Normal;
    double margin() const { return margin_; }
    double viewBarWidth() const { return viewBarWidth_; }
    std::optional<double> gifRatio;

    // The constants the mask changes after making them; inactive until then.
    toolkit::LayoutValue tutorialCardWidthConstraint{this, QStringLiteral("tutorialCardWidth"), 0, false};
    toolkit::LayoutValue tutorialCardHeightConstraint{this, QStringLiteral("tutorialCardHeight"), 0, false};
    toolkit::LayoutValue tutorialCardTopConstraint{this, QStringLiteral("tutorialCardTop"), 0, false};
    toolkit::LayoutValue tutorialCardLeadingConstraint{this, QStringLiteral("tutorialCardLeading"), 0, false};
    toolkit::LayoutValue tutorialCardTrailingConstraint{this, QStringLiteral("tutorialCardTrailing"), 0,
                                                        false};
    toolkit::LayoutValue botViewTopConstraint{this, QStringLiteral("botViewTop"), 0, false};
    toolkit::LayoutValue botViewLeadingConstraint{this, QStringLiteral("botViewLeading"), 0, false};
    toolkit::LayoutValue closeButtonLeadingConstraint{this, QStringLiteral("closeButtonLeading"), 0, false};
    toolkit::LayoutValue closeButtonTrailingConstraint{this, QStringLiteral("closeButtonTrailing"), 0, false};
    toolkit::LayoutValue welcomeViewLeadingConstraint{this, QStringLiteral("welcomeViewLeading"), 0, false};
    toolkit::LayoutValue welcomeViewTrailingConstraint{this, QStringLiteral("welcomeViewTrailing"), 0, false};

    bool isExpanded = false;
    bool isShowingClose = true;
    bool isWelcomeStep = false;
    bool isEndedStep = false;

    onboarding::TutorialDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(onboarding::TutorialDelegate* delegate) { delegate_.set(delegate); }

    // --- Building and showing.

    // Records the target; a target whose frame is the zero rectangle makes the radius 0.
    // A button gives its title colour as the target's colour, another view its tint.
    void setTargetView(QWidget* view);

    // Puts the mask on its container, builds it, and fades it in over 0.5 s; the pulse
    // follows. Called once.
    void show();

    void setupViews();
    void addTargetRipple(QPointF centre);
    void addTargetHolder(QPointF centre);
    void addTargetCopy(QPointF centre);
    void cutTargetHole();
    void addBot();
    void addCard();
    void addCloseButton();
    void addWelcomeView();
    void addHomeButton();
    // Hangs the card, the close button and the welcome panel on the bot's side.
    void layoutForBotSide(BotSide side);
    double computeCardWidth();
    double computeCardHeight();

    // --- Touches.

    // Puts the recognizers on the pieces (after setupViews made every piece deaf): tap and
    // pan on the bot, taps on the close button, the card, the home button and the target's
    // square, and on the mask itself unless only the target may complete the step.
    void addGestures();
    // The target's square (true) or the dim (false): the step ends, normal dismissal.
    void tapGestureSelectorWithTapGesture(toolkit::GestureRecognizer& gesture);
    // A play or info bot with an open card ends the step, bot dismissal; a tap on the bot
    // with a closed card re-opens it; otherwise nothing.
    void didTapBot(toolkit::GestureRecognizer& gesture);
    void didPanBot(toolkit::GestureRecognizer& gesture);
    // Moves the bot with the drag, kept inside the safe area; hides the card when the drag
    // begins and snaps the bot to the nearer side when it ends.
    void handleBotPan(toolkit::PanRecognizer& gesture);
    void didTapClose(toolkit::GestureRecognizer& gesture);
    // Only a gif card grows on a tap.
    void didTapExpand(toolkit::GestureRecognizer& gesture);
    void didTapHome(toolkit::GestureRecognizer& gesture);
    // The card's expand button: the card grows or shrinks back, whatever its type.
    void didTapExpandButton(QWidget* sender) override;

    // The mask's own record of the card's size, and the card's dimensions animated to it
    // in 0.3 s; a card re-opened shows its content once grown. `hideClose` hides the close
    // button (and, closed, the card's content).
    void changeCardSize(CardSize size, bool hideClose);
    // Big or normal, in 0.5 s; the width and height an enlarged card takes follow the size
    // class and the picture's ratio.
    void expandCard(bool expanded);
    // The card as the bot's drag shows it (small) and leaves it (normal, with the width
    // recomputed and the height stored), over `duration`; the mask's own record of the size
    // is left alone. `hidePieces` hides the close button and the welcome panel.
    void resizeCard(CardSize size, bool hidePieces, double duration);
    // The bot's leading value on `side`.
    double botLeadingFor(BotSide side) const;
    // After the snap: the side kept, the card back at its normal size, and the bot lifted
    // when the card would end below the safe area.
    void finishBotSnap(BotSide side);

    // --- The end of a step. `animated` changes nothing; it is kept for the callers.

    // The normal dismissal: will, the fade-out starting, did, then onTapThroughTarget when
    // the target was tapped.
    void completeTutorialStepWithAnimated(bool animated, bool didTapTarget);
    // The bot's dismissal: as above with didDismissAfterTapBot and onTapThroughBot.
    void completeTutorialStepForShowGifWithAnimated(bool animated, bool didTapTarget);
    // Will, then the end of the tutorial; the mask stays.
    void endTutorialWithAnimated(bool animated, bool didTapTarget);
    // The fade-out; at its end the pieces are removed, then the mask.
    void animateDismissal();
    bool isDismissing() const { return dismissing_; }

    // --- What is painted.

    QColor dimColor() const;
    // The hole's circle, in the mask's points; it stays where it was cut.
    std::optional<QRectF> holeCircle() const { return holeCircle_; }
    bool hasHole() const { return holeCircle_.has_value(); }
    // What the mask paints in: its rectangle now with the hole's circle, even-odd; empty
    // without a hole.
    QPainterPath holePath() const;
    // The box the pulse repaints, in the mask's points: the ripple at its largest.
    QRect pulseRect() const;
    bool isPulsing() const { return pulseRunning_; }
    // The GL view the pulsing ring is drawn in, over the ring's box, while the mask pulses in a
    // window that already composes GL views; null otherwise (the mask paints the ring itself).
    QWidget* pulseRingView() const;
    // Whether a change of the ring or the holder waits to be painted with the window's next
    // redraw.
    bool isPulseRepaintPending() const { return pulseDirty_; }

    double alpha() const;
    void setAlpha(double alpha);
    double rippleAlpha() const { return rippleAlpha_; }
    void setRippleAlpha(double alpha);
    double rippleScale() const { return rippleScale_; }
    void setRippleScale(double scale);
    double holderScale() const { return holderScale_; }
    void setHolderScale(double scale);

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PulseRingView;

    void placePieces();
    void layoutCardAt(double width);
    QRectF safeArea() const;
    QRectF containerRect() const;
    void clipPiece(QWidget* piece);
    void clipPieces();
    bool forwardToPiece(QWidget* receiver, QEvent* event);
    void startPulse();
    void updatePulse();
    void watchWindow();
    // The ring or the holder changed: repainted with the window's next redraw when the window
    // redraws for something else, on its own otherwise.
    void requestPulseRepaint();
    void repaintPulseAlone();
    // The window is about to redraw: a pending pulse repaint joins it.
    void windowWillRedraw();
    // Marks the ring's box for repainting: the ring's GL view when there is one, the mask's
    // box otherwise.
    void markPulseBox();
    // The ripple and the holder disc, in the mask's points, within the painter's clip.
    void paintRing(QPainter& painter) const;
    // What the ring's GL view paints in, in the mask's points: the ring's box outside the
    // hole and outside the pieces, which the view is composed over.
    QPainterPath ringViewClip() const;
    // Whether the ring may be drawn in a GL view of its own: GL works here and the window
    // already composes GL views, so a view more adds no composition the window lacks.
    bool ringViewPossible() const;
    void addRingView();
    void removeRingView();
    void dismiss(bool afterTapBot, bool didTapTarget);
    void removePieces();
    // Lays the mask out, moving the pieces to their new frames over `duration`.
    void animateLayout(double duration, std::function<void()> completion = {});

    QPointer<toolkit::Window> containerView_;
    // The same window as a plain object, for the event filter: its events keep coming while
    // the window is destroyed, when it is no longer a toolkit::Window and the typed
    // pointer's cast would be undefined.
    QPointer<QObject> containerObject_;
    QPointer<QWidget> targetView_;
    onboarding::TutorialCard* tutorialCard_ = nullptr;
    BotView* botView_ = nullptr;
    onboarding::TutoCloseButton* closeButton_ = nullptr;
    WelcomeView* welcomeView_ = nullptr;
    toolkit::Button* homeButton_ = nullptr;
    QWidget* hiddenTargetHolderView_ = nullptr;
    std::optional<QRectF> holderFrame_;
    std::optional<QRectF> rippleFrame_;
    std::optional<QRectF> copyFrame_;
    QImage targetCopy_;
    std::optional<QRectF> holeCircle_;
    QRegion holeRegion_;

    double margin_ = 8;
    double viewBarWidth_ = 40;
    // The home button's place, fixed when it is made.
    double homeTop_ = kHomeTop;
    double homeLeading_ = kHomeLeading;
    bool homeCentredVertically_ = false;

    double rippleAlpha_ = 0;
    double rippleScale_ = 1;
    double holderScale_ = 1;
    bool pulseWanted_ = false;
    bool pulseRunning_ = false;
    bool applicationInactive_ = false;
    bool windowHidden_ = false;
    toolkit::AppLifecycle* lifecycle_ = nullptr;
    // The pulse's repaints: one waiting for the window's next redraw, one of the mask's own
    // asked for (so its redraw is not taken for another's), the end of the window's last
    // redraw for something else, and the timer of a repaint of its own.
    bool pulseDirty_ = false;
    bool ownRedrawAsked_ = false;
    std::optional<platform::Clock::TimePoint> lastOtherRedraw_;
    uint64_t pulseRepaintTimer_ = 0;
    // The pulsing ring drawn into a texture of its own, so that its frames leave the window's
    // backing store alone: over a GL view, a flush with a dirty backing store copies and
    // uploads the whole window, a frame's worth of work on a software rasteriser.
    PulseRingView* ringView_ = nullptr;
    // A press on a piece's part inside the hole, carried to the piece with what follows.
    QPointer<QWidget> forwardedTo_;
    bool forwarding_ = false;

    bool dismissing_ = false;
    // Carries the bot's snap to its side, so that a new drag can stop it alone.
    QObject* snapDriver_ = nullptr;

    onboarding::TutorialDelegateRef delegate_;
};

} // namespace tutorial
