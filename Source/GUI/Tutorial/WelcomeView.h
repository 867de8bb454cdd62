#pragma once
// The speech bubble beside the bot in the tutorial's welcome step: the localized welcome
// title on a white panel, rounded by half its width on every corner but the bottom-left
// one, the corner that points at a bot standing on its left. The panel rounds itself
// again at every layout pass, with its width then; the tutorial mask re-rounds it with
// the bottom-right corner square when the bot stands on the right, until the panel's next
// own pass.
//
// Its width follows its text (sizeHint); the mask gives it its height. Owned by its parent;
// main thread.

#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

class QLabel;

namespace tutorial {

class WelcomeView : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kTitleKey{"TUTORIAL_SCENE3D_WELCOME_LABEL_TITLE"};
    static constexpr double kFontSize = 15;
    static constexpr double kHorizontalPadding = 18;
    static constexpr double kHeight = 39;
    // The corners the panel rounds on its own.
    static constexpr int kOwnCorners = TopLeft | TopRight | BottomRight;

    explicit WelcomeView(QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    toolkit::StyledView* view() const { return view_; }

    // Rounds `corners` (an OR of Corner) of the root view by half the panel's width now,
    // the others square; the panel's shadow takes the same shape.
    void roundCorners(int corners);
    // The corners rounded last.
    int roundedCorners() const { return corners_; }

    QSize sizeHint() const override;
    void layoutSubviews() override;

private:
    QLabel* label_ = nullptr;
    toolkit::StyledView* view_ = nullptr;
    int corners_ = kOwnCorners;
};

} // namespace tutorial
