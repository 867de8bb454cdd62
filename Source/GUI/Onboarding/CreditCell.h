#pragma once
// A row of the credits: the role's title over its names (one to three lines), both in
// white on the table's background, as high as its texts need at its width. Registered
// and dequeued under kIdentifier. Owned by its table; main thread.

#include "GUI/Toolkit/TableViewCell.h"

namespace toolkit {
class AttributedLabel;
}

namespace onboarding {

class CreditCell : public toolkit::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "CreditCell";
    static constexpr double kHorizontalMargin = 16;
    static constexpr double kVerticalMargin = 8;
    static constexpr double kSpacing = 2;
    static constexpr double kTitleFontSize = 15;
    static constexpr double kNameFontSize = 17;

    explicit CreditCell(QWidget* parent = nullptr);

    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* nameLabel() const { return nameLabel_; }

    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double textWidth(double width) const;

    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* nameLabel_ = nullptr;
};

} // namespace onboarding
