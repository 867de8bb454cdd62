/*
 * Registers the screen by name, builds its two panes in code and drives the browser's width as an
 * animated property. A change of the objects button stores the target width in the constraint and
 * starts an animation of shownBrowserWidth; every value written there forces a layout pass, which
 * places both panes from the bar's size hint and the width shown at that moment.
 */
#include "GUI/EditorPanels/BrowserViewController.h"

#include <algorithm>

#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

namespace {

const toolkit::ScreenRegistry::Registration
    kBrowserScreen(QString::fromLatin1(BrowserViewController::kScreenName), {},
                   []() -> toolkit::ViewController* { return new BrowserViewController(); });

} // namespace

BrowserViewController::BrowserViewController(QWidget* parent) : toolkit::ViewController(parent) {}

BrowserViewController::~BrowserViewController() = default;

void BrowserViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    auto* browser = new toolkit::StyledView(this);
    browser->setObjectName(QStringLiteral("browserView"));
    browser->setBackgroundColor(Qt::white);
    browserView_ = browser;
    toolBar_ = new ToolBar(this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    browserViewWidthConstraint_ =
        std::make_unique<toolkit::LayoutValue>(this, QStringLiteral("browserViewWidthConstraint"), 0.0);

    toolBar_->setDelegate(this);
    // The browser view starts closed.
    browserViewWidthConstraint_->setConstant(0);
    shownBrowserWidth_ = 0;
}

void BrowserViewController::viewDidLayoutSubviews() {
    toolkit::ViewController::viewDidLayoutSubviews();
    // Both panes are null until viewDidLoad has made them, so an earlier pass places nothing.
    if (!toolBar_ || !browserView_) return;
    const QSize bar = toolBar_->sizeHint();
    toolBar_->setGeometry(0, 0, bar.width(), std::min(bar.height(), height()));
    browserView_->setGeometry(QRectF(bar.width(), 0, shownBrowserWidth_, height()).toRect());
}

// Lays out at once instead of waiting for the next pass, so each step of the animation moves the
// pane straight away.
void BrowserViewController::setShownBrowserWidth(double width) {
    shownBrowserWidth_ = width;
    toolkit::setNeedsLayout(this);
    toolkit::layoutIfNeeded(this);
}

void BrowserViewController::didTapObjectsButton(toolkit::Button* sender) {
    // The selection says which way to go, so the bar must have updated it before calling; a null
    // sender closes the browser.
    const bool open = sender != nullptr && sender->isSelected();
    // A screen 1000 high opens the browser to 1000 / 1.25 = 800.
    browserViewWidthConstraint_->setConstant(open ? height() / kWidthDivisor : 0.0);
    toolkit::Animator::Timing timing;
    timing.duration = kSlideDuration;
    timing.delay = 0;
    timing.spring = toolkit::Spring{kSlideDamping, kSlideVelocity};
    // The width is reached by property name, so the string must match the Q_PROPERTY of the class.
    toolkit::Animator::shared().animate(this, "shownBrowserWidth", browserViewWidthConstraint_->constant(),
                                        timing);
}

void BrowserViewController::didTapTerrainButton(toolkit::Button*) {}

} // namespace editorpanels
