/*
 * Shows one help topic's picture filling the view, and works out the size the preview asks for.
 * The picture is looked up once, when the view loads. The preferred size is not recomputed on a
 * resize, so a caller that resizes the view calls updatePreferredContentSize() afterwards.
 */
#include "GUI/Onboarding/HelpPreviewViewController.h"

#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"

namespace onboarding {

HelpPreviewViewController::HelpPreviewViewController(const QString& tipTitle,
                                                     const toolkit::ImageStore* store, QWidget* parent)
    : toolkit::ViewController(parent), tip_(tipTitle), imageView_(new toolkit::ImageView()), store_(store) {
    setObjectName(QStringLiteral("HelpPreviewViewController"));
    imageView_->setObjectName(QStringLiteral("imageView"));
    resize(static_cast<int>(kDefaultSide), static_cast<int>(kDefaultSide));
    preferredContentSize_ = QSizeF(size());
}

// Once the view has loaded, imageView_ is a child and Qt deletes it.
HelpPreviewViewController::~HelpPreviewViewController() {
    // Not yet in the view until the view loads.
    if (!imageView_->parent()) delete imageView_;
}

void HelpPreviewViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    const toolkit::ImageStore& store = store_ ? *store_ : toolkit::ImageStore::shared();
    const HelpTextTable& images = helpTipImages();
    const auto entry = images.constFind(tip_);
    // A topic without a picture leaves the image null, and the preferred size is then the view's
    // own.
    if (entry != images.cend() && store.hasImage(entry.value()))
        imageView_->setImage(store.image(entry.value(), devicePixelRatioF()));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    imageView_->setParent(this);
    imageView_->setGeometry(rect());
    // It follows the view's width and height.
    toolkit::pinEdges(imageView_, this);
    // setParent() hides a widget, so it must be shown again.
    imageView_->show();
    updatePreferredContentSize();
}

void HelpPreviewViewController::updatePreferredContentSize() {
    const QImage image = imageView_->image();
    const QSizeF view(size());
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        preferredContentSize_ = view;
        return;
    }
    const QSizeF picture = QSizeF(image.size()) / image.devicePixelRatio();
    // The longer side takes the view's length and the other keeps the proportion: 400 by 200 in a
    // 300 by 300 view gives 300 by 150. A square picture takes the view's height for both sides.
    if (picture.width() > picture.height())
        preferredContentSize_ = QSizeF(view.width(), picture.height() * view.width() / picture.width());
    else
        preferredContentSize_ = QSizeF(picture.width() * view.height() / picture.height(), view.height());
}

QSize HelpPreviewViewController::sizeHint() const {
    return preferredContentSize_.toSize();
}

} // namespace onboarding
