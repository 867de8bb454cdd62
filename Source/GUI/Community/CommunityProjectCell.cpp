/*
 * Shows one community project as a card and reports touches on its author. configure() copies the
 * project, sets the optional marks, lays the cell out and only then starts the poster, because the
 * load reads the image view's size. The stored copy serves later clicks, which reach the delegate
 * without the host passing the project again. prepareForReuse() stops a poster still on its way,
 * and the next configure() replaces the rest. Positions are computed only in layoutSubviews(),
 * from the cell's size.
 */
#include "GUI/Community/CommunityProjectCell.h"

#include <QLabel>
#include <algorithm>

#include "GUI/AppShell/SharedOperations.h"
#include "GUI/Community/CommunityBannerView.h"
#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/CommunityMarkLabel.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Texts.h"

namespace community {

namespace {

constexpr toolkit::TextKey kGenericUserName{"GENERIC_USER_NAME"};

constexpr double kCellInset = 10;
// The two text rows fit exactly: 4 above the title, 20 for it, 4 between, 20 for the author row
// and 8 left below.
constexpr double kCellFooterHeight = 56;
constexpr double kTitleFontSize = 14;
constexpr double kDetailFontSize = 12;
constexpr double kCellLineHeight = 20;
constexpr double kMarkWidth = 24;
constexpr double kLikeWidth = 64;
constexpr double kBannerHeight = 22;
constexpr double kBookmarkSize = 30;

CommunityMarkLabel* makeMarkLabel(QWidget* parent, const char* name) {
    auto* label = new CommunityMarkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(toolkit::Fonts::system(kDetailFontSize));
    label->setTextColor(toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary));
    return label;
}

// The mark's text, a blank, then the symbol.
void setMark(CommunityMarkLabel* label, const QString& text, const char* symbol) {
    label->setMark(text, QString::fromLatin1(symbol));
}

} // namespace

