#pragma once
// The application core as the entity tests and benchmarks need it: the architecture
// scene they hand it, an edition mode and a capturing mode that a test sets (stored
// values, read with dependency recording), and command groups kept exactly as the
// application keeps them, over an undo history of its own, the open group being the
// building's command group when a building is given. It counts the repaints asked for,
// and records the tutorial steps finished and the objects moved it is told of.
// The visitor flag is a stored value a test sets, the render target one it hands over.
//
// It serves the model (arch::ApplicationHost) and the engine (engine3D::EngineHost)
// as well, through two small adapters, so that a test registers one application for all
// three layers. Registered everywhere while it lives (in ModelServices, and with the
// engine and entity seams' setInstance). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Services/ApplicationHost.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {
class Architecture;
}

namespace engine3D {
class SceneNode;
}

namespace velmora_test {

class FakeEditorHost : public core::EditorHost, public utilities::PropertyOwner {
public:
    explicit FakeEditorHost(engine3D::ArchitectureScene* scene = nullptr);
    ~FakeEditorHost() override;

    // ---- core::EditorHost ----
    engine3D::ArchitectureScene* getArchitectureScene() override { return scene; }
    core::EEditionModeState editionMode() override { return mode.get(); }
    core::ECapturingMode capturingMode() override { return capturing.get(); }
    bool isExporting() override { return exporting.get(); }
    utilities::UndoCommandGroup* beginCommandGroup(const std::string& label, bool nested) override;
    void endCommandGroup() override;
    void cancelCommandGroup() override;
    void rollbackCommandGroup() override;
    void clearCommandGroup() override;
    bool hasCommandGroup() override { return !mOpen.empty(); }
    void requestRepaint() override { ++repaintRequests; }
    bool isInVisitorMode() override { return visitorMode.get(); }
    engine3D::RenderTarget* getRenderTarget() override { return renderTarget; }

    // The open groups, outermost first.
    const std::vector<utilities::UndoCommandGroup*>& openGroups() const { return mOpen; }
    // The building whose command group follows the open one (null when none is open).
    void setArchitecture(arch::Architecture* building);

    engine3D::ArchitectureScene* scene;
    utilities::BasicProperty<core::EEditionModeState, FakeEditorHost, &FakeEditorHost::emptySlot> mode{
        this, arch::eEditionModePlan};
    utilities::BasicProperty<core::ECapturingMode, FakeEditorHost, &FakeEditorHost::emptySlot> capturing{
        this, core::eCapturingNone};
    // The export flag a test sets.
    utilities::BasicProperty<bool, FakeEditorHost, &FakeEditorHost::emptySlot> exporting{this, false};
    // The undo history the top-level groups go on.
    utilities::UndoStack history;
    // How many times a top-level group was ended (each marks the project to be saved).
    int saveRequests = 0;
    // How many frames were asked for.
    int repaintRequests = 0;
    utilities::BasicProperty<bool, FakeEditorHost, &FakeEditorHost::emptySlot> visitorMode{this, false};
    // The application's render target as a test sets it; not owned.
    engine3D::RenderTarget* renderTarget = nullptr;

    // What the engine reads: the update flag, the rig node; and what it tells.
    bool updating = false;
    std::unique_ptr<engine3D::SceneNode> rigNode;
    std::vector<float> dayTimeNotifications;

    // ---- Scene registration, product name, undo ----
    // The scene set becomes the one the entities draw in.
    void setArchitectureScene(engine3D::ArchitectureScene* architectureScene) override {
        sceneCalls.push_back({"set", architectureScene});
        scene = architectureScene;
    }
    void addScene(engine3D::ArchitectureScene* added) override { sceneCalls.push_back({"add", added}); }
    void removeScene(engine3D::ArchitectureScene* removed) override {
        sceneCalls.push_back({"remove", removed});
    }
    std::string getProductName() override { return productName; }
    void undo() override { ++undos; }
    void redo() override { ++redos; }
    // The scene registrations heard, in order: "set", "add" or "remove" and the scene.
    struct SceneCall {
        std::string what;
        engine3D::ArchitectureScene* scene;
        bool operator==(const SceneCall& other) const = default;
    };
    std::vector<SceneCall> sceneCalls;
    std::string productName = "Velmora";
    int undos = 0;
    int redos = 0;

