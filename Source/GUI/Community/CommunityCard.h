#pragma once
// The look of the community cards (the project cell, the loading cell, the best-of-the-
// week badge): content rounded by kCardCornerRadius and clipped to that shape, over a soft
// "ShadowColor" shadow that falls below the card and follows its bounds.
//
// CommunityCardContent is the clipped content view: whatever its children paint stays
// inside its rounded shape, whatever its size. Owned by its parent; main thread.

#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace community {

inline constexpr double kCardCornerRadius = 5;

// "ShadowColor", blur radius 8, offset (0, 5), opacity 0.1.
toolkit::Shadow cardShadow();

// The card's own view: rounded, not clipped, with the card shadow of its rounded shape.
void applyCardShadow(toolkit::StyledView* card);

class CommunityCardContent : public toolkit::StyledView {
    Q_OBJECT
public:
    explicit CommunityCardContent(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace community
