#include "GUI/Tutorial/TutorialMask.h"

#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>
#include <QResizeEvent>
#include <chrono>
#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AppLifecycle.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/WelcomeView.h"

namespace tutorial {

namespace {

// The square of side `side` centred on `centre`.
QRectF squareAround(QPointF centre, double side) {
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

// `rect` scaled by `factor` about its centre.
QRectF scaledAbout(const QRectF& rect, double factor) {
    const QSizeF size = rect.size() * factor;
    const QPointF centre = rect.center();
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

} // namespace

// The ring's box as a texture of its own, composed over the window (and so over the
// mask's dim) with its transparency: a pulse frame redraws this small texture and
// recomposes the window, with no repaint of the window's backing store. Takes no clicks.
class TutorialMask::PulseRingView : public QOpenGLWidget {
public:
    explicit PulseRingView(TutorialMask& mask) : QOpenGLWidget(&mask), mask_(mask) {
        setObjectName(QStringLiteral("pulseRingView"));
        QSurfaceFormat format = toolkit::GlContext::format();
        // Read back (a window's picture) with its transparency rather than over black.
        format.setAlphaBufferSize(8);
        setFormat(format);
        setAttribute(Qt::WA_AlwaysStackOnTop);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintGL() override {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 0);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        QPainter painter(this);
        painter.translate(-QPointF(pos()));
        painter.setClipPath(mask_.ringViewClip());
        mask_.paintRing(painter);
    }

private:
    TutorialMask& mask_;
};

TutorialMask::TutorialMask()
    : QWidget(nullptr), targetTintColor(toolkit::Palette::vmraMainColor().toQColor()),
      primaryTextColor(toolkit::Palette::vmraMainColor().toQColor()) {
    setObjectName(QStringLiteral("tutorialMask"));
    containerView_ = toolkit::keyWindow();
    containerObject_ = containerView_.data();
    // The window the mask will cover; without one, the screen.
    const QSizeF size =
        containerView_ ? QSizeF(containerView_->size()) : toolkit::DeviceProfile::current().screenSize();
    setGeometry(QRectF(QPointF(0, 0), size).toRect());
    setAttribute(Qt::WA_NoSystemBackground);
    // Clicks on a piece's part inside the hole may land on the mask itself.
    installEventFilter(this);
    watchWindow();
}

TutorialMask::~TutorialMask() {
    // Through the plain object: the mask may be deleted with the window, as its child.
    if (containerObject_) containerObject_->removeEventFilter(this);
}

QWidget* TutorialMask::containerView() const {
    return containerView_.data();
}

QColor TutorialMask::dimColor() const {
    QColor dim(Qt::black);
    dim.setAlphaF(static_cast<float>(kDimAlpha));
    return dim;
}

void TutorialMask::setTargetView(QWidget* view) {
    targetView_ = view;
    if (!view) return;
    if (view->geometry() == QRect(0, 0, 0, 0)) targetHolderRadius = 0;
    if (auto* button = qobject_cast<toolkit::Button*>(view)) {
        const QColor title = button->titleColorFor(toolkit::Button::State::Normal);
        if (title.isValid()) targetTintColor = title;
    } else if (const QColor tint = shell::tintColor(*view); tint.isValid()) {
        targetTintColor = tint;
    }
}

void TutorialMask::show() {
    if (containerView_) containerView_->overlays().show(QLatin1String(toolkit::OverlayHost::kMask), this);
    setupViews();
    setAlpha(0);
    toolkit::layoutIfNeeded(this);
    QPointer<TutorialMask> guard(this);
    toolkit::Animator::shared().animate({{this, "holderScale", 1.0}, {this, "alpha", 1.0}},
                                        {.duration = kFadeInDuration}, [guard](bool) {
                                            if (!guard || guard->dismissing_) return;
                                            guard->pulseWanted_ = true;
                                            guard->updatePulse();
                                        });
}

void TutorialMask::setupViews() {
    if (!containerView_) return;
    // A step whose target is missing (a cell scrolled away) still gets its pieces, round a
    // target of no size: without them the dim would cover the window with no way out.
    QPointF centre;
    if (targetView_) {
        const QPoint topLeft = mapFromGlobal(targetView_->mapToGlobal(QPoint(0, 0)));
        centre = QRectF(QPointF(topLeft), QSizeF(targetView_->size())).center();
    } else {
        targetHolderRadius = 0;
    }
    addTargetRipple(centre);
    addTargetHolder(centre);
    if (targetHolderColor.alpha() != 0 && targetView_) addTargetCopy(centre);
    addBot();
    addCard();
    if (isShowingClose) addCloseButton();
    addHomeButton();
    layoutForBotSide(botSide);
    toolkit::setNeedsLayout(this);
    toolkit::layoutIfNeeded(this);

    // Only the pieces a user acts on take clicks, through their recognizers; the rest lets
    // them through to the mask, which keeps every click from the screen underneath.
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    addGestures();
}

void TutorialMask::addTargetRipple(QPointF centre) {
    rippleFrame_ = squareAround(centre, targetHolderRadius * targetHolderMultiplier);
    rippleAlpha_ = 0;
    rippleScale_ = 1;
}

void TutorialMask::addTargetHolder(QPointF centre) {
    holderFrame_ = squareAround(centre, targetHolderRadius * targetHolderMultiplier);
    hiddenTargetHolderView_ = new QWidget(this);
    hiddenTargetHolderView_->setObjectName(QStringLiteral("hiddenTargetHolderView"));
    hiddenTargetHolderView_->setGeometry(holderFrame_->toRect());
    hiddenTargetHolderView_->show();
    holderScale_ = 1;
}

void TutorialMask::addTargetCopy(QPointF centre) {
    targetCopy_ = toolkit::snapshot(targetView_);
    copyFrame_ = QRectF(0, 0, targetView_->width(), targetView_->height());
    copyFrame_->moveCenter(centre);
    cutTargetHole();
}

void TutorialMask::cutTargetHole() {
    holeCircle_.reset();
    holeRegion_ = QRegion();
    if (!copyFrame_) return;
    holeCircle_ = squareAround(copyFrame_->center(), 2 * targetHolderRadius);
    if (targetHolderRadius > 0) holeRegion_ = QRegion(holeCircle_->toAlignedRect(), QRegion::Ellipse);
    clipPieces();
    update();
}

// The rectangle follows the window's size; the circle stays where it was cut.
QPainterPath TutorialMask::holePath() const {
    QPainterPath path;
    if (!holeCircle_) return path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(rect()));
    path.addEllipse(*holeCircle_);
    return path;
}

void TutorialMask::addBot() {
    botView_ = new BotView(this);
    botView_->resize(static_cast<int>(kBotSide), static_cast<int>(kBotSide));
    botView_->show();
    if (containerView_) {
        botViewTopConstraint.setConstant(kBotTop);
        botViewTopConstraint.setActive(true);
        botViewLeadingConstraint.setConstant(botLeadingFor(botSide));
        botViewLeadingConstraint.setActive(true);
    }
    botView_->configure(botType);
}

void TutorialMask::addCard() {
    tutorialCard_ = new onboarding::TutorialCard(this);
    if (!botView_) return;
    tutorialCard_->setDelegate(this);
    tutorialCard_->show();
    tutorialCard_->stackUnder(botView_);
    tutorialCardWidthConstraint.setConstant(computeCardWidth());
    tutorialCardWidthConstraint.setActive(true);
    tutorialCardTopConstraint.setConstant(kCardTop);
    tutorialCardTopConstraint.setActive(true);
    tutorialCardLeadingConstraint.setConstant(kCardInset);
    tutorialCardLeadingConstraint.setActive(true);

    tutorialCard_->setContentHidden(false);
    tutorialCard_->setCardType(cardType);
    tutorialCard_->applyCardType(cardType);
    tutorialCard_->configure(cardType, primaryText, secondaryText, tertiaryText, gifImage);
    gifRatio = tutorialCard_->gifRatio();
    tutorialCardHeightConstraint.setConstant(computeCardHeight());
    tutorialCardHeightConstraint.setActive(true);
    if (isWelcomeStep) addWelcomeView();
}

void TutorialMask::addCloseButton() {
    closeButton_ = new onboarding::TutoCloseButton(this);
    closeButton_->resize(static_cast<int>(kCloseSide), static_cast<int>(kCloseSide));
    closeButton_->show();
    closeButtonTrailingConstraint.setConstant(kCloseOffset);
    closeButtonTrailingConstraint.setActive(true);
}

void TutorialMask::addWelcomeView() {
    welcomeView_ = new WelcomeView(this);
    welcomeView_->resize(welcomeView_->sizeHint().width(), static_cast<int>(kWelcomeHeight));
    welcomeView_->show();
    welcomeViewLeadingConstraint.setConstant(0);
    welcomeViewLeadingConstraint.setActive(true);
}

void TutorialMask::addHomeButton() {
    homeButton_ = new toolkit::Button(this);
    homeButton_->setObjectName(QStringLiteral("homeButton"));
    homeButton_->setAccessibleName(QStringLiteral("homeButton"));
    homeButton_->setContentInsets(QMarginsF());
    const toolkit::SizeClass::Case sizeClass = toolkit::SizeClass::caseOf(this);
    const bool regular = sizeClass == toolkit::SizeClass::Case::RR;
    if (isEndedStep) {
        homeButton_->setBackgroundColor(toolkit::Palette::darkBlue().toQColor());
        homeButton_->setCornerRadius(kHomeEndedRadius);
        homeButton_->resize(static_cast<int>(kHomeEndedWidth), static_cast<int>(kHomeEndedHeight));
        homeButton_->setTitle(tertiaryText);
        homeButton_->setTitleColor(Qt::white);
        homeCentredVertically_ = regular || sizeClass == toolkit::SizeClass::Case::CR;
    } else {
        homeButton_->setBackgroundColor(toolkit::Palette::darkGreen().toQColor());
        homeButton_->setCornerRadius(kHomeRadius);
        homeButton_->resize(static_cast<int>(kHomeSide), static_cast<int>(kHomeSide));
        homeButton_->setSymbol(QLatin1String(kHomeSymbol));
        homeButton_->setTitleColor(Qt::white);
        homeButton_->setBorder(Qt::white, kHomeBorderWidth);
        homeTop_ = regular ? kHomeTopRegular : kHomeTop;
        homeLeading_ = regular ? kHomeLeadingRegular : kHomeLeading;
    }
    // The standard shadow, shaped like the button's rounded rectangle.
    toolkit::Shadow shadow;
    shadow.color = Qt::black;
    shadow.offset = shell::StandardShadow::kOffset;
    shadow.opacity = shell::StandardShadow::kOpacity;
    shadow.radius = shell::StandardShadow::kRadius;
    toolkit::setShadow(homeButton_, shadow, isEndedStep ? kHomeEndedRadius : kHomeRadius);
    homeButton_->show();
}

// --- Painting

double TutorialMask::alpha() const {
    return toolkit::alphaOf(this);
}

void TutorialMask::setAlpha(double alpha) {
    toolkit::setAlpha(this, alpha);
    // A mask on its way out takes no clicks, whatever its alpha says meanwhile.
    if (dismissing_) setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect TutorialMask::pulseRect() const {
    if (!rippleFrame_) return {};
    const double largest = std::max(kPulseRippleEndScale, kPulseGrowth);
    // A point more on each side for the antialiased edge.
    return scaledAbout(*rippleFrame_, largest).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TutorialMask::setRippleAlpha(double alpha) {
    if (alpha == rippleAlpha_) return;
    rippleAlpha_ = alpha;
    requestPulseRepaint();
}

void TutorialMask::setRippleScale(double scale) {
    if (scale == rippleScale_) return;
    rippleScale_ = scale;
    requestPulseRepaint();
}

void TutorialMask::setHolderScale(double scale) {
    if (scale == holderScale_) return;
    holderScale_ = scale;
    requestPulseRepaint();
}

void TutorialMask::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (hasHole()) painter.setClipPath(holePath());
    painter.fillRect(rect(), dimColor());
    if (!ringView_) paintRing(painter);
    if (copyFrame_ && !targetCopy_.isNull()) painter.drawImage(*copyFrame_, targetCopy_);
}

void TutorialMask::paintRing(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (rippleFrame_ && rippleAlpha_ > 0 && !rippleFrame_->isEmpty()) {
        painter.setOpacity(rippleAlpha_);
        painter.setBrush(Qt::white);
        painter.drawEllipse(scaledAbout(*rippleFrame_, rippleScale_));
        painter.setOpacity(1);
    }
    if (holderFrame_ && targetHolderColor.alpha() != 0 && !holderFrame_->isEmpty()) {
        painter.setBrush(targetHolderColor);
        painter.drawEllipse(scaledAbout(*holderFrame_, holderScale_));
    }
    painter.restore();
}

// --- The ring's GL view

QWidget* TutorialMask::pulseRingView() const {
    return ringView_;
}

QPainterPath TutorialMask::ringViewClip() const {
    QPainterPath clip;
    clip.addRect(QRectF(pulseRect()));
    if (holeCircle_) {
        QPainterPath hole;
        hole.addEllipse(*holeCircle_);
        clip = clip.subtracted(hole);
    }
    // The view is composed above every piece; those over its box keep their place above
    // the ring, as when the mask paints it under them.
    QRegion pieces;
    for (QObject* child : children()) {
        auto* piece = qobject_cast<QWidget*>(child);
        if (!piece || piece == ringView_ || piece == hiddenTargetHolderView_ || piece->isHidden()) continue;
        const QRect frame = piece->geometry();
        if (!frame.intersects(pulseRect())) continue;
        pieces += piece->mask().isEmpty() ? QRegion(frame) : piece->mask().translated(frame.topLeft());
    }
    if (!pieces.isEmpty()) {
        QPainterPath covered;
        covered.addRegion(pieces);
        clip = clip.subtracted(covered);
    }
    return clip;
}

bool TutorialMask::ringViewPossible() const {
    return containerView_ && toolkit::RenderView::isGlAvailable() && toolkit::holdsGlView(containerView_) &&
           rippleFrame_ && !rippleFrame_->isEmpty();
}

void TutorialMask::addRingView() {
    if (ringView_ || !ringViewPossible()) return;
    ringView_ = new PulseRingView(*this);
    ringView_->setGeometry(pulseRect());
    ringView_->show();
    // The mask stops painting the ring in its own box.
    update(pulseRect());
}

void TutorialMask::removeRingView() {
    if (!ringView_) return;
    // At once, not later: while it is a child, the mask takes no alpha (a graphics effect
    // would stop a GL view from drawing), and the dismissal fades the mask right after.
    delete ringView_;
    ringView_ = nullptr;
    update(pulseRect());
}

void TutorialMask::markPulseBox() {
    if (ringView_)
        ringView_->update();
    else
        update(pulseRect());
}

// --- The pulse

void TutorialMask::requestPulseRepaint() {
    pulseDirty_ = true;
    if (pulseRepaintTimer_) return;
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler || !lastOtherRedraw_) return repaintPulseAlone();
    const double quiet = std::chrono::duration<double>(scheduler->clock().now() - *lastOtherRedraw_).count();
    if (quiet >= kPulseRideWindow) return repaintPulseAlone();
    // The window redrew for something else a moment ago: the next such redraw carries the
    // pulse, unless none comes in time.
    pulseRepaintTimer_ = scheduler->after(this, kPulseRideWindow - quiet, [this] {
        pulseRepaintTimer_ = 0;
        if (pulseDirty_) requestPulseRepaint();
    });
}

void TutorialMask::repaintPulseAlone() {
    pulseDirty_ = false;
    // A hidden mask asks for no redraw.
    ownRedrawAsked_ = isVisible();
    markPulseBox();
}

void TutorialMask::windowWillRedraw() {
    if (ownRedrawAsked_) {
        ownRedrawAsked_ = false;
    } else if (toolkit::Scheduler::instance()) {
        // Stamped once the redraw is over: it may take a while over a GL view.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (toolkit::Scheduler* current = toolkit::Scheduler::instance())
                    lastOtherRedraw_ = current->clock().now();
            },
            Qt::QueuedConnection);
    }
    if (!pulseDirty_) return;
    // Marked now, the ring's box is painted by the redraw under way.
    pulseDirty_ = false;
    markPulseBox();
}

