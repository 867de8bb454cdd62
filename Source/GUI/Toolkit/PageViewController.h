#pragma once
// A screen that shows one page (a child screen) at a time and turns to the next or the
// previous one on a horizontal swipe (a drag of at least kSwipeFraction of its width,
// with the mouse as finger 1) or from the program. Its data source answers the page
// before or after a page, null at the ends; its delegate hears when a transition starts
// and when it finished, completed or not (a swipe at an end, or too short, comes back).
//
// The controller owns its pages: it takes over the page it is given or that its data
// source answers, and deletes a page once it has turned away from it. Neither the data
// source nor the delegate is owned. Main thread.

#include <QPointF>
#include <QPointer>
#include <functional>

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

class PageViewController;

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    // A new page to show before (or after) `page`, or null when there is none.
    virtual ViewController* pageBefore(PageViewController* controller, ViewController* page) = 0;
    virtual ViewController* pageAfter(PageViewController* controller, ViewController* page) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void willTransition(PageViewController* controller, ViewController* to) {}
    // `completed`: `previous` was turned away from (and is about to be deleted).
    virtual void didFinishAnimating(PageViewController* controller, bool finished, ViewController* previous,
                                    bool completed) {}
};

class PageViewController : public ViewController {
    Q_OBJECT
public:
    enum class Direction { Forward, Reverse };

    static constexpr double kSwipeFraction = 0.25; // of the width, to turn a page
    static constexpr double kDragThreshold = 8;    // points before a press becomes a swipe
    static constexpr double kTransitionDuration = 0.3;

    explicit PageViewController(QWidget* parent = nullptr);
    ~PageViewController() override;

    void setDataSource(PageViewControllerDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(PageViewControllerDelegate* delegate) { delegate_ = delegate; }

    ViewController* currentPage() const { return current_; }
    // Shows `page` (taken over) in place of the current one, sliding in from `direction`.
    void setPage(ViewController* page, Direction direction, bool animated,
                 std::function<void(bool finished)> completion = {});
    // Turns to the data source's next (or previous) page; false at an end.
    bool turn(Direction direction, bool animated);
    bool isTransitioning() const { return transitioning_; }

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void transition(ViewController* page, Direction direction, bool animated, bool fromSwipe,
                    std::function<void(bool)> completion);

    PageViewControllerDataSource* dataSource_ = nullptr;
    PageViewControllerDelegate* delegate_ = nullptr;
    QPointer<ViewController> current_;
    bool transitioning_ = false;
    bool pressed_ = false;
    bool swiping_ = false;
    QPointF pressPosition_;
};

} // namespace toolkit
