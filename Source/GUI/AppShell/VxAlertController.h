#pragma once
// The application's own alert: a screen presented over the current one, which it dims,
// with a rounded, blurred card holding a circular picture, an optional title, a
// description, a cancel button and an optional action button. The card rises 50 points
// into place while it fades in (0.4 s).
//
// The caller makes one and calls show() once; show() presents it on the key window's
// top-most screen, over the current context with a cross-dissolve. A button dismisses it
// (animated) and runs its callback at once, before the dismissal has ended; nothing else
// closes it: a click beside the card does nothing. Without a window with a root screen
// nothing is shown, no callback is kept and the controller deletes itself later, as a
// screen that cannot be presented does.
//
// Card: kCardWidth wide (less on a narrow window), the picture of kPictureSize at its top,
// the stack of the labels, the row of the buttons. Main thread.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "GUI/Toolkit/ViewController.h"

class QBoxLayout;

namespace toolkit {
class AttributedLabel;
class Button;
class ImageView;
class StyledView;
} // namespace toolkit

namespace shell {

class MultiLineButton;

class VxAlertController : public toolkit::ViewController {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    static constexpr double kCardWidth = 320;
    static constexpr double kScreenMargin = 16;
    static constexpr double kCardPadding = 20;
    static constexpr double kCardRadius = 15;
    static constexpr double kPictureSize = 88;
    static constexpr double kPictureBorderWidth = 2;
    static constexpr double kPictureShadowOpacity = 0.2;
    static constexpr double kSpacing = 16;
    static constexpr double kLabelSpacing = 8;
    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonSpacing = 10;
    static constexpr double kActionRadius = 9;
    static constexpr double kDimmingAlpha = 0.2;
    static constexpr double kAnimateInDuration = 0.4;
    static constexpr double kAnimateInDrop = 50;
    static constexpr double kTitleFontSize = 17;
    static constexpr double kDescriptionFontSize = 15;
    static constexpr double kButtonFontSize = 15;
    static constexpr double kLongActionFontSize = 13;
    static constexpr int kActionLines = 2;
    static constexpr const char* kPictureBorderColor = "BorderAlternateColor";

    explicit VxAlertController(QWidget* parent = nullptr);

    // Configures and presents the alert (see above). Without an action title the action
    // button is hidden and `actionCallback` is not kept; an absent cancel callback clears
    // the one kept.
    void show(const QString& picture, const std::optional<QString>& title, const QString& description,
              const QString& cancelTitle, const std::optional<QString>& actionTitle,
              Callback actionCallback = {}, Callback cancelCallback = {});

    const Callback& actionCallback() const { return actionCallback_; }
    const Callback& cancelCallback() const { return cancelCallback_; }

    toolkit::StyledView* alertView() const { return alertView_; }
    toolkit::StyledView* imageContainer() const { return imageContainer_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    QWidget* labelStackView() const { return labelStackView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    QWidget* buttonStackView() const { return buttonStackView_; }
    toolkit::Button* cancelButton() const { return cancelButton_; }
    MultiLineButton* actionButton() const { return actionButton_; }

    // The card's look: blur, dimming, the picture's circle and ring, the buttons' colours.
    void applyStyle();
    // The card from transparent and kAnimateInDrop lower to where the layout puts it.
    void animateIn();

    void layoutSubviews() override;

public slots:
    void cancelButtonTouched();
    void actionButtonTouched();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Where the layout puts the card in the screen now.
    QRect cardFrame() const;
    void placeCard();

    toolkit::StyledView* alertView_ = nullptr;
    toolkit::StyledView* imageContainer_ = nullptr;
    toolkit::ImageView* imageView_ = nullptr;
    // The ring over the picture.
    toolkit::StyledView* imageRing_ = nullptr;
    QWidget* labelStackView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    QWidget* buttonStackView_ = nullptr;
    toolkit::Button* cancelButton_ = nullptr;
    MultiLineButton* actionButton_ = nullptr;
    Callback actionCallback_;
    Callback cancelCallback_;
};

} // namespace shell