// poster_ takes the image view and the spinner, so it must stay declared after both: members are
// initialised in declaration order. It is also destroyed before the QWidget base deletes the child
// views, so the cancel() in its destructor still has a live spinner to stop.
CommunityProjectCell::CommunityProjectCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), content_(new CommunityCardContent(this)),
      thumbnailImageView_(new toolkit::ImageView(content_)),
      spinner_(new toolkit::ActivityIndicator(content_)), titleLabel_(new QLabel(content_)),
      authorButton_(new toolkit::Button(content_)),
      downloadIndicatorLabel_(makeMarkLabel(content_, "downloadIndicatorLabel")),
      likeIndicatorLabel_(makeMarkLabel(content_, "likeIndicatorLabel")),
      bannerView_(new CommunityBannerView(content_)), bookmarkButton_(new toolkit::Button(content_)),
      poster_(thumbnailImageView_, spinner_) {
    content_->setObjectName(QStringLiteral("contentView"));
    thumbnailImageView_->setObjectName(QStringLiteral("thumbnailImageView"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    authorButton_->setObjectName(QStringLiteral("authorButton"));
    bannerView_->setObjectName(QStringLiteral("bannerView"));
    bookmarkButton_->setObjectName(QStringLiteral("bookmarkButton"));

    applyCardShadow(this);
    content_->setBackgroundColor(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    thumbnailImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    // Titles come from other members: never read as markup.
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(toolkit::Fonts::bold(kTitleFontSize));
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary));
    titleLabel_->setPalette(palette);
    authorButton_->setFont(toolkit::Fonts::system(kDetailFontSize));
    authorButton_->setTitleColor(toolkit::NamedColors::named(toolkit::NamedColors::kTint));
    authorButton_->setContentInsets(QMarginsF(0, 0, 0, 0));
    bookmarkButton_->setSymbol(QString::fromLatin1(kBookmarkSymbol));
    // The filled symbol belongs to the selected state, which configure() sets for a favourite.
    bookmarkButton_->setSymbol(QString::fromLatin1(kBookmarkSelectedSymbol),
                               toolkit::Button::State::Selected);
    bookmarkButton_->setTint(Qt::white);
    // The bookmark, the banner and the download mark depend on the project or the host, so they
    // stay hidden until configure() decides.
    bookmarkButton_->hide();
    bannerView_->hide();
    downloadIndicatorLabel_->hide();

    connect(authorButton_, &QAbstractButton::clicked, this, [this] { touchedAuthorButton(); });
    connect(bookmarkButton_, &QAbstractButton::clicked, this, [this] { touchedBookmarkButton(); });
}

bool CommunityProjectCell::isBestOfTheWeek(const CommunityProject& project) {
    const QString badge = QString::fromLatin1(kBestOfTheWeekTag);
    return std::any_of(project.tags.begin(), project.tags.end(), [&](const std::string& tag) {
        // The whole tag is compared: "bestoftheweek" matches, "BestOfTheWeek2" does not.
        return QString::fromStdString(tag).compare(badge, Qt::CaseInsensitive) == 0;
    });
}

QString CommunityProjectCell::authorTitle(const CommunityProject& project) {
    if (!project.owner) return {};
    // Tested before the login, so an anonymous owner's login is not shown even when the record
    // carries one. A missing flag counts as not anonymous.
    if (project.owner->thirdPartyAnonymous.value_or(false)) return toolkit::Texts::get(kGenericUserName);
    return QString::fromStdString(project.owner->login.value_or(std::string()));
}

void CommunityProjectCell::configure(const CommunityProject& project, bool showBookmark) {
    // A copy, so the author button still works after the caller's record is gone.
    project_ = project;
    bannerView_->setVisible(isBestOfTheWeek(project));

    bookmarkButton_->setVisible(showBookmark);
    if (showBookmark) {
        const std::vector<std::string>& favorites = CommunityDatasLoader::shared().userFavoritesProjects;
        // The favourites are kept as text, so project 42 is looked up as "42". The selected state
        // is left alone when the bookmark is hidden, since nobody sees it.
        bookmarkButton_->setSelected(
            std::find(favorites.begin(), favorites.end(), std::to_string(project.id)) != favorites.end());
    }

    std::optional<Address> poster;
    // The slider size is preferred and the original is the fallback; with neither, poster stays
    // empty.
    if (project.poster)
        poster = project.poster->urls.sliderSize ? project.poster->urls.sliderSize
                                                 : project.poster->urls.originalSize;
    // The poster loads at the image view's size for the cell's size now (a cell not yet
    // shown has had no resize event).
    toolkit::runLayout(this);
    // Called even without an address: that drops the previous load and empties the view, so a
    // project with no poster does not keep the last one's.
    poster_.load(poster, this);

    titleLabel_->setText(QString::fromStdString(project.title.value_or(std::string())));
    authorButton_->setTitle(authorTitle(project));

    setMark(downloadIndicatorLabel_, QString(), kDownloadSymbol);
    // Only the value 1 shows the mark; a missing value or any other number hides it.
    downloadIndicatorLabel_->setVisible(project.hasVMRAFile.value_or(0) == 1);
    setMark(likeIndicatorLabel_, shell::compactCountString(double(project.likesCount.value_or(0))),
            kLikeSymbol);
}

void CommunityProjectCell::prepareForReuse() {
    toolkit::CollectionViewCell::prepareForReuse();
    // The old image stays in the view until the next configure() clears it; only the load ends
    // here.
    poster_.cancel();
}

void CommunityProjectCell::touchedAuthorButton() {
    // There is no project before the first configure(), and a project may come without an owner; a
    // click then does nothing.
    if (!project_ || !project_->owner) return;
    if (CommunityProjectCellDelegate* delegate = delegate_.get())
        delegate->projectCellDidTouchAuthor(*project_->owner);
}

void CommunityProjectCell::touchedBookmarkButton() {
    // The bookmark only shows the favourite state; the project page changes it.
}

// Example for a cell of 200 by 200: the poster is 144 high, the title row runs from y 148 to 168
// and the author row from 172 to 192. The title spans x 10 to 166 with the download mark from 166
// to 190; the author spans 10 to 126 with the likes from 126 to 190. Each text gives up exactly
// the width of the mark beside it, so they cannot overlap at such sizes.
void CommunityProjectCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    const double w = width();
    const double h = height();
    content_->setGeometry(rect());
    const double posterHeight = std::max(0.0, h - kCellFooterHeight);
    thumbnailImageView_->setGeometry(QRectF(0, 0, w, posterHeight).toRect());
    const QSize spinnerSize = spinner_->sizeHint();
    // Centred on the poster, not on the whole cell, so it stays clear of the footer.
    spinner_->setGeometry(QRectF((w - spinnerSize.width()) / 2, (posterHeight - spinnerSize.height()) / 2,
                                 spinnerSize.width(), spinnerSize.height())
                              .toRect());
    // The banner takes the width it asks for, but at most the cell's width less 5 on either side.
    bannerView_->setGeometry(QRectF(kCellInset / 2, kCellInset / 2,
                                    std::min(w - kCellInset, bannerView_->fittingWidth(kBannerHeight)),
                                    kBannerHeight)
                                 .toRect());
    bookmarkButton_->setGeometry(
        QRectF(w - kBookmarkSize - kCellInset / 2, kCellInset / 2, kBookmarkSize, kBookmarkSize).toRect());
    const double footer = posterHeight + 4;
    titleLabel_->setGeometry(
        QRectF(kCellInset, footer, std::max(0.0, w - 2 * kCellInset - kMarkWidth), kCellLineHeight).toRect());
    downloadIndicatorLabel_->setGeometry(
        QRectF(w - kCellInset - kMarkWidth, footer, kMarkWidth, kCellLineHeight).toRect());
    const double second = footer + kCellLineHeight + 4;
    authorButton_->setGeometry(
        QRectF(kCellInset, second, std::max(0.0, w - 2 * kCellInset - kLikeWidth), kCellLineHeight).toRect());
    likeIndicatorLabel_->setGeometry(
        QRectF(w - kCellInset - kLikeWidth, second, kLikeWidth, kCellLineHeight).toRect());
}

} // namespace community
