#pragma once
// The cell of every community project grid (the home, the search results, a member's
// projects): the project's poster, its title, its author (a button that asks the host to
// open the author's page), a download mark when the project's package can be downloaded,
// its like count with a heart, the best-of-the-week badge and, where the host asks for it,
// a bookmark showing whether the project is among the member's favourites.
//
// configure() overwrites everything the cell shows, so a reused cell shows nothing of its
// previous project; the poster of the previous project, still loading, is dropped. Texts
// from other members (titles, logins) are shown as plain text. The host sets itself as
// delegate each time it dequeues the cell.
//
// Owned by its collection view; main thread.

#include <QString>
#include <optional>

#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/CommunityClient/Records/CommunityProject.h"
#include "GUI/Toolkit/CollectionViewCell.h"

class QLabel;

namespace toolkit {
class ActivityIndicator;
class Button;
class ImageView;
} // namespace toolkit

namespace community {

class CommunityBannerView;
class CommunityCardContent;
class CommunityMarkLabel;

class CommunityProjectCellDelegate {
public:
    virtual ~CommunityProjectCellDelegate() = default;
    // The author of the cell's project was touched: `user` is the project's owner.
    virtual void projectCellDidTouchAuthor(const CommunityUser& user) { (void)user; }
};

class CommunityProjectCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CommunityProjectCell";
    static constexpr const char* kBestOfTheWeekTag = "BestOfTheWeek";
    static constexpr const char* kGenericUserNameKey = "GENERIC_USER_NAME";
    // The symbols of the marks, drawn inside the text at its size.
    static constexpr const char* kDownloadSymbol = "arrow.down.circle";
    static constexpr const char* kLikeSymbol = "heart";
    static constexpr const char* kBookmarkSymbol = "bookmark";
    static constexpr const char* kBookmarkSelectedSymbol = "bookmark.fill";

    explicit CommunityProjectCell(QWidget* parent = nullptr);

    CommunityCardContent* contentView() const { return content_; }
    toolkit::ImageView* thumbnailImageView() const { return thumbnailImageView_; }
    toolkit::ActivityIndicator* thumbnailActivityIndicator() const { return spinner_; }
    QLabel* titleLabel() const { return titleLabel_; }
    toolkit::Button* authorButton() const { return authorButton_; }
    CommunityMarkLabel* downloadIndicatorLabel() const { return downloadIndicatorLabel_; }
    CommunityMarkLabel* likeIndicatorLabel() const { return likeIndicatorLabel_; }
    CommunityBannerView* bannerView() const { return bannerView_; }
    toolkit::Button* bookmarkButton() const { return bookmarkButton_; }

    CommunityProjectCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CommunityProjectCellDelegate* delegate) { delegate_ = delegate; }
    const std::optional<CommunityProject>& project() const { return project_; }

    // Fills the cell with `project`; the bookmark shows only with `showBookmark`.
    void configure(const CommunityProject& project, bool showBookmark);

    // Whether one of the project's tags is the best-of-the-week tag, in any case.
    static bool isBestOfTheWeek(const CommunityProject& project);
    // What the author button shows: the generic user name for an anonymous owner, else
    // the owner's login; "" without an owner or a login.
    static QString authorTitle(const CommunityProject& project);

    void layoutSubviews() override;

protected:
    void prepareForReuse() override;

private:
    void touchedAuthorButton();
    void touchedBookmarkButton();

    CommunityCardContent* content_;
    toolkit::ImageView* thumbnailImageView_;
    toolkit::ActivityIndicator* spinner_;
    QLabel* titleLabel_;
    toolkit::Button* authorButton_;
    CommunityMarkLabel* downloadIndicatorLabel_;
    CommunityMarkLabel* likeIndicatorLabel_;
    CommunityBannerView* bannerView_;
    toolkit::Button* bookmarkButton_;
    DelegatePointer<CommunityProjectCellDelegate> delegate_;
    std::optional<CommunityProject> project_;
    RemoteImageLoad poster_;
};

} // namespace community