void TutorialMask::watchWindow() {
    lifecycle_ = new toolkit::AppLifecycle(this);
    lifecycle_->applyState(QGuiApplication::applicationState());
    applicationInactive_ = lifecycle_->state() != toolkit::AppLifecycle::State::Active;
    connect(lifecycle_, &toolkit::AppLifecycle::becameActive, this, [this] {
        applicationInactive_ = false;
        updatePulse();
    });
    connect(lifecycle_, &toolkit::AppLifecycle::willResignActive, this, [this] {
        applicationInactive_ = true;
        updatePulse();
    });
    toolkit::NotificationCenter::defaultCenter().observe(
        QLatin1String(toolkit::Window::kDidBecomeHidden), this, [this](const QVariantMap&) {
            if (containerView_ && !containerView_->isVisible()) {
                windowHidden_ = true;
                updatePulse();
            }
        });
    // The window shown again brings the pulse back.
    if (containerView_) containerView_->installEventFilter(this);
}

void TutorialMask::startPulse() {
    using Keyframe = toolkit::Animator::Keyframe;
    pulseRunning_ = true;
    addRingView();
    const std::vector<Keyframe> keyframes = {
        {0.0,
         0.5,
         {{this, "rippleAlpha", kPulseRippleAlpha},
          {this, "holderScale", kPulseGrowth},
          {this, "rippleScale", kPulseGrowth}}},
        {0.5,
         0.5,
         {{this, "holderScale", 1.0},
          {this, "rippleAlpha", 0.0},
          {this, "rippleScale", kPulseRippleEndScale}}},
    };
    toolkit::Animator::shared().animateKeyframes(
        keyframes, {.duration = kPulseDuration, .curve = toolkit::Curve::Linear, .repeatForever = true});
}

void TutorialMask::updatePulse() {
    const bool run = pulseWanted_ && !applicationInactive_ && !windowHidden_;
    if (run == pulseRunning_) return;
    if (run) {
        startPulse();
        return;
    }
    pulseRunning_ = false;
    toolkit::Animator::shared().stop(this);
    removeRingView();
    // At rest: no ring, the holder over the hole.
    setRippleAlpha(0);
    setRippleScale(1);
    setHolderScale(1);
}

void TutorialMask::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    toolkit::runLayout(this);
}

} // namespace tutorial
