/*
 * Nests a label in an outline frame and the frame in a card, and derives their places and the
 * preferred width from the same insets. The constructor builds and styles them once; placeContent
 * then runs again at each resize.
 */
#include "GUI/AppShell/PopUps/SmallTitleView.h"

#include <QFont>
#include <algorithm>
#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace shell {

// Each child takes the one before it as its parent, so the members must stay declared in this
// order.
SmallTitleView::SmallTitleView(QWidget* parent)
    : QWidget(parent), view_(new toolkit::StyledView(this)), labelFrame_(new toolkit::StyledView(view_)),
      label_(new toolkit::AttributedLabel(labelFrame_)) {
    setObjectName(QStringLiteral("smallTitleView"));
    view_->setObjectName(QStringLiteral("view"));
    labelFrame_->setObjectName(QStringLiteral("labelFrame"));
    label_->setObjectName(QStringLiteral("label"));
    label_->setAlignment(Qt::AlignCenter);
    setupView();
}

void SmallTitleView::setupView() {
    view_->setCornerRadius(kContentRadius);
    view_->setBackgroundColor(Qt::white);
    toolkit::Shadow shadow;
    shadow.color = Qt::black;
    shadow.offset = QPointF(0, kShadowOffsetY);
    shadow.opacity = kShadowOpacity;
    shadow.radius = kShadowRadius;
    toolkit::setShadow(this, shadow, kContentRadius);

    label_->setTextColor(toolkit::Palette::darkGrey().toQColor());
    label_->setFont(toolkit::Fonts::bold(kFontSize));
    labelFrame_->setCornerRadius(kLabelRadius);
    labelFrame_->setBorder(Qt::black, kLabelBorderWidth);
    placeContent();
}

// A text 150.3 wide gives 150.3 + 2 * (6 + 14) = 190.3, rounded up to 191 so that the title is not
// cut; texts up to 100 wide get the minimum of 140.
QSize SmallTitleView::sizeHint() const {
    const double text = toolkit::Fonts::width(label_->text(), label_->font());
    const double width = std::max(kMinimumWidth, text + 2 * (kOutlineInset + kTextInset));
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(kHeight));
}

void SmallTitleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

// Works from the outside in, since each rectangle is read from a parent that must already have its
// new size. At a height of 52 the outline is 40 high.
void SmallTitleView::placeContent() {
    view_->setGeometry(rect());
    const int outline = static_cast<int>(kOutlineInset);
    labelFrame_->setGeometry(view_->rect().adjusted(outline, outline, -outline, -outline));
    const int text = static_cast<int>(kTextInset);
    label_->setGeometry(labelFrame_->rect().adjusted(text, 0, -text, 0));
}

} // namespace shell
