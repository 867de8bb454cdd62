/*
 * Shows the project's indoor area beside a tinted icon and hands a click on the panel to the
 * delegate. The constructor runs setupView, which needs the base's setup done before it can style
 * the content, fill in the text and attach the tap. Corner rounding runs apart from that:
 * updateCornerRadius chooses the corners, roundCorners applies and remembers them, and resizeEvent
 * applies the remembered ones again.
 */
#include "GUI/EditorPanels/SurfaceView.h"

#include <QHBoxLayout>
#include <QRectF>
#include <QResizeEvent>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SizeClass.h"

namespace editorpanels {

namespace {

constexpr int kSurfacePanelWidth = 130;
constexpr int kSurfacePanelHeight = 40;

// Whether `parent` lies wholly inside the screen's safe area: a view without insets.
bool parentFillsSafeArea(const QWidget& parent) {
    const QSizeF size = parent.size();
    // Only the size is compared, not the position on the screen. With a top inset of 40, a parent
    // of 400 by 800 shrinks to 400 by 760 and the answer is false; with zero insets the sizes
    // match.
    const QSizeF safe =
        QRectF(QPointF(), size).marginsRemoved(toolkit::DeviceProfile::current().safeAreaInsets()).size();
    return qFuzzyCompare(size.width(), safe.width()) && qFuzzyCompare(size.height(), safe.height());
}

} // namespace

SurfaceView::SurfaceView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    // Called from the constructor, so this class's setupView runs even when a subclass overrides
    // it.
    setupView();
}

QWidget* SurfaceView::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("surfaceViewContent"));
    surfaceImageView_ = new toolkit::ImageView(content);
    surfaceImageView_->setObjectName(QStringLiteral("surfaceImageView"));
    surfaceImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    surfaceImageView_->setFixedSize(kIconSide, kIconSide);
    surfaceLabel_ = new toolkit::AttributedLabel(content);
    surfaceLabel_->setObjectName(QStringLiteral("surfaceLabel"));
    surfaceLabel_->setFont(toolkit::Fonts::system(kTextPoints));
    surfaceLabel_->setTextColor(Qt::black);
    surfaceLabel_->setNumberOfLines(1);
    surfaceLabel_->setShrinksToFit(true);
    // A click anywhere on the panel reaches the content, where the tap watches.
    surfaceImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    surfaceLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->setSpacing(kInset);
    row->addWidget(surfaceImageView_);
    row->addWidget(surfaceLabel_, 1);
    return content;
}

void SurfaceView::setupView() {
    // Must come first: the lines below use view() and the child widgets that loadViewFromNib
    // creates.
    NibBacked<toolkit::StyledView>::setupView();
    auto* content = static_cast<toolkit::StyledView*>(view());
    setBackgroundColor(Qt::transparent);
    content->setBackgroundColor(Qt::white);
    shell::addStandardShadow(*this);

    // The icon as a template: its shape in the main colour.
    const QImage icon = requiredIcon(QString::fromLatin1(kIcon), QSizeF(kIconSide, kIconSide),
                                     toolkit::DeviceProfile::current().scale());
    surfaceImageView_->setImage(
        toolkit::ImageOps::tinted(icon, toolkit::Palette::vmraMainColor().toQColor()));

    // Read once, during construction; a later change of area or unit reaches the label only when
    // someone sets its text again.
    surfaceLabel_->setText(QString::fromStdString(coreApp().localizeAreaSize(coreApp().getIndoorAreaSize())));

    tap_ = new toolkit::TapRecognizer(content);
    tap_->setObjectName(QStringLiteral("tap"));
    tap_->addTarget(this, [this](toolkit::GestureRecognizer&) { openMetre(tap_); });
}

// Starts from the bottom corners and widens to all four in two cases: a device that is not a phone
// in class RR, or a phone in class CR whose parent loses size to the safe-area insets. A null
// parent on a phone keeps the bottom corners.
void SurfaceView::updateCornerRadius(const QWidget* parent) {
    const toolkit::SizeClass::Case sizeClass = toolkit::SizeClass::caseOf(this);
    int corners = kBottomCorners;
    if (!toolkit::DeviceProfile::current().isPhone()) {
        if (sizeClass == toolkit::SizeClass::Case::RR) corners = toolkit::StyledView::AllCorners;
    } else if (sizeClass == toolkit::SizeClass::Case::CR && parent && !parentFillsSafeArea(*parent)) {
        corners = toolkit::StyledView::AllCorners;
    }
    roundCorners(corners);
}

void SurfaceView::roundCorners(int corners) {
    // Remembered for resizeEvent, which skips the value 0.
    roundedCorners_ = corners;
    auto* content = static_cast<toolkit::StyledView*>(view());
    content->setCornerRadius(kCornerRadius, corners);
    // The content clips its children to the same shape, and the shadow follows it.
    shell::roundCorners(*content, corners, kCornerRadius);
    setCornerRadius(kCornerRadius, corners);
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
    NibBacked<toolkit::StyledView>::resizeEvent(event);
    // The clip is fixed at the size it was made for: make it again at the new one.
    if (roundedCorners_ != 0) roundCorners(roundedCorners_);
}

void SurfaceView::openMetre(toolkit::TapRecognizer* sender) {
    // Without a delegate the click is dropped.
    if (ToolDelegate* receiver = delegate()) receiver->didTapSurfaceView(sender);
}

QSize SurfaceView::sizeHint() const {
    return {kSurfacePanelWidth, kSurfacePanelHeight};
}

} // namespace editorpanels
