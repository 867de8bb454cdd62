#pragma once
// Where the social network's sign-in would take over: at launch, and for a link that is
// not the application's own. Linux has no such provider, so this one does nothing; the
// seam stays so that a provider can be put in its place, and tests record what reaches
// it. Main thread.

#include <QUrl>

namespace shell {

class SocialHandoff {
public:
    virtual ~SocialHandoff() = default;
    virtual void applicationDidFinishLaunching() {}
    virtual void openUrl(const QUrl& url) { static_cast<void>(url); }
};

} // namespace shell
