/*
 * Chooses the picture for a context menu preview and works out the size the preview asks for. Each
 * constructor fills one of the two optionals, and later code tells a folder by the missing
 * project. Loading the view picks the image, shows it in a single image view without margins and
 * then computes the preferred size, which stays unset until then.
 */
#include "GUI/Projects/ProjectPreviewViewController.h"

#include <QVBoxLayout>

#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"

namespace projects {

ProjectPreviewViewController::ProjectPreviewViewController(const bindings::Project& project, QWidget* parent)
    : ViewController(parent), project_(project) {
    setObjectName(QStringLiteral("projectPreview"));
}

ProjectPreviewViewController::ProjectPreviewViewController(const bindings::Folder& folder, QWidget* parent)
    : ViewController(parent), folder_(folder) {
    setObjectName(QStringLiteral("projectPreview"));
}

void ProjectPreviewViewController::viewDidLoad() {
    // The icon drawn at the size it shows at, sharp on any screen.
    QImage image = toolkit::ImageStore::shared().image(QString::fromLatin1(kFolderImage),
                                                       QSizeF(kFixedSide, kFixedSide), kIconPixelRatio);
    if (project_) {
        // The bridge gives its placeholder when the package has no readable thumbnail.
        const platform::Image thumbnail = project_->getThumbnailImage();
        // A null thumbnail leaves the folder icon loaded above in place.
        if (!thumbnail.isNull()) image = toolkit::ImageOps::toQImage(thumbnail);
    }
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    imageView_ = new toolkit::ImageView(view());
    imageView_->setObjectName(QStringLiteral("previewImage"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    imageView_->setImage(image);
    layout->addWidget(imageView_);
    updatePreferredContentSize(image);
}

void ProjectPreviewViewController::updatePreferredContentSize(const QImage& image) {
    const QSizeF frame = size();
    QSizeF preferred = frame;
    // Measured in device-independent units, so a high-resolution icon isn't taken for a larger
    // picture. A null image leaves the view's own size as the preferred one.
    const QSizeF picture = image.isNull() ? QSizeF() : image.deviceIndependentSize();
    if (picture.width() > 0 && picture.height() > 0) {
        // In a 300 by 400 view, a 1200 by 900 picture gives 300 by 225, and a 600 by 800 one gives
        // 300 by 400.
        if (picture.width() > picture.height())
            preferred = QSizeF(frame.width(), picture.height() * (frame.width() / picture.width()));
        else
            preferred = QSizeF(picture.width() * (frame.height() / picture.height()), frame.height());
    }
    // Comes last because it overrides whatever the picture's shape gave.
    if (!project_ || project_->getIsTutoProject()) preferred = QSizeF(kFixedSide, kFixedSide);
    preferredContentSize_ = preferred;
}

} // namespace projects
