#pragma once
// What the shell knows of the banner that announces an earned trophy: a view placed by
// the shell at the top of the window (frame()), moved by its own animations relative to
// that place (translationY()), shown with configure(trophy), and holding its delegate
// weakly. The banner itself (its look, its entry, hold and exit) belongs to the library
// that registers the banner factory (TrophyBanners.h); the shell cannot include it.
//
// isTrophyBannerShown() is true from configure() until the banner has left: the shell
// reads it to place a shown banner again after a layout change.
//
// The delegate is told exactly once, whatever happens: leave() tells it with the banner;
// a banner destroyed before it left (its window closed, its slot taken) tells it with
// null. The queue behind it therefore never waits for a banner that is gone.
//
// Owned by its window's overlay host while shown; main thread.

#include <QRectF>

#include "GUI/AppShell/TrophyDelegate.h"
#include "GUI/Toolkit/StyledView.h"

namespace bindings {
struct Trophy2;
}

namespace shell {

class TrophyBannerView : public toolkit::StyledView {
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame)
    Q_PROPERTY(double translationY READ translationY WRITE setTranslationY)
public:
    static constexpr double kHeight = 50;
    // The width for a screen of the compact-regular case, and for every other case.
    static constexpr double kCompactWidth = 318;
    static constexpr double kRegularWidth = 430;
    // From the top of the safe area: for the regular-regular case, and for the others.
    static constexpr double kRegularTop = 16;
    static constexpr double kCompactTop = 8;
    // How far and how fast an upward swipe moves a banner.
    static constexpr double kSwipeDistance = 150;
    static constexpr double kSwipeDuration = 0.25;
    // From the banner's making to its removal, when nothing cuts it short.
    static constexpr double kLifetime = 10.0;

    static bool isTrophyBannerShown();

    explicit TrophyBannerView(QWidget* parent = nullptr);
    ~TrophyBannerView() override;

    // Shows the trophy; the banner counts as shown from here on.
    virtual void configure(const bindings::Trophy2& trophy);

    TrophyDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TrophyDelegate* delegate) { delegate_ = WeakTrophyDelegate(delegate); }

    // Where the shell placed it, in its parent's points.
    QRectF frame() const { return frame_; }
    void setFrame(const QRectF& frame);
    // Its own vertical offset from the frame (negative is up).
    double translationY() const { return translationY_; }
    void setTranslationY(double points);

    bool hasLeft() const { return left_; }

protected:
    // Ends the banner: out of its window, no longer shown, the delegate told. Once.
    void leave();

private:
    void applyGeometry();
    void endShowing();

    WeakTrophyDelegate delegate_;
    QRectF frame_;
    double translationY_ = 0;
    bool showing_ = false;
    bool left_ = false;
};

} // namespace shell
