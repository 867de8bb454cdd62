/*
 * Stacks a title label over a description label and takes its height from the two. Each setter
 * stores its value and asks for a layout pass through changed(), so the labels keep their old look
 * until that pass runs. layoutSubviews() must build the title first, because the description
 * starts at the title's height, and the description step ends by resizing the view. Both labels
 * share the width from labelWidth(), which depends on the parent's frame and the main screen.
 */
#include "GUI/Onboarding/MaterialShowcaseInstructionView.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "GUI/Onboarding/ShowcaseDefaults.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"

namespace onboarding {

namespace {

double mainScreenWidth() {
    return toolkit::DeviceProfile::current().screenSize().width();
}

} // namespace

MaterialShowcaseInstructionView::MaterialShowcaseInstructionView() : QWidget(nullptr) {
    setObjectName(QStringLiteral("showcaseInstructionView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, static_cast<int>(mainScreenWidth()), 0);
    applyDefaultTexts();
}

MaterialShowcaseInstructionView::~MaterialShowcaseInstructionView() = default;

// The constructor calls this virtual method, and there C++ runs this version even when a subclass
// overrides it. Fonts and alignments are left alone, so a font set earlier still wins over the
// sizes restored here.
void MaterialShowcaseInstructionView::applyDefaultTexts() {
    primaryText_ = QString::fromUtf8(ShowcaseDefaults::kPrimaryText);
    secondaryText_ = QString::fromUtf8(ShowcaseDefaults::kSecondaryText);
    primaryTextColor_ = ShowcaseDefaults::primaryTextColor();
    secondaryTextColor_ = ShowcaseDefaults::secondaryTextColor();
    primaryTextSize_ = ShowcaseDefaults::kPrimaryTextSize;
    secondaryTextSize_ = ShowcaseDefaults::kSecondaryTextSize;
    changed();
}

void MaterialShowcaseInstructionView::setPrimaryText(const std::optional<QString>& text) {
    primaryText_ = text;
    changed();
}
void MaterialShowcaseInstructionView::setSecondaryText(const std::optional<QString>& text) {
    secondaryText_ = text;
    changed();
}
void MaterialShowcaseInstructionView::setPrimaryTextColor(const std::optional<QColor>& color) {
    primaryTextColor_ = color;
    changed();
}
void MaterialShowcaseInstructionView::setSecondaryTextColor(const std::optional<QColor>& color) {
    secondaryTextColor_ = color;
    changed();
}
void MaterialShowcaseInstructionView::setPrimaryTextSize(const std::optional<double>& size) {
    primaryTextSize_ = size;
    changed();
}
void MaterialShowcaseInstructionView::setSecondaryTextSize(const std::optional<double>& size) {
    secondaryTextSize_ = size;
    changed();
}
void MaterialShowcaseInstructionView::setPrimaryTextFont(const std::optional<QFont>& font) {
    primaryTextFont_ = font;
    changed();
}
void MaterialShowcaseInstructionView::setSecondaryTextFont(const std::optional<QFont>& font) {
    secondaryTextFont_ = font;
    changed();
}
void MaterialShowcaseInstructionView::setPrimaryTextAlignment(const std::optional<Qt::Alignment>& alignment) {
    primaryTextAlignment_ = alignment;
    changed();
}
void MaterialShowcaseInstructionView::setSecondaryTextAlignment(
    const std::optional<Qt::Alignment>& alignment) {
    secondaryTextAlignment_ = alignment;
    changed();
}

// The old value is not compared, so storing an equal one asks for a pass too.
void MaterialShowcaseInstructionView::changed() {
    toolkit::setNeedsLayout(this);
}

void MaterialShowcaseInstructionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the width matters to the labels; the height is the view's own answer.
    if (event->size().width() != event->oldSize().width()) toolkit::setNeedsLayout(this);
}

void MaterialShowcaseInstructionView::layoutSubviews() {
    layoutPrimaryLabel();
    layoutSecondaryLabel();
    // The labels are new in every pass, so the attribute has to be set on them again each time.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

double MaterialShowcaseInstructionView::labelWidth() const {
    const double w = width();
    const double x = geometry().x();
    // Without a parent the empty rectangle passes neither test below, which leaves the plain
    // difference W − X.
    const QRect s = parentWidget() ? parentWidget()->geometry() : QRect();
    // With W 400, X 20 and a parent starting at -10, the width is 390. On a screen 390 wide, a
    // parent from 100 to 500 gives 190 and one from 0 to 390 gives 380. A parent overhanging both
    // sides takes this first branch.
    if (s.x() < 0) return w - x / 2;
    if (mainScreenWidth() < s.x() + s.width()) return (w - x) / 2;
    return w - x;
}

toolkit::AttributedLabel*
MaterialShowcaseInstructionView::rebuildLabel(toolkit::AttributedLabel* old, const QFont& font,
                                              const std::optional<QColor>& color,
                                              const std::optional<Qt::Alignment>& alignment,
                                              const std::optional<QString>& text, int y, const char* name) {
    // Null only in the first pass. Later, a pointer got earlier from primaryLabel() or
    // secondaryLabel() refers to a label on its way out, so callers should fetch it again after a
    // layout.
    if (old) {
        // Out of the view at once; deleted from the event loop, like any widget that may
        // still be in use further up the stack.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    auto* label = new toolkit::AttributedLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    if (color) label->setTextColor(*color);
    label->setAlignment(alignment.value_or(Qt::AlignLeft));
    label->setNumberOfLines(0);
    label->setText(text.value_or(QString()));
    // The width must be set before the height is fitted, since it decides where the text wraps. A
    // negative width becomes 0: W 10 and X 40 would otherwise give -30.
    label->setGeometry(0, y, std::max(0, static_cast<int>(std::floor(labelWidth()))), 0);
    label->sizeToFitHeight();
    // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
    label->show();
    return label;
}

void MaterialShowcaseInstructionView::layoutPrimaryLabel() {
    // A font that is set is used as it stands; the size setting then has no effect.
    const QFont font = primaryTextFont_.value_or(
        toolkit::Fonts::bold(primaryTextSize_.value_or(ShowcaseDefaults::kPrimaryTextSize)));
    primaryLabel_ = rebuildLabel(primaryLabel_, font, primaryTextColor_, primaryTextAlignment_, primaryText_,
                                 0, "primaryLabel");
}

void MaterialShowcaseInstructionView::layoutSecondaryLabel() {
    const QFont font = secondaryTextFont_.value_or(
        toolkit::Fonts::system(secondaryTextSize_.value_or(ShowcaseDefaults::kSecondaryTextSize)));
    const int top = primaryLabel_ ? primaryLabel_->height() : 0;
    secondaryLabel_ = rebuildLabel(secondaryLabel_, font, secondaryTextColor_, secondaryTextAlignment_,
                                   secondaryText_, top, "secondaryLabel");
    // Passing the current width back keeps resizeEvent() from asking for another pass, as only the
    // height changes. A title 30 high and a description 50 high make the view 80 high.
    setGeometry(x(), y(), width(), top + secondaryLabel_->height());
}

} // namespace onboarding
