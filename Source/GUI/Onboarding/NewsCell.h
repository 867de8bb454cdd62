#pragma once
// A row of the what's-new screen, built in code: a white card with rounded corners (5
// points; its content sits inside the rounded shape) holding the novelty's icon at the
// left, drawn as a template in the second theme colour, and its title over its
// description. Registered and dequeued under kIdentifier, no selection look. Owned by its
// table; main thread.

#include <QString>

#include "GUI/Toolkit/TableViewCell.h"

namespace toolkit {
class AttributedLabel;
class ImageView;
class StyledView;
} // namespace toolkit

namespace onboarding {

class NewsCell : public toolkit::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "NewsCell";
    static constexpr double kCornerRadius = 5;
    static constexpr double kHorizontalMargin = 16;
    static constexpr double kVerticalMargin = 8;
    static constexpr double kIconSize = 56;
    static constexpr double kInnerMargin = 16;
    static constexpr double kTextSpacing = 4;
    static constexpr double kTitleFontSize = 18;
    static constexpr double kDescriptionFontSize = 14;
    static constexpr int kDescriptionLines = 3;

    explicit NewsCell(QWidget* parent = nullptr);

    toolkit::StyledView* containerView() const { return containerView_; }
    toolkit::ImageView* iconImageView() const { return iconImageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }

    // Shows the novelty of `key` (icon, title, description); a key the table does not hold
    // leaves the cell as it is.
    virtual void configure(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    toolkit::StyledView* containerView_ = nullptr;
    toolkit::ImageView* iconImageView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
};

} // namespace onboarding
