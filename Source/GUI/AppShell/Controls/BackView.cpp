/*
 * Builds the button from two nested children, a rounded content view pinned to the button's edges
 * and an image view pinned inside it with a margin, and runs setupView once both exist. An image
 * is set by name: it is looked up for the screen's pixel ratio, tinted and handed to the image
 * view.
 */
#include "GUI/AppShell/Controls/BackView.h"

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StyledView.h"

namespace shell {

namespace {
constexpr double kImageInset = 6;
}

BackView::BackView(QWidget* parent) : BackView(QSize(), parent) {}

BackView::BackView(const QSize& size, QWidget* parent)
    : Button(parent), view_(new toolkit::StyledView(this)), backImageView_(new toolkit::ImageView(view_)) {
    if (size.isValid()) resize(size);
    setObjectName(QStringLiteral("backView"));
    setAccessibleName(QStringLiteral("back"));
    view_->setObjectName(QStringLiteral("view"));
    backImageView_->setObjectName(QStringLiteral("backImageView"));
    backImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    toolkit::pinEdges(view_, this);
    toolkit::pinEdges(backImageView_, view_, QMarginsF(kImageInset, kImageInset, kImageInset, kImageInset));
    setupView();
}

void BackView::setupView() {
    addStandardShadow(*this);
    view_->setCornerRadius(kContentRadius);
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Set before the image, because setImage colours the picture with the tint of that moment.
    setTint(Qt::black);
    setImage(QString::fromLatin1(kBackImage));
    connect(this, &QAbstractButton::clicked, this, &BackView::backButtonTouched);
}

void BackView::setImage(const QString& name, State) {
    const QImage image = toolkit::ImageStore::shared().image(name, devicePixelRatioF());
    // A name that yields no image clears the view, so an earlier picture does not stay behind.
    backImageView_->setImage(image.isNull() ? QImage() : toolkit::ImageOps::tinted(image, tint()));
}

void BackView::backButtonTouched() {}

} // namespace shell
