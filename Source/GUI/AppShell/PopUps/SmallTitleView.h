#pragma once
// The title strip that sits on a framed pop-up's edge: a white card rounded by 11 points
// with a soft shadow, holding the title in dark grey, bold 22, inside a black outline
// rounded by 7 points.
//
// The card fills the view. Its shadow spreads beyond the view's bounds; since a Qt view
// clips its children, the shadow is painted from the view's parent (the view carries it,
// in the card's rounded shape), which shows the same as a card that is not clipped.
// Owned by its parent; main thread.

#include <QWidget>

namespace toolkit {
class AttributedLabel;
class StyledView;
} // namespace toolkit

namespace shell {

class SmallTitleView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kContentRadius = 11;
    static constexpr double kLabelRadius = 7;
    static constexpr double kLabelBorderWidth = 3.5;
    static constexpr double kFontSize = 22;
    static constexpr double kShadowOpacity = 0.35;
    static constexpr double kShadowRadius = 6;
    static constexpr double kShadowOffsetY = 2;
    // The outline's distance from the card's edge, and the text's from the outline's sides.
    static constexpr double kOutlineInset = 6;
    static constexpr double kTextInset = 14;
    static constexpr double kHeight = 52;
    static constexpr double kMinimumWidth = 140;

    explicit SmallTitleView(QWidget* parent = nullptr);

    toolkit::AttributedLabel* label() const { return label_; }
    // The black outline around the label.
    toolkit::StyledView* labelFrame() const { return labelFrame_; }
    // The card loaded into the view.
    toolkit::StyledView* view() const { return view_; }

    // Wide enough for the title on one line, never narrower than kMinimumWidth.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();
    void placeContent();

    toolkit::StyledView* view_;
    toolkit::StyledView* labelFrame_;
    toolkit::AttributedLabel* label_;
};

} // namespace shell
