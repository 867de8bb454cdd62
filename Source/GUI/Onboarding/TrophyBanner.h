#pragma once
// The banner that announces an earned trophy: the trophy's picture (the image named by
// its id; none when there is no such image) in a white frame at the left, its title and
// its description beside it, its reward points at the right, on a white rounded card
// with the standard shadow.
//
// Its life follows kTimings: it enters at once as it is made (a spring fade to its place;
// it starts its own height above that place, which is no height at all while the shell
// has not sized it yet, so in practice a fade in place), holds, then after a pause leaves
// (a spring that slides it up by its own height while it fades out), removes itself and
// tells its delegate.
//
// The hold follows only an entry that ran to its end. An entry or an exit cut short
// (stopped, or its banner's property taken over) ends the banner there and then: removed,
// no longer shown, its delegate told, so the banners queued after it still come. A swipe
// moves the banner's frame, never these.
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
    // One phase of the banner's life: it waits `delay`, then moves for `duration` to
    // `lift` banner heights above its place and to `alpha`. A phase without a duration is
    // a pause.
    struct Phase {
        double delay;
        double duration;
        double lift;
        double alpha;
    };
    struct Timings {
        Phase start; // the state it is made in
        Phase entry; // from its making
        Phase hold;  // from the end of the entry
        Phase exit;  // from the end of the hold
    };
    // Both moves are springs of kSpringDamping starting at kSpringVelocity. Their curve
    // would be an ease-in, but a spring takes the curve's place, so none is applied.
    static constexpr Timings kTimings{
        .start = {0, 0, 1, 0},
        .entry = {0, 2.0, 0, 1},
        .hold = {5.0, 0, 0, 1},
        .exit = {1.0, 2.0, 1, 0},
    };
    static constexpr double kSpringDamping = 0.7;
    static constexpr double kSpringVelocity = 1.0;

    static constexpr double kEntryDuration = kTimings.entry.duration;
    static constexpr double kHoldDuration = kTimings.hold.delay;
    static constexpr double kExitDelay = kTimings.exit.delay;
    static constexpr double kExitDuration = kTimings.exit.duration;
    static_assert(kTimings.entry.delay + kEntryDuration + kHoldDuration + kExitDelay + kExitDuration ==
                      kLifetime,
                  "the shell's watchdog counts on the banner's whole life");

    static constexpr double kCornerRadius = 5;
    static constexpr double kDescriptionPoints = 12;
    static constexpr double kTitlePoints = 15;
    static constexpr double kPictureSide = 40;

    explicit TrophyBanner(QWidget* parent = nullptr);
    ~TrophyBanner() override;

    // Shows the trophy: the banner counts as shown from here on.
    void configure(const bindings::Trophy2& trophy) override;

    // The card that holds the rest, following the banner's size.
    toolkit::StyledView* view() const { return view_; }
    // The white frame around the picture.
    toolkit::StyledView* containerImageView() const { return containerImageView_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::AttributedLabel* pointLabel() const { return pointLabel_; }

    // Whether it takes touches (for the swipe that pushes it away).
    bool isUserInteractionEnabled() const;

protected:
    // Builds the card and its parts into view() and the outlets.
    virtual void loadViewFromNib();
    // Construction: the card, its look, the start state and the entry.
    virtual void commonInit();
    virtual void setupStyle();

    void resizeEvent(QResizeEvent* event) override;

private:
    void setUserInteractionEnabled(bool enabled);
    void enter();
    void hold();
    void exit();
    void moveOut(double delay);

    toolkit::StyledView* view_ = nullptr;
    toolkit::StyledView* containerImageView_ = nullptr;
    toolkit::ImageView* imageView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    toolkit::AttributedLabel* pointLabel_ = nullptr;
};

} // namespace onboarding
