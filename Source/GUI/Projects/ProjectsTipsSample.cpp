// The projects screen's first-run tips for the screenshot harness: the welcome tip on the
// first tab ("ProjectsScreenWelcomeTip") and the tip on the tutorial project
// ("ProjectsScreenTutorialTip"), drawn by the tutorial's showcase over the dimmed screen.
// A small projects tree of their own (no core); the tips' flags are written to the
// harness's defaults, as a first launch and the sign-in screen leave them.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/SampleProjectSource.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"

namespace projects {

namespace projects_tips_sample {

struct TipsSampleProject {
    const char* name;
    std::uint64_t date;
    bool tutorial;
    QColor sky;
};

const TipsSampleProject kTipsSampleProjects[] = {
    {"Tuto", 10, true, QColor(220, 220, 220)},
    {"Seaside house", 9000, false, QColor(170, 210, 240)},
    {"Garden studio", 7000, false, QColor(250, 220, 170)},
};

// The sample projects at the root, no folder, no search.
class TipsSampleProjectManager : public bindings::ProjectManager {
public:
    TipsSampleProjectManager() {
        for (const TipsSampleProject& row : kTipsSampleProjects)
            projects_.emplace_back(row.name, std::string(),
                                   std::make_shared<SampleProjectSource>(
                                       SampleProjectRow{row.name, {}, row.date, 64, 3, row.tutorial}));
    }
    std::vector<bindings::Project> getProjects(const std::string& folder,
                                               const std::string& filter) override {
        if (!folder.empty() || !filter.empty()) return {};
        return projects_;
    }
    std::vector<bindings::Folder> getFolders(const std::string&, const std::string&) override { return {}; }
    // Nothing waits for a cloud choice (the screen reads both lists as it appears).
    std::vector<std::string> cloudDeletedProjects() override { return {}; }
    std::vector<std::string> cloudConflictProjects() override { return {}; }
    const std::vector<bindings::Project>& all() const { return projects_; }

private:
    std::vector<bindings::Project> projects_;
};

QImage tipsSampleThumbnail(const QColor& sky) {
    QImage image(355, 355, QImage::Format_ARGB32_Premultiplied);
    image.fill(sky);
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 250, 355, 105), QColor(126, 186, 104));
    painter.fillRect(QRectF(95, 150, 165, 120), QColor(240, 232, 214));
    return image;
}

enum class SampleTip { Welcome, TutorialProject };

void buildTipsSample(toolkit::Window& window, SampleTip tip) {
    static TipsSampleProjectManager manager;
    shell::AppGlobals::shared().projectManager = &manager;
    toolkit::Defaults defaults = toolkit::Defaults::standard();
    const bool welcome = tip == SampleTip::Welcome;
    defaults.setFlag(QStringLiteral("firstLaunch"), welcome);
    defaults.setFlag(QStringLiteral("projects_menu_welcome"), welcome);
    defaults.setFlag(QStringLiteral("projects_menu_to_profile"), welcome);
    defaults.setFlag(QStringLiteral("projects_menu_tutorial_project"), !welcome);

    auto* screen = new ProjectsViewController();
    for (size_t i = 0; i < manager.all().size(); ++i)
        screen->thumbnailCache().insertThumbnail(manager.all()[i].getVMRAPath(),
                                                 {tipsSampleThumbnail(kTipsSampleProjects[i].sky), true});
    auto* stack = new toolkit::NavigationController(screen);
    stack->tabBarItem().setTitle(toolkit::Texts::get(ProjectsViewController::kHomeTitle));
    stack->tabBarItem().setSymbol(QStringLiteral("house"));
    auto* tabs = new toolkit::TabBarController();
    tabs->setViewControllers({stack});
    window.setRootViewController(tabs);
    // The showcases come over the key window.
    window.makeKey();
}

const toolkit::ScreenRegistry::SampleRegistration
    kWelcomeTipSample(QStringLiteral("ProjectsScreenWelcomeTip"),
                      [](toolkit::Window& window) { buildTipsSample(window, SampleTip::Welcome); });
const toolkit::ScreenRegistry::SampleRegistration
    kTutorialTipSample(QStringLiteral("ProjectsScreenTutorialTip"),
                       [](toolkit::Window& window) { buildTipsSample(window, SampleTip::TutorialProject); });

} // namespace projects_tips_sample

} // namespace projects
