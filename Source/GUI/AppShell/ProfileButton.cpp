/*
 * Makes the round profile button, draws its face for a user and opens the page behind it. The face
 * and the click read the session separately, each at its own moment. An avatar load leaves its
 * token in a property of the button, by which the next change of face cancels it. Loads go through
 * one shared cache, either set from outside or made here on demand.
 */
#include "GUI/AppShell/ProfileButton.h"

#include <QMetaType>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <memory>
#include <optional>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/CommunityClient/Avatar.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/Logger.h"
#include "Platform/NetworkManager.h"

namespace shell {

namespace profile_button_detail {

// The button's avatar load still running, so that a new face drops it.
constexpr const char* kAvatarLoadProperty = "avatarLoad";

// The cache made over the community client's services, with what it runs on.
struct MadeAvatarCache {
    // The order counts: members are destroyed from last to first, so the cache goes before the
    // queue and the fetcher it was made with.
    std::unique_ptr<toolkit::NetworkImageFetcher> fetcher;
    std::unique_ptr<toolkit::ThreadWorkQueue> work;
    std::unique_ptr<toolkit::ImageCache> cache;
};

MadeAvatarCache& madeCache() {
    static MadeAvatarCache made;
    return made;
}

// Returns a reference to the pointer itself, so that setAvatarImageCache can assign through it;
// null means that no cache is set.
toolkit::ImageCache*& setCache() {
    static toolkit::ImageCache* cache = nullptr;
    return cache;
}

// `image` clipped to a rounded rectangle of `radius` points, at the image's own ratio.
QImage roundedImage(const QImage& image, double radius) {
    // A null image goes back as it is, since there is nothing to paint on.
    if (image.isNull()) return image;
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const double ratio = image.devicePixelRatio();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The output is painted in pixels, so the radius is scaled by the ratio: a 56 pixel image at
    // ratio 2 with a radius of 14 points gets corners of 28 pixels, which makes a full circle.
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(image.size())), radius * ratio, radius * ratio);
    painter.setClipPath(clip);
    // With its ratio left at 2, the painter would draw the image at half its pixel size and fill
    // only a quarter of the output. The ratio is changed on a copy and put on the result after
    // painting.
    QImage source = image;
    source.setDevicePixelRatio(1);
    painter.drawImage(QPointF(0, 0), source);
    painter.end();
    out.setDevicePixelRatio(ratio);
    return out;
}

// Clears the property before cancelling, so the button no longer names a load that is being
// dropped. Without a running load it does nothing.
void cancelAvatarLoad(toolkit::Button& button) {
    const QVariant running = button.property(kAvatarLoadProperty);
    if (!running.isValid()) return;
    button.setProperty(kAvatarLoadProperty, QVariant());
    if (toolkit::ImageCache* cache = avatarImageCache())
        cache->cancel(running.value<toolkit::ImageCache::Token>());
}

// Loads the avatar at `url` into the button's face, the default avatar meanwhile.
void loadAvatar(toolkit::Button& button, const QUrl& url, double size) {
    button.setImage(QString::fromLatin1(kDefaultAvatarImage));
    toolkit::ImageCache* cache = avatarImageCache();
    // Without a cache the default avatar set above simply stays.
    if (!cache) return;
    const double scale = toolkit::DeviceProfile::current().scale();
    const double radius = size / 2;
    QPointer<toolkit::Button> guard(&button);
    // The rounding step captures only the radius, by value, so it does not depend on the button.
    // The completion step holds a QPointer, which turns null if the button is deleted while the
    // load runs.
    const toolkit::ImageCache::Token token = cache->load(
        url, QSizeF(size, size), scale, [radius](const QImage& image) { return roundedImage(image, radius); },
        &button,
        [guard](const QImage& image, const QString& error) {
            if (!guard) return;
            // The load is over whether it worked or not, so its token is dropped first. On failure
            // the default avatar stays and only the log tells.
            guard->setProperty(kAvatarLoadProperty, QVariant());
            if (image.isNull()) {
                VMR_LOG_INFO("the avatar did not load: %s", qPrintable(error));
                return;
            }
            guard->setPicture(image);
        });
    // Kept for cancelAvatarLoad; a token of 0 is not stored. The guard is tested again because the
    // button is used after the call to the cache.
    if (token != 0 && guard) guard->setProperty(kAvatarLoadProperty, QVariant::fromValue(token));
}

// A missing token and an empty one both count as signed out.
bool hasToken(const community::CommunityUser& user) {
    return user.token && !user.token->empty();
}

} // namespace profile_button_detail

using namespace profile_button_detail;

void openProfile(toolkit::ViewController& screen) {
    // Read at the moment of the click, so a button made before a sign-in or sign-out still leads
    // to the right place.
    const community::CommunityUser user = UserSettings::currentUser();
    if (!hasToken(user)) {
        presentSignViewController(screen);
        return;
    }
    toolkit::ViewController* page =
        instantiateScreen(QString::fromLatin1(kUserScreen.file), QString::fromLatin1(kUserScreen.className));
    if (!page) return;
    qRegisterMetaType<community::CommunityUser>();
    // The page is made from its class name and known here only as a ViewController, so the user
    // travels as a property. It is set before presenting, to be there when the page appears.
    page->setProperty(kUserProperty, QVariant::fromValue(user));
    screen.present(new toolkit::NavigationController(page), toolkit::PresentationStyle::FullScreen,
                   toolkit::Transition::CrossDissolve, true);
}

void profileButtonTouched(toolkit::ViewController& screen) {
    openProfile(screen);
}

