#include "GUI/AppShell/TrophyBanners.h"

#include <QPointer>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/TrophyBannerView.h"
#include "GUI/AppShell/TrophyDelegate.h"
#include "GUI/AppShell/TrophyOperation.h"
#include "GUI/Bindings/Trophy2.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/SwipeRecognizer.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

TrophyBannerHooks::BannerFactory& bannerFactorySlot() {
    static TrophyBannerHooks::BannerFactory factory;
    return factory;
}

TrophyBannerHooks::OperationFactory& operationFactorySlot() {
    static TrophyBannerHooks::OperationFactory factory;
    return factory;
}

void tellTrophyDelegateDone(const WeakTrophyDelegate& delegate) {
    if (TrophyDelegate* told = delegate.get()) told->didAddNewTrophyInQueue(nullptr);
}

} // namespace

void TrophyBannerHooks::setBannerFactory(BannerFactory factory) {
    bannerFactorySlot() = std::move(factory);
}

const TrophyBannerHooks::BannerFactory& TrophyBannerHooks::bannerFactory() {
    return bannerFactorySlot();
}

void TrophyBannerHooks::setOperationFactory(OperationFactory factory) {
    operationFactorySlot() = std::move(factory);
}

const TrophyBannerHooks::OperationFactory& TrophyBannerHooks::operationFactory() {
    return operationFactorySlot();
}

bool isTrophyBannerShown() {
    return TrophyBannerView::isTrophyBannerShown();
}

QRectF trophyBannerFrame(const toolkit::ViewController& screen, const toolkit::Window& window) {
    const toolkit::SizeClass::Case sizeCase = toolkit::SizeClass::caseOf(&screen);
    double top = sizeCase == toolkit::SizeClass::Case::RR ? TrophyBannerView::kRegularTop
                                                          : TrophyBannerView::kCompactTop;
    // The root screen fills the window, so the device's top inset is the part reaching into it.
    if (window.rootViewController()) top += toolkit::DeviceProfile::current().safeAreaInsets().top();
    const double width = sizeCase == toolkit::SizeClass::Case::CR ? TrophyBannerView::kCompactWidth
                                                                  : TrophyBannerView::kRegularWidth;
    return QRectF(window.width() / 2.0 - width / 2, top, width, TrophyBannerView::kHeight);
}

TrophyBannerView* firstTrophyBanner(toolkit::Window& window) {
    for (QWidget* overlay : window.overlays().overlays(QString::fromLatin1(toolkit::OverlayHost::kTrophy)))
        if (auto* banner = qobject_cast<TrophyBannerView*>(overlay); banner && !banner->hasLeft())
            return banner;
    return nullptr;
}

TrophyBannerView* placeTrophyBanner(toolkit::ViewController& screen, toolkit::Window& window,
                                    const bindings::Trophy2& trophy, TrophyDelegate* delegate) {
    const TrophyBannerHooks::BannerFactory& factory = TrophyBannerHooks::bannerFactory();
    if (!factory) return nullptr;
    TrophyBannerView* banner = factory();
    if (!banner) return nullptr;
    banner->setFrame(trophyBannerFrame(screen, window));
    banner->configure(trophy);
    if (!window.overlays().show(QString::fromLatin1(toolkit::OverlayHost::kTrophy), banner, false))
        return nullptr;
    // Told from here on: before, a banner the slot refused would have told it too.
    banner->setDelegate(delegate);
    // The window made key and visible, as the banner's announcement asks for.
    window.show();
    window.makeKey();
    auto* swipe = new toolkit::SwipeRecognizer(banner);
    swipe->setDirection(toolkit::SwipeRecognizer::Up);
    // A flick of the banner's own height is enough: the default stroke is twice as long,
    // more than a short upward flick on a banner this low.
    swipe->setMinimumDistance(TrophyBannerView::kHeight);
    swipe->addTarget(&screen, [](toolkit::GestureRecognizer&) { didSwipe(); });
    return banner;
}

void showTrophyBanner(toolkit::ViewController& screen, const bindings::Trophy2& trophy,
                      TrophyDelegate* delegate) {
    const WeakTrophyDelegate weak(delegate);
    const QPointer<toolkit::ViewController> guard(&screen);
    auto place = [guard, trophy, weak] {
        toolkit::Window* window = topWindow();
        // No banner can come: the delegate is told now, or the queue behind it would stall.
        if (!guard || !window || !placeTrophyBanner(*guard, *window, trophy, weak.get()))
            tellTrophyDelegateDone(weak);
    };
    toolkit::Scheduler* timers = toolkit::Scheduler::instance();
    if (!timers) {
        tellTrophyDelegateDone(weak);
        return;
    }
    // Not bound to the screen: a screen gone before the wait ends must still tell.
    timers->after(nullptr, kTrophyBannerDelay, place);
}

void didSwipe() {
    toolkit::Window* window = topWindow();
    TrophyBannerView* banner = window ? firstTrophyBanner(*window) : nullptr;
    if (!banner) return;
    toolkit::Animator::Timing timing;
    timing.duration = TrophyBannerView::kSwipeDuration;
    toolkit::Animator::shared().animate(
        banner, "frame", banner->frame().translated(0, -TrophyBannerView::kSwipeDistance), timing);
}

void repositionTrophyBanner(toolkit::ViewController& screen) {
    if (!isTrophyBannerShown()) return;
    toolkit::Window* window = topWindow();
    TrophyBannerView* banner = window ? firstTrophyBanner(*window) : nullptr;
    if (banner) banner->setFrame(trophyBannerFrame(screen, *window));
}

} // namespace shell
