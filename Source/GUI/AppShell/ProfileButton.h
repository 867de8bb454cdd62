#pragma once
// The circular profile button of the top bars (projects menu, community home, what's new,
// help) and where it leads: the signed-in user's page, or the sign-in screen. Its face
// shows the session: a white profile icon when nobody is signed in; otherwise the user's
// avatar, loaded over https through an image cache with the default avatar in its place
// until it comes, or the default avatar alone when the user has none (or a name that
// gives no address). The session is read through UserSettings. Main thread.

#include <QImage>
#include <QString>

#include "GUI/AppShell/CommunityAlerts.h"

namespace community {
struct CommunityUser;
}

namespace toolkit {
class BarButtonItem;
class Button;
class ImageCache;
class ViewController;
} // namespace toolkit

namespace shell {

inline constexpr const char* kProfileIconImage = "profilebar_white_profile_icon";
inline constexpr const char* kDefaultAvatarImage = "avatar_default";
inline constexpr const char* kProfileBorderColor = "BorderAlternateColor";
inline constexpr double kProfileBorderWidth = 1;
// The Qt property under which the user page receives its user (a CommunityUser).
inline constexpr const char* kUserProperty = "user";
// The Qt property that carries a top-bar button's tag.
inline constexpr const char* kTagProperty = "tag";
inline constexpr int kProfileButtonTag = 1;
inline constexpr double kProfileButtonSide = 28;
inline constexpr double kCompactHeightProfileButtonSide = 24;

enum class TopBarButtonKind { Profile };

// With a session token: the user page of the stored user, as the root of a new
// navigation stack, full screen with a cross-dissolve (nothing when no user page of the
// right class is registered). Without one: the sign-in screen.
void openProfile(toolkit::ViewController& screen);
// What the profile button does.
void profileButtonTouched(toolkit::ViewController& screen);

// The profile button, `size` points on a side: tag 1, clear, its face from the session,
// round, with the standard shadow; a click runs profileButtonTouched on `screen`.
toolkit::Button* makeTopBarButton(toolkit::ViewController& screen, TopBarButtonKind kind, double size);
// The profile button as the screen's left bar item: 24 points when the screen's height is
// compact (CC, RC), 28 otherwise.
toolkit::BarButtonItem* addProfileBarButton(toolkit::ViewController& screen);

// The face of a profile button of `size` points for the stored session's user.
void setProfileImage(toolkit::Button& button, double size);
// The same for `user`.
void setProfileImage(toolkit::Button& button, double size, const community::CommunityUser& user);
// The default avatar drawn at `size` points and cut to a circle, at the screen's scale;
// null when there is no such image.
QImage circularDefaultAvatar(double size);

// The cache through which avatars load. Unless one is set, it is made at first use over
// the community client's network managers and main-thread queue (none while the client
// has none: the default avatar then stays). `cache` is not taken over; null goes back to
// the made one.
toolkit::ImageCache* avatarImageCache();
void setAvatarImageCache(toolkit::ImageCache* cache);

} // namespace shell