// The button is made without a parent, so the caller has to place it in one. `screen` is used for
// the click alone.
toolkit::Button* makeTopBarButton(toolkit::ViewController& screen, TopBarButtonKind kind, double size) {
    auto* button = new toolkit::Button();
    switch (kind) {
    case TopBarButtonKind::Profile:
        button->setObjectName(QStringLiteral("profileButton"));
        break;
    }
    button->setProperty(kTagProperty, kProfileButtonTag);
    // Must come before setProfileImage, which gives a signed-in face its own background; clearing
    // afterwards would wipe that out.
    button->setBackgroundColor(Qt::transparent);
    button->setFixedSize(qRound(size), qRound(size));
    setProfileImage(*button, size);
    button->setCornerRadius(size / 2);
    // The standard shadow, round like the button.
    toolkit::Shadow shadow;
    shadow.color = Qt::black;
    shadow.offset = StandardShadow::kOffset;
    shadow.opacity = StandardShadow::kOpacity;
    shadow.radius = StandardShadow::kRadius;
    toolkit::setShadow(button, shadow, size / 2);
    QPointer<toolkit::ViewController> guard(&screen);
    // With the screen as context object, Qt drops the connection when the screen is destroyed.
    QObject::connect(button, &toolkit::Button::clicked, &screen, [guard] {
        if (guard) profileButtonTouched(*guard);
    });
    return button;
}

toolkit::BarButtonItem* addProfileBarButton(toolkit::ViewController& screen) {
    // The size is chosen once, at this call, and goes to both the button and its bar item so that
    // they agree.
    const toolkit::SizeClass::Case sizeCase = toolkit::SizeClass::caseOf(&screen);
    const bool compactHeight =
        sizeCase == toolkit::SizeClass::Case::CC || sizeCase == toolkit::SizeClass::Case::RC;
    const double size = compactHeight ? kCompactHeightProfileButtonSide : kProfileButtonSide;
    toolkit::BarButtonItem* item =
        barButtonItem(makeTopBarButton(screen, TopBarButtonKind::Profile, size), size);
    screen.navigationItem().setLeftItem(item);
    return item;
}

void setProfileImage(toolkit::Button& button, double size) {
    setProfileImage(button, size, UserSettings::currentUser());
}

// Cancels the running load first, or a former user's avatar could arrive later and replace the new
// face. It then picks one of three faces: the tinted icon without a token, the loaded avatar when
// its name gives an address, and the default avatar otherwise.
void setProfileImage(toolkit::Button& button, double size, const community::CommunityUser& user) {
    cancelAvatarLoad(button);
    if (!hasToken(user)) {
        button.setContentInsets(QMarginsF());
        button.setImageSize(QSizeF(size, size));
        button.setImage(QString::fromLatin1(kProfileIconImage));
        // As a template the icon takes the tint; the signed-in path turns this off so that a photo
        // keeps its colours.
        button.setTemplateImage(true);
        button.setTint(Qt::white);
        return;
    }
    button.setTemplateImage(false);
    button.setBackgroundColor(toolkit::Palette::vmraThirdColor().toQColor());
    button.setBorder(toolkit::NamedColors::named(kProfileBorderColor), kProfileBorderWidth);
    // The border rings the face: the picture sits inside it.
    button.setContentInsets(
        QMarginsF(kProfileBorderWidth, kProfileBorderWidth, kProfileBorderWidth, kProfileBorderWidth));
    // The border takes its width on both sides: a 28 point button leaves 28 - 2 * 1 = 26 for the
    // picture.
    button.setImageSize(QSizeF(size - 2 * kProfileBorderWidth, size - 2 * kProfileBorderWidth));
    if (user.avatar && !user.avatar->empty()) {
        if (const std::optional<community::Address> address = community::Avatar::imageURL(*user.avatar)) {
            loadAvatar(button, QUrl(QString::fromStdString(address->text())), size);
            return;
        }
    }
    button.setPicture(circularDefaultAvatar(size));
}

QImage circularDefaultAvatar(double size) {
    const QString name = QString::fromLatin1(kDefaultAvatarImage);
    toolkit::ImageStore& store = toolkit::ImageStore::shared();
    if (!store.hasImage(name)) return QImage();
    const QImage drawn = store.image(name, QSizeF(size, size), toolkit::DeviceProfile::current().scale());
    return toolkit::ImageOps::circleCropped(drawn);
}

// A set cache wins, then the one made earlier, and only then is one made. While the services are
// not there it returns null and stores nothing, so a later call tries again.
toolkit::ImageCache* avatarImageCache() {
    if (toolkit::ImageCache* cache = setCache()) return cache;
    MadeAvatarCache& made = madeCache();
    if (made.cache) return made.cache.get();
    const community::InstalledClientServices* installed = community::installedClientServices();
    if (!installed || !installed->services.mainQueue || !installed->services.makeNetworkManager)
        return nullptr;
    std::unique_ptr<platform::NetworkManager> network = installed->services.makeNetworkManager();
    if (!network) return nullptr;
    // The cache comes last because it is built on the other two.
    made.fetcher = std::make_unique<toolkit::NetworkImageFetcher>(std::move(network));
    made.work = std::make_unique<toolkit::ThreadWorkQueue>(*installed->services.mainQueue);
    made.cache = std::make_unique<toolkit::ImageCache>(*made.fetcher, *made.work,
                                                       toolkit::ImageCache::defaultDiskFolder());
    return made.cache.get();
}

void setAvatarImageCache(toolkit::ImageCache* cache) {
    setCache() = cache;
}

} // namespace shell
