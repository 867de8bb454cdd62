#pragma once
// One row of the avatar picker: a series' title over a strip of its avatars' tiles that
// scrolls sideways (tiles of 140 × 160 points, 16 points apart, inset 16 points left,
// right and below). Setting the series shows its title and reloads the strip. A click on
// a tile tells the delegate which avatar it shows; a click where no tile is shown does
// nothing. The row is the data source and delegate of its strip. Owned by its table;
// main thread.

#include <QMarginsF>
#include <QSizeF>

#include "GUI/Account/AvatarSeries.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/TableViewCell.h"

class QLabel;

namespace toolkit {
class CollectionView;
}

namespace account {

class AvatarSerieTableViewCellDelegate {
public:
    virtual ~AvatarSerieTableViewCellDelegate() = default;
    virtual void didTapAvatar(const community::Avatar& avatar) = 0;
};

class AvatarSerieTableViewCell : public toolkit::TableViewCell,
                                 public toolkit::CollectionViewDataSource,
                                 public toolkit::CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "AvatarSerieTableViewCell";
    static constexpr const char* kReuseAvatarCellIdentifier = "AvatarCell";
    static constexpr double kCellSpacing = 16;
    static constexpr QSizeF kCellSize{140, 160};
    static constexpr QMarginsF kSectionInsets{16, 0, 16, 16}; // left, top, right, bottom
    static constexpr double kTitleHeight = 44;
    static constexpr double kTitleFontSize = 20;

    explicit AvatarSerieTableViewCell(QWidget* parent = nullptr);

    const AvatarSeries& avatarSerie() const { return avatarSerie_; }
    void setAvatarSerie(const AvatarSeries& serie);

    AvatarSerieTableViewCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AvatarSerieTableViewCellDelegate* delegate) { delegate_ = delegate; }

    QLabel* titleLabel() const { return titleLabel_; }
    toolkit::CollectionView* avatarCollectionView() const { return avatarCollectionView_; }

    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AvatarSeries avatarSerie_;
    community::DelegatePointer<AvatarSerieTableViewCellDelegate> delegate_;
    QLabel* titleLabel_ = nullptr;
    toolkit::CollectionView* avatarCollectionView_ = nullptr;
};

} // namespace account
