#pragma once
// The trophy banner at the top of the window, as any screen asks for it, and the two
// hooks through which the library that owns the banner and its queued operation plugs
// them in at start-up (the shell cannot include that library: it includes the shell).
//
// showTrophyBanner waits kTrophyBannerDelay seconds, then makes a banner from the
// registered factory, gives it the delegate (held weakly), places it at the top of the
// top window, centred, sized by the calling screen's size class and below the top safe
// inset, shows the trophy, puts it in the window's trophy overlay slot, makes the window
// key and visible and lets an upward swipe push it out of the way (didSwipe). When there
// is no window, no factory or no calling screen any more by then, the delegate is told
// at once (with no banner), so that the queue behind it goes on.
//
// Process-wide hooks because the banner and the operation are another library's, which
// registers them at start-up. Main thread.

#include <QRectF>
#include <functional>
#include <memory>

namespace bindings {
struct Trophy2;
}

namespace toolkit {
class ViewController;
class Window;
} // namespace toolkit

namespace shell {

class TrophyBannerView;
class TrophyDelegate;
class TrophyOperation;

// Between the request and the banner.
inline constexpr double kTrophyBannerDelay = 5.0;

class TrophyBannerHooks {
public:
    // A new banner, not yet placed; null when none can be made.
    using BannerFactory = std::function<TrophyBannerView*()>;
    // The operation that shows `trophy` from `viewController` when its turn comes.
    using OperationFactory = std::function<std::shared_ptr<TrophyOperation>(
        toolkit::ViewController& viewController, const bindings::Trophy2& trophy)>;

    static void setBannerFactory(BannerFactory factory);
    static const BannerFactory& bannerFactory();
    static void setOperationFactory(OperationFactory factory);
    static const OperationFactory& operationFactory();
};

// See the header comment; `screen` is the calling screen.
void showTrophyBanner(toolkit::ViewController& screen, const bindings::Trophy2& trophy,
                      TrophyDelegate* delegate);
// The same without the wait, in `window`: the banner shown, or null (the delegate then
// untold). The screenshot harness shows a banner so.
TrophyBannerView* placeTrophyBanner(toolkit::ViewController& screen, toolkit::Window& window,
                                    const bindings::Trophy2& trophy, TrophyDelegate* delegate);
// Where a banner goes in `window` for a screen of `screen`'s size class.
QRectF trophyBannerFrame(const toolkit::ViewController& screen, const toolkit::Window& window);
// The first trophy banner of `window` still shown, or null.
TrophyBannerView* firstTrophyBanner(toolkit::Window& window);

// The first banner of the top window moves kSwipeDistance up in kSwipeDuration; its own
// timers go on.
void didSwipe();
// While a banner is shown, it takes the frame that `screen`'s size class gives now.
void repositionTrophyBanner(toolkit::ViewController& screen);

// The names other parts of the application know these by.
inline void presentTrophyBanner(toolkit::ViewController& screen, const bindings::Trophy2& trophy,
                                TrophyDelegate* delegate) {
    showTrophyBanner(screen, trophy, delegate);
}
bool isTrophyBannerShown();

} // namespace shell
