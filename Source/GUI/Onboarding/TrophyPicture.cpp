/*
 * Reads the picture at its natural size to learn its shape, then again at the scaled size.
 */
#include "GUI/Onboarding/TrophyPicture.h"

#include <algorithm>

#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"

namespace onboarding {

QImage trophyPicture(const QString& name, double side, PictureFit fit, bool locked, double dpr) {
    const toolkit::ImageStore& store = toolkit::ImageStore::shared();
    const QImage natural = store.image(name);
    if (natural.isNull()) return {};
    const QSizeF own = natural.deviceIndependentSize();
    // Fit divides by the longer edge, Fill by the shorter: at side 50, a 200 × 100 picture becomes
    // 50 × 25 or 100 × 50.
    const double scale = fit == PictureFit::Fit ? side / std::max(own.width(), own.height())
                                                : side / std::min(own.width(), own.height());
    QImage image = store.image(name, own * scale, dpr);
    if (locked && !image.isNull()) image = toolkit::ImageOps::noir(image);
    return image;
}

} // namespace onboarding
