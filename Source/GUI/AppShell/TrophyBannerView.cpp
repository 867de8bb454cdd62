#include "GUI/AppShell/TrophyBannerView.h"

#include <QPointer>
#include <QtMath>

#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

// The banner that set the flag last; the flag is its to clear.
QPointer<TrophyBannerView>& shownBanner() {
    static QPointer<TrophyBannerView> banner;
    return banner;
}

bool& shownFlag() {
    static bool shown = false;
    return shown;
}

} // namespace

bool TrophyBannerView::isTrophyBannerShown() {
    return shownFlag();
}

TrophyBannerView::TrophyBannerView(QWidget* parent) : toolkit::StyledView(parent) {
    setObjectName(QStringLiteral("trophyBanner"));
}

TrophyBannerView::~TrophyBannerView() {
    if (left_) return;
    // Destroyed before it left: the queue behind the delegate must still go on.
    left_ = true;
    endShowing();
    if (TrophyDelegate* told = delegate_.get()) told->didAddNewTrophyInQueue(nullptr);
}

void TrophyBannerView::configure(const bindings::Trophy2&) {
    showing_ = true;
    shownFlag() = true;
    shownBanner() = this;
}

void TrophyBannerView::setFrame(const QRectF& frame) {
    frame_ = frame;
    applyGeometry();
}

void TrophyBannerView::setTranslationY(double points) {
    translationY_ = points;
    applyGeometry();
}

void TrophyBannerView::applyGeometry() {
    // Whole points: the frame's place rounded, its size kept.
    const QRectF placed = frame_.translated(0, translationY_);
    setGeometry(qRound(placed.x()), qRound(placed.y()), qRound(placed.width()), qRound(placed.height()));
}

void TrophyBannerView::endShowing() {
    if (!showing_) return;
    showing_ = false;
    // A later banner may have set the flag since; only its own setting is cleared.
    if (shownBanner() == this || !shownBanner()) {
        shownFlag() = false;
        shownBanner() = nullptr;
    }
}

void TrophyBannerView::leave() {
    if (left_) return;
    left_ = true;
    if (auto* window = qobject_cast<toolkit::Window*>(parentWidget());
        window && window->overlays().contains(this))
        window->overlays().remove(this);
    else {
        hide();
        deleteLater();
    }
    endShowing();
    if (TrophyDelegate* told = delegate_.get()) told->didAddNewTrophyInQueue(this);
}

} // namespace shell
