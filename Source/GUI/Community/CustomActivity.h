#pragma once
// An entry of our own in the share sheet: a title and an icon that run a closure when the
// user picks them. Its type is the application's identifier, a full stop, then the suffix
// given at creation (an application without an identifier gives ".<suffix>"). Performing
// runs the closure and then finishes the activity, so the sheet's completion runs, once.
// The project browser's screenshot library offers one to share screenshots with the
// community. A plain value; main thread.

#include <QImage>
#include <QString>
#include <functional>

#include "GUI/Toolkit/ShareSheet.h"

namespace community {

class CustomActivity {
public:
    // What the screenshot library's activity is made of.
    static constexpr const char* kCommunityShareTitleKey =
        "HOME_LIBRARY_CONTEXTUAL_MENU_SHARE_COMMUNITY_BUTTON";
    static constexpr const char* kCommunityShareTypeSuffix = "communityShare";
    static constexpr const char* kCommunityShareImage = "library_black_sharecommunity_icon";

    CustomActivity(const QString& title, const QString& typeSuffix, const QString& imageName,
                   std::function<void()> action);
    // The screenshot library's activity: its title, "communityShare" and its icon.
    static CustomActivity communityShare(std::function<void()> action);

    const QString& activityType() const { return customActivityType_; }
    const QString& activityTitle() const { return activityName_; }
    const QString& activityImageName() const { return activityImageName_; }
    // The image named at creation, `points` on a side at `dpr`; null when no image has
    // that name.
    QImage activityImage(double points, double dpr) const;

    // Whatever the items: yes.
    bool canPerform(const QList<toolkit::ShareItem>& items) const;
    // Nothing to prepare.
    void prepare(const QList<toolkit::ShareItem>& items);
    // Runs the closure.
    void perform() const;

    // The activity as the share sheet offers it: performing it runs the closure and
    // reports success, which ends the sheet.
    toolkit::ShareActivity shareActivity() const;

private:
    QString customActivityType_;
    QString activityName_;
    QString activityImageName_;
    std::function<void()> customActionWhenTapped_;
};

} // namespace community
