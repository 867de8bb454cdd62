#pragma once
// The base of the cells a scaling carousel shows. A concrete cell puts its content in a
// StyledView and makes it mainView(); the carousel then scales and fades that view by the
// cell's distance from the centred position and rounds its corners: full scale and
// alphaMinimum + 1 / scaleDivisor when centred, down to scaleMinimum and alphaMinimum one
// whole item away.
//
// The distance is measured where the carousel sits in its parent, so it holds whatever
// the carousel's content offset. The cell scales itself at each layout pass, and the
// carousel scales its visible cells after every scroll. A reused cell shows its content at
// identity scale and alpha 1 until it is next scaled.
//
// Owned by its carousel; main thread.

#include <QPointer>

#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/StyledView.h"

namespace shell {

class ScalingCarouselCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    explicit ScalingCarouselCell(QWidget* parent = nullptr);

    double scaleMinimum() const { return scaleMinimum_; }
    void setScaleMinimum(double value) { scaleMinimum_ = value; }
    double scaleDivisor() const { return scaleDivisor_; }
    void setScaleDivisor(double value) { scaleDivisor_ = value; }
    double alphaMinimum() const { return alphaMinimum_; }
    void setAlphaMinimum(double value) { alphaMinimum_ = value; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double value) { cornerRadius_ = value; }
    toolkit::StyledView* mainView() const { return mainView_; }
    void setMainView(toolkit::StyledView* view) { mainView_ = view; }

    // Scales and fades mainView() by where the cell lies relative to the centred slot,
    // `carouselInset` from the carousel's edge. Nothing without a collection view around
    // the cell or without a main view.
    virtual void applyScale(double carouselInset);

    void layoutSubviews() override;

protected:
    void prepareForReuse() override;

private:
    double scaleMinimum_ = 0.9;
    double scaleDivisor_ = 10.0;
    double alphaMinimum_ = 0.85;
    double cornerRadius_ = 20.0;
    QPointer<toolkit::StyledView> mainView_;
};

} // namespace shell
