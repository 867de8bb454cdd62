/*
 * Runs one page of the onboarding, with its StepTraits deciding the texts, the picture number and
 * which buttons exist. viewDidLoad() builds the view tree and then fills it; the appearance and
 * layout callbacks keep the logo's circle, the description's height and the arc in step with the
 * page's size. The arc is replaced rather than adjusted: it is deleted when the window changes
 * size and made again once the change has settled. Touches lead either to the projects or to a
 * neighbouring page of the parent controller.
 */
#include "GUI/Onboarding/OnboardingStep.h"

#include <QBoxLayout>
#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

#include "GUI/AppShell/SharedOperations.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Onboarding/OnboardingArc.h"
#include "GUI/Onboarding/OnboardingPicture.h"
#include "GUI/Onboarding/OnboardingTitle.h"
#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Onboarding/ShowProjects.h"
#include "GUI/Onboarding/SkipButton.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

namespace onboarding {

namespace {

toolkit::StackView* makeStepStack(const char* name, toolkit::StackView::Axis axis, QWidget* parent) {
    auto* stack = new toolkit::StackView(axis, parent);
    stack->setObjectName(QLatin1String(name));
    return stack;
}

// The accessible name is what Qt gives to assistive tools; the object name alone would not reach
// them.
toolkit::Button* makeStepButton(const char* name, QWidget* parent) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(QLatin1String(name));
    return button;
}

} // namespace

// No view exists yet: buildViews() makes them from viewDidLoad(). The constraints start at their
// base constants, the description's height at 0 until updateDescriptionHeight() stores a measured
// one.
OnboardingStep::OnboardingStep(StepTraits traits, QWidget* parent)
    : toolkit::ViewController(parent), traits_(std::move(traits)),
      logoWidth_(nullptr, QStringLiteral("logoWidth"), kBaseLogoWidth),
      imageWidth_(nullptr, QStringLiteral("imageWidth"), kBaseImageWidth),
      imageHeight_(nullptr, QStringLiteral("imageHeight"), kBaseImageHeight),
      yCenter_(nullptr, QStringLiteral("stackViewYCenter"), kBaseYCenter),
      topWidth_(nullptr, QStringLiteral("stackViewTopWidth"), kBaseStackInset),
      bottomWidth_(nullptr, QStringLiteral("stackViewBottomWidth"), kBaseStackInset),
      widthPortrait_(nullptr, QStringLiteral("stackViewWidthPortrait"), kBaseWidthPortrait),
      widthLandscape_(nullptr, QStringLiteral("stackViewWidthLandscape"), kBaseWidthLandscape, false),
      trailing_(nullptr, QStringLiteral("stackViewTrailing"), kBaseEdgeMargin),
      leading_(nullptr, QStringLiteral("stackViewLeading"), kBaseEdgeMargin),
      descriptionHeight_(nullptr, QStringLiteral("descriptionViewHeight"), 0) {}

OnboardingStep::~OnboardingStep() = default;

// Indexes count from 0 and picture names from 1, so the page of index 0 shows "onboarding_step_1".
QString OnboardingStep::pictureName() const {
    return QStringLiteral("onboarding_step_%1").arg(traits_.index + 1);
}

// The spinner belongs to the start button, so a non-null result also means that startButton_ is
// set; viewDidDisappear() relies on this.
toolkit::ActivityIndicator* OnboardingStep::loading() const {
    return startButton_ ? startButton_->activityIndicator() : nullptr;
}

// The start button wins when a page has both; the result is null when it has neither, so callers
// must check it.
toolkit::Button* OnboardingStep::mainButton() const {
    return startButton_ ? startButton_ : nextButton_;
}

// --- The views --------------------------------------------------------------------------