    // Every wall-dimension edit asked for, in order.
    struct WallCotationEdit {
        core::WallCotationEntity* entity;
        float length;
        float second;
        math::Vector3<float> position;
        bool start;
    };
    void editWallCotation(core::WallCotationEntity* entity, float length, float second,
                          const math::Vector3<float>& position, bool start) override {
        wallCotationEdits.push_back({entity, length, second, position, start});
    }
    std::vector<WallCotationEdit> wallCotationEdits;
    // ---- Tutorial ----
    // The step a test sets; every result a step was finished with, and every object moved.
    core::ETutorialStep getTutorialStep() override { return tutorialStep; }
    void tutorialStepFinished(core::ETutorialStepResult result) override { finishedSteps.push_back(result); }
    void objectMoved() override { ++objectsMoved; }
    core::ETutorialStep tutorialStep = core::eNoTutorialStep;
    std::vector<core::ETutorialStepResult> finishedSteps;
    int objectsMoved = 0;

private:
    class ModelApplication : public arch::ApplicationHost {
    public:
        explicit ModelApplication(FakeEditorHost& host) : mHost(host) {}
        void beginCommandGroup(const std::string& label, bool nested) override {
            mHost.beginCommandGroup(label, nested);
        }
        void endCommandGroup() override { mHost.endCommandGroup(); }
        void cancelCommandGroup() override { mHost.cancelCommandGroup(); }
        void clearCommandGroup() override { mHost.clearCommandGroup(); }
        arch::EditionMode editionMode() override { return mHost.editionMode(); }

    private:
        FakeEditorHost& mHost;
    };

    class EngineApplication : public engine3D::EngineHost {
    public:
        explicit EngineApplication(FakeEditorHost& host) : mHost(host) {}
        bool isUpdating() const override { return mHost.updating; }
        std::int32_t getEditionModeState() const override { return mHost.mode.mutableValue(); }
        engine3D::SceneNode* getCameraRigNode() const override { return mHost.rigNode.get(); }
        void notifyDayTimeSimulationFactorChanged(float seconds) override {
            mHost.dayTimeNotifications.push_back(seconds);
        }

    private:
        FakeEditorHost& mHost;
    };

    // The group the open one was pushed into, or the history.
    utilities::UndoCommandGroup& enclosing();
    void followOpenGroup();

    std::vector<utilities::UndoCommandGroup*> mOpen;
    arch::Architecture* mArchitecture = nullptr;
    ModelApplication mModelApplication{*this};
    EngineApplication mEngineApplication{*this};

public:
    // Counts the requests to end a pending wall-dimension edit.
    void finishWallCotationEdition() override { ++wallCotationEditionsFinished; }
    int wallCotationEditionsFinished = 0;

