// The screenshot harness's quantities screen, in its navigation stack as the shell
// presents it, over a small house: its materials list, its rooms list, and the detail of
// its living room. A stand-in core answers the two lists and formats the numbers; it
// stays lent while the window lives, since the rows read it whenever the table lays out.
#include <QCoreApplication>
#include <QObject>
#include <cmath>
#include <memory>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/MetreViewController.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

// Fills what the samples have in common. The roll counts are left at the struct's defaults, and
// the caller sets them where they apply.
bindings::MaterialQuantity sampleMaterial(const char* name, const char* category, float surface) {
    bindings::MaterialQuantity material;
    material.name = name;
    material.category = category;
    material.surface = surface;
    material.overlayColor = {255, 255, 255};
    return material;
}

class SampleQuantities : public bindings::ProjectManager {
public:
    // Fills the materials first, because the rooms pick theirs by position: 0 to 2 for the living
    // room, 3 for the kitchen, 4 for the outside. Reordering the list changes what each room
    // shows.
    SampleQuantities() {
        bindings::MaterialQuantity paper = sampleMaterial("papier_peint_lin_002", "PapiersPeint", 18.4f);
        // The only material with roll counts, and the two differ (4 and 5) so that they can be
        // told apart on screen.
        paper.rolls = 4.0f;
        paper.rollsJoined = 5.0f;
        materials_ = {sampleMaterial("blanc_001", "Peintures", 46.2f), paper,
                      sampleMaterial("parquet_022", "BoisEtParquet", 24.5f),
                      sampleMaterial("carrelage_blanc_001", "Carrelage", 8.3f),
                      sampleMaterial("pierre_calcaire_001", "Pierres", 3.1f)};
        // Must stay the first room, since the detail sample opens the row at position 0. Its floor
        // of 24.5 equals the parquet's surface, as the kitchen's 8.3 equals its tiles', which
        // keeps the two lists consistent.
        bindings::RoomQuantity living;
        living.name = "Living room";
        living.surface = 24.5f;
        living.ceilingSurface = 24.5f;
        living.wallSurface = 50.6f;
        living.materials = {materials_[0], materials_[1], materials_[2]};
        bindings::RoomQuantity kitchen;
        kitchen.name = "Kitchen";
        kitchen.surface = 8.3f;
        kitchen.ceilingSurface = 8.3f;
        kitchen.wallSurface = 29.4f;
        kitchen.materials = {materials_[3]};
        // Only walls are given here; floor and ceiling keep the struct's defaults.
        bindings::RoomQuantity outside;
        outside.name = "Outside";
        outside.wallSurface = 68.0f;
        outside.materials = {materials_[4]};
        rooms_ = {living, kitchen, outside};
    }
    // There is no current project, yet the two lists below still answer, as they come from the
    // members and not from a project.
    std::optional<bindings::Project> getCurrentProject() override { return std::nullopt; }
    std::vector<bindings::RoomQuantity> getCurrentProjectRoomsSurfaces() override { return rooms_; }
    std::vector<bindings::MaterialQuantity> getCurrentProjectMaterialsSurfaces() override {
        return materials_;
    }

private:
    std::vector<bindings::MaterialQuantity> materials_;
    std::vector<bindings::RoomQuantity> rooms_;
};

class SampleSettings : public bindings::Settings {
public:
    bool getInMeters() override { return true; }
};

class QuantitiesSampleCore : public bindings::Application {
public:
    QuantitiesSampleCore() : bindings::Application(NoCore{}) {}
    bindings::ProjectManager& getProjectManager() override { return projects_; }
    bindings::Settings& getSettings() override { return settings_; }
    // Forwards to the overload below, which ignores its flag, so both give the same text: 18.4
    // becomes "18.4 m²".
    std::string localizeAreaSize(float squareMeters) override { return localizeAreaSize(squareMeters, true); }
    std::string localizeAreaSize(float squareMeters, bool) override {
        return QString::number(squareMeters, 'f', 1).toStdString() + " m²";
    }
    // Without a format, QString::number keeps up to six significant digits and drops trailing
    // zeros: 5 gives "5 L" and 2.5 gives "2.5 L".
    std::string localizeLiquids(float liters) override {
        return QString::number(liters).toStdString() + " L";
    }
    std::string localizePaintPerformance(float squareMetersPerLiter) override {
        return QString::number(squareMetersPerLiter).toStdString() + " m²/L";
    }
    // An empty image for whatever name is asked, so no picture file is needed.
    platform::Image loadImage(const std::string&) override { return {}; }

private:
    SampleQuantities projects_;
    SampleSettings settings_;
};

// The loan, given back when the window goes.
class LoanHolder : public QObject {
public:
    // Being a child of the owner, it is deleted with it, and the member loan's destructor then
    // releases the core. A local loan would end when buildSample returns, while the rows still
    // need it.
    explicit LoanHolder(QObject* owner) : QObject(owner), loan_(std::make_unique<QuantitiesSampleCore>()) {}

private:
    SampleCoreLoan<QuantitiesSampleCore> loan_;
};

enum class Shown { Materials, Rooms, LivingRoom };

// Brings the window to one of three states, each reached from the one before: materials, then
// rooms, then the living room's detail.
void buildSample(toolkit::Window& window, Shown shown) {
    auto* screen = new MetreViewController();
    auto* navigation = new toolkit::NavigationController(screen);
    // Owned by the navigation controller through its parent, so the pointer is not kept. The core
    // is lent before the window receives the controller and is shown.
    new LoanHolder(navigation);
    window.setRootViewController(navigation);
    // Shown now, so that what follows comes after the screen's appearance.
    window.show();
    // Delivers the events that showing has queued, so the screen has settled before it is driven
    // below.
    QCoreApplication::processEvents();
    if (shown == Shown::Materials) return;
    // Setting the index is followed by a direct call to the touch handler, the two steps that a
    // tap would produce. The index comes first so that the handler finds the new selection.
    screen->segmentedControl()->setSelectedIndex(1);
    screen->segmentedControlTouched();
    // Needs the rooms list to be showing already, as the same position in the materials list would
    // be a different item.
    if (shown == Shown::LivingRoom) screen->didSelectItem(*screen->tableView(), toolkit::IndexPath{0, 0});
}

// As with the other two registrations, nothing is built until the callback is given a window.
const toolkit::ScreenRegistry::SampleRegistration
    kMaterialsSample(QStringLiteral("EditorPanels.QuantitiesMaterials"),
                     [](toolkit::Window& window) { buildSample(window, Shown::Materials); });
const toolkit::ScreenRegistry::SampleRegistration kRoomsSample(QStringLiteral("EditorPanels.QuantitiesRooms"),
                                                               [](toolkit::Window& window) {
                                                                   buildSample(window, Shown::Rooms);
                                                               });
const toolkit::ScreenRegistry::SampleRegistration
    kDetailSample(QStringLiteral("EditorPanels.QuantitiesRoomDetail"),
                  [](toolkit::Window& window) { buildSample(window, Shown::LivingRoom); });

} // namespace

} // namespace editorpanels
