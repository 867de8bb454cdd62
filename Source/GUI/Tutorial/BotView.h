#pragma once
// The tutorial's bot: its picture in a circle with a white ring, and a small round badge
// on its lower right corner that shows what the bot offers (play, video, check mark,
// warning) or nothing. Two buttons of the badge report a touch to the delegate.
//
// Built in code at its design size (80 × 80 points, the size the mask gives it); the
// corner radii are taken from the parts' design frames. The mask creates it without a
// delegate and attaches its own gestures to the whole bot. Owned by its parent; main
// thread.

#include <QImage>
#include <QWidget>

#include "GUI/Onboarding/TutorialDelegate.h"
#include "GUI/Onboarding/TutorialTypes.h"
#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class Button;
class ImageView;
} // namespace toolkit

namespace tutorial {

class ActionButton;

// A picture cut to a circle, with a ring along the inside of its edge.
class RoundImageView : public QWidget {
    Q_OBJECT
public:
    explicit RoundImageView(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius);
    QColor borderColor() const { return borderColor_; }
    double borderWidth() const { return borderWidth_; }
    void setBorder(const QColor& color, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    double radius_ = 0;
    QColor borderColor_;
    double borderWidth_ = 0;
};

class BotView : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr double kSide = 80;
    static constexpr double kBorderWidth = 3;
    static constexpr double kBadgeSide = 28;
    static constexpr double kBadgeBorderWidth = 1.5;
    static constexpr double kBadgeSymbolShare = 0.55;
    static constexpr const char* kImageName = "tutorial_bot";

    explicit BotView(QWidget* parent = nullptr);

    // The badge for `type`: hidden for a normal bot, else its colour and symbol.
    void configure(onboarding::BotType type);

    // The symbol the badge shows now, "" when none.
    const QString& actionSymbol() const { return actionSymbol_; }

    RoundImageView* botImageView() const { return botImageView_; }
    toolkit::StyledView* buttonContainerView() const { return buttonContainerView_; }
    toolkit::ImageView* actionImageView() const { return actionImageView_; }
    toolkit::Button* actionButton() const { return actionButton_; }
    ActionButton* button() const { return button_; }
    toolkit::StyledView* view() const { return view_; }

    onboarding::TutorialDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(onboarding::TutorialDelegate* delegate) { delegate_.set(delegate); }

    // The buttons' action: the delegate hears didTapActionButton twice, once with each
    // button of the badge.
    void actionButtonTouched();

    QSize sizeHint() const override;
    void layoutSubviews() override;

private:
    void buildViews();
    void setupView();

    RoundImageView* botImageView_ = nullptr;
    toolkit::StyledView* buttonContainerView_ = nullptr;
    toolkit::ImageView* actionImageView_ = nullptr;
    toolkit::Button* actionButton_ = nullptr;
    ActionButton* button_ = nullptr;
    toolkit::StyledView* view_ = nullptr;
    onboarding::TutorialDelegateRef delegate_;
    QString actionSymbol_;
};

} // namespace tutorial
