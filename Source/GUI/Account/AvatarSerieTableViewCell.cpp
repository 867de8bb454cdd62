/*
 * Lays out a title above a horizontal strip and feeds the strip from avatarSerie_. setAvatarSerie
 * stores the series and reloads the strip, which then calls back into numberOfItems and
 * cellForItem to fill its tiles. A selection goes the other way: didSelectItem reads the avatar
 * from the tile and hands it to the delegate.
 */
#include "GUI/Account/AvatarSerieTableViewCell.h"

#include <QLabel>
#include <QResizeEvent>
#include <memory>

#include "GUI/Account/AvatarPickerAvatarCell.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/FlowLayout.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace account {

AvatarSerieTableViewCell::AvatarSerieTableViewCell(QWidget* parent) : toolkit::TableViewCell(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setSelectionStyle(SelectionStyle::None);
    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::bold(kTitleFontSize));
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, toolkit::Palette::darkGrey().toQColor());
    titleLabel_->setPalette(palette);
    // Markup in a series title is shown literally instead of being rendered as rich text.
    titleLabel_->setTextFormat(Qt::PlainText);

    auto layout = std::make_unique<toolkit::FlowLayout>();
    layout->setDirection(toolkit::FlowLayout::Direction::Horizontal);
    layout->setItemSize(kCellSize);
    // In this sideways layout each line is a column of one tile, so the line spacing is the gap
    // between neighbouring tiles and the item spacing can be 0.
    layout->setLineSpacing(kCellSpacing);
    layout->setItemSpacing(0);
    layout->setSectionInsets(kSectionInsets);
    avatarCollectionView_ = new toolkit::CollectionView(std::move(layout), this);
    avatarCollectionView_->setObjectName(QStringLiteral("avatarCollectionView"));
    avatarCollectionView_->setFrameShape(QFrame::NoFrame);
    avatarCollectionView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    avatarCollectionView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    avatarCollectionView_->registerCell(QString::fromLatin1(kReuseAvatarCellIdentifier),
                                        [] { return new AvatarCell; });
    avatarCollectionView_->setDataSource(this);
    avatarCollectionView_->setDelegate(this);
}

// In a row 220 high the strip gets 220 - 44 = 176, enough for a 160 tile and the 16 bottom inset.
// The max calls keep sizes from going negative, for example when the row is narrower than the two
// 16 insets.
void AvatarSerieTableViewCell::resizeEvent(QResizeEvent* event) {
    toolkit::TableViewCell::resizeEvent(event);
    const int title = int(kTitleHeight);
    const int inset = int(kSectionInsets.left());
    titleLabel_->setGeometry(inset, 0, std::max(0, width() - 2 * inset), title);
    avatarCollectionView_->setGeometry(0, title, width(), std::max(0, height() - title));
}

void AvatarSerieTableViewCell::setAvatarSerie(const AvatarSeries& serie) {
    // Stored before the reload, because the strip's callbacks read avatarSerie_.
    avatarSerie_ = serie;
    titleLabel_->setText(avatarSerie_.title);
    avatarCollectionView_->reloadData();
}

int AvatarSerieTableViewCell::numberOfItems(toolkit::CollectionView&, int) {
    return static_cast<int>(avatarSerie_.avatarList.size());
}

toolkit::CollectionViewCell* AvatarSerieTableViewCell::cellForItem(toolkit::CollectionView& view,
                                                                   const toolkit::IndexPath& path) {
    auto* cell = view.dequeueCell<AvatarCell>(QString::fromLatin1(kReuseAvatarCellIdentifier), path);
    const size_t item = static_cast<size_t>(path.item);
    // An index past the end, or a negative one turned into a huge size_t, leaves the tile without
    // a new avatar; the tile is still returned.
    if (cell && item < avatarSerie_.avatarList.size()) cell->setAvatar(avatarSerie_.avatarList[item]);
    return cell;
}

void AvatarSerieTableViewCell::didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) {
    // Clears the selection at once, so a tap acts as a button press and leaves no tile selected.
    view.deselectItem(path, false);
    auto* cell = qobject_cast<AvatarCell*>(view.visibleCell(path));
    if (!cell) return;
    // A copy: the delegate may close the picker, and this row with it.
    const community::Avatar avatar = cell->avatar();
    if (AvatarSerieTableViewCellDelegate* delegate = delegate_.get()) delegate->didTapAvatar(avatar);
}

} // namespace account
