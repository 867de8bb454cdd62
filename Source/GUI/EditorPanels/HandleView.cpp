/*
 * Builds the coloured strip and the small white bar inside it, and keeps that bar centred by hand
 * instead of with a Qt layout.
 */
#include "GUI/EditorPanels/HandleView.h"

#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

HandleView::HandleView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* HandleView::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("handleContent"));
    panView_ = new toolkit::StyledView(content);
    panView_->setObjectName(QStringLiteral("panView"));
    return content;
}

void HandleView::setupView() {
    NibBacked<toolkit::StyledView>::setupView();
    setBackgroundColor(Qt::transparent);
    auto* content = static_cast<toolkit::StyledView*>(view());
    content->setBackgroundColor(toolkit::Palette::vmraThirdColor().toQColor());
    content->setCornerRadius(kCornerRadius);
    panView_->setBackgroundColor(Qt::white);
    panView_->setCornerRadius(kPanCornerRadius);
    // Places the bar at once, without waiting for a later layout pass.
    layoutSubviews();
}

void HandleView::layoutSubviews() {
    // A layout pass may come before the bar exists.
    if (!panView_) return;
    // The bar stands in the middle of the strip.
    const QSize pan(std::min(kPanSize.width(), width()), std::min(kPanSize.height(), height()));
    // In a 14 by 100 strip the 6 by 36 bar lands at (4, 32). In one only 20 high it shrinks to 6
    // by 20 at y 0.
    panView_->setGeometry(QRect(QPoint((width() - pan.width()) / 2, (height() - pan.height()) / 2), pan));
}

} // namespace editorpanels
