#pragma once
// A cell of the support entries: an inner card with rounded corners (radius 5) that clips
// what it holds, a picture and two labels, a title and a description. Nothing fills them
// yet: the card is ready for the support entries that come to it.
//
// Owned by its collection view; main thread.

#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {
class AttributedLabel;
class ImageView;
class StyledView;
} // namespace toolkit

namespace onboarding {

class SupportCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "SupportCell";
    static constexpr double kCornerRadius = 5;
    static constexpr double kMargin = 8;
    static constexpr double kTitlePoints = 15;
    static constexpr double kDescriptionPoints = 13;

    explicit SupportCell(QWidget* parent = nullptr);

    toolkit::StyledView* innerView() const { return innerView_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }

    void layoutSubviews() override;

private:
    toolkit::StyledView* innerView_;
    toolkit::ImageView* imageView_;
    toolkit::AttributedLabel* titleLabel_;
    toolkit::AttributedLabel* descriptionLabel_;
};

} // namespace onboarding
