/*
 * Shows a tool as an icon above a title, both inside a content widget that lets the mouse through.
 * The constructor builds that content by way of setupView(), and setImages() supplies the icons
 * afterwards. setSelected() stores the state in the base and then has updateAppearance() derive
 * background, icon and title colour from it, so the three change together.
 */
#include "GUI/EditorPanels/ToolBarButton.h"

#include <QVBoxLayout>

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"

namespace editorpanels {

ToolBarButton::ToolBarButton(QWidget* parent) : NibBacked<toolkit::Button>(parent) {
    setupView();
}

QWidget* ToolBarButton::loadViewFromNib() {
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("toolBarButtonContent"));

    toolImageView_ = new toolkit::ImageView(content);
    toolImageView_->setObjectName(QStringLiteral("toolImageView"));
    toolImageView_->setFixedSize(static_cast<int>(BarStyle::kIconPoints),
                                 static_cast<int>(BarStyle::kIconPoints));
    toolImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);

    toolTitleLabel_ = new toolkit::AttributedLabel(content);
    toolTitleLabel_->setObjectName(QStringLiteral("toolTitleLabel"));
    toolTitleLabel_->setFont(toolkit::Fonts::system(kTitleFontSize));
    toolTitleLabel_->setAlignment(Qt::AlignCenter);
    toolTitleLabel_->setTextColor(BarStyle::idleArtwork());
    // A long title in a narrow bar gets smaller rather than cut.
    toolTitleLabel_->setShrinksToFit(true, kTitleMinimumScale);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(kSpacing);
    // The stretches at both ends share the spare height, which keeps the icon and title together
    // in the middle.
    column->addStretch();
    column->addWidget(toolImageView_, 0, Qt::AlignHCenter);
    column->addWidget(toolTitleLabel_, 0, Qt::AlignHCenter);
    column->addStretch();
    return content;
}

void ToolBarButton::setupView() {
    // The base goes first because view() is used below.
    NibBacked<toolkit::Button>::setupView();
    // Lasts until the first setSelected(), which paints the idle or active background.
    setBackgroundColor(Qt::transparent);
    view()->setAutoFillBackground(false);
    // Every press reaches the button itself.
    view()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToolBarButton::setImages(const QString& selected, const QString& unselected) {
    const QSizeF points(BarStyle::kIconPoints, BarStyle::kIconPoints);
    const double dpr = toolkit::DeviceProfile::current().scale();
    imageIconSelected_ = requiredIcon(selected, points, dpr);
    imageIconUnselected_ = requiredIcon(unselected, points, dpr);
    // Shows the unselected icon whatever the current state, so set the images before selecting the
    // button.
    toolImageView_->setImage(imageIconUnselected_);
}

void ToolBarButton::setSelected(bool selected) {
    // The state must be stored before the look is refreshed, as updateAppearance() reads it back
    // through isSelected().
    toolkit::Button::setSelected(selected);
    updateAppearance();
}

void ToolBarButton::updateAppearance() {
    const bool selected = isSelected();
    setBackgroundColor(selected ? BarStyle::activeBackground() : BarStyle::idleBackground());
    toolImageView_->setImage(selected ? imageIconSelected_ : imageIconUnselected_);
    toolTitleLabel_->setTextColor(selected ? BarStyle::activeArtwork() : BarStyle::idleArtwork());
}

QSize ToolBarButton::sizeHint() const {
    return view() ? view()->sizeHint() : toolkit::Button::sizeHint();
}

} // namespace editorpanels
