// The screenshot harness's samples of the profile screen, for a member signed in with a
// community account (type 1) and one signed in through the social network (type 3), each
// over a stored session of its own that lasts as long as the sample's window. While the
// profile list is not registered the sample puts the panel at the top of the screen,
// where the list shows it as its header. This system has no social network kit, so the
// type 3 screen meets no token and shows the expired-login alert over the panel.
#include <QVBoxLayout>
#include <memory>

#include "GUI/Account/EditView.h"
#include "GUI/Account/EditViewController.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/SecureStore.h"
#include "Platform/UserDefaults.h"

namespace account {

namespace edit_view_controller_samples {

// A signed-in member of `type`, installed until the window that owns it goes.
class SampleSession : public QObject {
public:
    SampleSession(QObject* owner, int64_t type) : QObject(owner) {
        session_ = std::make_shared<community::StoredSession>(defaults_, *store_);
        previous_ = community::StoredSession::install(session_);
        community::CommunityUser user;
        user.id = 7;
        user.token = std::string("sample.session");
        user.login = std::string("Camille");
        session_->setCurrentUser(user);
        session_->setProfileType(type);
    }
    ~SampleSession() override { community::StoredSession::install(previous_); }

private:
    platform::UserDefaults defaults_{std::string()};
    std::unique_ptr<platform::SecureStore> store_ = platform::SecureStore::inMemory();
    std::shared_ptr<community::StoredSession> session_;
    std::shared_ptr<community::StoredSession> previous_;
};

void build(toolkit::Window& window, int64_t type) {
    new SampleSession(&window, type);
    auto* screen = new EditViewController();
    window.setRootViewController(new toolkit::NavigationController(screen));
    screen->loadViewIfNeeded();
    if (screen->list()) return;
    auto* panel = new EditView(screen);
    panel->setFixedHeight(static_cast<int>(EditView::kPreferredHeight));
    if (type == 2 || type == 3) panel->setupThirdPartyLogo();
    if (auto* column = qobject_cast<QVBoxLayout*>(screen->layout())) {
        column->addWidget(panel);
        column->addStretch(1);
    }
}

const toolkit::ScreenRegistry::SampleRegistration
    kAccountSample(QStringLiteral("EditViewController"), [](toolkit::Window& window) { build(window, 1); });
const toolkit::ScreenRegistry::SampleRegistration
    kSocialSample(QStringLiteral("EditViewControllerSocialNetwork"),
                  [](toolkit::Window& window) { build(window, 3); });

} // namespace edit_view_controller_samples

} // namespace account
