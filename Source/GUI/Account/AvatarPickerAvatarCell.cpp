/*
 * Shows an avatar's picture with two corner marks, taking the picture from the shared image cache
 * or, when the avatar has no address, from the image store. setAvatar drives it: it cancels the
 * load in progress, sets or blanks the picture and then updates the marks. generation_ ties a
 * callback to the load that started it: cancelLoad raises the number, so a late answer no longer
 * matches and is dropped.
 */
#include "GUI/Account/AvatarPickerAvatarCell.h"

#include <QResizeEvent>
#include <QUrl>

#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/RoundedImageView.h"

namespace account {

namespace {

// A radius of half the side, 32 / 2 = 16, turns the square view into a circle. The mark stays
// hidden until setAvatar shows it.
toolkit::RoundedImageView* makeMark(QWidget* parent, const char* name, const char* image) {
    auto* mark = new toolkit::RoundedImageView(parent);
    mark->setObjectName(QString::fromLatin1(name));
    mark->setCornerRadius(AvatarCell::kMarkSide / 2);
    mark->setBorder(Qt::white, AvatarCell::kMarkBorderWidth);
    mark->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(image),
                                                       QSizeF(AvatarCell::kMarkSide, AvatarCell::kMarkSide),
                                                       mark->devicePixelRatioF()));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->hide();
    return mark;
}

} // namespace

AvatarCell::AvatarCell(QWidget* parent) : toolkit::CollectionViewCell(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    avatar_.id = kNoAvatarId;
    imageView_ = new toolkit::RoundedImageView(this);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setCornerRadius(kImageCornerRadius);
    imageView_->setBorder(toolkit::Palette::lightGrey().toQColor(), kImageBorderWidth);
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    selectedIndicator_ = makeMark(this, "selectedIndicator", kSelectedMarkImage);
    lockedView_ = makeMark(this, "lockedView", kLockMarkImage);
    // resizeEvent uses the three child views without a null check, so they are created before the
    // size is set.
    resize(int(kWidth), int(kHeight));
}

AvatarCell::~AvatarCell() {
    cancelLoad();
}

void AvatarCell::resizeEvent(QResizeEvent* event) {
    toolkit::CollectionViewCell::resizeEvent(event);
    const int side = int(kImageSide);
    const int mark = int(kMarkSide);
    const int inset = int(kMarkInset);
    imageView_->setGeometry((width() - side) / 2, 0, side, side);
    // QRect::right() is the last column inside the rectangle, hence the + 1: at the default width,
    // 139 + 1 - 6 - 32 = 102.
    const int right = imageView_->geometry().right() + 1 - inset - mark;
    selectedIndicator_->setGeometry(right, inset, mark, mark);
    lockedView_->setGeometry(right, side - inset - mark, mark, mark);
}

void AvatarCell::prepareForReuse() {
    toolkit::CollectionViewCell::prepareForReuse();
    cancelLoad();
    imageView_->setImage(QImage());
    selectedIndicator_->hide();
    lockedView_->hide();
}

void AvatarCell::cancelLoad() {
    // Raised even when token_ is 0, so a callback that still arrives after the cancel fails its
    // generation check.
    ++generation_;
    loading_ = false;
    if (token_ != 0)
        if (toolkit::ImageCache* cache = community::communityImageCache()) cache->cancel(token_);
    token_ = 0;
}

void AvatarCell::setAvatar(const community::Avatar& avatar) {
    avatar_ = avatar;
    // Has to precede loadImage, which captures generation_: raising it afterwards would make the
    // new picture look outdated.
    cancelLoad();
    if (avatar_.imageUrl) {
        imageView_->setImage(QImage());
        // An absent lock state counts as locked here and fades the picture, while the lock mark
        // below is changed only by a known state.
        loadImage(*avatar_.imageUrl, avatar_.isUnlocked != true);
    } else {
        imageView_->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(kDefaultImage),
                                                                 QSizeF(kImageSide, kImageSide),
                                                                 imageView_->devicePixelRatioF()));
    }
    selectedIndicator_->setVisible(avatar_.isCurrentUserAvatar());
    if (avatar_.isUnlocked) lockedView_->setVisible(!*avatar_.isUnlocked);
}

void AvatarCell::loadImage(const community::Address& address, bool faded) {
    toolkit::ImageCache* cache = community::communityImageCache();
    // Without a cache the picture stays blank and loading_ stays false.
    if (!cache) return;
    const uint64_t generation = generation_;
    const QUrl url(QString::fromStdString(address.text()), QUrl::StrictMode);
    toolkit::ImageCache::PostProcess fade;
    if (faded) fade = toolkit::ImageCache::overlay(Qt::white, kLockedFadeFraction);
    loading_ = true;
    // A refused address answers at once, before load() returns: loading_ tells.
    const toolkit::ImageCache::Token token =
        cache->load(url, QSizeF(kImageSide, kImageSide), imageView_->devicePixelRatioF(), std::move(fade),
                    this, [this, generation](const QImage& image, const QString&) {
                        if (generation != generation_) return;
                        loading_ = false;
                        token_ = 0;
                        imageView_->setImage(image);
                    });
    // When the callback has already run inside load(), token_ stays 0, so cancelLoad never cancels
    // a finished load.
    if (loading_ && generation == generation_) token_ = token;
}

} // namespace account