void OnboardingStep::buildViews() {
    // A white page: the arc and the views are painted over it.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);

    using Axis = toolkit::StackView::Axis;
    // The page's stack holds a top part (logo and picture) and a bottom part (texts and buttons).
    // The order of the addArrangedSubview() calls below sets the order on the page, whatever the
    // order of creation.
    stackView_ = makeStepStack("stackView", Axis::Vertical, this);
    stackViewTop_ = makeStepStack("stackViewTop", Axis::Vertical, stackView_);
    stackViewBottom_ = makeStepStack("stackViewBottom", Axis::Vertical, stackView_);
    stackViewText_ = makeStepStack("stackViewText", Axis::Vertical, stackViewBottom_);
    stackViewButton_ = makeStepStack("stackViewButton", Axis::Vertical, stackViewBottom_);
    // Beside the top stack (a tablet on its side), the bottom one takes the room left.
    stackViewBottom_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stackView_->addArrangedSubview(stackViewTop_);
    stackView_->addArrangedSubview(stackViewBottom_);
    stackViewBottom_->addArrangedSubview(stackViewText_);
    stackViewBottom_->addArrangedSubview(stackViewButton_);
    stackViewButton_->setAlignment(toolkit::StackView::Alignment::Center);
    // Room under the buttons for their shadow, which the stack would cut off.
    stackViewButton_->layout()->setContentsMargins(
        0, 0, 0, static_cast<int>(kButtonShadowOffsetY + kButtonShadowRadius));

    logoImageView_ = new OnboardingPicture(stackViewTop_);
    logoImageView_->setObjectName(QStringLiteral("logoImageView"));
    logoImageView_->setImageName(QLatin1String(kLogoImage));
    imageContainerView_ = new toolkit::StyledView(stackViewTop_);
    imageContainerView_->setObjectName(QStringLiteral("imageContainerView"));
    // The frame's shadow follows the picture's rounded corners.
    imageContainerView_->setCornerRadius(kImageCornerRadius);
    imageView_ = new OnboardingPicture(imageContainerView_);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setImageName(pictureName());
    // The picture takes its size from the container, so constraints on the container are enough to
    // size both.
    toolkit::pinEdges(imageView_, imageContainerView_);
    stackViewTop_->addArrangedSubview(logoImageView_);
    stackViewTop_->addArrangedSubview(imageContainerView_);

    titleLabel_ = new OnboardingTitle(stackViewText_);
    descriptionView_ = new QWidget(stackViewText_);
    descriptionView_->setObjectName(QStringLiteral("descriptionView"));
    descriptionStackView_ = makeStepStack("descriptionStackView", Axis::Vertical, descriptionView_);
    stackViewText_->addArrangedSubview(titleLabel_);
    stackViewText_->addArrangedSubview(descriptionView_);

    // The skip button is a child of the page itself, not of a stack, so the stacks do not place
    // it. Each button is made only when the traits ask for it, which is why later code tests the
    // pointers.
    if (traits_.hasSkipButton) skipButton_ = new SkipButton(this);
    if (traits_.hasStartButton) {
        startButton_ = makeStepButton("startButton", stackViewButton_);
        startButton_->setTitleColor(Qt::white);
        startButton_->setFixedSize(static_cast<int>(kStartButtonWidth), static_cast<int>(kStartButtonHeight));
        stackViewButton_->addArrangedSubview(startButton_);
    }
    if (traits_.hasPreviousButton) {
        previousButton_ = makeStepButton("previousButton", stackViewButton_);
        previousButton_->setSymbol(QStringLiteral("chevron.left"));
        stackViewButton_->addArrangedSubview(previousButton_);
    }
    if (traits_.hasNextButton) {
        nextButton_ = makeStepButton("nextButton", stackViewButton_);
        nextButton_->setSymbol(QStringLiteral("chevron.right"));
        stackViewButton_->addArrangedSubview(nextButton_);
    }
    if (toolkit::Button* button = mainButton()) button->setFont(baseButtonFont());
}

QFont OnboardingStep::baseButtonFont() const {
    return toolkit::Fonts::system(kBaseButtonPoints, toolkit::Fonts::Weight::Semibold);
}

