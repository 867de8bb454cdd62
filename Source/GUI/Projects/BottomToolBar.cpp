/*
 * Fills a toolbar with three items and forwards their clicks to a delegate. The constructor
 * creates the items, places them, then calls setupButtons, which in turn calls setTargets; both
 * dereference the items, so they can only run once these exist.
 */
#include "GUI/Projects/BottomToolBar.h"

namespace projects {

using toolkit::BarButtonItem;

BottomToolBar::BottomToolBar(QWidget* parent) : toolkit::Toolbar(parent) {
    setObjectName(QStringLiteral("bottomToolBar"));
    shareButton_ = BarButtonItem::withImage(QString::fromLatin1(kShareSymbol), {}, true);
    shareButton_->setObjectName(QStringLiteral("shareButton"));
    communityButton_ = BarButtonItem::withImage(QString::fromLatin1(kCommunityImage), {}, false);
    communityButton_->setObjectName(QStringLiteral("communityButton"));
    deleteButton_ = BarButtonItem::system(BarButtonItem::Kind::Trash, {});
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    // The two flexible spaces share the free width, which pushes share and delete to the two ends
    // and keeps the community item between them even though it is not seen.
    setItems({shareButton_.data(), BarButtonItem::flexibleSpace(), communityButton_.data(),
              BarButtonItem::flexibleSpace(), deleteButton_.data()});
    setupButtons();
}

void BottomToolBar::setupButtons() {
    communityButton_->setEnabled(false);
    communityButton_->setTint(Qt::transparent);
    setTargets();
}

void BottomToolBar::setTargets() {
    shareButton_->setAction([this] { shareButtonTouched(); });
    communityButton_->setAction([this] { shareCommunityButtonTouched(); });
    deleteButton_->setAction([this] { deleteButtonTouched(); });
}

// The delegate is held in a QPointer, which becomes null when the delegate is destroyed, so a late
// click is ignored. The other two handlers work the same way.
void BottomToolBar::shareButtonTouched() {
    if (screenshotDelegate_) screenshotDelegate_->didTapShareButton(shareButton_);
}

void BottomToolBar::shareCommunityButtonTouched() {
    if (screenshotDelegate_) screenshotDelegate_->didTapShareCommunityButton(communityButton_);
}

void BottomToolBar::deleteButtonTouched() {
    if (screenshotDelegate_) screenshotDelegate_->didTapDeleteButton(deleteButton_);
}

} // namespace projects
