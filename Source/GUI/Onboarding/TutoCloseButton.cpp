#include "GUI/Onboarding/TutoCloseButton.h"

#include <QPainterPath>
#include <QResizeEvent>
#include <algorithm>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Tutorial/Flags/DebugLine.h"

namespace onboarding {

namespace {

// The cross is drawn for the largest side the mask gives the button, at a ratio that
// stays sharp on a dense screen.
constexpr double kSymbolPoints = 24;

} // namespace

TutoCloseButton::TutoCloseButton(QWidget* parent)
    : toolkit::Button(parent), view_(new toolkit::StyledView(this)),
      closeImageView_(new toolkit::ImageView(view_)) {
    setObjectName(QStringLiteral("tutoCloseButton"));
    setAccessibleName(QStringLiteral("tutoCloseButton"));
    setBackgroundColor(Qt::transparent);
    resize(sizeHint());

    view_->setObjectName(QStringLiteral("view"));
    view_->setBackgroundColor(toolkit::Palette::darkBlue().toQColor());
    view_->setBorder(Qt::white, kBorderWidth);

    closeImageView_->setObjectName(QStringLiteral("closeImageView"));
    closeImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    const double ratio = std::max(2.0, toolkit::DeviceProfile::current().scale());
    closeImageView_->setImage(toolkit::ImageOps::tinted(
        toolkit::ImageStore::shared().symbol(QLatin1String(kSymbolName), kSymbolPoints, ratio), Qt::white));
    // The cross takes clicks: they reach the button through it.
    closeImageView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    layoutContent();
    connect(this, &toolkit::Button::clicked, this, &TutoCloseButton::closeButtonTouched);
}

void TutoCloseButton::closeButtonTouched() {
    tutorial::debugLine(QStringLiteral("Tap closeButton in TutoCloseButton"));
    if (TutorialDelegate* delegate = delegate_.get()) delegate->didTapCloseButton(this);
}

QSize TutoCloseButton::sizeHint() const {
    return QSize(static_cast<int>(kDefaultSide), static_cast<int>(kDefaultSide));
}

void TutoCloseButton::resizeEvent(QResizeEvent* event) {
    toolkit::Button::resizeEvent(event);
    layoutContent();
}

// The disc over the whole button, round at its current width and clipping the cross.
void TutoCloseButton::layoutContent() {
    view_->setGeometry(rect());
    view_->setCornerRadius(view_->width() / 2.0);
    view_->setMaskPath(view_->shapePath());
    const double side = std::min(width(), height()) * kSymbolShare;
    closeImageView_->setGeometry(QRectF((width() - side) / 2, (height() - side) / 2, side, side).toRect());
}

} // namespace onboarding
