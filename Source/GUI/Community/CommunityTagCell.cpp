/*
 * Puts a tag button and a delete mark into one cell. configure() fills both and keeps the tag, and
 * layoutSubviews() places the button by two inset values, which configure() can set to 0.
 */
#include "GUI/Community/CommunityTagCell.h"

#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"

namespace community {

CommunityTagCell::CommunityTagCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), tagButton_(new CommunityTagButton(this)),
      deleteImage_(new toolkit::ImageView(this)) {
    tagButton_->setObjectName(QStringLiteral("tagButton"));
    deleteImage_->setObjectName(QStringLiteral("deleteImage"));
    // The collection view takes the click as a selection of the cell.
    tagButton_->setAttribute(Qt::WA_TransparentForMouseEvents);
    deleteImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The mark covers 14 by 14 at the corner while the button starts at 6, so the two overlap and
    // the mark has to lie on top.
    deleteImage_->raise();
}

void CommunityTagCell::configure(std::optional<TagType> type, const std::optional<QString>& title,
                                 const std::optional<TagAttributedTitle>& attributedTitle, bool isDeletable,
                                 const std::optional<CommunityTagLocalized>& tag, bool removeInsets) {
    tagButton_->configure(type, title, attributedTitle, std::nullopt);
    deleteImage_->setHidden(!isDeletable);
    // The image is requested for the widget's own pixel ratio, then tinted with the style's home
    // colour, even when the mark is hidden.
    const double ratio = devicePixelRatioF();
    const QImage mark = toolkit::ImageStore::shared().image(QString::fromLatin1(kDeleteMarkImage),
                                                            QSizeF(kDeleteMarkSize, kDeleteMarkSize), ratio);
    deleteImage_->setImage(toolkit::ImageOps::tinted(mark, sharedStyle().homeColor(type)));
    tagStruct_ = tag;
    if (removeInsets) {
        buttonTopConstraint_.setConstant(0);
        buttonLeadingConstraint_.setConstant(0);
        // Runs after both insets are 0, so that one pass places the button with the two new
        // values.
        toolkit::runLayout(this);
    }
}

void CommunityTagCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    const double leading = buttonLeadingConstraint_.constant();
    const double top = buttonTopConstraint_.constant();
    // The insets move only the left and top edges. A cell of 100 by 36 with insets of 6 gives a
    // button of 94 by 30 at (6, 6); with insets of 0 it gets the full 100 by 36.
    tagButton_->setGeometry(
        QRectF(leading, top, std::max(0.0, width() - leading), std::max(0.0, height() - top)).toRect());
    deleteImage_->setGeometry(0, 0, int(kDeleteMarkSize), int(kDeleteMarkSize));
}

} // namespace community
