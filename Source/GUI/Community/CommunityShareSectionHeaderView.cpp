/*
 * Shows a title on the left and a "+" button at the right edge, centred in the height. A click on
 * the button goes through addButtonTouched() to the delegate, together with the stored section, so
 * the host sets both the delegate and the section beforehand.
 */
#include "GUI/Community/CommunityShareSectionHeaderView.h"

#include <QLabel>
#include <algorithm>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"

namespace community {

namespace {
constexpr double kHeaderMargin = 16;
constexpr double kAddSize = 30;
} // namespace

CommunityShareSectionHeaderView::CommunityShareSectionHeaderView(QWidget* parent)
    : toolkit::CollectionReusableView(parent), titleLabel_(new QLabel(this)),
      addButton_(new toolkit::Button(this)) {
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    addButton_->setObjectName(QStringLiteral("addButton"));
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(toolkit::Fonts::bold(17));
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary));
    titleLabel_->setPalette(palette);
    addButton_->setTitle(QStringLiteral("+"));
    addButton_->setFont(toolkit::Fonts::bold(22));
    addButton_->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    connect(addButton_, &QAbstractButton::clicked, this, [this] { addButtonTouched(addButton_); });
}

// section_ is passed on as it stands, even when empty, so a delegate has to check it before use.
void CommunityShareSectionHeaderView::addButtonTouched(QObject* sender) {
    if (CommunityShareSectionHeaderViewDelegate* delegate = delegate_.get())
        delegate->didTapAddButton(section_, sender);
}

void CommunityShareSectionHeaderView::layoutSubviews() {
    toolkit::CollectionReusableView::layoutSubviews();
    const double w = width();
    const double h = height();
    // Title and button share the width without overlapping: in a view 320 by 44 the title is 258
    // wide and ends at 274, where the button starts, at y 7.
    titleLabel_->setGeometry(
        QRectF(kHeaderMargin, 0, std::max(0.0, w - 2 * kHeaderMargin - kAddSize), h).toRect());
    addButton_->setGeometry(
        QRectF(w - kHeaderMargin - kAddSize, (h - kAddSize) / 2, kAddSize, kAddSize).toRect());
}

} // namespace community
