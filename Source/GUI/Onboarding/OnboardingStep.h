#pragma once
// What the three onboarding pages (FirstStepOnboarding, SecondStepOnboarding,
// ThirdStepOnboarding) share: the same views, the same set-up and the same adaptation of
// spacings and sizes to the device. Each page shows a round logo, a picture in a shadowed
// frame, a title, its description texts and its buttons (skip on the first two pages,
// start on the last); skip and start end the onboarding. A page's traits (StepTraits) say
// what differs between them.
//
// The views, built when the page loads:
//   stackView (main, centred in the page; stackViewYCenterConstraint moves it down)
//     stackViewTop: logoImageView, imageContainerView (holding imageView)
//     stackViewBottom: stackViewText (titleLabel, descriptionView holding
//                      descriptionStackView), stackViewButton (the page's buttons)
//   skipButton at the top right of the safe area.
// The layout's numbers are LayoutValues. Each updateLayout starts again from the page's
// base values (kBase...; the main stack is a row where the height is compact, else a
// column) and applies the branch that fits the device now, so a page looks
// the same for a device whatever rotations and window sizes came before. The branches
// depend on N, the screen's native height in pixels; S, the screen's width in points; w,
// the page's width; its size class; the idiom; and, on a tablet, the orientation (the
// desktop has none, and is upright when its window is taller than wide).
//
// A page is made once by the onboarding and kept: it loads once and appears many times.
// Each appearance lays it out again and puts a new arc behind it; a change of the
// window's size replaces the arc too. Owned by the onboarding (or whoever shows it); main
// thread.

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <memory>
#include <vector>

#include "GUI/Onboarding/OnboardingArc.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/PageViewController.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class ActivityIndicator;
class Button;
class StyledView;
} // namespace toolkit

namespace onboarding {

class OnboardingPicture;
class OnboardingTitle;
class SkipButton;

// The logo width, picture height and bottom-stack spacing of a phone's layout.
struct PhoneMetrics {
    double logoWidth = 0;
    double imageHeight = 0;
    int bottomSpacing = 0;
};

// What differs between the pages.
struct StepTraits {
    int index = 0;
    const char* titleKey = "";
    std::vector<const char*> descriptionKeys;
    // The native heights at which a phone shows the descriptions in the small size.
    std::vector<int> smallDescriptionHeights;
    bool hasSkipButton = false;
    bool hasPreviousButton = false;
    bool hasNextButton = false;
    bool hasStartButton = false;
    // stackView's spacing in applyPhoneMetrics.
    int metricsStackSpacing = 20;
    // A phone upright at N 1334.
    PhoneMetrics portrait1334;
    // Whether N 2556 upright takes the (70, 230, 30) metrics.
    bool portrait2556 = false;
    // stackViewBottom's spacing on a phone on its side at N 1334.
    int landscape1334BottomSpacing = 35;
};

class OnboardingStep : public toolkit::ViewController {
    Q_OBJECT
public:
    // The page's base values, which the layout branches adjust.
    static constexpr double kBaseLogoWidth = 80;
    static constexpr double kBaseImageWidth = 420;
    static constexpr double kBaseImageHeight = 320;
    static constexpr int kBaseSpacing = 20;
    static constexpr double kBaseYCenter = 0;
    // The top and bottom stacks are as wide as the main stack less this.
    static constexpr double kBaseStackInset = 0;
    static constexpr double kBaseWidthPortrait = 600;
    static constexpr double kBaseWidthLandscape = 960;
    static constexpr double kBaseEdgeMargin = 20;
    static constexpr double kBaseTitlePoints = 34;
    static constexpr double kBaseButtonPoints = 18;
    static constexpr double kStartButtonWidth = 240;
    static constexpr double kStartButtonHeight = 50;
    static constexpr double kSkipButtonMargin = 16;
    // What the texts keep beside the picture, and the least a picture gives up for them.
    static constexpr double kMinimumTextWidth = 340;
    static constexpr double kMinimumPictureHeight = 80;

    // Fixed looks.
    static constexpr double kImageCornerRadius = 11;
    static constexpr double kSkipCornerRadius = 5;
    static constexpr double kButtonCornerRadius = 9;
    static constexpr double kButtonShadowOpacity = 0.4;
    static constexpr double kButtonShadowRadius = 15;
    static constexpr double kButtonShadowOffsetY = 8;
    static constexpr double kPadDescriptionPoints = 30;
    static constexpr double kSmallDescriptionPoints = 16;
    static constexpr double kDescriptionPoints = 20;
    static constexpr double kSmallScreenTitlePoints = 30;
    static constexpr double kSmallScreenButtonPoints = 20;
    static constexpr double kSplitTitlePoints = 30;

    // Native heights the layout tells apart.
    static constexpr int kSmallPhoneHeight = 1136;
    static constexpr int kLargePadHeight = 2732;
    // The picture on the large tablet.
    static constexpr double kLargePadImageWidth = 595;
    static constexpr double kLargePadImageHeight = 467;

    // The images.
    static constexpr const char* kLogoImage = "onboarding_logo";
    static constexpr const char* kSkipImage = "Symbols/chevron.right";
    static constexpr const char* kSkipTitleKey = "ONBOARDING_SKIP_BUTTON_TITLE";
    static constexpr const char* kStartTitleKey = "ONBOARDING_START_BUTTON_TITLE";

    explicit OnboardingStep(StepTraits traits, QWidget* parent = nullptr);
    ~OnboardingStep() override;

    const StepTraits& traits() const { return traits_; }
    // "onboarding_step_1" to "onboarding_step_3".
    QString pictureName() const;

