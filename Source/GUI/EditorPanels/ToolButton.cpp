/*
 * A push button whose icon and background change colour while it is held down. The constructor
 * loads both icons but puts neither in the icon view, so the code using the button chooses one
 * through imageViewIcon(). The pressed and released signals both lead to updateAppearance(), which
 * recolours whatever is shown.
 */
#include "GUI/EditorPanels/ToolButton.h"

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"

namespace editorpanels {

ToolButton::ToolButton(QWidget* parent)
    : toolkit::Button(parent), imageViewIcon_(new toolkit::ImageView(this)) {
    setupView();
    connect(this, &QAbstractButton::pressed, this, [this] { updateAppearance(); });
    connect(this, &QAbstractButton::released, this, [this] { updateAppearance(); });
}

void ToolButton::setupView() {
    // An icon that is not there stays absent: the button shows nothing rather than fail.
    const QSizeF points(kIconDrawPoints, kIconDrawPoints);
    const double dpr = toolkit::DeviceProfile::current().scale();
    imageIconSelected_ = toolkit::ImageStore::shared().image(QString::fromLatin1(kIcon2D), points, dpr);
    imageIconUnselected_ = toolkit::ImageStore::shared().image(QString::fromLatin1(kIcon3D), points, dpr);
    imageViewIcon_->setObjectName(QStringLiteral("imageViewIcon"));
    imageViewIcon_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    // Presses go to the button under the icon.
    imageViewIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setupConstraints();
}

void ToolButton::setupConstraints() {
    toolkit::pinEdges(imageViewIcon_, this);
}

void ToolButton::updateAppearance() {
    // Qt updates the down state before it emits pressed or released, so isDown() already gives the
    // new state.
    const bool pressed = isDown();
    setBackgroundColor(pressed ? BarStyle::activeBackground() : BarStyle::idleBackground());
    // Tinting the image on display, not a stored icon, keeps the chosen icon through a press. With
    // no image set, only the background changes.
    const QImage current = imageViewIcon_->image();
    if (!current.isNull())
        imageViewIcon_->setImage(toolkit::ImageOps::tinted(current, pressed ? BarStyle::activeArtwork()
                                                                            : BarStyle::idleArtwork()));
}

} // namespace editorpanels
