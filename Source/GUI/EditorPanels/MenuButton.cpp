/*
 * Stacks an icon label and a name label in a content view laid over a transparent button. The
 * title and image setters write to these labels and not to the button's own. Colouring works on
 * the pixmap currently shown, so an icon set after a click appears in its own colours until
 * applyColor runs again.
 */
#include "GUI/EditorPanels/MenuButton.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

MenuButton::MenuButton(QWidget* parent) : NibBacked<toolkit::Button>(parent) {
    // Called here and not left to a base constructor, where virtual calls would not yet reach this
    // class's overrides.
    setupView();
}

QWidget* MenuButton::loadViewFromNib() {
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("menuButtonContent"));

    iconImageView_ = new QLabel(content);
    iconImageView_->setObjectName(QStringLiteral("iconImageView"));
    iconImageView_->setFixedSize(kIconSize, kIconSize);
    iconImageView_->setAlignment(Qt::AlignCenter);

    nameLabel_ = new toolkit::AttributedLabel(content);
    nameLabel_->setObjectName(QStringLiteral("nameLabel"));
    nameLabel_->setFont(toolkit::Fonts::system(kNameFontSize));
    nameLabel_->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addStretch();
    column->addWidget(iconImageView_, 0, Qt::AlignHCenter);
    column->addWidget(nameLabel_, 0, Qt::AlignHCenter);
    column->addStretch();
    return content;
}

void MenuButton::setupView() {
    // The base step must come first: the lines below need view() and nameLabel_, which
    // loadViewFromNib creates.
    NibBacked<toolkit::Button>::setupView();
    setBackgroundColor(Qt::transparent);
    // Without this the content, lying over the button, would be the widget under the pointer and
    // take the presses meant for it.
    view()->setAttribute(Qt::WA_TransparentForMouseEvents);
    view()->setAutoFillBackground(false);
    nameLabel_->adjustSize();
    // Connected here, before the menu bar adds its own action, so that both run on the
    // first click, this one first.
    connect(this, &QAbstractButton::clicked, this, &MenuButton::buttonTouched);
}

void MenuButton::setTitle(const std::optional<QString>& title, State) {
    nameLabel_->setText(title.value_or(QString()));
    nameLabel_->adjustSize();
    // The size hint comes from the content, so a longer or shorter name changes it; this makes the
    // parent layout ask again.
    updateGeometry();
}

void MenuButton::setImage(const QImage& image, State) {
    iconImageView_->setPixmap(QPixmap::fromImage(image));
}

void MenuButton::applyColor(const QColor& color) {
    const QImage current = iconImageView_->pixmap().toImage();
    // Before an icon is set the pixmap is null and there is nothing to tint; the name is coloured
    // all the same.
    if (!current.isNull())
        iconImageView_->setPixmap(QPixmap::fromImage(toolkit::ImageOps::tinted(current, color)));
    nameLabel_->setTextColor(color);
}

void MenuButton::buttonTouched() {
    applyColor(toolkit::Palette::vmraMainColor().toQColor());
    // Not setEnabled(false): that would grey the marked button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize MenuButton::sizeHint() const {
    // Falls back to the plain button's hint while there is no content view.
    return view() ? view()->sizeHint() : toolkit::Button::sizeHint();
}

} // namespace editorpanels
