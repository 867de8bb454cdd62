/*
 * Stacks an optional image, title, message and button in a centred column. The setters store their
 * content and request a layout; layoutSubviews() then measures the parts that have content, places
 * the two labels and the button, and records where the image goes. The image is no child widget:
 * paintEvent() draws it into the rectangle the last layout left, so a change that moves it needs
 * both a layout and a repaint.
 */
#include "GUI/Toolkit/EmptyStateView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Symbols.h"

namespace toolkit {

namespace {

constexpr double kSpacing = 12;
constexpr double kSideInset = 24;

} // namespace

EmptyStateView::EmptyStateView(QWidget* parent) : StyledView(parent) {
    setObjectName(QStringLiteral("emptyState"));
    setBackgroundColor(NamedColors::named(NamedColors::kBackgroundPrimary));
    title_ = new AttributedLabel(this);
    title_->setObjectName(QStringLiteral("emptyStateTitle"));
    title_->setFont(Fonts::system(20, Fonts::Weight::Semibold));
    title_->setAlignment(Qt::AlignHCenter);
    title_->setNumberOfLines(0);
    message_ = new AttributedLabel(this);
    message_->setObjectName(QStringLiteral("emptyStateMessage"));
    message_->setFont(Fonts::system(15));
    message_->setTextColor(NamedColors::named(NamedColors::kTextTertiary));
    message_->setAlignment(Qt::AlignHCenter);
    message_->setNumberOfLines(0);
    action_ = new Button(this);
    action_->setObjectName(QStringLiteral("emptyStateAction"));
    action_->setTitleColor(NamedColors::named(NamedColors::kTint));
    action_->hide();
    connect(action_, &Button::clicked, this, &EmptyStateView::actionTriggered);
}

void EmptyStateView::setImage(const QString& name) {
    image_ = name;
    setNeedsLayout(this);
    update();
}

void EmptyStateView::setImageSize(double points) {
    // A negative size becomes 0, which layoutSubviews() treats as having no image.
    imageSize_ = std::max(0.0, points);
    setNeedsLayout(this);
    update();
}

void EmptyStateView::setImageTint(const QColor& tint) {
    imageTint_ = tint;
    // The tint changes no measurements, so a repaint is enough.
    update();
}

QColor EmptyStateView::imageTint() const {
    return imageTint_.isValid() ? imageTint_ : NamedColors::named(NamedColors::kIconSecondary);
}

void EmptyStateView::setTitle(const QString& title) {
    title_->setText(title);
    setNeedsLayout(this);
}

QString EmptyStateView::title() const {
    return title_->text();
}

void EmptyStateView::setMessage(const QString& message) {
    message_->setText(message);
    setNeedsLayout(this);
}

QString EmptyStateView::message() const {
    return message_->text();
}

void EmptyStateView::setActionTitle(const QString& title) {
    action_->setTitle(title);
    action_->setAccessibleName(title);
    // layoutSubviews() leaves out a hidden button, so an empty title also frees its space in the
    // column.
    action_->setVisible(!title.isEmpty());
    setNeedsLayout(this);
}

QString EmptyStateView::actionTitle() const {
    return action_->titleFor(Button::State::Normal);
}

void EmptyStateView::layoutSubviews() {
    // The column's parts that have content, one under the other, centred as a whole.
    const double width = std::min(kMaximumWidth, std::max(0.0, this->width() - 2 * kSideInset));
    // A view 400 wide gives a column of 320 (the maximum) at left 40; one 300 wide gives 252 at
    // left 24.
    const double left = (this->width() - width) / 2;
    const bool hasImage = !image_.isEmpty() && imageSize_ > 0;
    const double titleHeight = title().isEmpty() ? 0 : title_->fittedHeight(width);
    const double messageHeight = message().isEmpty() ? 0 : message_->fittedHeight(width);
    // isVisibleTo() ignores whether this view itself is shown, so a layout made before showing it
    // still counts the button. Without a button the default QSize has height -1, which the `> 0`
    // test below skips.
    const QSize buttonSize = action_->isVisibleTo(this) ? action_->sizeHint() : QSize();
    double total = 0;
    int parts = 0;
    for (double height :
         {hasImage ? imageSize_ : 0.0, titleHeight, messageHeight, double(buttonSize.height())})
        if (height > 0) {
            total += height;
            ++parts;
        }
    // Gaps lie only between parts; the max keeps an empty column from getting a negative one.
    // Heights 64, 24 and 18 make 106 + 2 * 12 = 130, so in a view 400 high the column starts at
    // 135.
    total += kSpacing * std::max(0, parts - 1);
    double y = std::round((height() - total) / 2);
    // Returns the top for a part and moves y past it and one gap; a part of height 0 moves
    // nothing. The order of the calls is the order in the column.
    auto next = [&y](double height) {
        const double top = y;
        if (height > 0) y += height + kSpacing;
        return top;
    };
    imageRect_ = hasImage ? QRectF((this->width() - imageSize_) / 2, next(imageSize_), imageSize_, imageSize_)
                          : QRectF();
    title_->setGeometry(QRectF(left, next(titleHeight), width, titleHeight).toRect());
    message_->setGeometry(QRectF(left, next(messageHeight), width, messageHeight).toRect());
    if (!buttonSize.isEmpty())
        action_->setGeometry(QRectF((this->width() - buttonSize.width()) / 2, next(buttonSize.height()),
                                    buttonSize.width(), buttonSize.height())
                                 .toRect());
    update();
}

void EmptyStateView::paintEvent(QPaintEvent* event) {
    StyledView::paintEvent(event);
    if (image_.isEmpty() || imageRect_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only a symbol takes the tint; a named image is drawn without it.
    if (Symbols::exists(image_))
        Symbols::draw(painter, image_, imageRect_, imageTint());
    else
        Symbols::drawImage(painter, image_, imageRect_);
}

} // namespace toolkit
