// The cloud prompts in the screenshot harness: the conflict alert and the deletion alert,
// each in developer mode (the developer menu's samples) and on a fixture project (a
// package with its thumbnail in a folder of the sample's own, and a cloud copy's thumbnail
// drawn apart), over a screen with a line of text so the dimming and the blur show.

#include <QBuffer>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/SampleProjectSource.h"
#include "GUI/Projects/iCloudConflictAlertController.h"
#include "GUI/Projects/iCloudDeleteAlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/FileHelper.h"

namespace projects {

namespace cloud_alerts_sample {
namespace {

constexpr const char* kSampleUuid = "6f1c2a7e-3b8d-4c55-9e0a-1d2b3c4d5e6f";
constexpr const char* kSampleName = "Lake house";

// A house on a sky of the given colour, standing in for a thumbnail.
QImage house(const QColor& sky) {
    QImage image(355, 355, QImage::Format_ARGB32_Premultiplied);
    image.fill(sky);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 260, 355, 95), QColor(126, 186, 104));
    painter.fillRect(QRectF(90, 160, 175, 120), QColor(240, 232, 214));
    painter.fillRect(QRectF(160, 215, 35, 65), QColor(110, 80, 60));
    return image;
}

// One project in conflict and deleted from the cloud, on this machine and another.
class SampleProjectManager : public bindings::ProjectManager {
public:
    explicit SampleProjectManager(const QString& folder)
        : package_((folder + QStringLiteral("/Lake house.vmra")).toStdString()),
          source_(std::make_shared<SampleProjectSource>(
              SampleProjectRow{kSampleName, {}, 0, 0, 0, false, package_})) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        house(QColor(196, 224, 247)).save(&buffer, "PNG");
        platform::FileHelper::writeFileInArchive(package_, "mimetype", std::string("application/vmra"), false,
                                                 false);
        platform::FileHelper::writeFileInArchive(package_, "project.proto.bmp", png.toStdString(), true,
                                                 false);
    }

    std::optional<bindings::Project> getProjectByUUID(const std::string& uuid) override {
        if (uuid != kSampleUuid) return std::nullopt;
        return bindings::Project(uuid, package_, source_);
    }
    platform::Image getCloudThumbnailForProjectUUID(const std::string& uuid) override {
        return uuid == kSampleUuid ? toolkit::ImageOps::fromQImage(house(QColor(250, 214, 165)))
                                   : platform::Image();
    }
    std::vector<std::string> cloudDeletedProjects() override { return {kSampleUuid}; }
    std::vector<std::string> cloudConflictProjects() override { return {kSampleUuid}; }
    std::vector<std::string> cloudConflictDeviceNames() override { return {"Studio laptop"}; }
    std::vector<std::string> cloudConflictLocalDates() override { return {"12/17/26, 9:41 AM"}; }
    std::vector<std::string> cloudConflictCloudDates() override { return {"12/17/26, 10:05 AM"}; }

private:
    std::string package_;
    std::shared_ptr<SampleProjectSource> source_;
};

// The screen under the alert; it holds the fixture manager while the sample lives.
class CloudAlertsBackdrop : public toolkit::ViewController {
public:
    explicit CloudAlertsBackdrop(bool withFixture) {
        if (!withFixture) return;
        manager_ = std::make_unique<SampleProjectManager>(folder_.path());
        shell::AppGlobals::shared().projectManager = manager_.get();
    }
    ~CloudAlertsBackdrop() override {
        if (manager_ && shell::AppGlobals::shared().projectManager == manager_.get())
            shell::AppGlobals::shared().projectManager = nullptr;
    }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(palette);
        label_ = new toolkit::AttributedLabel(QString::fromLatin1(kSampleName), this);
        label_->setNumberOfLines(0);
        label_->setFont(toolkit::Fonts::bold(24));
    }
    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (label_) label_->setGeometry(rect().adjusted(24, 24, -24, -24));
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<SampleProjectManager> manager_;
    toolkit::AttributedLabel* label_ = nullptr;
};

void build(toolkit::Window& window, CloudAlertController* alert, bool devMode) {
    auto* backdrop = new CloudAlertsBackdrop(!devMode);
    window.setRootViewController(backdrop);
    window.makeKey();
    // As the projects menu and the developer menu present them.
    alert->setDevMode(devMode);
    backdrop->present(alert, toolkit::PresentationStyle::OverCurrentContext,
                      toolkit::Transition::CrossDissolve, false);
}

const toolkit::ScreenRegistry::SampleRegistration
    kConflictSample(QStringLiteral("CloudConflictAlert"), [](toolkit::Window& window) {
        build(window, new iCloudConflictAlertController(), false);
    });
const toolkit::ScreenRegistry::SampleRegistration
    kConflictDevSample(QStringLiteral("CloudConflictAlertDevMode"), [](toolkit::Window& window) {
        build(window, new iCloudConflictAlertController(), true);
    });
const toolkit::ScreenRegistry::SampleRegistration
    kDeleteSample(QStringLiteral("CloudDeleteAlert"),
                  [](toolkit::Window& window) { build(window, new iCloudDeleteAlertController(), false); });
const toolkit::ScreenRegistry::SampleRegistration
    kDeleteDevSample(QStringLiteral("CloudDeleteAlertDevMode"),
                     [](toolkit::Window& window) { build(window, new iCloudDeleteAlertController(), true); });

} // namespace
} // namespace cloud_alerts_sample

} // namespace projects
