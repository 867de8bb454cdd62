#pragma once
// What the cloud prompts' tests share: the projects fixture with a project manager whose
// cloud copies have thumbnails (a solid colour per UUID), projects whose packages hold a
// solid-colour thumbnail, a platform facade that names this machine, a screen to present
// the alerts over as the projects menu does, and the colour at the middle of a view as the
// user sees it.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Projects/CloudAlertController.h"
#include "GUI/Projects/Tests/ProjectsFixture.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"

namespace projects::testing {

// The recording manager, with a thumbnail for the cloud copy of the UUIDs given one.
class CloudProjectManager : public bindings::testing::RecordingProjectManager {
public:
    using RecordingProjectManager::RecordingProjectManager;

    platform::Image getCloudThumbnailForProjectUUID(const std::string& uuid) override {
        note("getCloudThumbnailForProjectUUID " + uuid);
        const auto found = cloudThumbnails.find(uuid);
        if (found == cloudThumbnails.end()) return {};
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(found->second);
        return toolkit::ImageOps::fromQImage(image);
    }

    std::map<std::string, QColor> cloudThumbnails;
};

// The Linux facade under another machine name.
class NamedMachine : public platform::PlatformSpecificationsLinux {
public:
    std::string getDeviceName() override { return kName; }
    static constexpr const char* kName = "Workshop PC";
};

class CloudAlertsTest : public ProjectsTestApp {
protected:
    static constexpr const char* kFirstUuid = "11111111-1111-4111-8111-111111111111";
    static constexpr const char* kSecondUuid = "22222222-2222-4222-8222-222222222222";

    void SetUp() override {
        ProjectsTestApp::SetUp();
        shell::AppGlobals::shared().projectManager = &manager;
    }
    void TearDown() override {
        ProjectsTestApp::TearDown();
        machine.reset();
    }

    // A project whose package holds a thumbnail of one colour; listed by the manager.
    void addProject(const std::string& uuid, const std::string& name, const QColor& thumbnail) {
        std::shared_ptr<bindings::testing::FakeProject> fake =
            bindings::testing::FakeProject::make(uuid, name);
        fake->packagePath = (environment().folder() + QStringLiteral("/")).toStdString() + uuid + ".vmra";
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(thumbnail);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        EXPECT_TRUE(platform::FileHelper::writeFileInArchive(fake->packagePath, "mimetype",
                                                             std::string("application/vmra"), false, false));
        EXPECT_TRUE(platform::FileHelper::writeFileInArchive(fake->packagePath, "project.proto.bmp",
                                                             png.toStdString(), true, false));
        manager.answers.projects.push_back(fake->project());
        fakes.push_back(fake);
    }

    // The alert presented over a plain screen as the projects menu presents it: over the
    // current context, cross-dissolved, not animated (its own entrance is what shows).
    template <typename Alert> Alert* present(Alert* alert, bool devMode = false) {
        if (!root) {
            root = new toolkit::ViewController();
            root->setObjectName(QStringLiteral("Projects"));
            window(QSize(375, 667), root);
        }
        alert->setDevMode(devMode);
        root->present(alert, toolkit::PresentationStyle::OverCurrentContext,
                      toolkit::Transition::CrossDissolve, false);
        return alert;
    }

    // The colour in the middle of `view` as the window shows it.
    QColor middleOf(QWidget* view) {
        toolkit::Window* host = root->hostWindow();
        const QImage shot = toolkit::testing::picture(host, 1.0);
        return toolkit::testing::colorAt(shot, QPointF(view->mapTo(host, view->rect().center())));
    }

    void nameThisMachine() { machine = std::make_unique<NamedMachine>(); }

    CloudProjectManager manager{calls};
    std::vector<std::shared_ptr<bindings::testing::FakeProject>> fakes;
    toolkit::ViewController* root = nullptr;
    std::unique_ptr<NamedMachine> machine;
};

} // namespace projects::testing
