#pragma once
// The about screen: its title and the table of its five entries (AboutTableViewController,
// a child filling the screen); and, each time it is shown, a check that the user's
// sign-in still holds. A user signed in with the platform account whose credential the
// provider says is revoked or unknown, or with the social network without a current,
// unexpired token, gets the expired sign-in alert, whose button leads to sign-in. Where
// the provider is not available (as on Linux) its error leaves the screen as it is.
//
// Registered as kFile; pushed by the profile editing screen. Main thread.

#include <QPointer>

#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace shell {

class AboutTableViewController;

class AboutViewController : public toolkit::ViewController {
    Q_OBJECT

public:
    static constexpr const char* kFile = "AboutViewController";
    static constexpr toolkit::TextKey kTitle{"PROFILE_EDIT_ABOUT_LABEL_TEXT"};
    // The profile types of the stored session.
    static constexpr int64_t kPlatformAccountProfile = 2;
    static constexpr int64_t kSocialNetworkProfile = 3;

    explicit AboutViewController(QWidget* parent = nullptr);
    ~AboutViewController() override;

    AboutTableViewController* table() const { return table_; }

    void checkSignInState();
    void checkAppleCredential();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<AboutTableViewController> table_;
};

} // namespace shell
