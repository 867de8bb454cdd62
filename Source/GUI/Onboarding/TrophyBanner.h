#pragma once
// The banner that announces an earned trophy: the trophy's picture (the image named by
// its id; none when there is no such image), its title, its description and its reward
// points, on a rounded card with the standard shadow. It enters at once as it is made
// (a spring fade to its place over kEntryDuration), holds kHoldDuration, leaves after
// kExitDelay (a spring of kExitDuration that slides it up by its own height while it
// fades out), then removes itself and tells its delegate.
//
// An animation cut short (stopped, or its banner's property taken over) still leads on
// to the next phase: the banner always leaves and its delegate is always told, so the
// banners queued after it still come. A swipe moves the banner's frame, never these.
//
// Made by the shell through the registered banner factory (TrophyHooks.h), placed and
// shown by it; owned by its window's overlay host. Main thread.

#include <QString>

#include "GUI/AppShell/TrophyBannerView.h"

namespace toolkit {
class AttributedLabel;
class ImageView;
class StyledView;
} // namespace toolkit

namespace onboarding {

class TrophyBanner : public shell::TrophyBannerView {
    Q_OBJECT
public:
    static constexpr double kEntryDuration = 2.0;
    static constexpr double kHoldDuration = 5.0;
    static constexpr double kExitDelay = 1.0;
    static constexpr double kExitDuration = 2.0;
    static constexpr double kSpringDamping = 0.7;
    static constexpr double kSpringVelocity = 1.0;
    static constexpr double kCornerRadius = 5;
    static constexpr double kDescriptionPoints = 12;
    static_assert(kEntryDuration + kHoldDuration + kExitDelay + kExitDuration == kLifetime,
                  "the shell's watchdog counts on the banner's whole life");

    explicit TrophyBanner(QWidget* parent = nullptr);
    ~TrophyBanner() override;

    void configure(const bindings::Trophy2& trophy) override;

    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::AttributedLabel* pointLabel() const { return pointLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupStyle();
    void enter();
    void hold();
    void exit();

    toolkit::StyledView* view_ = nullptr;
    toolkit::StyledView* containerImageView_ = nullptr;
    toolkit::ImageView* imageView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    toolkit::AttributedLabel* pointLabel_ = nullptr;
};

} // namespace onboarding
