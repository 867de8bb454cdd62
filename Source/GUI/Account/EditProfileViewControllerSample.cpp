// The screenshot harness's samples of the profile editor: the user name, the password
// change with its three rows, the country with its list open, and the password reset,
// each pushed on a navigation stack over a first screen, as the profile list and the
// sign-in form open it.
#include "GUI/Account/EditProfileViewController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace account {

namespace edit_profile_sample {

EditProfileViewController* showEditor(toolkit::Window& window, ProfileInfo info) {
    auto* first = new toolkit::ViewController;
    auto* navigation = new toolkit::NavigationController(first);
    window.setRootViewController(navigation);
    auto* editor = new EditProfileViewController;
    editor->setProfileInfo(info);
    navigation->push(editor, false);
    return editor;
}

const toolkit::ScreenRegistry::SampleRegistration kUsername(QStringLiteral("EditProfileUsername"),
                                                            [](toolkit::Window& window) {
                                                                showEditor(window, ProfileInfo::username);
                                                            });
const toolkit::ScreenRegistry::SampleRegistration kPassword(QStringLiteral("EditProfilePassword"),
                                                            [](toolkit::Window& window) {
                                                                showEditor(window, ProfileInfo::password);
                                                            });
const toolkit::ScreenRegistry::SampleRegistration kCountry(QStringLiteral("EditProfileCountry"),
                                                           [](toolkit::Window& window) {
                                                               EditProfileViewController* editor =
                                                                   showEditor(window, ProfileInfo::country);
                                                               editor->textField()->setFocus();
                                                           });
const toolkit::ScreenRegistry::SampleRegistration kReset(QStringLiteral("EditProfileReset"),
                                                         [](toolkit::Window& window) {
                                                             EditProfileViewController* editor =
                                                                 showEditor(window, ProfileInfo::reset);
                                                             editor->setShouldDisplayVRTheme(true);
                                                         });

} // namespace edit_profile_sample

} // namespace account
