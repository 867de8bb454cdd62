/*
 * Builds a button from an icon and a title, places them by an adjustable inset and recolours them
 * as its state changes. The setters for red, image, tint and selection each store their value and
 * then run updateAppearance, which works out the whole look from what is stored, so they may be
 * called in any order. The constructor builds the content first, because the setters write to the
 * label and image view without testing them.
 */
#include "GUI/EditorPanels/ContextualButton.h"

#include <algorithm>

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {

namespace {

// The button's content: the icon at the left inset, vertically centred, and the title
// from beside it to the right edge. The small menu leaves the title less room than two
// icons' widths: it shows the icons alone, without a clipped or shortened title.
class ContextualButtonContent : public toolkit::StyledView {
public:
    ContextualButtonContent()
        : inset_(this, QStringLiteral("imageViewLeftConstraint"), ContextualButton::kDefaultImageInset) {}

    toolkit::LayoutValue& inset() { return inset_; }
    QWidget* image = nullptr;
    QWidget* title = nullptr;

    void layoutSubviews() override {
        const double side = BarStyle::kIconPoints;
        const double left = inset_.valueOr(ContextualButton::kDefaultImageInset);
        image->setGeometry(QRectF(left, (height() - side) / 2, side, side).toRect());
        const double titleLeft = left + side + ContextualButton::kTitleSpacing;
        // With the default inset of 9 the title starts at side + 19, so it is hidden while the
        // button is narrower than 3 * side + 19.
        const double room = width() - titleLeft;
        title->setHidden(room < 2 * side);
        // The room turns negative when the button is narrower than inset, icon and spacing
        // together; the clamp keeps the rectangle valid.
        title->setGeometry(QRectF(titleLeft, 0, std::max(0.0, room), height()).toRect());
    }

private:
    toolkit::LayoutValue inset_;
};

} // namespace

ContextualButton::ContextualButton(QWidget* parent) : NibBacked<toolkit::Button>(parent) {
    // Called here because a virtual call from a base constructor would not reach this class's
    // overrides.
    setupView();
}

QWidget* ContextualButton::loadViewFromNib() {
    auto* content = new ContextualButtonContent();
    content->setObjectName(QStringLiteral("contextualButtonContent"));
    contextualImageView_ = new toolkit::ImageView(content);
    contextualImageView_->setObjectName(QStringLiteral("contextualImageView"));
    contextualImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    contextualTitleLabel_ = new toolkit::AttributedLabel(content);
    contextualTitleLabel_->setObjectName(QStringLiteral("contextualTitleLabel"));
    contextualTitleLabel_->setFont(toolkit::Fonts::system(kTitleFontSize));
    contextualTitleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    contextualTitleLabel_->setTextColor(BarStyle::idleArtwork());
    content->image = contextualImageView_;
    content->title = contextualTitleLabel_;
    // A plain pointer into the content: it is valid only as long as the content lives.
    imageViewLeftConstraint_ = &content->inset();
    return content;
}

void ContextualButton::setupView() {
    NibBacked<toolkit::Button>::setupView();
    setBackgroundColor(BarStyle::idleBackground());
    // The content lies over the button, so it must not fill itself or it would cover the
    // background colour set on the button.
    view()->setAutoFillBackground(false);
    // Every press reaches the button itself.
    view()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

toolkit::StyledView* ContextualButton::contentView() const {
    // The cast relies on loadViewFromNib returning a StyledView.
    return static_cast<toolkit::StyledView*>(view());
}

void ContextualButton::setRedButton(bool red) {
    redButton_ = red;
    updateAppearance(isSelected());
}

void ContextualButton::setTitle(const QString& title, State) {
    title_ = title;
    contextualTitleLabel_->setText(title);
    setAccessibleName(title);
}

void ContextualButton::setImage(const QString& name, State) {
    const QSizeF points(BarStyle::kIconPoints, BarStyle::kIconPoints);
    image_ = requiredIcon(name, points, toolkit::DeviceProfile::current().scale());
    updateAppearance(isSelected());
}

void ContextualButton::setImageTint(const QColor& tint) {
    imageTint_ = tint;
    updateAppearance(isSelected());
}

void ContextualButton::setSelected(bool selected) {
    // The base stores the state first; the look is then drawn from the same value.
    toolkit::Button::setSelected(selected);
    updateAppearance(selected);
}

void ContextualButton::setEnabled(bool enabled) {
    QWidget::setEnabled(enabled);
    toolkit::setAlpha(this, enabled ? 1.0 : kDisabledAlpha);
}

void ContextualButton::updateAppearance(bool selected) {
    QColor artwork = redButton_ ? red() : BarStyle::idleArtwork();
    // Without a tint of its own a black button shows its icon as drawn.
    QColor imageColour = redButton_ ? red() : imageTint_;
    // Applied last, so selection overrides both the red and the tint: a selected red button has
    // active artwork.
    if (selected) artwork = imageColour = BarStyle::activeArtwork();
    setBackgroundColor(selected ? BarStyle::activeBackground() : BarStyle::idleBackground());
    contextualTitleLabel_->setTextColor(artwork);
    // No image is set yet when a colour or selection setter runs before setImage, so there is
    // nothing to tint.
    if (image_.isNull())
        contextualImageView_->setImage(QImage());
    else
        contextualImageView_->setImage(imageColour.isValid() ? toolkit::ImageOps::tinted(image_, imageColour)
                                                             : image_);
}

void ContextualButton::flashTitle() {
    QPointer<ContextualButton> self(this);
    toolkit::Animator::shared().crossDissolve(
        contextualTitleLabel_, kFlashDuration, [self] { self->setHighlighted(true); },
        // An interrupted transition must not leave the button looking pressed.
        [self](bool) {
            // The button may be gone by the time the transition ends, so the guarded pointer is
            // tested.
            if (self) self->setHighlighted(false);
        });
}

QSize ContextualButton::sizeHint() const {
    return QSize(kHeight, kHeight);
}

} // namespace editorpanels
