#pragma once
// The first-run introduction: three pages turned by swiping, with a row of dots under
// them. The launch screen presents it (it is the screen registered as
// "OnboardingViewController") until the user has once left it for the projects screen
// (showProjects).
//
// It is its own data source and delegate. Its pages are made once, from the screens
// registered as "OnboardingViewController" / "stepOne", "stepTwo" and "stepThree", and
// kept for its whole life: swiping back shows the same page object again (the page
// controller's deletion of a page it turned away from is refused). The pages reach it as
// their parent view controller, read orderedViewControllers() to move to another page
// and set the dot themselves when they do. The dots show the position only: they take no
// clicks. There is no wrap-around at either end.
//
// Each load writes the application's short version under "appVersion". Owned by whoever
// presents it; main thread.

#include <QList>
#include <QPointer>

#include "GUI/Toolkit/PageViewController.h"

namespace toolkit {
class PageControl;
}

namespace onboarding {

class OnboardingViewController : public toolkit::PageViewController,
                                 public toolkit::PageViewControllerDataSource,
                                 public toolkit::PageViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr const char* kFile = "OnboardingViewController";
    static constexpr const char* kPageIdentifiers[] = {"stepOne", "stepTwo", "stepThree"};
    static constexpr const char* kAppVersionKey = "appVersion";
    static constexpr double kPageControlWidth = 300;
    static constexpr double kPageControlHeight = 30;

    // The application's short version string (our build's version).
    static QString shortVersion();

    explicit OnboardingViewController(QWidget* parent = nullptr);
    ~OnboardingViewController() override;

    toolkit::PageControl* pageControl() const { return pageControl_; }
    // The pages, made at the first call; those the registry cannot make are left out.
    QList<toolkit::ViewController*> orderedViewControllers();

    // The data source.
    toolkit::ViewController* pageBefore(toolkit::PageViewController* controller,
                                        toolkit::ViewController* page) override;
    toolkit::ViewController* pageAfter(toolkit::PageViewController* controller,
                                       toolkit::ViewController* page) override;
    // The delegate: the dot follows the page shown, whether the swipe completed or not.
    void didFinishAnimating(toolkit::PageViewController* controller, bool finished,
                            toolkit::ViewController* previous, bool completed) override;

    void layoutSubviews() override;

protected:
    void viewDidLoad() override;
    void setupPageControl();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    int indexOf(const toolkit::ViewController* page);

    toolkit::PageControl* pageControl_ = nullptr;
    bool pagesMade_ = false;
    QList<QPointer<toolkit::ViewController>> pages_;
};

} // namespace onboarding
