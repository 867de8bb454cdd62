// The screenshot harness's sample of the profile table on its own, as the root of a
// navigation stack, for a member with every value filled, a remembered password and the
// newsletter on, over a stored session that lasts as long as the sample's window.
#include <memory>
#include <string>
#include <utility>

#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/Screens/EditTableViewController.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/SecureStore.h"
#include "Platform/UserDefaults.h"

namespace community {

namespace edit_table_sample {

// A signed-in member, installed until the window that owns it goes.
class SampleSession : public QObject {
public:
    explicit SampleSession(QObject* owner) : QObject(owner) {
        session_ = std::make_shared<StoredSession>(defaults_, *store_);
        previous_ = StoredSession::install(session_);
        // The client's texts (the activity's label) from the screens' table.
        previousLookup_ = installLocalizedTextLookup([](const std::string& key) {
            return toolkit::Texts::get(QString::fromStdString(key)).toStdString();
        });
        CommunityUser user;
        user.id = 7;
        user.token = std::string("sample.session");
        user.login = std::string("Camille");
        user.email = std::string("camille@example.org");
        user.firstName = std::string("Camille");
        user.lastName = std::string("Martin");
        user.country = std::string("France");
        user.birthDate = std::string("1990-04-12");
        user.gender = std::string("f");
        user.activity = 3;
        session_->setCurrentUser(user);
        session_->setProfileType(1);
        shell::UserSettings::setRememberedPassword("Sample2024");
        shell::UserSettings::setShouldSendNewsletter(true);
    }
    ~SampleSession() override {
        installLocalizedTextLookup(std::move(previousLookup_));
        StoredSession::install(previous_);
    }

private:
    platform::UserDefaults defaults_{std::string()};
    std::unique_ptr<platform::SecureStore> store_ = platform::SecureStore::inMemory();
    std::shared_ptr<StoredSession> session_;
    std::shared_ptr<StoredSession> previous_;
    LocalizedTextLookup previousLookup_;
};

const toolkit::ScreenRegistry::SampleRegistration
    kSample(QStringLiteral("EditTableViewController"), [](toolkit::Window& window) {
        new SampleSession(&window);
        auto* table = new EditTableViewController;
        table->setTitle(toolkit::Texts::get(toolkit::TextKey{"PROFILE_EDIT_EDIT_PROFILE_LABEL_TEXT"}));
        window.setRootViewController(new toolkit::NavigationController(table));
    });

} // namespace edit_table_sample

} // namespace community
