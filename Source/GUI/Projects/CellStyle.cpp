/*
 * Computes the shared geometry and colours of the cells and applies their editing, selection and
 * press looks. Everything is static and keeps no state, so a cell calls these functions again
 * whenever its own state changes.
 */
#include "GUI/Projects/CellStyle.h"

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Palette.h"

namespace projects {

// For a cell 170 wide, x is 170 - 6 - 4 - 26 = 134 and y is 6 + 4 = 10, which leaves 10 free on
// the right as on the top.
QRectF CellStyle::checkRingFrame(double width) {
    return QRectF(width - kInset - 4 - kCheckSide, kInset + 4, kCheckSide, kCheckSide);
}

QColor CellStyle::ringColor(bool editing) {
    if (!editing) return Qt::transparent;
    QColor ring = toolkit::Palette::darkGrey().toQColor();
    ring.setAlphaF(float(kRingOpacity));
    return ring;
}

void CellStyle::press(QWidget* cell) {
    toolkit::Animator::Timing timing;
    timing.duration = kPressDuration;
    timing.spring = toolkit::Spring{kPressDamping, 0};
    toolkit::Animator::shared().animate(cell, "scale", kPressedScale, timing);
}

// Animates back to a scale of 1.0, so it suits a cancelled press as well as a finished one.
void CellStyle::release(QWidget* cell) {
    toolkit::Animator::Timing timing;
    timing.duration = kPressDuration;
    timing.spring = toolkit::Spring{kReleaseDamping, kReleaseVelocity};
    toolkit::Animator::shared().animate(cell, "scale", 1.0, timing);
}

void CellStyle::applyEditing(bool editing, QWidget* ring, RoundedImageView* check) {
    check->setVisible(editing);
    // Only a RoundedImageView is coloured; a ring of another class, or a null one, is left alone.
    if (auto* round = qobject_cast<RoundedImageView*>(ring)) round->setBackgroundColor(ringColor(editing));
}

void CellStyle::applySelection(bool selected, RoundedImageView* check, const char* checkImage) {
    if (selected) {
        const QSizeF side(kCheckSide, kCheckSide);
        check->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(checkImage), side,
                                                            check->devicePixelRatioF()));
    } else {
        // The image and the border go together: without this reset a deselected cell would keep
        // its old check mark.
        check->setImage({});
    }
    check->setBorder(Qt::white, selected ? kSelectedBorderWidth : 0);
}

} // namespace projects