    // The tool and browser changes told, in order ("tool" or "browser", the new id).
    struct Change {
        std::string what;
        int id;
        bool operator==(const Change& other) const = default;
    };
    std::vector<Change> changes;
    void notifyCurrentToolChanged(int tool) override { changes.push_back({"tool", tool}); }
    void notifyCurrentBrowserChanged(int browser) override { changes.push_back({"browser", browser}); }
    // Routed to the tool manager as the application routes them (nothing without one).
    void switchCurrentTool(int tool) override;
    void switchCurrentBrowser(int browser) override;
    void switchToolIfDifferent(int tool) override;
    void switchBrowserIfDifferent(int browser) override;
    void switchToDefaultTool() override;
    // ---- Picking ----
    // Every question is recorded; `picker`, when a test sets it, answers (unit tests script
    // results, the editing harness picks in its scene).
    using PickResults = std::vector<std::unique_ptr<engine3D::WeightedPickResult>>;
    struct PickQuestion {
        int x;
        int y;
        math::Rect<int> area;
        bool operator==(const PickQuestion&) const = default;
    };
    void pickSubEntity(int x, int y, const math::Rect<int>& area, PickResults& results) override {
        pickQuestions.push_back({x, y, area});
        if (picker) picker(x, y, area, results);
    }
    std::function<void(int, int, const math::Rect<int>&, PickResults&)> picker;
    std::vector<PickQuestion> pickQuestions;
    // ---- The pipette's notifications ----
    // Every one told, in order, as text: "material <name>", "pickers <a> <b>" and
    // "colour <r> <g> <b>", numbers printed as whole numbers. `onPickNotification`, when a
    // test sets it, runs after each one is recorded (a listener reading values back).
    void lastPickedMaterialChanged(const std::string& name) override { heardPick("material " + name); }
    void lastPickedOverlayColorChanged(const math::Vector2<float>& pickers) override {
        heardPick("pickers " + std::to_string(static_cast<int>(pickers.x)) + " " +
                  std::to_string(static_cast<int>(pickers.y)));
    }
    void lastPickedOverlayColorIOSChanged(const math::Vector3<float>& colour) override {
        heardPick("colour " + std::to_string(static_cast<int>(colour.x)) + " " +
                  std::to_string(static_cast<int>(colour.y)) + " " +
                  std::to_string(static_cast<int>(colour.z)));
    }
    void heardPick(const std::string& note) {
        pickNotifications.push_back(note);
        if (onPickNotification) onPickNotification(note);
    }
    std::vector<std::string> pickNotifications;
    std::function<void(const std::string&)> onPickNotification;
    // ---- Frames ----
    // The frame count a test (or the harness's input) moves on.
    std::int64_t getFrameCount() override { return frameCount; }
    std::int64_t frameCount = 0;
    // ---- Object dimension editor ----
    // Every show or hide of the distance editor, in order.
    struct CotationEdition {
        core::Entity* entity;
        math::Vector3<float> position;
        bool shown;
        float value;
        float rangeMax;
    };
    void setCotationEdition(core::Entity* entity, const math::Vector3<float>& position, bool shown,
                            float value, float rangeMax) override {
        cotationEditions.push_back({entity, position, shown, value, rangeMax});
    }
    std::vector<CotationEdition> cotationEditions;
    // ---- Grip notifications ----
    // Every one told, in order: "objectRotated", "objectScaled" or "roofScaled".
    void objectRotated() override { gripNotifications.push_back("objectRotated"); }
    void objectScaled() override { gripNotifications.push_back("objectScaled"); }
    void roofScaled() override { gripNotifications.push_back("roofScaled"); }
    std::vector<std::string> gripNotifications;
    // ---- Entity picking ----
    // Every question is counted; `entityPicker`, when set, answers (the editing harness
    // picks in its scene).
    using EntityPicker =
        std::function<void(int, int, const math::Rect<int>&, const std::vector<core::Entity*>&,
                           const std::function<bool(engine3D::Renderable*)>&, PickResults&)>;
    void pickEntity(int x, int y, const math::Rect<int>& area, const std::vector<core::Entity*>& excluded,
                    const std::function<bool(engine3D::Renderable*)>& filter, PickResults& results) override {
        ++entityPicks;
        if (entityPicker) entityPicker(x, y, area, excluded, filter, results);
    }
    EntityPicker entityPicker;
    int entityPicks = 0;
    // ---- Roof lowering ----
    // Every one told, in order: "roofLowered" or "roofLoweredFailed".
    void roofLowered() override { roofNotifications.push_back("roofLowered"); }
    void roofLoweredFailed() override { roofNotifications.push_back("roofLoweredFailed"); }
    std::vector<std::string> roofNotifications;
    // ---- Material drags ----
    // The overlay colour a test sets, and the materials dropped that were told.
    math::Vector3<float> overlayColor() override { return overlay; }
    math::Vector3<float> overlay{-1.0f, -1.0f, -1.0f};
    void notifyMaterialDropped() override { ++materialsDropped; }
    int materialsDropped = 0;
};

} // namespace velmora_test
