#pragma once
// The profile screen: it hosts the profile list ("EditTableViewController", made by name
// from the screen registry; the screen stays empty while none is registered) and, each
// time it appears, checks that a sign-in made through the platform account or the social
// network is still valid. A revoked or unknown platform credential, or a missing or
// expired social token, shows the expired-login alert, whose button pushes the sign-in
// screen; the check signs nobody out. An error in the provider's answer (the stand-in of
// a system without a provider gives one) shows nothing.
//
// The provider may answer on a thread of its own: the answer is handed to the main
// thread through the platform's main-thread queue before anything of the screen is read.
// Pushed by the shell's settings button; the shell checks its class name with the
// namespace. Owned by its navigation stack; main thread.

#include <QPointer>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace account {

class EditViewController : public toolkit::ViewController, public ProfileDelegate {
    Q_OBJECT
public:
    // The name the screen is registered and made by, and that of the list it embeds.
    static constexpr const char* kFile = "EditViewController";
    static constexpr const char* kListFile = "EditTableViewController";
    static constexpr toolkit::TextKey kTitle{"PROFILE_EDIT_EDIT_PROFILE_LABEL_TEXT"};

    explicit EditViewController(QWidget* parent = nullptr);
    ~EditViewController() override;

    // The embedded profile list, or null while none is registered.
    toolkit::ViewController* list() const { return list_; }

    // The check of the external sign-in, by the stored profile type.
    void checkLoginState();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void checkPlatformCredential();

    QPointer<toolkit::ViewController> list_;
};

} // namespace account
