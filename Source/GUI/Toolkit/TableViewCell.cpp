/*
 * Lays out and paints one row. Changing a text, the accessory or the size runs placeLabels(),
 * which shares the width left by textWidth() between the two labels; the accessory is no widget
 * but is painted in paintEvent(). The background is always derived from the state by
 * stateBackground(), and state changes first stop a running fade so that it can't overwrite the
 * new colour.
 */
#include "GUI/Toolkit/TableViewCell.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Symbols.h"

namespace toolkit {

namespace {

constexpr double kTextPoints = 17;

} // namespace

TableViewCell::TableViewCell(QWidget* parent)
    : CollectionViewCell(parent), resting_(NamedColors::named(NamedColors::kBackgroundPrimary)) {
    text_ = new AttributedLabel(this);
    text_->setObjectName(QStringLiteral("textLabel"));
    text_->setFont(Fonts::system(kTextPoints));
    detail_ = new AttributedLabel(this);
    detail_->setObjectName(QStringLiteral("detailTextLabel"));
    detail_->setFont(Fonts::system(kTextPoints));
    detail_->setTextColor(NamedColors::named(NamedColors::kTextTertiary));
    detail_->setAlignment(Qt::AlignRight);
    setBackgroundColor(resting_);
}

void TableViewCell::setText(const QString& text) {
    text_->setText(text);
    placeLabels();
}

QString TableViewCell::text() const {
    return text_->text();
}

void TableViewCell::setDetailText(const QString& text) {
    detail_->setText(text);
    placeLabels();
}

QString TableViewCell::detailText() const {
    return detail_->text();
}

void TableViewCell::setAccessory(Accessory accessory) {
    // An unchanged accessory needs neither a new layout nor a repaint.
    if (accessory == accessory_) return;
    accessory_ = accessory;
    // The accessory takes 28 points from the labels (18 for itself, 10 of spacing), so they must
    // be placed again.
    placeLabels();
    update();
}

QColor TableViewCell::accessoryTint() const {
    // The role's colour is looked up at each call, so it follows a later change of accessory.
    if (accessoryTint_.isValid()) return accessoryTint_;
    return NamedColors::named(accessory_ == Accessory::DisclosureIndicator ? NamedColors::kIconSecondary
                                                                           : NamedColors::kTint);
}

void TableViewCell::setAccessoryTint(const QColor& tint) {
    accessoryTint_ = tint;
    update();
}

QRectF TableViewCell::accessoryRect() const {
    if (accessory_ == Accessory::None) return {};
    // In a cell of 375 by 44 this is the square at x 341, y 13.
    return QRectF(width() - kHorizontalInset - kAccessorySize, (height() - kAccessorySize) / 2,
                  kAccessorySize, kAccessorySize);
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    selectionStyle_ = style;
    setBackgroundColor(stateBackground());
}

void TableViewCell::setRestingBackground(const QColor& color) {
    resting_ = color;
    setBackgroundColor(stateBackground());
}

QColor TableViewCell::stateBackground() const {
    // The selection style gates both states: with None, neither a press nor a selection changes
    // the colour.
    const bool lit = (isSelected() || isHighlighted()) && selectionStyle_ == SelectionStyle::Default;
    return lit ? NamedColors::named(NamedColors::kHighlight) : resting_;
}

void TableViewCell::setSelected(bool selected) {
    // The base class goes first, as stateBackground() reads the flag it stores.
    CollectionViewCell::setSelected(selected);
    Animator::shared().stop(this);
    setBackgroundColor(stateBackground());
}

void TableViewCell::setHighlighted(bool highlighted) {
    CollectionViewCell::setHighlighted(highlighted);
    Animator::shared().stop(this);
    setBackgroundColor(stateBackground());
}

void TableViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    Animator::shared().stop(this);
    setBackgroundColor(stateBackground());
}

// The width both labels share: 375 gives 343 without an accessory and 315 with one. Cells too
// narrow for the insets give 0.
double TableViewCell::textWidth(double width) const {
    double right = kHorizontalInset;
    if (accessory_ != Accessory::None) right += kAccessorySize + kAccessorySpacing;
    return std::max(0.0, width - kHorizontalInset - right);
}

void TableViewCell::placeLabels() {
    const double available = textWidth(width());
    const QString detail = detail_->text();
    // The detail gets its natural width, rounded up with a point to spare (60.2 becomes 62), but
    // at most half of the room. With 315 available, a long detail gets 157.5 and the text 147.5
    // after the spacing.
    const double detailWidth =
        detail.isEmpty() ? 0 : std::min(available / 2, std::ceil(Fonts::width(detail, detail_->font())) + 1);
    const double textWidth =
        std::max(0.0, available - detailWidth - (detailWidth > 0 ? kAccessorySpacing : 0));
    text_->setGeometry(QRectF(kHorizontalInset, 0, textWidth, height()).toRect());
    detail_->setGeometry(
        QRectF(kHorizontalInset + available - detailWidth, 0, detailWidth, height()).toRect());
    // An empty detail takes no width and no spacing, and its label is hidden.
    detail_->setVisible(detailWidth > 0);
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    placeLabels();
}

void TableViewCell::paintEvent(QPaintEvent* event) {
    CollectionViewCell::paintEvent(event);
    if (accessory_ == Accessory::None) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const char* symbol = accessory_ == Accessory::Checkmark ? kCheckmarkSymbol : kDisclosureSymbol;
    Symbols::draw(painter, QString::fromLatin1(symbol), accessoryRect(), accessoryTint());
}

QSize TableViewCell::sizeHint() const {
    return QSize(320, static_cast<int>(kRowHeight));
}

int TableViewCell::heightForWidth(int width) const {
    // Only the main text is measured, and over the full textWidth(), without taking off the
    // detail's share. Text 20 high needs 42 and so gets the minimum of 44; text 41 high gives 63.
    const double lines = text_->fittedHeight(textWidth(width));
    return static_cast<int>(std::ceil(std::max(kRowHeight, lines + 2 * kVerticalInset)));
}

} // namespace toolkit