// Must run once, after buildViews(): it uses the views without testing those that every page has,
// and a second run would connect each button again, so that one click would act twice.
void OnboardingStep::setupView() {
    logoImageView_->setBackgroundColor(Qt::white);
    shell::addShadow(*imageContainerView_, Qt::black, shell::StandardShadow::kOffset,
                     shell::StandardShadow::kOpacity, shell::StandardShadow::kRadius);
    // The picture is clipped and its container carries the shadow. On a single view, the clipping
    // to the rounded shape would compete with a shadow that lies outside it.
    imageView_->setClipsToBounds(true);
    imageView_->setCornerRadius(kImageCornerRadius);
    toolkit::AttributedLabel* title = titleLabel_->titleLabel();
    title->setText(toolkit::Texts::get(QLatin1String(traits_.titleKey)));
    title->setTextColor(toolkit::Palette::darkGrey().toQColor());
    descriptionView_->setAutoFillBackground(false);

    if (skipButton_) {
        skipButton_->setTitle(toolkit::Texts::get(QLatin1String(kSkipTitleKey)));
        skipButton_->setImage(QLatin1String(kSkipImage));
        // The chevron in the title's colour.
        toolkit::ImageView* chevron = skipButton_->skipImageView();
        chevron->setImage(
            toolkit::ImageOps::tinted(chevron->image(), toolkit::Palette::vmraMainColor().toQColor()));
        connect(skipButton_, &toolkit::Button::clicked, this, &OnboardingStep::skipButtonTouched);
        skipButton_->setCornerRadius(kSkipCornerRadius);
    }
    if (previousButton_) {
        previousButton_->setCornerRadius(kButtonCornerRadius);
        connect(previousButton_, &toolkit::Button::clicked, this, &OnboardingStep::previousButtonTouched);
    }
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    const QPointF shadowOffset(0, kButtonShadowOffsetY);
    if (nextButton_) {
        // Its image after its title.
        nextButton_->setLayoutDirection(Qt::RightToLeft);
        nextButton_->setCornerRadius(kButtonCornerRadius);
        shell::addShadow(*nextButton_, main, shadowOffset, kButtonShadowOpacity, kButtonShadowRadius);
        connect(nextButton_, &toolkit::Button::clicked, this, &OnboardingStep::nextButtonTouched);
    }
    if (startButton_) {
        startButton_->setBackgroundColor(main);
        startButton_->setCornerRadius(kButtonCornerRadius);
        shell::addShadow(*startButton_, main, shadowOffset, kButtonShadowOpacity, kButtonShadowRadius);
        startButton_->setTitle(toolkit::Texts::get(QLatin1String(kStartTitleKey)));
        connect(startButton_, &toolkit::Button::clicked, this, &OnboardingStep::startButtonTouched);
    }
    // The pages change by swiping only.
    if (previousButton_) previousButton_->hide();
    // The hidden buttons stay built and connected, so mainButton() can still return a next button
    // that is not on screen.
    if (nextButton_) nextButton_->hide();

    QStringList descriptions;
    for (const char* key : traits_.descriptionKeys)
        descriptions.append(toolkit::Texts::get(QLatin1String(key)));
    // Only an exact match of the screen's native height selects the smaller text; a page with an
    // empty list keeps the normal size on every device.
    const bool small =
        std::find(traits_.smallDescriptionHeights.begin(), traits_.smallDescriptionHeights.end(),
                  toolkit::DeviceProfile::current().nativeHeight()) != traits_.smallDescriptionHeights.end();
    if (auto* column = qobject_cast<QBoxLayout*>(descriptionStackView_->layout()))
        shell::addDescriptionLabels(descriptions, *column,
                                    small ? kSmallDescriptionPoints : kDescriptionPoints);
}

// --- Life cycle -------------------------------------------------------------------------

void OnboardingStep::viewDidLoad() {
    // The order matters: setupView() dereferences the views that buildViews() creates.
    toolkit::ViewController::viewDidLoad();
    buildViews();
    setupView();
}

// Runs at each appearance, not just the first. That is harmless for the arc and the window filter,
// as addArc() and watchWindow() both drop the earlier one before setting a new one.
void OnboardingStep::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    updateLayout();
    addArc();
    makeLogoCircle();
    watchWindow(true);
}

void OnboardingStep::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    updateLayout();
}

// The logo's radius depends on its height, so it is taken again with each layout pass. Setting it
// only asks for a repaint of the logo.
void OnboardingStep::viewWillLayoutSubviews() {
    makeLogoCircle();
}

void OnboardingStep::viewDidLayoutSubviews() {
    toolkit::ViewController::viewDidLayoutSubviews();
    // The height is measured once the labels have their new width, and stored before
    // updateLayout() runs.
    updateDescriptionHeight();
    updateLayout();
}

// Reached from the toolkit for a root or presented screen, and from eventFilter() for a page
// inside the onboarding. The page has no arc between this call and the queued one.
void OnboardingStep::viewWillTransitionToSize(const QSizeF& size) {
    toolkit::ViewController::viewWillTransitionToSize(size);
    // The old arc goes before the layout follows the new size.
    removeArc();
    updateLayout();
    // Once the window has its new size: the texts' height at the new width, and an arc
    // drawn for the new bounds.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The page is the context object of the queued call, so Qt drops the call if the page
            // is destroyed first. Several quick resizes queue several calls, but each addArc()
            // replaces the arc before it, so one remains.
            updateDescriptionHeight();
            addArc();
        },
        Qt::QueuedConnection);
}

