/*
 * Keeps one list of pages and answers the page controller from it: the neighbours for a swipe, the
 * page to show first, the number of dots and the dot to light. The list is filled on the first
 * request and holds weak pointers, so a page destroyed elsewhere drops out and the later ones move
 * down by one. An event filter on the pages stops their posted deletion, and the dots are raised
 * again when another child joins the view.
 */
#include "GUI/Onboarding/OnboardingViewController.h"

#include <QChildEvent>
#include <QEvent>

#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION (the project's version) must be defined for the onboarding"
#endif

namespace onboarding {

namespace {

const toolkit::ScreenRegistry::Registration
    kOnboardingRegistration(QString::fromLatin1(OnboardingViewController::kFile), {},
                            []() -> toolkit::ViewController* { return new OnboardingViewController; });

} // namespace

QString OnboardingViewController::shortVersion() {
    return QStringLiteral(VELMORA_VERSION);
}

OnboardingViewController::OnboardingViewController(QWidget* parent) : toolkit::PageViewController(parent) {
    setObjectName(QStringLiteral("Onboarding"));
    pageControl_ = new toolkit::PageControl(this);
    pageControl_->setObjectName(QStringLiteral("pageControl"));
}

OnboardingViewController::~OnboardingViewController() = default;

QList<toolkit::ViewController*> OnboardingViewController::orderedViewControllers() {
    // The flag, and not an empty list, records that the pages were made: an identifier the
    // registry could not serve is not tried again at the next call.
    if (!pagesMade_) {
        pagesMade_ = true;
        for (const char* identifier : kPageIdentifiers) {
            toolkit::ViewController* page = toolkit::ScreenRegistry::instantiate(
                QString::fromLatin1(kFile), QString::fromLatin1(identifier));
            // A page left out closes the gap: without "stepTwo" the list is "stepOne",
            // "stepThree", and the latter has index 1.
            if (!page) continue;
            // Ours until we go, shown or not.
            page->hide();
            page->setParent(this);
            page->installEventFilter(this);
            pages_.push_back(page);
        }
    }
    QList<toolkit::ViewController*> pages;
    for (const QPointer<toolkit::ViewController>& page : pages_)
        if (page) pages.push_back(page.data());
    return pages;
}

// The position of the page in the list, counted from 0, or -1 for null and for a page that is not
// in the list. The cast only matches the list's element type; the page is not changed.
int OnboardingViewController::indexOf(const toolkit::ViewController* page) {
    if (!page) return -1;
    return static_cast<int>(orderedViewControllers().indexOf(const_cast<toolkit::ViewController*>(page)));
}

void OnboardingViewController::viewDidLoad() {
    toolkit::PageViewController::viewDidLoad();
    // Data source and delegate are in place before the first page is set, so that anything setPage
    // asks of them is answered. The dots come last and start at 0, which agrees with the page just
    // set.
    setDataSource(this);
    setDelegate(this);
    toolkit::Defaults::standard().setString(QString::fromLatin1(kAppVersionKey), shortVersion());
    const QList<toolkit::ViewController*> pages = orderedViewControllers();
    if (!pages.isEmpty()) setPage(pages.first(), Direction::Forward, true);
    setupPageControl();
}

void OnboardingViewController::setupPageControl() {
    pageControl_->setNumberOfPages(static_cast<int>(orderedViewControllers().size()));
    pageControl_->setCurrentPage(0);
    pageControl_->setCurrentPageIndicatorTintColor(toolkit::Palette::vmraMainColor().toQColor());
    pageControl_->setPageIndicatorTintColor(toolkit::Palette::homeGrey().toQColor());
    // The dots only show where the user is: clicks on them go to the page under them.
    pageControl_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pageControl_->show();
    // The first page is already in the view by now, so the dots have to be lifted over it.
    pageControl_->raise();
    layoutSubviews();
}

void OnboardingViewController::layoutSubviews() {
    toolkit::PageViewController::layoutSubviews();
    // Centred, its bottom on the bottom of the safe area.
    const double bottom = height() - toolkit::DeviceProfile::current().safeAreaInsets().bottom();
    // In a view 390 wide and 844 high with a bottom inset of 34, the dots start at x 45 and y 780
    // and end at y 810.
    pageControl_->setGeometry(QRectF((width() - kPageControlWidth) / 2, bottom - kPageControlHeight,
                                     kPageControlWidth, kPageControlHeight)
                                  .toRect());
}

toolkit::ViewController* OnboardingViewController::pageBefore(toolkit::PageViewController* controller,
                                                              toolkit::ViewController* page) {
    static_cast<void>(controller);
    const int index = indexOf(page);
    // Covers both the first page (0) and an unknown one (-1).
    if (index <= 0) return nullptr;
    return orderedViewControllers().at(index - 1);
}

toolkit::ViewController* OnboardingViewController::pageAfter(toolkit::PageViewController* controller,
                                                             toolkit::ViewController* page) {
    static_cast<void>(controller);
    const int index = indexOf(page);
    const QList<toolkit::ViewController*> pages = orderedViewControllers();
    // The unknown page needs its own test here: -1 + 1 is 0, which would pass the other test and
    // return the first page.
    if (index < 0 || index + 1 >= pages.size()) return nullptr;
    return pages.at(index + 1);
}

void OnboardingViewController::didFinishAnimating(toolkit::PageViewController* controller, bool finished,
                                                  toolkit::ViewController* previous, bool completed) {
    static_cast<void>(finished);
    static_cast<void>(previous);
    static_cast<void>(completed);
    // Asks the controller which page it holds now, so a swipe that was given up needs no case of
    // its own. A page that is not in the list leaves the dot as it was.
    const int index = indexOf(controller->currentPage());
    if (index >= 0) pageControl_->setCurrentPage(index);
}

bool OnboardingViewController::eventFilter(QObject* watched, QEvent* event) {
    // The page controller deletes a page it has turned away from; ours are kept.
    if (event->type() == QEvent::DeferredDelete) {
        // Returning true ends the event before the page sees it, so deleteLater has no effect on a
        // page. A direct delete, such as the one by the parent's destructor, sends no such event
        // and still works.
        for (const QPointer<toolkit::ViewController>& page : pages_)
            if (page == watched) return true;
    }
    return toolkit::PageViewController::eventFilter(watched, event);
}

// The null test matters in the constructor: the dots arrive here as a new child before
// pageControl_ has been assigned.
void OnboardingViewController::childEvent(QChildEvent* event) {
    toolkit::PageViewController::childEvent(event);
    // A page put into the view comes in on top: the dots stay above it.
    if (pageControl_ && event->added() && event->child() != pageControl_) pageControl_->raise();
}

} // namespace onboarding
