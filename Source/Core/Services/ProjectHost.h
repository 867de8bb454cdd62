#pragma once
// What the projects ask of the application core above them: whether a project may be
// saved, the trophies that saving counts, and the loading, unloading and settings that
// opening and closing a project need. The application implements it and sets it
// on the project manager (ProjectManager::setHost); tests set a recording fake. Not owned
// by the manager. Main thread only.

#include <cstdint>
#include <string>

namespace core {

class Project;

class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // False for no project and for a tutorial project; true otherwise.
    virtual bool canSaveProject(const Project* project) = 0;
    // Raises the trophy's count to `value`.
    virtual void setTrophyValue(const std::string& id, std::int32_t value) = 0;

    // ---- Opening and closing the current project ----
    // True while an undoable command group is open: no project is opened then.
    virtual bool hasCommandGroup() = 0;
    // True while the open project holds an edit that its package does not: a save not made
    // yet or waiting for its retry, or a command group still open (a gesture under way).
    virtual bool hasUnsavedChanges() = 0;
    // Switches the catalogue back to its first browser.
    virtual void resetBrowser() = 0;
    // Loads the project's package into the scene; false when it could not be loaded.
    virtual bool loadProject(Project& project) = 0;
    // Saves the open project (where permitted), then unloads it.
    virtual void closeProject() = 0;
    // Writes the new-project template; its result.
    virtual bool createEmptyProjectTemplate() = 0;
    // The settings' index of the project to open at start, which saves the settings, and
    // one more save of the settings.
    virtual void setProjectIndexToLoadAtStart(int index) = 0;
    virtual void saveSettings() = 0;

    // ---- Start-up ----
    // True on the first launch: no settings file was read at start.
    virtual bool isFirstLaunch() = 0;
    // The product's name ("Velmora 3D"), which names the earlier projects folder.
    virtual std::string productName() = 0;

    // Counts `amount` more towards the trophy (where trophies are counted).
    virtual void incrementTrophy(const std::string& id, std::int32_t amount) = 0;

    // ---- The view the quantity reports measure in ----
    // The edition mode (EEditionModeState), the 3D camera's perspective state
    // (PerspectiveCameraState) and the visitor mode.
    struct QuantityViewState {
        std::int32_t editionMode = 0;
        std::int32_t perspectiveCameraState = 1;
        bool visitorMode = false;
    };
    virtual QuantityViewState quantityViewState() { return {}; }
    // Sets the edition mode (its dependants told only when it changes) and the perspective
    // state, and the visitor mode when it differs (through its change notification).
    virtual void setQuantityViewState(const QuantityViewState& /*state*/) {}
    // One application update with a time step of 0, which brings the entities' meshes up
    // to date.
    virtual void updateQuantityView() {}

    // ---- Captures ----
    // The current view written as an image to `path` (format from the extension); false
    // when nothing was written, and always where no view can be captured.
    virtual bool takeScreenshot(const std::string& /*path*/) { return false; }
};

} // namespace core