void OnboardingStep::viewDidDisappear(bool animated) {
    toolkit::ViewController::viewDidDisappear(animated);
    watchWindow(false);
    // Ends the activity that startButtonTouched() began, so that the button shows its normal look
    // if the page comes back.
    if (toolkit::ActivityIndicator* spinner = loading()) {
        spinner->setHidesWhenStopped(true);
        startButton_->setShowsActivity(false);
    }
}

// The toolkit hands a change of the window's size to the window's root and presented
// screens only; a page inside the onboarding's page controller hears of it from the
// window itself, while it is on screen.
void OnboardingStep::watchWindow(bool watch) {
    // The old filter goes first, whatever was asked, so that repeated calls never leave the page
    // listening to two windows.
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = nullptr;
    // A page without a parent controller needs no filter: it is told of size changes directly, and
    // would otherwise handle each one twice.
    if (!watch || !parentViewController()) return;
    watchedWindow_ = window();
    // A page that is its own top-level widget would be filtering its own events.
    if (watchedWindow_ == this) {
        watchedWindow_ = nullptr;
        return;
    }
    watchedWindow_->installEventFilter(this);
}

// The event is only observed: the result comes from the base class, so the window still handles
// its resize.
bool OnboardingStep::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        viewWillTransitionToSize(QSizeF(static_cast<QResizeEvent*>(event)->size()));
    return toolkit::ViewController::eventFilter(watched, event);
}

void OnboardingStep::makeLogoCircle() {
    // A layout pass can come before buildViews() has made the logo.
    if (!logoImageView_) return;
    logoImageView_->setClipsToBounds(true);
    // Half the height gives a full circle when the logo is square: at 80 by 80 the radius is 40.
    logoImageView_->setCornerRadius(logoImageView_->height() / 2.0);
}

// Wrapped text grows taller as it gets narrower, so the height is asked for the stack's present
// width. Before the stack has a width, or when its layout does not depend on one, the compressed
// fitting size stands in; with no stack yet the result is 0.
double OnboardingStep::descriptionFittingHeight() const {
    if (!descriptionStackView_) return 0;
    QLayout* column = descriptionStackView_->layout();
    const int width = descriptionStackView_->width();
    if (column && column->hasHeightForWidth() && width > 0) return column->totalHeightForWidth(width);
    return descriptionStackView_->compressedFittingSize().height();
}

void OnboardingStep::updateDescriptionHeight() {
    descriptionHeight_.setConstant(descriptionFittingHeight());
}

// --- The arc ----------------------------------------------------------------------------

void OnboardingStep::addArc() {
    // Removing first keeps a single arc on the page however often this is called.
    removeArc();
    auto* arc = new OnboardingArc(this);
    arc->setGeometry(rect());
    arc->setView(this);
    // A new child starts on top of its siblings, so without this the arc would be painted over the
    // texts and the picture. Both widgets must share the page as their parent for the stacking to
    // work.
    arc->stackUnder(stackView_);
    // A child created after its parent is already visible stays hidden until it is shown.
    arc->show();
    arc_ = arc;
}

void OnboardingStep::removeArc() {
    // Deleted at once rather than later, so the old shape cannot be painted at the new size. With
    // no arc this does nothing, as deleting a null pointer is allowed.
    delete arc_.data();
    arc_ = nullptr;
}

// --- Actions ----------------------------------------------------------------------------

void OnboardingStep::skipButtonTouched() {
    showProjects();
}

void OnboardingStep::startButtonTouched() {
    // The spinner starts before the projects are opened and is stopped in viewDidDisappear().
    shell::showActivityIndicator(*startButton_);
    showProjects();
}

void OnboardingStep::nextButtonTouched() {
    showNextStep();
}

void OnboardingStep::previousButtonTouched() {
    showPreviousStep();
}

void OnboardingStep::showProjects() {
    // The namespace is needed: a bare showProjects would find this member function instead of the
    // free one.
    onboarding::showProjects(*this);
}

// Does nothing when the parent is not the onboarding controller or when the index has no page:
// with three pages, 0 to 2 are accepted and -1 and 3 are ignored. Callers can therefore pass a
// neighbour's index without checking for the ends.
void OnboardingStep::moveToPage(int index, toolkit::PageViewController::Direction direction) {
    auto* onboarding = qobject_cast<OnboardingViewController*>(parentViewController());
    if (!onboarding) return;
    const QList<toolkit::ViewController*> pages = onboarding->orderedViewControllers();
    if (index < 0 || index >= pages.size()) return;
    onboarding->setPage(pages.at(index), direction, true);
    // The page control is set here as well, so that its mark follows a move made from code.
    onboarding->pageControl()->setCurrentPage(index);
}

} // namespace onboarding
