/*
 * Keeps a title, an icon name, a type and a closure, and turns them into an entry for the share
 * sheet. The closure can run in two ways: perform() calls it directly, and the entry from
 * shareActivity() calls a copy of it when the sheet performs the activity.
 */
#include "GUI/Community/CustomActivity.h"

#include <QGuiApplication>
#include <QSizeF>

#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Texts.h"

namespace community {

namespace {
// The header has the same key as kCommunityShareTitleKey, so the two have to change together.
constexpr toolkit::TextKey kCommunityShareTitle{"HOME_LIBRARY_CONTEXTUAL_MENU_SHARE_COMMUNITY_BUTTON"};
} // namespace

// The desktop file name is read once, here, so the application has to set it before it creates an
// activity; a later change leaves the type as it was.
CustomActivity::CustomActivity(const QString& title, const QString& typeSuffix, const QString& imageName,
                               std::function<void()> action)
    : customActivityType_(QGuiApplication::desktopFileName() + QLatin1Char('.') + typeSuffix),
      activityName_(title), activityImageName_(imageName), customActionWhenTapped_(std::move(action)) {}

CustomActivity CustomActivity::communityShare(std::function<void()> action) {
    return CustomActivity(toolkit::Texts::get(kCommunityShareTitle),
                          QString::fromLatin1(kCommunityShareTypeSuffix),
                          QString::fromLatin1(kCommunityShareImage), std::move(action));
}

QImage CustomActivity::activityImage(double points, double dpr) const {
    toolkit::ImageStore& store = toolkit::ImageStore::shared();
    if (activityImageName_.isEmpty() || !store.hasImage(activityImageName_)) return {};
    return store.image(activityImageName_, QSizeF(points, points), dpr);
}

bool CustomActivity::canPerform(const QList<toolkit::ShareItem>&) const {
    return true;
}

void CustomActivity::prepare(const QList<toolkit::ShareItem>&) {}

void CustomActivity::perform() const {
    // Calling an empty std::function throws std::bad_function_call, so an activity without a
    // closure does nothing instead.
    if (customActionWhenTapped_) customActionWhenTapped_();
}

// The lambda captures a copy of the closure and not this object, so the entry still works after
// the CustomActivity is gone. Whatever the closure itself refers to has to live as long as the
// entry.
toolkit::ShareActivity CustomActivity::shareActivity() const {
    // The sheet draws symbols only; the icon is ours (activityImage()).
    return toolkit::ShareActivity{customActivityType_, activityName_, QString(),
                                  [action = customActionWhenTapped_](const QList<toolkit::ShareItem>&) {
                                      if (action) action();
                                      return QString(); // finished: the sheet completes
                                  }};
}

} // namespace community
