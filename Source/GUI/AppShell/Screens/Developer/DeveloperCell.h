#pragma once
// A row of the developer menu, built in code: a rounded card (the standard shadow, a
// dark blue border, the third theme colour) holding the entry's symbol, drawn black, and
// its title. While pressed the whole row shrinks a little on a spring and springs back on
// release or cancel. Owned by its table; main thread.

#include <QString>

#include "GUI/Toolkit/TableViewCell.h"

namespace toolkit {
class AttributedLabel;
class StyledView;
} // namespace toolkit

namespace shell {

struct DevCell;

class DeveloperCell : public toolkit::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 9;
    static constexpr double kBorderWidth = 2;
    static constexpr double kHorizontalMargin = 16;
    static constexpr double kVerticalMargin = 6;
    static constexpr double kIconSize = 24;
    static constexpr double kIconInset = 16;
    static constexpr double kTitleSpacing = 16;
    static constexpr double kTitleFontSize = 17;

    // The press feedback.
    static constexpr double kPressedScale = 0.95;
    static constexpr double kPressDuration = 0.1;
    static constexpr double kPressDamping = 5.0;
    static constexpr double kPressVelocity = 0.0;
    static constexpr double kReleaseDamping = 0.1;
    static constexpr double kReleaseVelocity = 0.1;

    explicit DeveloperCell(QWidget* parent = nullptr);

    toolkit::StyledView* containerView() const { return containerView_; }
    QWidget* iconImageView() const { return iconImageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    // The symbol the icon shows; empty when the entry's symbol has no image.
    QString iconName() const;

    // The card's look, once.
    void applyAppearance();
    // The entry's symbol and title.
    void configureEntry(const DevCell& entry);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Back to full size: the row may have left mid-spring.
    void prepareForReuse() override;

private:
    void springTo(double scale, double damping, double velocity);

    // The spring under way, or the last one.
    struct SpringTarget {
        double scale = 1.0;
        double damping = kReleaseDamping;
        double velocity = kReleaseVelocity;
    } spring_;

    toolkit::StyledView* containerView_ = nullptr;
    QWidget* iconImageView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
};

} // namespace shell
