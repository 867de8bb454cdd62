/*
 * Draws a section title as one label stretched over the whole view. The constructor sets its font
 * and colours, and each resize places it again, so a reused view needs nothing but a new title.
 */
#include "GUI/Toolkit/TableHeaderFooterView.h"

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

TableHeaderFooterView::TableHeaderFooterView(QWidget* parent) : CollectionReusableView(parent) {
    setBackgroundColor(NamedColors::named(NamedColors::kBarBackground));
    title_ = new AttributedLabel(this);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->setFont(Fonts::system(13, Fonts::Weight::Semibold));
    title_->setTextColor(NamedColors::named(NamedColors::kTextPrimary));
}

void TableHeaderFooterView::setTitle(const QString& title) {
    title_->setText(title);
}

QString TableHeaderFooterView::title() const {
    return title_->text();
}

void TableHeaderFooterView::resizeEvent(QResizeEvent* event) {
    CollectionReusableView::resizeEvent(event);
    // At a width of 320 the label is 288 wide; below 32 the width stops at 0 instead of going
    // negative.
    title_->setGeometry(static_cast<int>(kHorizontalInset), 0,
                        std::max(0, width() - 2 * static_cast<int>(kHorizontalInset)), height());
}

} // namespace toolkit