    // The views (null until the page loads; a button the page has not, always null).
    SkipButton* skipButton() const { return skipButton_; }
    toolkit::StackView* stackView() const { return stackView_; }
    toolkit::StackView* stackViewTop() const { return stackViewTop_; }
    toolkit::StackView* stackViewBottom() const { return stackViewBottom_; }
    toolkit::StackView* stackViewText() const { return stackViewText_; }
    toolkit::StackView* stackViewButton() const { return stackViewButton_; }
    OnboardingPicture* logoImageView() const { return logoImageView_; }
    toolkit::StyledView* imageContainerView() const { return imageContainerView_; }
    OnboardingPicture* imageView() const { return imageView_; }
    OnboardingTitle* titleLabel() const { return titleLabel_; }
    QWidget* descriptionView() const { return descriptionView_; }
    toolkit::StackView* descriptionStackView() const { return descriptionStackView_; }
    toolkit::Button* previousButton() const { return previousButton_; }
    toolkit::Button* nextButton() const { return nextButton_; }
    toolkit::Button* startButton() const { return startButton_; }
    // The arc behind the page now, if any.
    OnboardingArc* arc() const { return arc_; }
    // The start button's spinner, once shown.
    toolkit::ActivityIndicator* loading() const;

    // The layout's numbers.
    toolkit::LayoutValue& logoWidthConstraint() { return logoWidth_; }
    toolkit::LayoutValue& imageWidthConstraint() { return imageWidth_; }
    toolkit::LayoutValue& imageHeightConstraint() { return imageHeight_; }
    toolkit::LayoutValue& stackViewYCenterConstraint() { return yCenter_; }
    toolkit::LayoutValue& stackViewTopWidthConstraint() { return topWidth_; }
    toolkit::LayoutValue& stackViewBottomWidthConstraint() { return bottomWidth_; }
    // Main stack width on a tablet upright, and on its side.
    toolkit::LayoutValue& stackViewWidthPortraitConstraint() { return widthPortrait_; }
    toolkit::LayoutValue& stackViewWidthLandscapeConstraint() { return widthLandscape_; }
    // The main stack's margins to the safe area.
    toolkit::LayoutValue& stackViewTrailingConstraint() { return trailing_; }
    toolkit::LayoutValue& stackViewLeadingConstraint() { return leading_; }
    toolkit::LayoutValue& descriptionViewHeightConstraint() { return descriptionHeight_; }

    // The height descriptionStackView needs at its width now.
    double descriptionFittingHeight() const;

    // The operations, in the pages' order.
    virtual void setupView();
    virtual void addArc();
    // The end of the onboarding.
    virtual void showProjects();
    // The neighbouring pages; a page without one leaves the operation empty.
    virtual void showNextStep() {}
    virtual void showPreviousStep() {}
    virtual void updateLayout();
    virtual void layoutPhonePortrait();
    virtual void layoutPhoneLandscape();
    virtual void layoutPadLandscape();
    virtual void layoutPadSplitView();
    virtual void applyPhoneMetrics(double logoWidth, double imageHeight, int bottomSpacing);
    virtual void applySmallScreenFonts();
    virtual void activatePortraitConstraints(bool portrait);
    virtual void applyCompactSpacing();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSizeF& size) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Sets the onboarding (the parent screen) on page `index`, sliding in from `direction`,
    // with its dot.
    void moveToPage(int index, toolkit::PageViewController::Direction direction);

    // The button that takes the small-screen font: next, or start on the last page.
    toolkit::Button* mainButton() const;

private:
    // What the layout reads of the device and the window.
    struct Screen {
        bool phone = false;
        int nativeHeight = 0;
        toolkit::SizeClass::Case sizeClass = toolkit::SizeClass::Case::Unspecified;
        bool portrait = true;
        double screenWidth = 0;
        double width = 0;
    };
    Screen screen() const;

    void buildViews();
    void makeLogoCircle();
    void updateDescriptionHeight();
    void resetLayout();
    void placeViews();
    void refreshStackHints();
    void setTitleFont(double points);
    void removeArc();
    void watchWindow(bool watch);
    QFont baseButtonFont() const;

    void skipButtonTouched();
    void startButtonTouched();
    void nextButtonTouched();
    void previousButtonTouched();

    StepTraits traits_;

    SkipButton* skipButton_ = nullptr;
    toolkit::StackView* stackView_ = nullptr;
    toolkit::StackView* stackViewTop_ = nullptr;
    toolkit::StackView* stackViewBottom_ = nullptr;
    toolkit::StackView* stackViewText_ = nullptr;
    toolkit::StackView* stackViewButton_ = nullptr;
    OnboardingPicture* logoImageView_ = nullptr;
    toolkit::StyledView* imageContainerView_ = nullptr;
    OnboardingPicture* imageView_ = nullptr;
    OnboardingTitle* titleLabel_ = nullptr;
    QWidget* descriptionView_ = nullptr;
    toolkit::StackView* descriptionStackView_ = nullptr;
    toolkit::Button* previousButton_ = nullptr;
    toolkit::Button* nextButton_ = nullptr;
    toolkit::Button* startButton_ = nullptr;
    QPointer<OnboardingArc> arc_;
    QPointer<QWidget> watchedWindow_;

    // Without an owner: the page places its views itself once a layout is decided.
    toolkit::LayoutValue logoWidth_;
    toolkit::LayoutValue imageWidth_;
    toolkit::LayoutValue imageHeight_;
    toolkit::LayoutValue yCenter_;
    toolkit::LayoutValue topWidth_;
    toolkit::LayoutValue bottomWidth_;
    toolkit::LayoutValue widthPortrait_;
    toolkit::LayoutValue widthLandscape_;
    toolkit::LayoutValue trailing_;
    toolkit::LayoutValue leading_;
    toolkit::LayoutValue descriptionHeight_;
};

} // namespace onboarding
