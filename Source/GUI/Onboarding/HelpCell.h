#pragma once
// A topic of the help grid: its picture with rounded corners and a thin light-grey
// border, the title under it, a media view over the picture where a video of the topic
// plays, and a spinner shown while a video starts. The help screen dequeues it under
// kReuseIdentifier and configures it with the topic's Help; the spinner and the media
// view are the help screen's to use.
//
// Owned by its collection view; main thread.

#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {
class ActivityIndicator;
class AttributedLabel;
class RoundedImageView;
class StyledView;
} // namespace toolkit

namespace onboarding {

class Support;

class HelpCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "HelpCell";
    static constexpr double kCornerRadius = 5;
    static constexpr double kImageBorderWidth = 0.5;
    static constexpr double kTitlePoints = 14;
    static constexpr double kTitleHeight = 36;

    explicit HelpCell(QWidget* parent = nullptr);

    toolkit::StyledView* mediaView() const { return mediaView_; }
    toolkit::RoundedImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::ActivityIndicator* loading() const { return loading_; }

    // Shows the entry's title (none when it has none) and its picture.
    void configure(const Support& support);

    void layoutSubviews() override;

private:
    void setupView();

    toolkit::RoundedImageView* imageView_;
    toolkit::StyledView* mediaView_;
    toolkit::AttributedLabel* titleLabel_;
    toolkit::ActivityIndicator* loading_;
};

} // namespace onboarding
