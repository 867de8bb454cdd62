#pragma once
// One tile of the avatar picker: the avatar's picture in a rounded frame, the mark of the
// member's current avatar and the lock mark, both round.
//
// Setting the avatar shows it: a picture with an address is loaded through the community
// image cache, scaled to the frame at the screen's ratio and, unless the avatar is
// unlocked, faded towards white (the cache keeps the original beside it); no address shows
// the default picture at once. The current-avatar mark follows
// Avatar::isCurrentUserAvatar(); the lock mark shows exactly when "available" is false and
// is left as it is when "available" is absent. A reused tile drops the load in progress
// and shows no picture and no mark until its next avatar. Addresses come from the service:
// only the image cache opens them (https, bounded). Owned by its collection view; main
// thread.

#include <QColor>
#include <cstdint>

#include "GUI/CommunityClient/Avatar.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/ImageCache.h"

namespace toolkit {
class RoundedImageView;
}

namespace account {

class AvatarCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "AvatarCell";
    static constexpr const char* kDefaultImage = "avatar_default";
    static constexpr const char* kLockMarkImage = "avatar_lock_mark";
    static constexpr const char* kSelectedMarkImage = "avatar_selected_mark";
    // The avatar of a tile not yet given one.
    static constexpr const char* kNoAvatarId = "none";
    static constexpr double kWidth = 140;
    static constexpr double kHeight = 160;
    static constexpr double kImageSide = 140;
    static constexpr double kImageCornerRadius = 9;
    static constexpr double kImageBorderWidth = 0.5;
    static constexpr double kMarkSide = 32;
    static constexpr double kMarkInset = 6;
    static constexpr double kMarkBorderWidth = 1;
    // A locked avatar: drawn at this opacity over its shape filled white.
    static constexpr double kLockedFadeFraction = 0.4;

    explicit AvatarCell(QWidget* parent = nullptr);
    ~AvatarCell() override;

    const community::Avatar& avatar() const { return avatar_; }
    void setAvatar(const community::Avatar& avatar);

    toolkit::RoundedImageView* imageView() const { return imageView_; }
    toolkit::RoundedImageView* selectedIndicator() const { return selectedIndicator_; }
    toolkit::RoundedImageView* lockedView() const { return lockedView_; }
    // Whether a picture is still on its way.
    bool isLoading() const { return loading_; }

protected:
    void prepareForReuse() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cancelLoad();
    void loadImage(const community::Address& address, bool faded);

    community::Avatar avatar_;
    toolkit::RoundedImageView* imageView_ = nullptr;
    toolkit::RoundedImageView* selectedIndicator_ = nullptr;
    toolkit::RoundedImageView* lockedView_ = nullptr;
    toolkit::ImageCache::Token token_ = 0;
    uint64_t generation_ = 0; // the load a callback belongs to
    bool loading_ = false;
};

} // namespace account
