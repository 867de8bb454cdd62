/*
 * Requests the member's avatar list, groups it into series and serves them to the table as rows.
 * viewDidLoad builds the views and starts loadAvatars, whose answer reaches handleAvatarList; that
 * either replaces avatarDatabase_ and reloads the table, or ends the loading state with or without
 * an alert. Taps travel back from the rows through didTapAvatar, which reports an unlocked choice
 * and closes the picker, or explains what a locked one needs.
 */
#include "GUI/Account/AvatarPickerViewController.h"

#include <QVBoxLayout>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TableView.h"

namespace account {

namespace {

// Constructing this static object registers the factory under kFile, so the screen can be created
// by name.
const toolkit::ScreenRegistry::Registration
    kPickerScreen(QString::fromLatin1(AvatarPickerViewController::kFile), {},
                  []() -> toolkit::ViewController* { return new AvatarPickerViewController; });

} // namespace

AvatarPickerViewController::AvatarPickerViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kFile));
}

// The blur is a child of the navigation bar, not of this view, so it would outlive the picker if
// it were not deleted here. The QPointer is null if the bar was destroyed first or no blur was
// added.
AvatarPickerViewController::~AvatarPickerViewController() {
    if (barBlur_) barBlur_->deleteLater();
}

void AvatarPickerViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    // Comes first because the later steps use tableView_ and loadingView_ without a null check.
    buildViews();
    setTitle(toolkit::Texts::get(kTitle));
    addBarBlur();
    shell::setDismissButton(*this, toolkit::Palette::homeBlue().toQColor(), QString());
    tableView_->registerCell(QString::fromLatin1(kCellIdentifier),
                             [] { return new AvatarSerieTableViewCell; });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Comes last, so that an answer arriving at once finds the cell type, the data source and the
    // delegate in place.
    loadAvatars();
}

void AvatarPickerViewController::buildViews() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    tableView_ = new toolkit::TableView(this);
    tableView_->setObjectName(QStringLiteral("tableView"));
    tableView_->setFrameShape(QFrame::NoFrame);
    tableView_->setRowHeight(kAvatarSerieLineHeight);
    tableView_->setAllowsSelection(false);
    toolkit::pinEdges(tableView_, this);

    loadingView_ = new toolkit::StyledView(this);
    loadingView_->setObjectName(QStringLiteral("loadingView"));
    loadingView_->setBackgroundColor(Qt::white);
    toolkit::pinEdges(loadingView_, this);
    auto* column = new QVBoxLayout(loadingView_);
    activityIndicator_ = new toolkit::ActivityIndicator(loadingView_);
    activityIndicator_->setObjectName(QStringLiteral("activityIndicator"));
    activityIndicator_->setColor(toolkit::Palette::darkGrey().toQColor());
    column->addWidget(activityIndicator_, 0, Qt::AlignCenter);
    loadingView_->hide();
}

// Without a navigation controller or its bar, the picker works without the blur and barBlur_ stays
// null.
void AvatarPickerViewController::addBarBlur() {
    toolkit::NavigationController* navigation = navigationController();
    if (!navigation || !navigation->navigationBar()) return;
    toolkit::NavigationBar* bar = navigation->navigationBar();
    barBlur_ = new toolkit::StyledView(bar);
    barBlur_->setObjectName(QStringLiteral("barBlurView"));
    barBlur_->setBlurBackdrop(true, kBarBlurRadius);
    barBlur_->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::pinEdges(barBlur_, bar);
    barBlur_->show();
    // Puts the blur beneath the bar's other children, so that it does not cover the title and
    // buttons.
    barBlur_->lower();
}

// Keeps loading_, the cover, the spinner and the table in step; changing one of them elsewhere
// would let isLoading() disagree with the screen.
void AvatarPickerViewController::setLoadingShown(bool shown) {
    loading_ = shown;
    loadingView_->setVisible(shown);
    if (shown) {
        loadingView_->raise();
        activityIndicator_->startAnimating();
    } else {
        activityIndicator_->stopAnimating();
    }
    tableView_->setVisible(!shown);
}

