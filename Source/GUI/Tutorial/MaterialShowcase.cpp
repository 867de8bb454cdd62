/*
 * Dims the screen round a target widget, leaves a hole over it and lets the target pulse until the
 * user taps. A caller sets the target and appearance first, then calls showWithAnimated(), which
 * builds the overlay and animates it in; completeShowcaseWithAnimated() ends it and tells the
 * delegate. The animator drives named properties whose setters store a value and ask for a
 * repaint, and paintEvent() draws from those values alone. The ripple runs only while it is wanted
 * and the application is active. Once dismissing_ is set, the showcase cannot be shown or ended
 * again.
 */
#include "GUI/Tutorial/MaterialShowcase.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Onboarding/MaterialShowcaseInstructionView.h"
#include "GUI/Onboarding/ShowcaseDefaults.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AppLifecycle.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GestureRecognizer.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/DebugLine.h"

namespace tutorial {

namespace material_showcase {

// `rect` scaled by `factor` about its centre.
QRectF scaledAbout(const QRectF& rect, double factor) {
    // A rectangle at (10, 10) measuring 20 by 20, scaled by 1.5, becomes 30 by 30 at (5, 5): the
    // centre stays at (20, 20).
    const QSizeF size = rect.size() * factor;
    const QPointF centre = rect.center();
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

} // namespace material_showcase

// A circle of this radius about the point covers the whole rectangle, wherever the point lies.
// From (0, 0) to a rectangle of 300 by 400 at the origin the answer is 500, the distance to the
// opposite corner.
double furthestCornerDistance(QPointF point, const QRectF& rect) {
    const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
    double furthest = 0;
    for (const QPointF& corner : corners)
        furthest = std::max(furthest, std::hypot(corner.x() - point.x(), corner.y() - point.y()));
    return furthest;
}

// Accepts 0 and 1 and answers nothing for other numbers, so a bad raw value never becomes an
// enumerator. The bounds here and in the two functions below are written out by hand and must be
// changed together with the enums.
std::optional<BackgroundTypeStyle> backgroundTypeStyleFromRaw(int raw) {
    if (raw < 0 || raw > 1) return std::nullopt;
    return static_cast<BackgroundTypeStyle>(raw);
}

std::optional<SkipButtonStyle> skipButtonStyleFromRaw(int raw) {
    if (raw < 0 || raw > 1) return std::nullopt;
    return static_cast<SkipButtonStyle>(raw);
}

// Five positions, 0 to 4; a raw 5 or -1 gives no position.
std::optional<SkipButtonPosition> skipButtonPositionFromRaw(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<SkipButtonPosition>(raw);
}

QColor MaterialShowcase::BACKGROUND_DEFAULT_COLOR() {
    return toolkit::Color::fromHexString(QLatin1String(kBackgroundDefaultHex)).toQColor();
}

// Starts without a parent and at full screen size; it enters the window only in
// showWithAnimated(). The key window is taken once, here. Without one the default colours are not
// set either, and a later attempt to show returns at once.
MaterialShowcase::MaterialShowcase() : QWidget(nullptr) {
    setObjectName(QStringLiteral("materialShowcase"));
    const QSizeF screen = toolkit::DeviceProfile::current().screenSize();
    setGeometry(QRectF(QPointF(0, 0), screen).toRect());
    // Keeps Qt from filling the widget's background, so the window below stays visible wherever
    // paintEvent() draws nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    containerView_ = toolkit::keyWindow();
    if (containerView_) applyDefaultAppearance();
    watchApplication();
}

MaterialShowcase::~MaterialShowcase() = default;

// Runs in the constructor, so the setters for the target come later and may replace the colours
// and the holder radius chosen here.
void MaterialShowcase::applyDefaultAppearance() {
    backgroundPromptColor = BACKGROUND_DEFAULT_COLOR();
    backgroundPromptColorAlpha = kDefaultBackgroundAlpha;
    targetTintColor = BACKGROUND_DEFAULT_COLOR();
    targetHolderRadius = TARGET_HOLDER_RADIUS;
    targetHolderColor = TARGET_HOLDER_COLOR();
    primaryText = QString::fromLatin1(onboarding::ShowcaseDefaults::kPrimaryText);
    secondaryText = QString::fromLatin1(onboarding::ShowcaseDefaults::kSecondaryText);
    primaryTextColor = onboarding::ShowcaseDefaults::primaryTextColor();
    secondaryTextColor = onboarding::ShowcaseDefaults::secondaryTextColor();
    primaryTextSize = onboarding::ShowcaseDefaults::kPrimaryTextSize;
    secondaryTextSize = onboarding::ShowcaseDefaults::kSecondaryTextSize;
    aniComeInDuration = ANI_COMEIN_DURATION;
    aniGoOutDuration = ANI_GOOUT_DURATION;
    aniRippleScale = kDefaultRippleScale;
    aniRippleColor = ANI_RIPPLE_COLOR();
}

// Image and title are stored separately but the type is single, so the later of the two setters
// decides what the button shows.
void MaterialShowcase::setSkipButtonImage(const QString& name) {
    skipButtonImage_ = name;
    skipButtonType = SkipButtonStyle::Image;
}

void MaterialShowcase::setSkipButtonTitle(const QString& title) {
    skipButtonTitle_ = title;
    skipButtonType = SkipButtonStyle::Title;
}

toolkit::Window* MaterialShowcase::containerView() const {
    return containerView_.data();
}

// Adds the hole's position inside the backdrop to the backdrop's resting corner: a frame at (-100,
// -50) with the hole at (300, 200) gives (200, 150). The scale and centre being animated are not
// counted, so the answer is steady during the animation. There is none before the overlay is built
// or after it is removed.
std::optional<QPointF> MaterialShowcase::holeCentre() const {
    if (!backdropFrame_) return std::nullopt;
    return backdropFrame_->topLeft() + holeLocalCentre_;
}

// --- Targets

void MaterialShowcase::takeColourOf(QWidget* view) {
    // The branches go from particular to general. A toolkit button is asked for its title colour
    // before the test for QAbstractButton, and a view that matches nothing falls back to its tint.
    QColor colour;
    if (auto* label = qobject_cast<QLabel*>(view))
        colour = label->palette().color(QPalette::WindowText);
    else if (auto* attributed = qobject_cast<toolkit::AttributedLabel*>(view))
        colour = attributed->textColor();
    else if (auto* button = qobject_cast<toolkit::Button*>(view))
        colour = button->titleColorFor(toolkit::Button::State::Normal);
    else if (auto* plain = qobject_cast<QAbstractButton*>(view))
        colour = plain->palette().color(QPalette::ButtonText);
    else
        colour = shell::tintColor(*view);
    // Target tint and backdrop take the same colour. A caller that wants a different backdrop has
    // to set it after choosing the target.
    targetTintColor = colour;
    backgroundPromptColor = colour;
}

// A null view clears the target but leaves the colours alone; showWithAnimated() then shows
// nothing.
void MaterialShowcase::setTargetViewWithView(QWidget* view) {
    targetView_ = view;
    if (view) takeColourOf(view);
}

void MaterialShowcase::setTargetViewWithButton(toolkit::Button* button, bool tapThrough) {
    targetView_ = button;
    if (!button) return;
    const QColor title = button->titleColorFor(toolkit::Button::State::Normal);
    targetTintColor = title;
    backgroundPromptColor = title;
    if (tapThrough) {
        // The click is only stored here. It runs at the end of the dismissal, and only if the tap
        // hit the target. The weak pointer covers a button that is deleted while the showcase is
        // up.
        QPointer<toolkit::Button> target(button);
        onTapThrough_ = [target] {
            if (target) target->click();
        };
    }
}

void MaterialShowcase::setTargetViewWithBarButtonItem(toolkit::BarButtonItem* item, bool tapThrough) {
    // An item without a view leaves the earlier target and action untouched. No colour is taken
    // from the item, so those already set remain.
    QWidget* view = item ? item->view() : nullptr;
    if (!view) return;
    targetView_ = view;
    if (tapThrough) {
        QPointer<toolkit::BarButtonItem> target(item);
        onTapThrough_ = [target] {
            if (target) target->trigger();
        };
    }
}

void MaterialShowcase::setTargetViewWithTabBar(toolkit::TabBar* tabBar, int itemIndex, bool tapThrough) {
    // Gathers the tab views that exist, are enabled and accept the mouse, then orders them from
    // left to right by x. The target index counts within this list: with views at x 200, 0 and
    // 100, index 0 picks the one at 0.
    QList<QWidget*> views;
    if (tabBar) {
        const qsizetype count = tabBar->items().size();
        for (int i = 0; i < count; ++i) {
            QWidget* view = tabBar->itemView(i);
            if (view && view->isEnabled() && !view->testAttribute(Qt::WA_TransparentForMouseEvents))
                views << view;
        }
    }
    std::stable_sort(views.begin(), views.end(),
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    // Also catches a null tab bar, which leaves the list empty. That is why tabBar can be used
    // below without a test of its own.
    if (itemIndex < 0 || itemIndex >= views.size()) {
        debugLine(QLatin1String(kOutOfRangeLine));
        return;
    }
    targetView_ = views[itemIndex];
    targetTintColor = tabBar->tintColor();
    backgroundPromptColor = tabBar->tintColor();
    if (tapThrough) {
        QPointer<toolkit::TabBar> target(tabBar);
        onTapThrough_ = [target, itemIndex] {
            if (!target) return;
            // Counted again at the time of the tap, since the items may have changed since the
            // target was set. An empty bar gets -1 as its selection, and an index past the end
            // changes nothing.
            const qsizetype count = target->items().size();
            if (count == 0)
                target->setSelectedIndex(-1);
            else if (itemIndex < count)
                target->setSelectedIndex(itemIndex);
        };
    }
}

void MaterialShowcase::setTargetViewWithTableView(toolkit::TableView* tableView, int section, int row) {
    // A cell is its own content here: the whole row widget stands for it.
    targetView_ = tableView ? tableView->visibleCell(toolkit::IndexPath{section, row}) : nullptr;
    // Replaces the default radius even if no cell was found, so a caller that wants another radius
    // must set it after this call.
    targetHolderRadius = 0;
}

void MaterialShowcase::setTargetViewWithCollectionView(toolkit::CollectionView* collectionView, int section,
                                                       int item) {
    // Only a cell that is visible at this moment can become the target. If there is none, the
    // target is null and the showcase will not show, so scroll the item into view beforehand.
    targetView_ = collectionView ? collectionView->visibleCell(toolkit::IndexPath{section, item}) : nullptr;
    targetHolderRadius = 0;
}

// --- Showing

void MaterialShowcase::showWithAnimated(bool animated, bool hasShadow, bool hasSkipButton,
                                        const std::function<void()>& completion) {
    // Nothing to point at, nowhere to show or no colour to show it in: nothing shows, and
    // whoever waits for the completion is not left waiting.
    if (shown_ || dismissing_ || !containerView_ || !targetView_ || !backgroundPromptColor) {
        if (completion) completion();
        return;
    }
    // Set before anything is built, so a call that comes back in from the overlay's construction
    // is turned away by the test above.
    shown_ = true;
    // Made transparent before it joins the window, so the unfinished overlay does not flash up.
    setAlpha(0);
    // Placed on the mask layer, which is also where showcasesOnKeyWindow() looks for showcases.
    containerView_->overlays().show(QLatin1String(toolkit::OverlayHost::kMask), this);
    buildOverlay();
    toolkit::layoutIfNeeded(this);

    // The backdrop starts as small as the holder, over it.
    const QPointF restCentre = backdropCentre_;
    // The starting scale is the holder radius over half the backdrop's width. If the radius were
    // 40 and the backdrop 800 wide, that would be 40 / 400 = 0.1. A missing or empty frame gives
    // 1, which avoids a division by zero. The resting centre has to be read before the centre is
    // moved onto the holder, because the animation leads back to it.
    const double halfWidth = backdropFrame_ ? backdropFrame_->width() / 2 : 0;
    const double shrink = halfWidth > 0 ? TARGET_HOLDER_RADIUS / halfWidth : 1;
    setBackdropScale(shrink);
    if (holderFrame_) setBackdropCentre(holderFrame_->center());

    if (hasSkipButton) addSkipButton();
    if (hasShadow) {
        toolkit::Shadow shadow;
        shadow.color = Qt::black;
        shadow.radius = kShadowRadius;
        shadow.opacity = kShadowOpacity;
        shadow.offset = QPointF(0, 0);
        backdropShadow_ = shadow;
    }

    if (animated) {
        // The ripple starts only when the entrance has finished, since both drive the holder's
        // scale. A showcase that was deleted or is being dismissed by then gets no ripple.
        QPointer<MaterialShowcase> guard(this);
        toolkit::Animator::shared().animate({{this, "holderScale", 1.0},
                                             {this, "backdropScale", 1.0},
                                             {this, "backdropCentre", restCentre},
                                             {this, "alpha", backgroundAlpha}},
                                            {.duration = aniComeInDuration}, [guard](bool) {
                                                if (!guard || guard->dismissing_) return;
                                                guard->rippleWanted_ = true;
                                                guard->updateRippleLoop();
                                            });
    } else {
        // Everything at rest at once; no ripple.
        setHolderScale(1);
        setBackdropScale(1);
        setBackdropCentre(restCentre);
        setAlpha(backgroundAlpha);
    }
    // Called at once even when animated: the entrance has been started at this point, not
    // finished.
    if (completion) completion();
}

// --- Dismissing

void MaterialShowcase::completeShowcaseWithAnimated(bool animated, bool didTapTarget) {
    // A showcase on its way out is done: it takes no clicks and ends only once.
    if (dismissing_) return;
    // Set before the delegate is told, so a delegate that dismisses the showcase again from its
    // callback meets the test above and returns.
    dismissing_ = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Copied to a local because the delegate may delete the showcase. The last line can then still
    // run the action without touching a member.
    const std::function<void()> followUp = onTapThrough_;
    QPointer<MaterialShowcase> guard(this);
    if (MaterialShowcaseDelegate* d = delegate()) d->showCaseWillDismiss(this, didTapTarget);
    // The delegate may have destroyed the showcase in the call above, so nothing of it may be used
    // before this test.
    if (!guard) return;
    // The ripple must stop before the exit starts: stopping it calls the animator's stop() for
    // this object, which would otherwise hit the exit animation too.
    rippleWanted_ = false;
    updateRippleLoop();
    if (animated) {
        rippleFrame_.reset();
        // A full repaint, since with the ripple's frame gone rippleRect() falls back to the holder
        // and would no longer describe the ring's own area.
        update();
        // Two phases whose shares add up to 1. First the holder and backdrop change scale while
        // the backdrop fades, then the whole widget fades. With a first share of 0.4, the second
        // phase would run from 0.4 to the end.
        const std::vector<toolkit::Animator::Keyframe> keyframes = {
            {0.0,
             kDismissFirstShare,
             {{this, "holderScale", kDismissHolderScale},
              {this, "backdropScale", kDismissBackdropScale},
              {this, "backdropAlpha", 0.0}}},
            {kDismissFirstShare, 1.0 - kDismissFirstShare, {{this, "alpha", 0.0}}},
        };
        toolkit::Animator::shared().animateKeyframes(
            keyframes, {.duration = aniGoOutDuration, .curve = toolkit::Curve::Linear}, [guard](bool) {
                if (guard) guard->removeEverything();
            });
    } else {
        removeEverything();
    }
    if (!guard) return;
    // Reached right after the exit has been started when animated, so the showcase may still be
    // fading while the delegate and the follow-up run. Without animation everything has been
    // removed by now.
    if (MaterialShowcaseDelegate* d = delegate()) d->showCaseDidDismiss(this, didTapTarget);
    if (didTapTarget && followUp) followUp();
}

// Returns the showcase to an empty state and takes it out of the window. With the frames reset,
// paintEvent() has nothing left to draw.
void MaterialShowcase::removeEverything() {
    // Stopped first, so that no running animation goes on writing to the properties being cleared
    // below.
    toolkit::Animator::shared().stop(this);
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            widget->hide();
            // Deferred deletion leaves the child list unchanged during this loop and lets a child
            // whose own event led here finish handling it. The pointers below are cleared at once,
            // because they would dangle when the deletion happens.
            widget->deleteLater();
        }
    closeButton_ = nullptr;
    backgroundView_ = nullptr;
    hiddenTargetHolderView_ = nullptr;
    instructionView_ = nullptr;
    rippleFrame_.reset();
    holderFrame_.reset();
    copyFrame_.reset();
    backdropFrame_.reset();
    targetCopy_ = QImage();
    // If the overlay host no longer has the showcase, there is nothing to remove from it and
    // hiding is enough.
    if (containerView_ && containerView_->overlays().contains(this))
        containerView_->overlays().remove(this);
    else
        hide();
}

void MaterialShowcase::tapGestureSelectorWithTapGesture(toolkit::GestureRecognizer& gesture) {
    // The first test matters when both sides are null: without it, a gesture without a view would
    // count as a hit on a missing target.
    const bool didTapTarget = gesture.view() && gesture.view() == hiddenTargetHolderView_;
    completeShowcaseWithAnimated(true, didTapTarget);
}

void MaterialShowcase::dismissTutorialButtonDidTouch() {
    // A copy: the action may replace the showcase's own.
    const std::function<void()> action = skipButton;
    if (action) action();
}

QList<MaterialShowcase*> MaterialShowcase::showcasesOnKeyWindow() {
    QList<MaterialShowcase*> showcases;
    // Without a key window the list is empty. Other widgets on the mask layer are passed over by
    // the cast.
    toolkit::Window* window = toolkit::keyWindow();
    if (!window) return showcases;
    for (QWidget* overlay : window->overlays().overlays(QLatin1String(toolkit::OverlayHost::kMask)))
        if (auto* showcase = qobject_cast<MaterialShowcase*>(overlay)) showcases << showcase;
    return showcases;
}

// --- Painted state

double MaterialShowcase::alpha() const {
    return toolkit::alphaOf(this);
}

void MaterialShowcase::setAlpha(double alpha) {
    toolkit::setAlpha(this, alpha);
    // Set again after each change of alpha, so the showcase stays out of the mouse's way
    // throughout the fade, whatever the call above does to that attribute.
    if (dismissing_) setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect MaterialShowcase::rippleRect() const {
    // The area to repaint for the ripple and holder, sized for the largest scale of the pulse so
    // that the old and the new drawing both fit. A box of 80 by 80 at (100, 100) with a largest
    // scale of 1.5 grows to 120 by 120 at (80, 80), then to 122 by 122 at (79, 79). With no frame
    // the result is empty and update() does nothing.
    std::optional<QRectF> box = rippleFrame_ ? rippleFrame_ : holderFrame_;
    if (!box) return {};
    const double largest = std::max({aniRippleScale, kPulseGrowth, 1.0});
    // A point more on each side for the antialiased edge.
    return material_showcase::scaledAbout(*box, largest).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void MaterialShowcase::setRippleAlpha(double alpha) {
    // An unchanged value asks for no repaint; the setters below follow the same rule.
    if (alpha == rippleAlpha_) return;
    rippleAlpha_ = alpha;
    update(rippleRect());
}

void MaterialShowcase::setRippleScale(double scale) {
    if (scale == rippleScale_) return;
    rippleScale_ = scale;
    update(rippleRect());
}

void MaterialShowcase::setHolderScale(double scale) {
    if (scale == holderScale_) return;
    holderScale_ = scale;
    update(rippleRect());
}

void MaterialShowcase::setBackdropScale(double scale) {
    if (scale == backdropScale_) return;
    backdropScale_ = scale;
    // The child widget is not drawn by paintEvent(), so it has to be moved along here, and the
    // whole widget is repainted because the backdrop may cover all of it.
    syncBackgroundView();
    update();
}

void MaterialShowcase::setBackdropCentre(QPointF centre) {
    if (centre == backdropCentre_) return;
    backdropCentre_ = centre;
    syncBackgroundView();
    update();
}

void MaterialShowcase::setBackdropAlpha(double alpha) {
    if (alpha == backdropAlpha_) return;
    backdropAlpha_ = alpha;
    syncBackgroundView();
    update();
}

// The pad's instructions ride in the backdrop's child: it takes the backdrop's frame at
// rest, centred where the backdrop now is, and its scale and fade.
void MaterialShowcase::syncBackgroundView() {
    if (!backgroundView_ || !backdropFrame_) return;
    // The frame is rebuilt from the resting size each time, so rounding does not add up over an
    // animation. A size of 400 by 400 centred on (300, 200) starts at (100, 0).
    QRectF frame(QPointF(0, 0), backdropFrame_->size());
    frame.moveCenter(backdropCentre_);
    backgroundView_->setGeometry(frame.toRect());
    toolkit::setScale(backgroundView_, backdropScale_);
    toolkit::setAlpha(backgroundView_, backdropAlpha_);
}

QPainterPath MaterialShowcase::backdropPath() const {
    QPainterPath path;
    if (!backdropFrame_) return path;
    // Under this rule a point inside both the rectangle and the ellipse counts twice and so lies
    // outside the path, which is what opens the hole. The path is in the backdrop's own
    // coordinates, with its corner at (0, 0).
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(QPointF(0, 0), backdropFrame_->size()));
    path.addEllipse(holeLocalCentre_, holeRadius_, holeRadius_);
    return path;
}

void MaterialShowcase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (backdropFrame_ && backgroundPromptColor && backdropAlpha_ > 0) {
        const QSizeF size = backdropFrame_->size();
        const bool disc = backgroundViewType == BackgroundTypeStyle::Circle;
        painter.save();
        // Moves to the centre, scales, then steps back by half the size, so the code below draws
        // in resting coordinates. With a width of 200, a scale of 0.5 and the centre at x 300,
        // local 0 lands at 250 and local 200 at 350.
        painter.translate(backdropCentre_);
        painter.scale(backdropScale_, backdropScale_);
        painter.translate(-size.width() / 2, -size.height() / 2);
        const QRectF bounds(QPointF(0, 0), size);
        if (backdropShadow_ && !size.isEmpty()) {
            // A soft edge round the backdrop's shape, fading out over the blur radius.
            const int steps = static_cast<int>(std::ceil(backdropShadow_->radius));
            for (int i = steps; i >= 1; --i) {
                QColor shade = backdropShadow_->color;
                // Each layer carries a small share of the opacity, and the layers pile up towards
                // the edge. A radius of 3 gives three layers at a quarter of the opacity each: the
                // outermost ring is covered once, the one next to the backdrop three times.
                shade.setAlphaF(static_cast<float>(backdropShadow_->opacity * backdropAlpha_ / (steps + 1)));
                painter.setBrush(shade);
                const QRectF grown = bounds.adjusted(-i, -i, i, i);
                if (disc)
                    painter.drawEllipse(grown);
                else
                    painter.drawRect(grown);
            }
        }
        // Set only after the shadow is drawn, because the clip ends at the backdrop's edge and
        // would cut the shadow off.
        painter.setClipPath(backdropPath());
        QColor colour = *backgroundPromptColor;
        // The two alphas are multiplied, so the fade scales the chosen strength: 0.8 at half fade
        // paints at 0.4.
        colour.setAlphaF(static_cast<float>(backgroundPromptColorAlpha * backdropAlpha_));
        painter.setBrush(colour);
        if (disc)
            painter.drawEllipse(bounds);
        else
            painter.drawRect(bounds);
        // Drops the transform and the clip. The ripple, holder and copy below are in widget
        // coordinates and lie over the hole, where the clip would hide them.
        painter.restore();
    }
    if (rippleFrame_ && rippleAlpha_ > 0 && !rippleFrame_->isEmpty() && aniRippleColor) {
        painter.setOpacity(rippleAlpha_);
        painter.setBrush(*aniRippleColor);
        painter.drawEllipse(material_showcase::scaledAbout(*rippleFrame_, rippleScale_));
        // Reset so that the holder and the target's copy, drawn last and on top, do not inherit
        // the ripple's transparency.
        painter.setOpacity(1);
    }
    if (holderFrame_ && targetHolderColor && !holderFrame_->isEmpty()) {
        painter.setBrush(*targetHolderColor);
        painter.drawEllipse(material_showcase::scaledAbout(*holderFrame_, holderScale_));
    }
    if (copyFrame_ && !targetCopy_.isNull()) painter.drawImage(*copyFrame_, targetCopy_);
}

// --- The ripple loop

void MaterialShowcase::watchApplication() {
    lifecycle_ = new toolkit::AppLifecycle(this);
    // The current state is applied before the signals are connected, so applicationInactive_
    // starts out correct even if the showcase is made while the application is in the background.
    lifecycle_->applyState(QGuiApplication::applicationState());
    applicationInactive_ = lifecycle_->state() != toolkit::AppLifecycle::State::Active;
    connect(lifecycle_, &toolkit::AppLifecycle::becameActive, this, [this] {
        applicationInactive_ = false;
        updateRippleLoop();
    });
    connect(lifecycle_, &toolkit::AppLifecycle::willResignActive, this, [this] {
        // Only this flag changes; rippleWanted_ is kept, so the ripple comes back by itself when
        // the application is active again.
        applicationInactive_ = true;
        updateRippleLoop();
    });
}

void MaterialShowcase::startRippleLoop() {
    using Keyframe = toolkit::Animator::Keyframe;
    // Two equal halves per cycle. In the first the ring appears while it and the holder grow
    // together; in the second the holder shrinks back to 1 and the ring spreads on to
    // aniRippleScale while fading to 0, so it ends each cycle invisible.
    rippleRunning_ = true;
    const std::vector<Keyframe> keyframes = {
        {0.0,
         0.5,
         {{this, "rippleAlpha", kRippleAlpha},
          {this, "holderScale", kPulseGrowth},
          {this, "rippleScale", kPulseGrowth}}},
        {0.5,
         0.5,
         {{this, "holderScale", 1.0}, {this, "rippleAlpha", 0.0}, {this, "rippleScale", aniRippleScale}}},
    };
    toolkit::Animator::shared().animateKeyframes(
        keyframes, {.duration = kRippleDuration, .curve = toolkit::Curve::Linear, .repeatForever = true});
}

void MaterialShowcase::updateRippleLoop() {
    // The single place that decides whether the ripple runs. Callers change one of the two flags
    // and then call this; if the outcome is the same as before, the running loop is not restarted.
    const bool run = rippleWanted_ && !applicationInactive_;
    if (run == rippleRunning_) return;
    if (run) {
        startRippleLoop();
        return;
    }
    rippleRunning_ = false;
    // Stops the animator for the whole showcase, not just the ripple, so the values the loop left
    // half way are set to rest by hand afterwards.
    toolkit::Animator::shared().stop(this);
    // At rest: no ring, the holder at its size.
    setRippleAlpha(0);
    setRippleScale(1);
    // Left alone during a dismissal, so the exit animation starts from the holder's present size
    // instead of jumping to 1 first.
    if (!dismissing_) setHolderScale(1);
}

void MaterialShowcase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the skip button placed for the new size.
    layoutSkipButton();
}

} // namespace tutorial
