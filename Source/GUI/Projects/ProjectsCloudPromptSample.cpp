// The projects screen in the tab bar with the conflict prompt it raises for a project
// changed both here and on another machine, for the screenshot harness
// ("ProjectsScreenCloudConflict"). No core: a few projects of the sample's own, one of
// them (with a package and its picture in a folder of the sample's) in conflict.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/SampleProjectSource.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/FileHelper.h"

namespace projects {

namespace projects_cloud_prompt_sample {
namespace {

// Shows the projects screen with one project in conflict, using real package files but no cloud.
// build() puts a manager into the app globals, then creates the screen, which gets its lists,
// pictures and conflict texts from that manager. The manager's constructor has by then written one
// package per row of kRows into a temporary folder. The conflict answers all concern the row
// holding kConflictUuid, so that id links the listed project, its cloud picture and the prompt's
// texts.
constexpr const char* kConflictUuid = "3d0c9a51-7f2e-4b1a-9c6d-5e4f3a2b1c0d";

struct Row {
    const char* uuid;
    const char* name;
    std::uint64_t date;
    QColor sky;
};

// The ids must differ, since getProjectByUUID returns the first match, and so must the names,
// since each one becomes a package's file name.
const Row kRows[] = {
    {kConflictUuid, "Lake house", 9000, QColor(170, 210, 240)},
    {"8a7b6c5d-4e3f-4a1b-8c9d-0e1f2a3b4c5d", "Garden studio", 8000, QColor(250, 220, 170)},
    {"1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5e", "Flat on Rue Verte", 7000, QColor(200, 230, 200)},
};

QImage house(const QColor& sky) {
    QImage image(355, 355, QImage::Format_ARGB32_Premultiplied);
    image.fill(sky);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ground goes first: the wall spans y 150 to 270 and so covers its top 20 pixels, which
    // start at 250.
    painter.fillRect(QRectF(0, 250, 355, 105), QColor(126, 186, 104));
    painter.fillRect(QRectF(95, 150, 165, 120), QColor(240, 232, 214));
    return image;
}

// The sample projects, each a package with its picture, the first in conflict.
class ConflictProjectManager : public bindings::ProjectManager {
public:
    // Runs once, when build() first needs the manager. Each row becomes a package on disk and a
    // project pointing at it, in the table's order.
    ConflictProjectManager() {
        for (const Row& row : kRows) {
            const std::string package =
                (folder_.path() + QStringLiteral("/")).toStdString() + row.name + ".vmra";
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The format is named because a memory buffer has no file suffix to infer it from.
            house(row.sky).save(&buffer, "PNG");
            platform::FileHelper::writeFileInArchive(package, "mimetype", std::string("application/vmra"),
                                                     false, false);
            // The entry holds PNG data, whatever its name ends with.
            platform::FileHelper::writeFileInArchive(package, "project.proto.bmp", png.toStdString(), true,
                                                     false);
            projects_.emplace_back(row.uuid, package,
                                   std::make_shared<SampleProjectSource>(
                                       SampleProjectRow{row.name, {}, row.date, 96, 4, false, package}));
        }
    }

    // The sample has a root only: an empty folder name gets the three projects, another name an
    // empty list.
    std::vector<bindings::Project> getProjects(const std::string& folder, const std::string&) override {
        return folder.empty() ? projects_ : std::vector<bindings::Project>();
    }
    std::vector<bindings::Folder> getFolders(const std::string&, const std::string&) override { return {}; }
    std::optional<bindings::Project> getProjectByUUID(const std::string& uuid) override {
        for (const bindings::Project& project : projects_)
            if (project.getProjectUUID() == uuid) return project;
        return std::nullopt;
    }
    std::optional<bindings::Project> getProjectByPath(const std::string& path) override {
        for (const bindings::Project& project : projects_)
            if (project.getVMRAPath() == path) return project;
        return std::nullopt;
    }
    // The cloud version has a pink sky where the local one is blue, so the two pictures can be
    // told apart in the prompt. Another id gets an empty image.
    platform::Image getCloudThumbnailForProjectUUID(const std::string& uuid) override {
        return uuid == kConflictUuid ? toolkit::ImageOps::fromQImage(house(QColor(250, 190, 200)))
                                     : platform::Image();
    }
    std::vector<std::string> cloudDeletedProjects() override { return {}; }
    // This list and the three below hold one entry each, all for the same conflict; a second
    // conflict would need an entry in each. The cloud time is 24 minutes later than the local one.
    std::vector<std::string> cloudConflictProjects() override { return {kConflictUuid}; }
    std::vector<std::string> cloudConflictDeviceNames() override { return {"Studio laptop"}; }
    std::vector<std::string> cloudConflictLocalDates() override { return {"12/17/26, 9:41 AM"}; }
    std::vector<std::string> cloudConflictCloudDates() override { return {"12/17/26, 10:05 AM"}; }

private:
    // Removes its directory when destroyed. Being declared before projects_, it goes after them,
    // and as the manager is static the packages stay on disk while the program runs.
    QTemporaryDir folder_;
    std::vector<bindings::Project> projects_;
};

void build(toolkit::Window& window) {
    // Static because the globals keep only its address, which must stay valid after build()
    // returns.
    static ConflictProjectManager manager;
    shell::AppGlobals::shared().projectManager = &manager;
    auto* tabs = new toolkit::TabBarController();
    tabs->setObjectName(QStringLiteral("TabBarController"));
    tabs->setViewControllers({new toolkit::NavigationController(new ProjectsViewController())});
    window.setRootViewController(tabs);
    window.makeKey();
    // The prompt comes as the screen appears.
    window.show();
}

const toolkit::ScreenRegistry::SampleRegistration kSample(QStringLiteral("ProjectsScreenCloudConflict"),
                                                          build);

} // namespace
} // namespace projects_cloud_prompt_sample

} // namespace projects
