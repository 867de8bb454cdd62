/*
 * Defines the shared card look in two parts: a shadow for the card's own view, and a content view
 * that clips its children to the rounded shape.
 */
#include "GUI/Community/CommunityCard.h"

#include "GUI/Community/SharedInterfaceValues.h"

namespace community {

namespace {
constexpr double kCardShadowRadius = 8;
constexpr double kCardShadowOpacity = 0.1;
} // namespace

toolkit::Shadow cardShadow() {
    toolkit::Shadow shadow;
    shadow.color = sharedStyle().shadowColor;
    shadow.offset = QPointF(sharedStyle().shadowOffset.width(), sharedStyle().shadowOffset.height());
    shadow.opacity = kCardShadowOpacity;
    shadow.radius = kCardShadowRadius;
    return shadow;
}

// The card itself gets no mask, because a mask would also cut off the shadow drawn outside its
// shape.
void applyCardShadow(toolkit::StyledView* card) {
    card->setCornerRadius(kCardCornerRadius);
    card->setShadow(cardShadow());
}

CommunityCardContent::CommunityCardContent(QWidget* parent) : toolkit::StyledView(parent) {
    setCornerRadius(kCardCornerRadius);
}

void CommunityCardContent::resizeEvent(QResizeEvent* event) {
    // The base class handles the new size first; a mask left from the previous size would clip the
    // children wrongly.
    toolkit::StyledView::resizeEvent(event);
    // The mask is fixed: it is made again for each size.
    setMaskPath(shapePath());
}

} // namespace community
