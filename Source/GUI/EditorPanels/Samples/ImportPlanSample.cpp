// The screenshot harness's plan-import screen, in its navigation stack as the editor
// presents it, over a drawn floor plan: two rooms and a door, with the markers at their
// start.
#include <QPainter>
#include <memory>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/ImportPlanViewController.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr QSize kSamplePlanSize(800, 600);

class ImportSampleSettings : public bindings::Settings {
public:
    bool getInMeters() override { return true; }
};

// What the screen reads from the core as it is built, answered without one.
class ImportSampleCore : public bindings::Application {
public:
    ImportSampleCore() : bindings::Application(NoCore{}) {}
    std::string localizeDimensions(float meters, bool) override {
        return QString::number(meters, 'f', 2).toStdString() + " m";
    }
    bindings::Settings& getSettings() override { return settings_; }

private:
    ImportSampleSettings settings_;
};

// A plan as a scan shows one: black walls on white, a door's swing.
QImage samplePlan() {
    QImage plan(kSamplePlanSize, QImage::Format_RGB32);
    plan.fill(Qt::white);
    QPainter painter(&plan);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 10));
    painter.drawRect(60, 60, 680, 480);
    painter.drawLine(420, 60, 420, 380);
    painter.drawLine(420, 460, 420, 540);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawArc(QRect(340, 380, 160, 160), 0, 90 * 16);
    return plan;
}

const toolkit::ScreenRegistry::SampleRegistration
    kImportPlanSample(QStringLiteral("EditorPanels.ImportPlan"), [](toolkit::Window& window) {
        SampleCoreLoan<ImportSampleCore> loan(std::make_unique<ImportSampleCore>());
        auto* screen = new ImportPlanViewController();
        screen->setImage(samplePlan());
        screen->setImagePath(QStringLiteral("plan.png"));
        screen->setOrientation(0.0f);
        window.setRootViewController(new toolkit::NavigationController(screen));
        // The screen reads the core as its view is made.
        screen->loadViewIfNeeded();
    });

} // namespace

} // namespace editorpanels
