#pragma once
// The avatar picker: the service's avatar catalogue as a list of rows, the special
// avatars first, then one row per series, each a strip of tiles; the member's current
// avatar is marked, locked avatars are faded and tell what unlocks them, and an unlocked
// choice goes to the delegate before the picker closes. Saving the choice is the opener's
// work: the picker sends no account update.
//
// Opened by its registered name kFile as the root of a navigation stack of its own that
// may be swiped away. When its view loads it reads the stored member: without a session
// token nothing is requested and the list stays empty. Otherwise it covers itself with
// the loading view until the avatar list answers (every request answers once):
//   - a list: the rows are built (AvatarSeries.h) and shown;
//   - a transport failure (offline, timed out, no connection, TLS): the cover goes, the
//     list stays as it was, nothing is said;
//   - an answer the client could not use (a body that does not decode, a status other
//     than 200): the cover goes and the alert "TEXT_ERROR" / "COMMUNITY_ERROR_JSON_PARSING"
//     / "PROJECT_MENU_DONE_BUTTON" says so, so that the picker never waits for ever.
// A locked tile shows "AVATAR_UNLOCK_ERROR" with "AVATAR_UNLOCK_TROPHY" (its percentage)
// or "AVATAR_UNLOCK_RANK" (its rank's title, lower-cased); the value replaces the text's
// "%@" and is never read as a format. Main thread.

#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include "GUI/Account/AvatarSerieTableViewCell.h"
#include "GUI/Account/AvatarSeries.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class ActivityIndicator;
class StyledView;
class TableView;
} // namespace toolkit

namespace account {

class AvatarPickerViewControllerDelegate {
public:
    virtual ~AvatarPickerViewControllerDelegate() = default;
    // An unlocked avatar was chosen; the default picture has an empty id.
    virtual void didChooseAvatar(const community::Avatar& avatar) = 0;
};

class AvatarPickerViewController : public toolkit::ViewController,
                                   public toolkit::TableViewDataSource,
                                   public toolkit::TableViewDelegate,
                                   public AvatarSerieTableViewCellDelegate {
    Q_OBJECT
public:
    static constexpr const char* kFile = "AvatarPickerViewController";
    static constexpr const char* kCellIdentifier = AvatarSerieTableViewCell::kReuseIdentifier;
    static constexpr double kAvatarSerieLineHeight = 220;
    static constexpr toolkit::TextKey kTitle{"AVATAR_PICKER_TITLE"};
    static constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kParsingError{"COMMUNITY_ERROR_JSON_PARSING"};
    static constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};
    static constexpr toolkit::TextKey kUnlockTitle{"AVATAR_UNLOCK_ERROR"};
    static constexpr toolkit::TextKey kUnlockTrophy{"AVATAR_UNLOCK_TROPHY"};
    static constexpr toolkit::TextKey kUnlockRank{"AVATAR_UNLOCK_RANK"};
    static constexpr toolkit::TextKey kOkButton{"OK"};
    // The token of the unlock texts that the condition replaces.
    static constexpr const char* kValueToken = "%@";
    // The light layer behind the navigation bar.
    static constexpr double kBarBlurRadius = 12;

    explicit AvatarPickerViewController(QWidget* parent = nullptr);
    ~AvatarPickerViewController() override;

    AvatarPickerViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AvatarPickerViewControllerDelegate* delegate) { delegate_ = delegate; }
    // The loader the list is asked of: the shared one unless set (benchmarks, tests).
    void setLoader(community::CommunityDatasLoader* loader) { loader_ = loader; }

    const std::vector<AvatarSeries>& avatarDatabase() const { return avatarDatabase_; }
    toolkit::StyledView* loadingView() const { return loadingView_; }
    toolkit::ActivityIndicator* activityIndicator() const { return activityIndicator_; }
    toolkit::TableView* tableView() const { return tableView_; }
    toolkit::StyledView* barBlurView() const { return barBlur_; }
    bool isLoading() const { return loading_; }

    void loadAvatars();
    void handleAvatarList(std::optional<std::vector<community::Avatar>> avatars,
                          std::optional<community::RequestError> error);
    void didTapAvatar(const community::Avatar& avatar) override;
    void doneButtonTouched();

    // The unlock alert's message for a locked avatar.
    static QString unlockMessage(const community::Avatar& avatar);

    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    double heightForRow(toolkit::TableView& view, const toolkit::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    void buildViews();
    void addBarBlur();
    void setLoadingShown(bool shown);

    community::DelegatePointer<AvatarPickerViewControllerDelegate> delegate_;
    community::CommunityDatasLoader* loader_ = nullptr;
    std::vector<AvatarSeries> avatarDatabase_;
    bool loading_ = false;
    toolkit::StyledView* loadingView_ = nullptr;
    toolkit::ActivityIndicator* activityIndicator_ = nullptr;
    toolkit::TableView* tableView_ = nullptr;
    QPointer<toolkit::StyledView> barBlur_;
};

} // namespace account
