/*
 * Draws a still outline of a project card from plain coloured views. The constructor creates the
 * shapes inside the content view, and layoutSubviews() alone places them, from the cell's current
 * size, so every resize recomputes the whole outline. Nothing has to be configured before the cell
 * is shown.
 */
#include "GUI/Community/CommunityLoadingCell.h"

#include <algorithm>

#include "GUI/Community/CommunityCard.h"
#include "GUI/Toolkit/NamedColors.h"

namespace community {

namespace {

// The same footer as the project cell's, so a grid keeps its shape when it fills.
constexpr double kLoadingInset = 10;
// Must stay equal to the footer height in the project cell, or the poster area changes height when
// real cells replace these.
constexpr double kLoadingFooterHeight = 56;
constexpr double kLoadingLineHeight = 12;
constexpr double kShapeRadius = 3;
const QColor kPosterGrey(0xd8, 0xd8, 0xd8);
const QColor kLineGrey(0xe6, 0xe6, 0xe6);

toolkit::StyledView* makeShape(QWidget* parent, const char* name, const QColor& color, double radius) {
    auto* shape = new toolkit::StyledView(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setBackgroundColor(color);
    shape->setCornerRadius(radius);
    return shape;
}

} // namespace

CommunityLoadingCell::CommunityLoadingCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), content_(new CommunityCardContent(this)),
      placeholderImage_(makeShape(content_, "placeholderImage", kPosterGrey, 0)),
      placeholderTitle_(makeShape(content_, "placeholderTitle", kLineGrey, kShapeRadius)),
      placeholderSubtitle_(makeShape(content_, "placeholderSubtitle", kLineGrey, kShapeRadius)),
      placeholderLike_(makeShape(content_, "placeholderLike", kLineGrey, kShapeRadius)) {
    content_->setObjectName(QStringLiteral("contentView"));
    content_->setBackgroundColor(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    applyCardShadow(this);
}

void CommunityLoadingCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    const double w = width();
    // In a cell 200 high the poster takes 144, the title bar runs from 152 to 164 and the second
    // row from 176 to 188. A cell lower than the footer gets a poster of height 0, not a negative
    // one.
    const double posterHeight = std::max(0.0, height() - kLoadingFooterHeight);
    content_->setGeometry(rect());
    placeholderImage_->setGeometry(QRectF(0, 0, w, posterHeight).toRect());
    const double first = posterHeight + 8;
    placeholderTitle_->setGeometry(
        QRectF(kLoadingInset, first, std::max(0.0, w * 0.6), kLoadingLineHeight).toRect());
    const double second = first + kLoadingLineHeight + 12;
    placeholderSubtitle_->setGeometry(
        QRectF(kLoadingInset, second, std::max(0.0, w * 0.4), kLoadingLineHeight).toRect());
    // Right-aligned: at width 200 it spans 154 to 190, clear of the subtitle bar, which ends at
    // 90.
    placeholderLike_->setGeometry(QRectF(w - kLoadingInset - 36, second, 36, kLoadingLineHeight).toRect());
}

} // namespace community
