/*
 * Puts one centred label in a content view whose row layout insets it at the sides, and styles
 * both in a setup step run from the constructor; the size hint is fixed whatever the text, so a
 * long message does not ask for a wider panel.
 */
#include "GUI/EditorPanels/InfoView.h"

#include <QHBoxLayout>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kInfoPanelWidth = 280;
constexpr int kInfoPanelHeight = 44;

} // namespace

InfoView::InfoView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* InfoView::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("infoViewContent"));
    label_ = new toolkit::AttributedLabel(content);
    label_->setObjectName(QStringLiteral("label"));
    label_->setFont(toolkit::Fonts::system(kTextPoints));
    label_->setTextColor(Qt::white);
    label_->setAlignment(Qt::AlignCenter);
    label_->setNumberOfLines(1);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->addWidget(label_);
    return content;
}

void InfoView::setupView() {
    // Must come first: view() and label_ are used below, and label_ is set only in
    // loadViewFromNib. The cast holds because that method returns a StyledView.
    NibBacked<toolkit::StyledView>::setupView();
    auto* content = static_cast<toolkit::StyledView*>(view());
    setBackgroundColor(Qt::transparent);
    content->setBackgroundColor(toolkit::Palette::darkMediumGrey().toQColor());
    content->setCornerRadius(kCornerRadius);
    label_->setShrinksToFit(true);
}

QSize InfoView::sizeHint() const {
    return {kInfoPanelWidth, kInfoPanelHeight};
}

} // namespace editorpanels
