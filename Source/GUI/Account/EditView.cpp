/*
 * Builds the avatar panel in code and keeps its pieces in place as the panel is resized. The
 * constructor runs one chain: the layout step creates the widgets, the avatar step styles them and
 * asks for the picture, and then both buttons are wired to one slot that tells the delegate. The
 * stored user is read during construction, while the picture arrives through a callback. The
 * provider's logo waits for a separate call from outside. Resizing goes through the same placement
 * routine that the layout step used.
 */
#include "GUI/Account/EditView.h"

#include <QLabel>
#include <QUrl>
#include <optional>
#include <string>

#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/Avatar.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "Platform/Logger.h"

namespace account {

namespace edit_view_detail {

// Compared with the stored profile type in setupThirdPartyLogo(); a profile of another type keeps
// the logo already in the frame.
constexpr int64_t kSocialNetworkProfile = 3;

// The border colour of the avatar and its change button, read once for the run.
const QColor& borderColor() {
    static const QColor color = toolkit::NamedColors::named(EditView::kBorderColor);
    return color;
}

QImage logoImage(const char* name) {
    // The size is in points, 30 by 30; the device scale is passed beside it, not multiplied in.
    return toolkit::ImageStore::shared().image(QString::fromLatin1(name),
                                               QSizeF(EditView::kLogoSide, EditView::kLogoSide),
                                               toolkit::DeviceProfile::current().scale());
}

} // namespace edit_view_detail

EditView::EditView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EditView"));
    label_ = new QLabel(this);
    // Stays hidden and without text here; label() hands it out.
    label_->hide();
    setupView();
}

EditView::~EditView() = default;

QSize EditView::sizeHint() const {
    return QSize(320, static_cast<int>(kPreferredHeight));
}

void EditView::setupView() {
    // Must come first: setupAvatar() and the two connections dereference widgets that only this
    // call creates.
    loadViewFromLayout();
    setupAvatar();
    connect(avatarButton_, &toolkit::Button::clicked, this, &EditView::avatarButtonTouched);
    connect(changeButton_, &toolkit::Button::clicked, this, &EditView::avatarButtonTouched);
}

// The panel's content: the avatar's frame and button, the change button beside it, the
// spinner (unused) and the provider's logo frame, hidden until setupThirdPartyLogo().
void EditView::loadViewFromLayout() {
    setAutoFillBackground(false);
    view_ = new QWidget(this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setGeometry(rect());

    avatarContainer_ = new toolkit::StyledView(view_);
    avatarContainer_->setObjectName(QStringLiteral("avatarContainer"));
    avatarContainer_->setFixedSize(static_cast<int>(kAvatarSide), static_cast<int>(kAvatarSide));
    avatarContainer_->setBackgroundColor(Qt::white);
    // Half the side, 100 / 2 = 50, turns the square frame into a circle.
    avatarContainer_->setCornerRadius(kAvatarSide / 2);

    avatarButton_ = new toolkit::Button(avatarContainer_);
    avatarButton_->setObjectName(QStringLiteral("avatarButton"));
    avatarButton_->setAccessibleName(QStringLiteral("avatar"));
    avatarButton_->setFixedSize(avatarContainer_->size());
    // Without insets the 100-point picture can fill the whole button.
    avatarButton_->setContentInsets(QMarginsF());
    avatarButton_->setImageSize(QSizeF(kAvatarSide, kAvatarSide));

    changeButton_ = new toolkit::Button(view_);
    changeButton_->setObjectName(QStringLiteral("changeButton"));
    changeButton_->setAccessibleName(QStringLiteral("change avatar"));
    changeButton_->setFixedSize(static_cast<int>(kChangeSide), static_cast<int>(kChangeSide));
    // Eight points on each side of the 34-point button leave 34 - 16 = 18 for the symbol.
    changeButton_->setContentInsets(QMarginsF(8, 8, 8, 8));
    changeButton_->setSymbol(QString::fromLatin1(kChangeSymbol));
    changeButton_->setTitleColor(Qt::white);
    changeButton_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());

    loading_ = new toolkit::ActivityIndicator(view_);
    loading_->setObjectName(QStringLiteral("loading"));
    loading_->hide();

    logoContainer_ = new toolkit::StyledView(view_);
    logoContainer_->setObjectName(QStringLiteral("logoContainer"));
    logoContainer_->setFixedSize(static_cast<int>(kLogoSide), static_cast<int>(kLogoSide));
    logoContainer_->setBackgroundColor(Qt::black);
    logoContainer_->hide();
    thirdPartyImageView_ = new toolkit::ImageView(logoContainer_);
    thirdPartyImageView_->setObjectName(QStringLiteral("thirdPartyImageView"));
    thirdPartyImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    thirdPartyImageView_->setGeometry(0, 0, static_cast<int>(kLogoSide), static_cast<int>(kLogoSide));
    // Gives the hidden frame a picture from the start; setupThirdPartyLogo() replaces it only for
    // a profile of type 3.
    thirdPartyImageView_->setImage(edit_view_detail::logoImage(kLayoutLogo));
    // Comes last because placeContent() uses the view, both containers, the change button and the
    // spinner without null checks.
    placeContent();
}

