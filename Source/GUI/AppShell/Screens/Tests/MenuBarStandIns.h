#pragma once
// Stand-ins for the menu bars' destinations, each of the class the bars require (so in
// that subsystem's namespace); the image library's is the developer menu's.

#include "GUI/AppShell/Screens/Tests/DeveloperMenuFixture.h"

namespace projects {
class ProjectsViewController : public shell::testing::StandIn {
    Q_OBJECT
public:
    ProjectsViewController() : StandIn(QStringLiteral("Projects")) {}
};
} // namespace projects

namespace community {
class CommunityHomeViewController : public shell::testing::StandIn {
    Q_OBJECT
public:
    CommunityHomeViewController() : StandIn(QStringLiteral("Community")) {}
};
} // namespace community

namespace onboarding {
class WhatsNewViewController : public shell::testing::StandIn {
    Q_OBJECT
public:
    WhatsNewViewController() : StandIn(QStringLiteral("WhatsNew")) {}
};
class HelpViewController : public shell::testing::StandIn {
    Q_OBJECT
public:
    HelpViewController() : StandIn(QStringLiteral("Help")) {}
};
} // namespace onboarding
