/*
 * Draws a fixed badge and title on a rounded card with a shadow. Both constructors lead to one
 * set-up, which builds the content panel, fits it to the frame given and then shapes it. The
 * shadow belongs to the outer widget and the clipping to the inner panel, so rounding the content
 * does not cut the shadow off.
 */
#include "GUI/Account/RankView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace account {

namespace rank_view_detail {

// The badge with a margin above and below takes 44 + 2 * 10 = 64 in height.
constexpr double kBadgeSide = 44;
constexpr double kMargin = 10;
constexpr double kTitleSize = 17;

} // namespace rank_view_detail

RankView::RankView(QWidget* parent) : RankView(QRect(), parent) {}

RankView::RankView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    // The frame must be set before the set-up, which reads rect() to size the content.
    setGeometry(frame);
    setUpContentView();
}

RankView::~RankView() = default;

toolkit::StyledView* RankView::loadContentView() {
    // Made without a parent; setUpContentView() gives it one, and with it an owner.
    auto* content = new toolkit::StyledView();
    content->setObjectName(QString::fromLatin1(kContentName));
    content->setBackgroundColor(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(rank_view_detail::kMargin, rank_view_detail::kMargin, rank_view_detail::kMargin,
                            rank_view_detail::kMargin);
    row->setSpacing(rank_view_detail::kMargin);
    auto* badge = new toolkit::ImageView(content);
    badge->setObjectName(QStringLiteral("rankBadge"));
    badge->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    badge->setFixedSize(static_cast<int>(rank_view_detail::kBadgeSide),
                        static_cast<int>(rank_view_detail::kBadgeSide));
    badge->setImage(toolkit::ImageStore::shared().image(
        QString::fromLatin1(kBadgeImage), QSizeF(rank_view_detail::kBadgeSide, rank_view_detail::kBadgeSide),
        toolkit::DeviceProfile::current().scale()));
    auto* title = new QLabel(toolkit::Texts::get(kRankTitle), content);
    title->setObjectName(QStringLiteral("rankTitle"));
    title->setFont(toolkit::Fonts::system(rank_view_detail::kTitleSize));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary));
    title->setPalette(palette);
    row->addWidget(badge);
    row->addWidget(title, 1);
    return content;
}

void RankView::setUpContentView() {
    toolkit::StyledView* content = loadContentView();
    view_ = content;
    // Fitted once: later changes of the card's size leave the content as it is.
    content->setParent(this);
    content->setGeometry(rect());
    // The card casts the shadow around its rounded content and does not clip.
    toolkit::setShadow(this, toolkit::Shadow{}, kCornerRadius);
    content->setCornerRadius(kCornerRadius);
    // The path is taken from the content's own rect, so it has to follow setGeometry(). It uses
    // the same radius of 5 as the corners and the shadow.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(content->rect()), kCornerRadius, kCornerRadius);
    content->setMaskPath(clip);
    // setParent() leaves a widget hidden, so it needs an explicit show().
    content->show();
}

} // namespace account
