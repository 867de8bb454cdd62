#pragma once
// A small container screen: a tool bar of its own on the left and, beside it, a browser
// view that slides open while the bar's objects button is selected (as wide as the
// screen's height divided by kWidthDivisor) and closed (0 wide) otherwise, on a spring.
// The bar's other buttons only change their own state; terrain is answered and ignored.
//
// `browserViewWidthConstraint` holds the width the browser view goes to; the width shown
// follows it through the animation. Owned by whoever presents it; main thread.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/ViewController.h"

namespace editorpanels {

class BrowserViewController : public toolkit::ViewController, public ToolDelegate {
    Q_OBJECT
    Q_PROPERTY(double shownBrowserWidth READ shownBrowserWidth WRITE setShownBrowserWidth)
public:
    static constexpr const char* kScreenName = "BrowserViewController";
    // The open browser view's width is the screen's height divided by this.
    static constexpr double kWidthDivisor = 1.25;
    // The slide: a spring of this long, damping and initial velocity.
    static constexpr double kSlideDuration = 1.0;
    static constexpr double kSlideDamping = 5.0;
    static constexpr double kSlideVelocity = 0.0;

    explicit BrowserViewController(QWidget* parent = nullptr);
    ~BrowserViewController() override;

    // The outlets (null until the view is loaded).
    QWidget* browserView() const { return browserView_; }
    toolkit::LayoutValue* browserViewWidthConstraint() const { return browserViewWidthConstraint_.get(); }
    ToolBar* toolBar() const { return toolBar_; }

    // The browser view's width as laid out now, in points.
    double shownBrowserWidth() const { return shownBrowserWidth_; }
    void setShownBrowserWidth(double width);

    void didTapObjectsButton(toolkit::Button* sender) override;
    void didTapTerrainButton(toolkit::Button* sender) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<QWidget> browserView_;
    std::unique_ptr<toolkit::LayoutValue> browserViewWidthConstraint_;
    QPointer<ToolBar> toolBar_;
    double shownBrowserWidth_ = 0;
};

} // namespace editorpanels
