// The screenshot harness's samples of the settings card over the editor's grey, built
// on a stand-in core's values: its plan rows and its 3D rows.
#include <QVBoxLayout>
#include <memory>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/DayTimeManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

// The card has a fixed width; only its height follows the window.
constexpr int kSettingsSampleWidth = 340;
constexpr int kSettingsSampleMargin = 16;

// Fixed answers, so that the card looks the same at each run whatever is stored on the machine.
class SettingsSampleSettings : public bindings::Settings {
public:
    std::string getSkin() override { return "TervaneThemeMilli"; }
    bool getInMeters() override { return true; }
    bool getRoomNameDisplayed() override { return true; }
    std::int32_t getGraphicalQuality() override { return 1; }
    std::int32_t getCELShading() override { return 0; }
    std::string getCameraControl() override { return "Arrow"; }
};

class SettingsSampleDayTime : public bindings::DayTimeManager {
public:
    float getDayTimeFactor() override { return 0.55f; }
    std::int32_t getTimeSimulationSpeed() override { return 2; }
};

// Through the core's formatting below, these read "0.20 m" and "2.50 m".
class SettingsSampleArchitecture : public bindings::Architecture {
public:
    float getDefaultWallThickness() override { return 0.2f; }
    float getDefaultWallHeight() override { return 2.5f; }
};

// What the panel reads from the core as it is built, answered without one.
class SettingsSampleCore : public bindings::Application {
public:
    SettingsSampleCore() : bindings::Application(NoCore{}) {}
    bindings::Settings& getSettings() override { return settings_; }
    bindings::DayTimeManager& getDayTimeManager() override { return dayTime_; }
    bindings::Architecture& getArchitecture() override { return architecture_; }
    // Two decimals in metres whatever the flag says, in line with getInMeters answering true.
    std::string localizeDimensions(float meters, bool) override {
        return QString::asprintf("%.2f m", static_cast<double>(meters)).toStdString();
    }

private:
    // The getters return references to these three members, so they hold only as long as the core
    // is lent.
    SettingsSampleSettings settings_;
    SettingsSampleDayTime dayTime_;
    SettingsSampleArchitecture architecture_;
};

class SettingsSample : public toolkit::ViewController {
public:
    // The mode is only stored here, since the card is built later, in viewDidLoad.
    explicit SettingsSample(bool mode3D) : mode3D_(mode3D) {}

protected:
    void viewDidLoad() override {
        setObjectName(mode3D_ ? QStringLiteral("Settings3D") : QStringLiteral("Settings2D"));
        paintSampleBackground(*this);

        // Lent before the card is made, because its constructor already reads the core. An
        // installed core takes precedence, and its values would then be shown.
        SampleCoreLoan<SettingsSampleCore> loan(std::make_unique<SettingsSampleCore>());
        auto* panel = new SettingsView(this);
        if (mode3D_) {
            // Selecting the segment is paired with an explicit call that switches the groups of
            // rows. The plan case sets only the index and keeps the groups as the card was built.
            panel->segmentedControl()->setSelectedIndex(1);
            panel->showSettingsGroups(false, true);
        } else {
            panel->segmentedControl()->setSelectedIndex(0);
        }
        panel->updateSpeedButtons();
        loan.giveBack();

        panel->setFixedWidth(kSettingsSampleWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kSettingsSampleMargin, kSettingsSampleMargin, kSettingsSampleMargin,
                                   kSettingsSampleMargin);
        // Centred across but with no vertical alignment, so the card takes the column's full
        // height between the 16-point margins.
        column->addWidget(panel, 1, Qt::AlignHCenter);
    }

private:
    bool mode3D_;
};

// Registered apart from the 3D rows, so each mode is a screen of its own with its own name.
const toolkit::ScreenRegistry::SampleRegistration
    kSettings2DSample(QStringLiteral("EditorPanels.Settings2D"), [](toolkit::Window& window) {
        window.setRootViewController(new SettingsSample(false));
    });
const toolkit::ScreenRegistry::SampleRegistration
    kSettings3DSample(QStringLiteral("EditorPanels.Settings3D"), [](toolkit::Window& window) {
        window.setRootViewController(new SettingsSample(true));
    });

} // namespace

} // namespace editorpanels
