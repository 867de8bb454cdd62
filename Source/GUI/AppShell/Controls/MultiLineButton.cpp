/*
 * Draws the title through a wrapping label that covers the button, and answers layouts from that
 * label's measurements. A new title, size or font calls updateGeometry, so the layout asks for the
 * height again. The label keeps its own font and colour, so the button's are copied to it at
 * set-up and when they change.
 */
#include "GUI/AppShell/Controls/MultiLineButton.h"

#include <QEvent>
#include <cmath>

#include "GUI/Toolkit/AttributedLabel.h"

namespace shell {

MultiLineButton::MultiLineButton(QWidget* parent)
    : Button(parent), label_(new toolkit::AttributedLabel(this)) {
    setupView();
}

void MultiLineButton::setupView() {
    label_->setObjectName(QStringLiteral("titleLabel"));
    label_->setNumberOfLines(0);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(font());
    label_->setTextColor(titleColorFor(State::Normal));
    // The label covers the whole button, so mouse events have to pass through it to reach the
    // button.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MultiLineButton::setTitle(const QString& title) {
    label_->setText(title);
    setAccessibleName(title);
    updateGeometry();
}

QString MultiLineButton::title() const {
    return label_->text();
}

void MultiLineButton::setTitleColor(const QColor& color) {
    // The base class keeps the colour, while the label is what draws the title in it.
    Button::setTitleColor(color);
    label_->setTextColor(color);
}

QSize MultiLineButton::sizeHint() const {
    // On one line while the button has no width yet; at its width once it has one.
    const double natural = label_->sizeHint().width();
    // A title 300 wide on a button 120 wide gives 120 and the height of the wrapped lines; on a
    // button 400 wide it stays at 300.
    const double width = this->width() > 0 ? std::min<double>(natural, this->width()) : natural;
    return QSize(static_cast<int>(std::ceil(width)), heightForWidth(static_cast<int>(std::ceil(width))));
}

int MultiLineButton::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(label_->fittedHeight(width)));
}

void MultiLineButton::resizeEvent(QResizeEvent* event) {
    Button::resizeEvent(event);
    // The title wraps at the width the button ends up with.
    label_->setGeometry(rect());
    updateGeometry();
}

void MultiLineButton::changeEvent(QEvent* event) {
    Button::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        label_->setFont(font());
        updateGeometry();
    }
}

} // namespace shell
