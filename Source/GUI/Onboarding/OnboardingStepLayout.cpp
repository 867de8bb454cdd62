// The onboarding pages' adaptation to the device: the branches of updateLayout and the
// placing of the views from the layout values.
#include <QLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "GUI/Onboarding/OnboardingPicture.h"
#include "GUI/Onboarding/OnboardingStep.h"
#include "GUI/Onboarding/OnboardingTitle.h"
#include "GUI/Onboarding/SkipButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/StyledView.h"

namespace onboarding {

namespace {

using Axis = toolkit::StackView::Axis;
using Alignment = toolkit::StackView::Alignment;
using Case = toolkit::SizeClass::Case;

void setStackSpacing(toolkit::StackView* stack, int spacing) {
    if (stack->spacing() != spacing) stack->setSpacing(spacing);
}

void fixStepSize(QWidget* view, double width, double height) {
    const QSize size(std::max(0, static_cast<int>(width)), std::max(0, static_cast<int>(height)));
    if (view->minimumSize() != size || view->maximumSize() != size) view->setFixedSize(size);
}

void fixStepWidth(QWidget* view, std::optional<double> width) {
    const int minimum = width ? std::max(0, static_cast<int>(*width)) : 0;
    const int maximum = width ? minimum : QWIDGETSIZE_MAX;
    if (view->minimumWidth() != minimum) view->setMinimumWidth(minimum);
    if (view->maximumWidth() != maximum) view->setMaximumWidth(maximum);
}

} // namespace

OnboardingStep::Screen OnboardingStep::screen() const {
    const toolkit::DeviceProfile& device = toolkit::DeviceProfile::current();
    Screen s;
    s.phone = device.isPhone();
    s.nativeHeight = device.nativeHeight();
    s.sizeClass = toolkit::SizeClass::caseOf(this);
    s.portrait = !device.isLandscape(window());
    s.screenWidth = device.screenSize().width();
    s.width = width();
    return s;
}

void OnboardingStep::setTitleFont(double points) {
    toolkit::AttributedLabel* title = titleLabel_->titleLabel();
    const QFont font = toolkit::Fonts::bold(points);
    if (title->font() != font) title->setFont(font);
}

void OnboardingStep::resetLayout() {
    logoWidth_.setConstant(kBaseLogoWidth);
    imageWidth_.setConstant(kBaseImageWidth);
    imageHeight_.setConstant(kBaseImageHeight);
    yCenter_.setConstant(kBaseYCenter);
    topWidth_.setConstant(kBaseStackInset);
    bottomWidth_.setConstant(kBaseStackInset);
    widthPortrait_.setConstant(kBaseWidthPortrait);
    widthLandscape_.setConstant(kBaseWidthLandscape);
    trailing_.setConstant(kBaseEdgeMargin);
    leading_.setConstant(kBaseEdgeMargin);
    for (toolkit::LayoutValue* value : {&topWidth_, &bottomWidth_, &widthPortrait_, &trailing_, &leading_})
        value->setActive(true);
    widthLandscape_.setActive(false);
    for (toolkit::StackView* stack :
         {stackView_, stackViewTop_, stackViewBottom_, stackViewText_, stackViewButton_})
        setStackSpacing(stack, kBaseSpacing);
    // Where the height is compact (a phone on its side), the texts stand beside the pictures.
    stackView_->setAxis(toolkit::SizeClass::of(this).vertical == toolkit::SizeClass::Compact
                            ? Axis::Horizontal
                            : Axis::Vertical);
    stackViewTop_->setAlignment(Alignment::Center);
    setTitleFont(kBaseTitlePoints);
    if (toolkit::Button* button = mainButton()) {
        const QFont font = baseButtonFont();
        if (button->font() != font) button->setFont(font);
    }
}

void OnboardingStep::updateLayout() {
    if (!stackView_) return;
    // Every pass starts from the base values: what an earlier orientation, window width or
    // screen set does not linger.
    resetLayout();
    const Screen s = screen();
    applySmallScreenFonts();
    if (s.nativeHeight == kLargePadHeight) {
        imageWidth_.setConstant(kLargePadImageWidth);
        imageHeight_.setConstant(kLargePadImageHeight);
    }
    if (s.phone) {
        if (s.sizeClass == Case::CR)
            layoutPhonePortrait();
        else
            layoutPhoneLandscape();
    } else if (!s.portrait) {
        layoutPadLandscape();
    } else {
        stackView_->setAxis(Axis::Vertical);
        stackViewTop_->setAlignment(Alignment::Center);
        if (s.sizeClass == Case::RR) activatePortraitConstraints(true);
    }
    placeViews();
}

void OnboardingStep::applySmallScreenFonts() {
    if (screen().nativeHeight != kSmallPhoneHeight) return;
    setTitleFont(kSmallScreenTitlePoints);
    if (toolkit::Button* button = mainButton())
        button->setFont(toolkit::Fonts::system(kSmallScreenButtonPoints, toolkit::Fonts::Weight::Semibold));
}

void OnboardingStep::applyPhoneMetrics(double logoWidth, double imageHeight, int bottomSpacing) {
    logoWidth_.setConstant(logoWidth);
    imageHeight_.setConstant(imageHeight);
    setStackSpacing(stackViewTop_, 20);
    setStackSpacing(stackView_, traits_.metricsStackSpacing);
    setStackSpacing(stackViewBottom_, bottomSpacing);
}

void OnboardingStep::layoutPhonePortrait() {
    switch (screen().nativeHeight) {
    case 1136:
        yCenter_.setConstant(-10);
        applyPhoneMetrics(50, 190, 10);
        break;
    case 1334:
        applyPhoneMetrics(traits_.portrait1334.logoWidth, traits_.portrait1334.imageHeight,
                          traits_.portrait1334.bottomSpacing);
        break;
    case 1920:
    case 2208:
        applyPhoneMetrics(60, 250, 30);
        break;
    case 2340:
    case 2436:
    case 2426:
        applyPhoneMetrics(70, 230, 30);
        break;
    case 2556:
        if (traits_.portrait2556) applyPhoneMetrics(70, 230, 30);
        break;
    case 2532:
        setStackSpacing(stackViewTop_, 30);
        setStackSpacing(stackView_, 30);
        break;
    default:
        break;
    }
}

void OnboardingStep::layoutPhoneLandscape() {
    switch (screen().nativeHeight) {
    case 1136:
        imageHeight_.setConstant(200);
        setStackSpacing(stackView_, 35);
        setStackSpacing(stackViewBottom_, 10);
        setStackSpacing(stackViewButton_, 20);
        setStackSpacing(stackViewText_, 7);
        break;
    case 1334:
        setStackSpacing(stackView_, 30);
        setStackSpacing(stackViewBottom_, traits_.landscape1334BottomSpacing);
        setStackSpacing(stackViewButton_, 20);
        break;
    case 1920:
    case 2208:
        yCenter_.setConstant(-10);
        setStackSpacing(stackViewBottom_, 30);
        break;
    case 2340:
    case 2532:
        setStackSpacing(stackView_, 35);
        setStackSpacing(stackViewBottom_, 20);
        setStackSpacing(stackViewButton_, 20);
        break;
    case 2436:
    case 2426:
        setStackSpacing(stackViewBottom_, 30);
        break;
    default:
        break;
    }
}

void OnboardingStep::activatePortraitConstraints(bool portrait) {
    widthPortrait_.setActive(portrait);
    widthLandscape_.setActive(!portrait);
    topWidth_.setActive(portrait);
    bottomWidth_.setActive(portrait);
    trailing_.setActive(portrait);
    leading_.setActive(portrait);
}

void OnboardingStep::layoutPadLandscape() {
    const Case sizeClass = screen().sizeClass;
    if (sizeClass == Case::RR) {
        stackView_->setAxis(Axis::Horizontal);
        stackViewTop_->setAlignment(Alignment::Leading);
        activatePortraitConstraints(false);
    }
    if (sizeClass == Case::CR) {
        stackView_->setAxis(Axis::Vertical);
        stackViewTop_->setAlignment(Alignment::Center);
    }
    layoutPadSplitView();
}

void OnboardingStep::layoutPadSplitView() {
    const Screen s = screen();
    const double w = s.width;
    const double third = s.screenWidth / 3;
    const double half = s.screenWidth / 2;
    const bool largePad = s.nativeHeight == kLargePadHeight;
    if (w == s.screenWidth) return;
    if (w > half) {
        if (s.nativeHeight < kLargePadHeight) {
            imageWidth_.setConstant(300);
            imageHeight_.setConstant(300);
        }
        return;
    }
    if (w > third && w < half) {
        if (largePad)
            imageHeight_.setConstant(300);
        else
            applyCompactSpacing();
        return;
    }
    // A third of the screen or less, or exactly half of it.
    if (largePad) {
        imageHeight_.setConstant(300);
        return;
    }
    imageHeight_.setConstant(200);
    applyCompactSpacing();
    setTitleFont(kSplitTitlePoints);
}

void OnboardingStep::applyCompactSpacing() {
    logoWidth_.setConstant(60);
    setStackSpacing(stackViewTop_, 15);
    setStackSpacing(stackView_, 15);
    setStackSpacing(stackViewBottom_, 10);
}

// --- Placing the views ------------------------------------------------------------------

// A changed size inside the stacks reaches the main stack's preferred size only once the
// stacks between have heard of it (through posted events otherwise): told now, inside out,
// the main stack measures what this pass set.
void OnboardingStep::refreshStackHints() {
    for (toolkit::StackView* stack :
         {descriptionStackView_, stackViewText_, stackViewButton_, stackViewBottom_, stackViewTop_}) {
        stack->layout()->invalidate();
        stack->updateGeometry();
    }
    stackView_->layout()->invalidate();
}

void OnboardingStep::placeViews() {
    const QRectF safe = QRectF(rect()).marginsRemoved(toolkit::DeviceProfile::current().safeAreaInsets());
    const bool horizontal = stackView_->axis() == Axis::Horizontal;

    // The main stack: between its margins when they hold, else as wide as its width value
    // allows within the safe area.
    double mainWidth = 0;
    if (leading_.isActive() && trailing_.isActive()) {
        mainWidth = safe.width() - leading_.constant() - trailing_.constant();
        if (widthPortrait_.isActive()) mainWidth = std::min(mainWidth, widthPortrait_.constant());
    } else {
        const double room = safe.width() - 2 * kBaseEdgeMargin;
        mainWidth = widthLandscape_.isActive()  ? std::min(room, widthLandscape_.constant())
                    : widthPortrait_.isActive() ? std::min(room, widthPortrait_.constant())
                                                : room;
    }
    mainWidth = std::max(0.0, mainWidth);

    // In a column the top and bottom stacks take the main stack's width (less their
    // value) while their widths hold; in a row the pictures take their width and the texts
    // the rest.
    auto stackWidth = [&](const toolkit::LayoutValue& value) {
        return !horizontal && value.isActive() ? std::optional<double>(mainWidth - value.constant())
                                               : std::nullopt;
    };
    fixStepWidth(stackViewTop_, stackWidth(topWidth_));
    fixStepWidth(stackViewBottom_, stackWidth(bottomWidth_));

    const double logo = logoWidth_.constant();
    fixStepSize(logoImageView_, logo, logo);
    // The picture keeps its width while the stack has room for it; side by side with the
    // texts it takes at most what leaves them kMinimumTextWidth, or half the row.
    const double spacing = stackView_->spacing();
    const double pictureRoom =
        horizontal             ? std::max((mainWidth - spacing) / 2, mainWidth - spacing - kMinimumTextWidth)
        : topWidth_.isActive() ? mainWidth - topWidth_.constant()
                               : mainWidth;
    const double pictureWidth = std::min(imageWidth_.constant(), std::max(0.0, pictureRoom));
    fixStepSize(imageContainerView_, pictureWidth, imageHeight_.constant());
    const int descriptionHeight = static_cast<int>(std::ceil(descriptionHeight_.constant()));
    if (descriptionView_->minimumHeight() != descriptionHeight)
        descriptionView_->setFixedHeight(descriptionHeight);

    // A stack taller than the safe area gives up picture height first (down to
    // kMinimumPictureHeight), so the texts and buttons stay on screen.
    refreshStackHints();
    double mainHeight = stackView_->compressedFittingSize().height();
    const double overflow = mainHeight - safe.height();
    if (overflow > 0) {
        const double picture = std::max(std::min(kMinimumPictureHeight, imageHeight_.constant()),
                                        imageHeight_.constant() - overflow);
        fixStepSize(imageContainerView_, pictureWidth, picture);
        refreshStackHints();
        mainHeight = stackView_->compressedFittingSize().height();
    }
    const double left = leading_.isActive() && trailing_.isActive()
                            ? safe.left() + leading_.constant() +
                                  (safe.width() - leading_.constant() - trailing_.constant() - mainWidth) / 2
                            : safe.center().x() - mainWidth / 2;
    const double top = std::clamp(height() / 2.0 + yCenter_.constant() - mainHeight / 2, safe.top(),
                                  std::max(safe.top(), safe.bottom() - mainHeight));
    stackView_->setGeometry(QRectF(left, top, mainWidth, mainHeight).toRect());
    // The stacks inside take their sizes now (a page off screen hears of no resize), so
    // the texts' width, and with it their height, is known in this pass.
    for (toolkit::StackView* stack :
         {stackView_, stackViewTop_, stackViewBottom_, stackViewText_, stackViewButton_})
        stack->layout()->setGeometry(stack->rect());
    descriptionStackView_->setGeometry(QRect(QPoint(0, 0), descriptionView_->size()));
    descriptionStackView_->layout()->setGeometry(descriptionStackView_->rect());

    if (skipButton_) {
        const QSize size = skipButton_->sizeHint();
        skipButton_->setGeometry(QRectF(safe.right() - kSkipButtonMargin - size.width(),
                                        safe.top() + kSkipButtonMargin, size.width(), size.height())
                                     .toRect());
        skipButton_->raise();
    }

    // What this pass changed is read again by the next one: the texts' height at the new
    // width, the main stack's height for them and the logo's circle at its new size.
    if (std::abs(descriptionFittingHeight() - descriptionHeight_.constant()) > 0.5 ||
        stackView_->compressedFittingSize().height() != stackView_->height() ||
        std::abs(logoImageView_->cornerRadius() - logoImageView_->height() / 2.0) > 0.01)
        toolkit::setNeedsLayout(this);
}

} // namespace onboarding
