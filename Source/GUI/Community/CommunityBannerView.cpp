/*
 * Builds the badge once and places its parts again at each layout, from the current width and
 * height alone. A content view holds the coloured pill, the white disc, the label and the icon,
 * while the outer view stays transparent and carries the shadow. fittingWidth and layoutSubviews
 * share the same gap constant, so a change to the horizontal layout has to be made in both.
 */
#include "GUI/Community/CommunityBannerView.h"

#include <QLabel>

#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Texts.h"

namespace community {

namespace {
constexpr toolkit::TextKey kBannerText{"BEST_OF_THE_WEEK_TAG"};
constexpr double kBannerFontSize = 11;
// Space between the edge of the pill and the white disc; kBannerIconInset is the further space
// between the disc and the icon.
constexpr double kBannerCircumInset = 2;
constexpr double kBannerIconInset = 3;
constexpr double kBannerTextGap = 6;
} // namespace

// view_ is created first because it is the parent of the other four. Among those, a later sibling
// is drawn over an earlier one, so the pill must come first and the disc before the icon.
CommunityBannerView::CommunityBannerView(QWidget* parent)
    : toolkit::StyledView(parent), view_(new toolkit::StyledView(this)),
      backgroundElement_(new toolkit::StyledView(view_)), circumElement_(new toolkit::StyledView(view_)),
      textElement_(new QLabel(view_)), iconElement_(new toolkit::ImageView(view_)) {
    view_->setObjectName(QStringLiteral("view"));
    backgroundElement_->setObjectName(QStringLiteral("backgroundElement"));
    circumElement_->setObjectName(QStringLiteral("circumElement"));
    textElement_->setObjectName(QStringLiteral("textElement"));
    iconElement_->setObjectName(QStringLiteral("iconElement"));
    setBackgroundColor(Qt::transparent);
    backgroundElement_->setBackgroundColor(sharedStyle().homeColor(TagType::award));
    circumElement_->setBackgroundColor(Qt::white);
    // Plain text keeps a translation containing markup characters from being read as rich text.
    textElement_->setTextFormat(Qt::PlainText);
    textElement_->setFont(toolkit::Fonts::bold(kBannerFontSize));
    QPalette palette = textElement_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    textElement_->setPalette(palette);
    textElement_->setText(toolkit::Texts::get(kBannerText));
    iconElement_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    // The shadow belongs to the badge itself: one drawn by its content view would be cut
    // at the badge's edges.
    setShadow(cardShadow());
}

// The height stands for the disc's end of the pill and height / 2 for the room at the other end.
// At this width layoutSubviews leaves the label the text's width plus 2 + height / 4, so at a
// height of 24 it has 8 to spare.
double CommunityBannerView::fittingWidth(double height) const {
    return height + kBannerTextGap + toolkit::Fonts::width(textElement_->text(), textElement_->font()) +
           height / 2;
}

void CommunityBannerView::layoutSubviews() {
    const double w = width();
    const double h = height();
    view_->setGeometry(rect());
    // Circular ends: the pill and the disc are rounded by half their height.
    backgroundElement_->setGeometry(rect());
    backgroundElement_->setCornerRadius(h / 2);
    view_->setCornerRadius(h / 2);
    setCornerRadius(h / 2);
    // At a height of 24 the disc is 20 wide and the icon 14. The floor at 0 keeps very low badges
    // from getting negative sizes.
    const double disc = std::max(0.0, h - 2 * kBannerCircumInset);
    circumElement_->setGeometry(QRectF(kBannerCircumInset, kBannerCircumInset, disc, disc).toRect());
    circumElement_->setCornerRadius(disc / 2);
    const double icon = std::max(0.0, disc - 2 * kBannerIconInset);
    const QRectF iconFrame(kBannerCircumInset + kBannerIconInset, kBannerCircumInset + kBannerIconInset, icon,
                           icon);
    iconElement_->setGeometry(iconFrame.toRect());
    // The image is requested again at each layout, for the icon's present size and pixel ratio.
    iconElement_->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(kIconImage),
                                                               iconFrame.size(), devicePixelRatioF()));
    // At a height of 24 the text starts at 28 and stops 6 before the right edge, clear of the
    // rounded end.
    const double textX = h + kBannerTextGap - kBannerCircumInset;
    textElement_->setGeometry(QRectF(textX, 0, std::max(0.0, w - textX - h / 4), h).toRect());
}

} // namespace community
