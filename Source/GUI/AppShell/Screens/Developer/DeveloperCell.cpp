/*
 * Draws one row of the menu and gives it its press feedback. configureEntry fills the symbol and
 * title from a DevCell, resizeEvent lays out the card and what it holds, and highlight changes
 * start a scale animation through springTo. The last spring's target is kept in spring_, so that
 * setSelected can start it again after the base class has stopped it, and prepareForReuse returns
 * the row to full size.
 */
#include "GUI/AppShell/Screens/Developer/DeveloperCell.h"

#include <QPainter>
#include <algorithm>

#include "GUI/AppShell/Screens/Developer/DevCell.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Symbols.h"

namespace shell {

namespace {

// The entry's symbol in black, drawn at the ratio of whatever it is painted on; nothing
// for a symbol that has no image.
class SymbolIcon : public QWidget {
public:
    explicit SymbolIcon(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    const QString& symbol() const { return symbol_; }
    // An unknown name is stored as empty, so nothing is painted and iconName reports an empty
    // string.
    void setSymbol(const QString& name) {
        symbol_ = toolkit::Symbols::exists(name) ? name : QString();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (symbol_.isEmpty()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        toolkit::Symbols::draw(painter, symbol_, QRectF(rect()), Qt::black);
    }

private:
    QString symbol_;
};

} // namespace

DeveloperCell::DeveloperCell(QWidget* parent) : toolkit::TableViewCell(parent) {
    setObjectName(QStringLiteral("DeveloperCell"));
    setRestingBackground(Qt::transparent);
    containerView_ = new toolkit::StyledView(this);
    containerView_->setObjectName(QStringLiteral("containerView"));
    // Presses pass through the card to the row, which handles highlighting and selection.
    containerView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImageView_ = new SymbolIcon(containerView_);
    iconImageView_->setObjectName(QStringLiteral("iconImageView"));
    titleLabel_ = new toolkit::AttributedLabel(containerView_);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::system(kTitleFontSize));
    titleLabel_->setTextColor(Qt::black);
    applyAppearance();
}

QString DeveloperCell::iconName() const {
    // The cast holds because the constructor puts nothing but a SymbolIcon in this member; the
    // header knows it only as a QWidget, since the class is local to this source.
    return static_cast<const SymbolIcon*>(iconImageView_)->symbol();
}

void DeveloperCell::applyAppearance() {
    addStandardShadow(*containerView_);
    containerView_->setCornerRadius(kCornerRadius);
    containerView_->setBorder(toolkit::Palette::darkBlue().toQColor(), kBorderWidth);
    containerView_->setBackgroundColor(toolkit::Palette::vmraThirdColor().toQColor());
}

void DeveloperCell::configureEntry(const DevCell& entry) {
    static_cast<SymbolIcon*>(iconImageView_)->setSymbol(entry.image);
    titleLabel_->setText(entry.title);
    setAccessibleName(entry.title);
}

void DeveloperCell::setHighlighted(bool highlighted) {
    // Compared before the base class stores the new state. A repeated call with the same value
    // must not start the spring again.
    const bool changed = highlighted != isHighlighted();
    toolkit::TableViewCell::setHighlighted(highlighted);
    if (!changed) return;
    if (highlighted)
        springTo(kPressedScale, kPressDamping, kPressVelocity);
    else
        springTo(1.0, kReleaseDamping, kReleaseVelocity);
}

void DeveloperCell::setSelected(bool selected) {
    // The table cell stops every animation of the row when its selection changes, which
    // would leave a release's spring half-way (a click selects the row as it is released).
    const bool springing = toolkit::Animator::shared().isAnimating(this, "scale");
    toolkit::TableViewCell::setSelected(selected);
    if (springing) springTo(spring_.scale, spring_.damping, spring_.velocity);
}

void DeveloperCell::prepareForReuse() {
    toolkit::TableViewCell::prepareForReuse();
    setScale(1.0);
}

// For a row of 400 by 72 the card is 368 by 60 at (16, 6). The icon sits at (16, 18) within it, as
// (60 - 24) / 2 = 18, and the title starts at 16 + 24 + 16 = 56 with a width of 368 - 56 - 16 =
// 296. On a very narrow row the title's width stops at 0 instead of going negative.
void DeveloperCell::resizeEvent(QResizeEvent* event) {
    toolkit::TableViewCell::resizeEvent(event);
    const QRectF card =
        QRectF(rect()).adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    containerView_->setGeometry(card.toRect());
    const double iconTop = (card.height() - kIconSize) / 2;
    iconImageView_->setGeometry(QRectF(kIconInset, iconTop, kIconSize, kIconSize).toRect());
    const double titleLeft = kIconInset + kIconSize + kTitleSpacing;
    titleLabel_->setGeometry(
        QRectF(titleLeft, 0, std::max(0.0, card.width() - titleLeft - kIconInset), card.height()).toRect());
}

void DeveloperCell::springTo(double scale, double damping, double velocity) {
    // Remembered before the animation starts, because setSelected reads it to repeat the same
    // spring.
    spring_ = {scale, damping, velocity};
    toolkit::Animator::Timing timing;
    timing.duration = kPressDuration;
    timing.spring = toolkit::Spring{damping, velocity};
    toolkit::Animator::shared().animate(this, "scale", scale, timing);
}

} // namespace shell