void AvatarPickerViewController::loadAvatars() {
    const std::optional<std::string> token = shell::UserSettings::currentUser().token;
    if (!token || token->empty()) return;
    // Shown before the request starts: if the loader answered at once, a later call would put the
    // cover back over the finished list.
    setLoadingShown(true);
    // The answer may arrive after the picker has been closed and destroyed; the QPointer is then
    // null and the answer is ignored.
    QPointer<AvatarPickerViewController> self(this);
    community::CommunityDatasLoader& loader = loader_ ? *loader_ : community::CommunityDatasLoader::shared();
    loader.getAvatars(*token, [self](std::optional<std::vector<community::Avatar>> avatars,
                                     std::optional<community::RequestError> error) {
        if (self) self->handleAvatarList(std::move(avatars), std::move(error));
    });
}

void AvatarPickerViewController::handleAvatarList(std::optional<std::vector<community::Avatar>> avatars,
                                                  std::optional<community::RequestError> error) {
    // An answer the client could not use counts as no list and no error: the member hears
    // of it rather than waiting on a list that will not come.
    const bool unusable = error && error->kind == community::RequestError::Kind::badReply;
    // Errors other than badReply end here, leaving avatarDatabase_ untouched. A badReply goes on
    // to the check for a missing list.
    if (error && !unusable) {
        setLoadingShown(false);
        return;
    }
    // Reached with a badReply or with neither list nor error. The cover is removed first, so the
    // alert does not appear over a running spinner.
    if (!avatars) {
        setLoadingShown(false);
        shell::showAlert(*this, toolkit::Texts::get(kErrorTitle), toolkit::Texts::get(kParsingError),
                         toolkit::Texts::get(kDoneButton));
        return;
    }
    // Replaced before reloadData(), because numberOfItems and cellForItem read avatarDatabase_.
    avatarDatabase_ = buildAvatarSeries(*avatars);
    tableView_->reloadData();
    setLoadingShown(false);
}

// An avatar is explained by its trophy percentage only when isSpecial is true; an absent value
// takes the rank text. A special avatar with trophyUnlockPercent 50 gives "50%", and one without a
// percentage gives "0%". A missing rank is looked up as 0.
QString AvatarPickerViewController::unlockMessage(const community::Avatar& avatar) {
    QString value;
    QString text;
    if (avatar.isSpecial == true) {
        text = toolkit::Texts::get(kUnlockTrophy);
        value = QString::number(avatar.trophyUnlockPercent.value_or(0)) + QLatin1Char('%');
    } else {
        text = toolkit::Texts::get(kUnlockRank);
        value =
            QString::fromStdString(community::CommunityUser::rankTitle(avatar.rankUnlockValue.value_or(0)))
                .toLower();
    }
    return text.replace(QString::fromLatin1(kValueToken), value);
}

void AvatarPickerViewController::didTapAvatar(const community::Avatar& avatar) {
    // An absent lock state is treated as locked, in line with the tile's fading. The delegate is
    // told before the picker is dismissed; without a delegate the picker just closes.
    if (avatar.isUnlocked == true) {
        if (AvatarPickerViewControllerDelegate* delegate = delegate_.get()) delegate->didChooseAvatar(avatar);
        shell::dismissController(*this);
        return;
    }
    shell::showAlert(*this, toolkit::Texts::get(kUnlockTitle), unlockMessage(avatar),
                     toolkit::Texts::get(kOkButton));
}

// Closes the picker without telling the delegate, so no choice is reported.
void AvatarPickerViewController::doneButtonTouched() {
    shell::dismissController(*this);
}

int AvatarPickerViewController::numberOfItems(toolkit::CollectionView&, int) {
    return static_cast<int>(avatarDatabase_.size());
}

toolkit::CollectionViewCell* AvatarPickerViewController::cellForItem(toolkit::CollectionView& view,
                                                                     const toolkit::IndexPath& path) {
    toolkit::CollectionViewCell* dequeued = view.dequeueCell(QString::fromLatin1(kCellIdentifier), path);
    auto* cell = qobject_cast<AvatarSerieTableViewCell*>(dequeued);
    const size_t row = static_cast<size_t>(path.row());
    // A negative row becomes a huge size_t and fails this bound check too. The cast gives null for
    // a cell of another type.
    if (!cell || row >= avatarDatabase_.size()) return nullptr;
    cell->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
    // Set on each request because cells are reused.
    cell->setDelegate(this);
    cell->setAvatarSerie(avatarDatabase_[row]);
    return cell;
}

// The 220 points match the row's own layout: a 44 title, a 160 tile and a 16 bottom inset.
// Changing one of these in the row means changing kAvatarSerieLineHeight as well.
double AvatarPickerViewController::heightForRow(toolkit::TableView&, const toolkit::IndexPath&) {
    return kAvatarSerieLineHeight;
}

} // namespace account
