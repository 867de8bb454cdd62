/*
 * Builds the welcome bubble from a transparent outer view, which carries the shadow, and an inner
 * panel holding the title. The text sets the width and the width sets the corner radius, so every
 * layout pass fits the panel and label again and then rounds them.
 */
#include "GUI/Tutorial/WelcomeView.h"

#include <QLabel>
#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"

namespace tutorial {

WelcomeView::WelcomeView(QWidget* parent) : toolkit::StyledView(parent) {
    setObjectName(QStringLiteral("welcomeView"));
    setBackgroundColor(Qt::transparent);

    view_ = new toolkit::StyledView(this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setBackgroundColor(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    view_->setGeometry(rect());

    label_ = new QLabel(view_);
    label_->setObjectName(QStringLiteral("label"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(toolkit::Fonts::system(kFontSize, toolkit::Fonts::Weight::Semibold));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, toolkit::Palette::vmraMainColor().toQColor());
    label_->setPalette(palette);
    label_->setText(toolkit::Texts::get(kTitleKey));

    // Must come after the text is set, which sizeHint measures, and before the rounding, which
    // reads the width.
    resize(sizeHint());
    roundCorners(kOwnCorners);
    shell::addShadow(*this, Qt::black, shell::StandardShadow::kOffset, shell::StandardShadow::kOpacity,
                     shell::StandardShadow::kRadius);
}

QSize WelcomeView::sizeHint() const {
    // Padding goes on both sides: a label 100 wide gives 100 + 2 * 18 = 136, and so a radius of
    // 68.
    const int width = static_cast<int>(std::ceil(label_->sizeHint().width() + 2 * kHorizontalPadding));
    return QSize(width, static_cast<int>(kHeight));
}

void WelcomeView::roundCorners(int corners) {
    corners_ = corners;
    const double radius = width() / 2.0;
    view_->setCornerRadius(0);
    shell::roundCorners(*view_, corners, radius);
    setCornerRadius(radius, corners);
}

void WelcomeView::layoutSubviews() {
    // A pass before the panel exists has nothing to lay out.
    if (!view_) return;
    view_->setGeometry(rect());
    label_->setGeometry(view_->rect());
    roundCorners(kOwnCorners);
}

} // namespace tutorial
