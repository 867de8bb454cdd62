#pragma once
// The onboarding pages' skip button: a title and an image side by side in a content view
// of their own, over a clear background. A title or an image given for any state is shown
// by skipTitleLabel or skipImageView for every state; the button's own per-state title
// and image stay empty. The content lets clicks through to the button. Owned by its
// parent; main thread.

#include <QSize>

#include "GUI/Toolkit/Button.h"

class QWidget;

namespace toolkit {
class AttributedLabel;
class ImageView;
} // namespace toolkit

namespace onboarding {

class SkipButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr double kTitlePoints = 17;
    static constexpr double kImageSide = 18;
    static constexpr double kSpacing = 6;
    static constexpr double kHorizontalMargin = 12;
    static constexpr double kHeight = 36;

    explicit SkipButton(QWidget* parent = nullptr);

    QWidget* view() const { return view_; }
    toolkit::AttributedLabel* skipTitleLabel() const { return skipTitleLabel_; }
    toolkit::ImageView* skipImageView() const { return skipImageView_; }

    // Shown in skipTitleLabel whatever the state.
    void setTitle(const QString& title, State state = State::Normal);
    // The named image, shown in skipImageView whatever the state.
    void setImage(const QString& name, State state = State::Normal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();

    QWidget* view_;
    toolkit::ImageView* skipImageView_;
    toolkit::AttributedLabel* skipTitleLabel_;
};

} // namespace onboarding