void EditView::setupAvatar() {
    // The radii are taken from the widgets' fixed sizes, so those must be set already: 100 / 2 =
    // 50 for the frame and the avatar button, 34 / 2 = 17 for the change button.
    toolkit::setShadow(avatarContainer_, toolkit::Shadow{}, avatarContainer_->width() / 2.0);

    avatarButton_->setClipsToBounds(true);
    avatarButton_->setCornerRadius(avatarContainer_->width() / 2.0);
    avatarButton_->setBorder(edit_view_detail::borderColor(), kAvatarBorderWidth);

    changeButton_->setCornerRadius(changeButton_->height() / 2.0);
    changeButton_->setBorder(edit_view_detail::borderColor(), kAvatarBorderWidth);

    const community::CommunityUser user = shell::UserSettings::currentUser();
    // A load needs a non-empty avatar and an address made from it; otherwise control falls through
    // to the default picture at the end.
    if (user.avatar && !user.avatar->empty()) {
        if (const std::optional<community::Address> address = community::Avatar::imageURL(*user.avatar)) {
            if (toolkit::ImageCache* cache = shell::avatarImageCache()) {
                // The answer may come after the button is gone; the guarded pointer is null by
                // then and the callback returns before touching it.
                QPointer<toolkit::Button> button(avatarButton_);
                cache->load(QUrl(QString::fromStdString(address->text())), QSizeF(kAvatarSide, kAvatarSide),
                            toolkit::DeviceProfile::current().scale(), {}, avatarButton_,
                            [button](const QImage& image, const QString& error) {
                                if (!button) return;
                                // A failed load shows as a null image; it is logged and the button
                                // keeps what it had.
                                if (image.isNull()) {
                                    VMR_LOG_INFO("the avatar did not load: %s", qPrintable(error));
                                    return;
                                }
                                button->setPicture(image);
                            });
            }
            // Leaves before the default picture, which is for a user with no avatar or with one
            // that gives no address.
            return;
        }
    }
    avatarButton_->setImage(QString::fromLatin1(kDefaultAvatarImage));
}

void EditView::setupThirdPartyLogo() {
    logoContainer_->show();
    // 30 / 2 = 15 serves both the shadow and the corners, so the two follow the same circle.
    const double radius = thirdPartyImageView_->height() / 2.0;
    toolkit::setShadow(logoContainer_, toolkit::Shadow{}, radius);
    // No mask on the frame, so that its shadow shows.
    logoContainer_->setMaskPath(QPainterPath());
    logoContainer_->setCornerRadius(radius);
    logoContainer_->setBorder(Qt::white, kLogoBorderWidth);
    if (shell::UserSettings::profileType() == edit_view_detail::kSocialNetworkProfile)
        thirdPartyImageView_->setImage(edit_view_detail::logoImage(kSocialNetworkLogo));
}

void EditView::avatarButtonTouched() {
    // Whichever button was clicked, the avatar's is the one reported.
    if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapChangeAvatarButton(avatarButton_);
}

void EditView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

// The avatar in the middle; the change button on its lower right edge, the logo on its
// lower left.
void EditView::placeContent() {
    // At the preferred 320 by 150 the avatar goes to (110, 25), the change button to (110 + 100 -
    // 34 + 6, 25 + 100 - 34) = (182, 91) and the logo to (104, 95). The 6 points push each small
    // circle out past the avatar's side.
    view_->setGeometry(rect());
    const double x = (width() - kAvatarSide) / 2;
    const double y = (height() - kAvatarSide) / 2;
    avatarContainer_->move(qRound(x), qRound(y));
    changeButton_->move(qRound(x + kAvatarSide - kChangeSide + 6), qRound(y + kAvatarSide - kChangeSide));
    logoContainer_->move(qRound(x - 6), qRound(y + kAvatarSide - kLogoSide));
    loading_->move(qRound(x + (kAvatarSide - loading_->width()) / 2),
                   qRound(y + (kAvatarSide - loading_->height()) / 2));
}

} // namespace account
