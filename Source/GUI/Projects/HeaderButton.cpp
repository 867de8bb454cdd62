#include "GUI/Projects/HeaderButton.h"

#include <QLabel>

#include "GUI/Toolkit/Palette.h"

namespace projects {

namespace {

QColor lightOrange() {
    return toolkit::Palette::lightOrange().toQColor();
}
QColor homeOrange() {
    return toolkit::Palette::homeOrange().toQColor();
}

} // namespace

HeaderButton::HeaderButton(QWidget* parent) : toolkit::Button(parent), headerTitleLabel_(new QLabel(this)) {
    setObjectName(QStringLiteral("HeaderButton"));
    headerTitleLabel_->setObjectName(QStringLiteral("headerTitleLabel"));
    headerTitleLabel_->setAlignment(Qt::AlignCenter);
    // Inside a button a label would take the button-text role; its colour is its own.
    headerTitleLabel_->setForegroundRole(QPalette::WindowText);
    setupView();
}

void HeaderButton::setupView() {
    setCornerRadius(kCornerRadius);
    setBackgroundColor(lightOrange());
    // The label lies over the button and lets the clicks through to it.
    headerTitleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerTitleLabel_->setGeometry(rect());
    setBorder(homeOrange(), kBorderWidth);
    setTitleColor(homeOrange());
    // The button's own title stays readable to code but is never painted under the label.
    toolkit::Button::setTitleColor(Qt::transparent);
    connect(this, &QAbstractButton::clicked, this, &HeaderButton::buttonTouched);
}

void HeaderButton::setTitle(const QString& title) {
    headerTitleLabel_->setText(title);
    toolkit::Button::setTitle(title);
}

void HeaderButton::setTitleColor(const QColor& color) {
    QPalette palette = headerTitleLabel_->palette();
    palette.setColor(QPalette::WindowText, color);
    headerTitleLabel_->setPalette(palette);
}

QString HeaderButton::title() const {
    return headerTitleLabel_->text();
}

void HeaderButton::buttonTouched() {
    if (!headerTitleLabel_->text().isEmpty() && !isSelected()) setSelected(true);
}

void HeaderButton::applySelectedStyle(bool selected) {
    const QColor fill = selected ? homeOrange() : lightOrange();
    const QColor line = selected ? lightOrange() : homeOrange();
    setBackgroundColor(fill);
    setBorder(line, kBorderWidth);
    setTitleColor(line);
}

void HeaderButton::resizeEvent(QResizeEvent* event) {
    toolkit::Button::resizeEvent(event);
    headerTitleLabel_->setGeometry(rect());
}

} // namespace projects
