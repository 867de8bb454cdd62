#pragma once
// One trophy of a trophy grid: its picture, its title, and a bar with the percentage of
// the way to unlocking it. A locked trophy is faint (alpha kLockedAlpha) and its picture
// black and white; an unlocked one is in full colour. The grid's owner (the community
// user page) registers the cell under kReuseIdentifier, sets its title and calls
// setTrophyImage() and, for the user's own trophies, updateProgress().
//
// Built in code: the constructor makes the outlets and runs awakeFromNib(), which gives
// them their looks (the locked look until setTrophyImage() says otherwise). Owned by its
// collection view; main thread.

#include <QString>

#include "GUI/Toolkit/CollectionViewCell.h"

namespace bindings {
struct Trophy2;
}

namespace toolkit {
class AttributedLabel;
class ImageView;
class ProgressView;
class StyledView;
} // namespace toolkit

namespace onboarding {

class TrophyCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "TrophyCell";
    static constexpr double kLockedAlpha = 0.2;
    static constexpr double kUnlockedAlpha = 1.0;
    static constexpr double kProgressBarCornerRadius = 5;
    // The cell's layout, in points: the size a grid gives it, the margin around its
    // content, the progress bar's height and the title's font.
    static constexpr double kItemWidth = 110;
    static constexpr double kItemHeight = 160;
    static constexpr double kMargin = 8;
    static constexpr double kProgressBarHeight = 16;
    static constexpr double kTitlePoints = 12;
    static constexpr double kProgressPoints = 10;

    explicit TrophyCell(QWidget* parent = nullptr);
    ~TrophyCell() override;

    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    // The frame, rounded and clipping, that holds the progress view and its label.
    toolkit::StyledView* progressBar() const { return progressBar_; }
    toolkit::ProgressView* progressView() const { return progressView_; }
    toolkit::AttributedLabel* progressLabel() const { return progressLabel_; }

    // Alpha of the picture and the title by the state, and the picture named
    // `imageName` (the trophy's id), black and white while locked. No picture when the
    // skin has none of that name or its black-and-white copy cannot be made.
    virtual void setTrophyImage(bool unlocked, const QString& imageName);
    // count ÷ unlockValue (in single precision), 0 when that is not a finite number (an
    // unlock value of 0), at most 1: shown by the bar at once and by the label as a
    // whole percentage ("66 %").
    virtual void updateProgress(const bindings::Trophy2& trophy);

    void layoutSubviews() override;

protected:
    // The outlets' looks, once they exist.
    virtual void awakeFromNib();

private:
    void loadViewFromNib();

    toolkit::ImageView* imageView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::StyledView* progressBar_ = nullptr;
    toolkit::ProgressView* progressView_ = nullptr;
    toolkit::AttributedLabel* progressLabel_ = nullptr;
};

} // namespace onboarding
