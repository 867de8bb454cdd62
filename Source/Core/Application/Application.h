#pragma once
// The one object at the top of the core. It keeps the application-wide state (edition
// mode, visitor mode, the current storey index, the storey count and the indoor area, the
// open command group, the device state), holds the list of application listeners through
// which the core reports to the user interface, runs the per-frame update, owns the undo
// history and the command groups through which the model is edited, and decides when the
// current project is saved.
//
// It answers the layers below it: the entities and tools (EditorHost), the projects
// (ProjectHost), the model (modelHost()) and the engine (engineHost()); start-up registers
// those faces. The managers it drives (scene, tools, contextual menu, projects) are reached
// through their process-wide instances. The scene's repaints and trophy reports reach it
// as its DayTimeHost; it forwards the trophies to core::Trophies.
//
// Saving: closing a top-level command group, undo and redo mark the current project to be
// saved (never a tutorial project, and only while a site is open); the next update writes
// it. A write that fails keeps the mark and is tried again by the update no sooner than one
// second later.
//
// One per process: the constructor makes it getInstance() (and creates the logger, named
// "Tervane", and the undo history), the destructor clears it. Main thread only.
//
// The .cpp is split by topic: Application.cpp (construction, accessors, listeners),
// ApplicationCommandGroups.cpp (command groups, undo), ApplicationFrame.cpp (the update
// and its bindings), ApplicationSaving.cpp (the saving rule), ApplicationHosts.cpp (the
// faces given to the layers below), ApplicationFavorites.cpp (favourites and the
// application data files).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Architecture/ArchitectureListener.h"
#include "Architecture/Id.h"
#include "Core/Application/ApplicationPlatformHooks.h"
#include "Core/Application/CameraManagerListener.h"
#include "Core/Application/DateTimerListener.h"
#include "Core/Application/OnlineDatabaseListener.h"
#include "Core/Catalogue/CatalogueFavoriteObjects.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/Services/EEditionModeState.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/ProjectHost.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Math/Units.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Platform/ApplicationHooks.h"
#include "Platform/Clock.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {
class Architecture;
class Wall;
enum EWallSide : std::int32_t;
} // namespace arch

namespace engine3D {
class EngineResourceLoader;
class PickLayer;
class RenderEngine;
class RenderTarget;
class Scene;
class Viewport;
} // namespace engine3D

namespace platform {
class Logger;
class ResourceLocator;
} // namespace platform

namespace utilities {
class Profiler;
} // namespace utilities

namespace core {

class ArchitectureSite;
class CameraManager;
class ContextualMenuInterface;
class DayTimeManager;
class DeveloperModule;
class GUIManager;
class Localization;
class ObjectBooleanManager;
class OnlineDatabase;
class SceneManager;
class SkinManager;
class ToolManager;
class ObjectCotationEntity;
class ObjectEntity;
class ModelUploadService;
class VRCheckObjects;
class Project;
class ProjectManager;
class Settings;
class SettingsRelay;
class ThumbnailManager;
class Trophies;
class TemporaryHistory;

class Application : public arch::ArchitectureListener,
                    public EditorHost,
                    public ProjectHost,
                    public utilities::UndoStackListener,
                    public utilities::PropertyOwner,
                    public OnlineDatabaseListener,
                    public DayTimeHost,
                    public CameraManagerListener,
                    public DateTimerListener {
public:
    // A failed save is tried again by the update no sooner than this after the failure.
    static constexpr std::chrono::seconds kSaveRetryDelay{1};
    // Storeys whose altitude lies this close to the current altitude count as current.
    static constexpr float kStoreyAltitudeTolerance = math::kLengthTolerance;

    // Needs the platform facade (for the start-up log lines). Becomes getInstance().
    Application();
    // Deletes the undo history and the logger; getInstance() is null afterwards.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance() { return sInstance; }

    // ---- Listeners (Application.cpp) ----
    // Appends (never inserts); removing sets the first equal entry to null, and every
    // broadcast erases the null entries once its walk is over.
    void addListener(ApplicationListener* listener) override;
    void removeListener(ApplicationListener* listener) override;
    const std::vector<ApplicationListener*>& listeners() const { return mListeners; }

    // ---- Accessors ----
    ProjectManager* getProjectManager() const;
    ContextualMenuInterface* getContextualMenuInterface() const;
    DayTimeManager* getDayTimeManager() const;
    // The building of the scene manager's current site; null when none.
    arch::Architecture* getCurrentArchitecture() const;
    // The editor's context: this application as the host, the scene manager and the tool
    // manager once the start-up made them (null before and after). The tools and the
    // contextual menu are made over it.
    EditorContext& editorContext() { return mContext; }
    // What the start-up made, for the bridge; each null before it is made and after it goes.
    ToolManager* getToolManager() const;
    SceneManager* getSceneManager() const;
    CameraManager* getCameraManager() const;
    OnlineDatabase* getOnlineDatabase() const;
    SkinManager* getSkinManager() const;
    const Localization* getLocalization() const;
    // The user's trophies, made by preInitialize; null before and after.
    Trophies* getTrophies() const;
    bool isInitialized() const { return mInitialized; }
    // The bridge calls it after every drawn frame.
    void onFrameSwapped() { ++frameCount; }
    bool isMultisamplingAvailable() const { return true; }
    utilities::UndoStack& undoStack() { return *mUndoStack; }

    // ---- Frame (ApplicationFrame.cpp) ----
    // The current storey index, storey count and indoor area brought up to date; the
    // pending save; each listener's update; the scene manager's update; the contextual
    // menu's update. A call made while an update runs returns at once.
    void update(float frameTime);
    bool isUpdating() const { return mUpdating; }

    // ---- Command groups and undo (ApplicationCommandGroups.cpp) ----
    utilities::UndoCommandGroup* beginCommandGroup(const std::string& label, bool nested) override;
    void endCommandGroup() override;
    void cancelCommandGroup() override;
    void rollbackCommandGroup() override;
    void clearCommandGroup() override;
    bool hasCommandGroup() override;
    // Neither changes anything while a command group is open.
    void undo() override;
    void redo() override;
    // False while a command group is open.
    bool isUndoable() override;
    bool isRedoable() override;
    // Slot 8, then slot 9 (each its own walk).
    void notifyUndoRedoChanged() override;
    // Removes and deletes the newest command of the history without undoing it (its
    // maker has undone it already), then notifies as notifyUndoRedoChanged.
    void discardLastCommand();
    // Sets toBeSaved when the current project may be saved and a site is open.
    void markToBeSaved();
    void requestRepaint() override;

    // ---- Saving (ApplicationSaving.cpp) ----
    // A project may be saved unless there is none or it is a tutorial project.
    bool canSaveProject(const Project* project) override;
    bool canSaveCurrentProject();
    // toBeSaved (a save not made yet, or failed and waiting for its retry) or an open group.
    bool hasUnsavedChanges() override;
    // saveProject(false) when the current project may be saved. The flag has no effect.
    void saveCurrentProject(bool flag);
    // Nothing while a project loads, nor (unless skipRule) for a project that may not be
    // saved; otherwise the current project's package is written, and toBeSaved cleared
    // when the write succeeded.
    void saveProject(bool skipRule, bool flag);
    // The time source of the save retry; the steady clock by default. Not owned.
    void setClock(const platform::Clock* clock) { mClock = clock; }

    // ---- EditorHost ----
    engine3D::ArchitectureScene* getArchitectureScene() override { return architectureScene; }
    void setArchitectureScene(engine3D::ArchitectureScene* scene) override { architectureScene = scene; }
    EEditionModeState editionMode() override { return editionModeState.get(); }
    // The thumbnail manager's, read with dependency recording; none without one.
    ECapturingMode capturingMode() override;
    bool isExporting() override { return exportMode.get(); }
    bool isInVisitorMode() override { return isInVisitorModeProperty.get(); }
    engine3D::RenderTarget* getRenderTarget() override { return mRenderTarget.get(); }
    std::string getProductName() override { return kProductName; }
    std::int64_t getFrameCount() override { return static_cast<std::int64_t>(frameCount); }
    // The architecture scene's picking, at the platform's screen density (ApplicationPicking.cpp).
    void pickSubEntity(int x, int y, const math::Rect<int>& area,
                       std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& results) override;
    void pickEntity(int x, int y, const math::Rect<int>& area, const std::vector<Entity*>& excluded,
                    const std::function<bool(engine3D::Renderable*)>& filter,
                    std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& results) override;

    // ---- ProjectHost (ApplicationHosts.cpp) ----
    void setTrophyValue(const std::string& id, std::int32_t value) override;
    void resetBrowser() override;
    void closeProject() override;
    bool createEmptyProjectTemplate() override;
    void setProjectIndexToLoadAtStart(int index) override;
    void saveSettings() override;
    bool isFirstLaunch() override { return !settingsFileRead; }
    std::string productName() override { return kProductName; }
    // Also the scene's (DayTimeHost): the trophies' counting, forwarded to core::Trophies.
    void incrementTrophy(const std::string& id, std::int32_t amount) override;

    // ---- DayTimeHost: the trophies the scene reports (ApplicationHosts.cpp) ----
    void incrementTrophyIfEnabled(const std::string& trophy) override;
    int trophyValue(const std::string& trophy) override;

    // ---- The faces given to the model and the engine (ApplicationHosts.cpp) ----
    // ---- Start-up ----
    // The three phases, in this order: the objects that need no GL context; the render
    // engine (the GL context current); then the render target of the window's size and
    // every manager of the editor, ending with isInitialized. Each step logs its name at
    // DEBUG ("start-up: <step>").
    void preInitialize();
    void renderEngineInitialize();
    void initialize(int width, int height);
    // The square sizes of the shadow maps made at start-up: the first at most 2048 (the
    // driver's texture limit), one of 1024 for each further shadow; none without support.
    static std::vector<int> shadowMapSizes(bool supported, int maxTextureSize, int maxShadows);
    // Makes the model-service uploader of the start; none is made while unset.
    static void setUploaderFactory(std::function<std::unique_ptr<ModelUploadService>()> factory);
    // Resizes the render target; nothing before initialize has made it.
    void setRenderWindowSize(int width, int height);
    // Logs, then only the first call records the answer, asks for a repaint and tells the
    // listeners.
    void setAppTrackingTransparencyResponded();
    // The objects told of the light-scattering, ambient-occlusion and multisampling
    // settings (the scenes register here).
    void addRenderSettingsReceiver(engine3D::Scene* receiver);
    void removeRenderSettingsReceiver(engine3D::Scene* receiver);
    const std::vector<engine3D::Scene*>& renderSettingsReceivers() const { return mRenderSettingsReceivers; }
    void addScene(engine3D::ArchitectureScene* scene) override;
    void removeScene(engine3D::ArchitectureScene* scene) override;
    // The new-project template's path: "empty_project.vmra" beside the projects folder.
    static std::string emptyProjectTemplatePath();
    // The online update has finished: the catalogue is read again.
    void updateInProgressChanged(bool inProgress) override;
    // Reads the catalogue from the shipped "/Database" folder with the device language, then
    // the favourite objects against it.
    void initializeDatabase();

    arch::ApplicationHost& modelHost() { return mModelHost; }
    engine3D::EngineHost& engineHost() { return mEngineHost; }

    static constexpr const char* kProductName = "Velmora 3D";

    // ---- State ----
    // The result of reading the settings file at start-up.
    bool settingsFileRead = false;
    // Set while a project loads; no save writes anything meanwhile.
    bool isLoadingProject = false;
    // A finished top-level command group (or undo, redo) marked the project for saving.
    bool toBeSaved = false;
    // The last device state (0 suspended, 1 hidden, 2 inactive, 3 active); -1 at start.
    int applicationDeviceState = -1;
    bool appTrackingTransparencyResponded = false;
    std::uint64_t frameCount = 0;
    // The 3D camera's heading, in degrees.
    float compassCameraOrientation = 0.0f;
    // The pipette's overlay colour (0 to 255 each); -1 for none.
    float overlayColorValue[3] = {-1.0f, -1.0f, -1.0f};
    // The guided tutorial's step in progress (eNone).
    int tutorialStep = 0;
    // The outcome of the last wall dimension edit (no move).
    int wallCotationEditionValidity = 8;
    // The object dimension being edited, its editor's visibility, screen position, value
    // and largest value.
    ObjectCotationEntity* editedObjectCotation = nullptr;
    bool objectCotationEditionVisible = false;
    float objectCotationEditionPosition[2] = {0.0f, 0.0f};
    float objectCotationEditionValue = 0.0f;
    float objectCotationEditionMaximum = 0.0f;
    // The wall dimension being edited: the node lists at its ends, its original length,
    // its direction and its screen offset.
    std::vector<arch::Id> editedCotationFirstNodeLists;
    std::vector<arch::Id> editedCotationSecondNodeLists;
    float mEditedCotationOriginalDimension = 0.0f;
    float editedCotationDirection[2] = {0.0f, 0.0f};
    float editedCotationScreenOffset[2] = {0.0f, 0.0f};
    // Set by the scene manager when it creates its scene.
    engine3D::ArchitectureScene* architectureScene = nullptr;
    // The last tracer message (localised) and the message indicator.
    std::string tracerMessage;
    bool messageState = false;

private:
    class ModelHost : public arch::ApplicationHost {
    public:
        explicit ModelHost(Application& application) : mApplication(application) {}
        void beginCommandGroup(const std::string& text, bool nested) override {
            mApplication.beginCommandGroup(text, nested);
        }
        void endCommandGroup() override { mApplication.endCommandGroup(); }
        void cancelCommandGroup() override { mApplication.cancelCommandGroup(); }
        void clearCommandGroup() override { mApplication.clearCommandGroup(); }
        arch::EditionMode editionMode() override { return mApplication.editionMode(); }

    private:
        Application& mApplication;
    };

    class EngineHost : public engine3D::EngineHost {
    public:
        explicit EngineHost(Application& application) : mApplication(application) {}
        bool isUpdating() const override { return mApplication.mUpdating; }
        std::int32_t getEditionModeState() const override {
            return static_cast<std::int32_t>(mApplication.editionModeState.mutableValue());
        }
        engine3D::SceneNode* getCameraRigNode() const override;
        void notifyDayTimeSimulationFactorChanged(float seconds) override;

    private:
        Application& mApplication;
    };

    static inline Application* sInstance = nullptr;

    // Calls `notify` on every non-null listener in list order; the outermost walk then
    // erases the null entries (a nested walk leaves them, so no walk loses its place).
    template <typename F> void broadcast(F&& notify) {
        ++mBroadcastDepth;
        for (std::size_t i = 0; i < mListeners.size(); ++i)
            if (ApplicationListener* listener = mListeners[i]) notify(*listener);
        endBroadcast();
    }
    void endBroadcast();

    // The open group leaves: its parent group becomes the open one, or none for a
    // top-level group. Returns the group that was open.
    utilities::UndoCommandGroup* leaveOpenGroup();
    // The current building's command group follows currentCommandGroup.
    void followOpenGroup();
    ArchitectureSite* currentSite() const;
    bool saveRetryDue() const;

    // Bindings and change members of the properties below.
    int currentStoreyIndexBinding();
    int storeyCountBinding();
    float indoorAreaSizeBinding();
    void onCurrentStoreyIndexChanged();
    void onStoreyCountBindingChanged();
    void onIndoorAreaSizeChanged();
    void onEditionModeStateChanged();
    void onIsInVisitorModeChanged();

    std::unique_ptr<platform::Logger> mLogger;
    std::unique_ptr<utilities::UndoStack> mUndoStack;
    std::vector<ApplicationListener*> mListeners;
    int mBroadcastDepth = 0;
    bool mUpdating = false;
    bool mInitialized = false;
    const platform::Clock* mClock = &platform::Clock::steady();
    // When the last write of the package failed; none after a success.
    std::optional<platform::Clock::TimePoint> mSaveFailedAt;
    ModelHost mModelHost{*this};
    std::vector<engine3D::Scene*> mRenderSettingsReceivers;

    // The objects the start-up makes, in the order it makes them; they go in the reverse
    // order with the application.
    struct Owned;
    struct OwnedDeleter {
        void operator()(Owned* owned) const;
    };
    void releaseStartupObjects();
    // Outlives what the start-up makes over it.
    EditorContext mContext;
    std::unique_ptr<Owned, OwnedDeleter> mOwned;
    std::unique_ptr<engine3D::RenderTarget> mRenderTarget;
    EngineHost mEngineHost{*this};
    // What the virtual-reality check reads of the current storey's objects, kept between
    // checks (ApplicationExportsVR.cpp); made by the first check.
    std::unique_ptr<VRCheckObjects> mVRCheckObjects;

public:
    // ---- Properties ----
    utilities::BasicProperty<EEditionModeState, Application, &Application::onEditionModeStateChanged>
        editionModeState{this, arch::eEditionModePlan};
    // Visitor mode: the default tool is the idle tool instead of the selection tool.
    utilities::BasicProperty<bool, Application, &Application::onIsInVisitorModeChanged>
        isInVisitorModeProperty{this, false};
    // The index of the current storey among the building's storeys, -1 when none.
    utilities::Property<int, Application, &Application::currentStoreyIndexBinding,
                        &Application::onCurrentStoreyIndexChanged>
        currentStoreyIndex{this};
    // The number of storeys, 0 without a building.
    utilities::Property<int, Application, &Application::storeyCountBinding,
                        &Application::onStoreyCountBindingChanged>
        storeyCount{this};
    // The current building's indoor area; kept while the selection tool holds a pressed
    // entity (a drag in progress).
    utilities::Property<float, Application, &Application::indoorAreaSizeBinding,
                        &Application::onIndoorAreaSizeChanged>
        indoorAreaSize{this};
    // True only while a 3D-model export runs.
    utilities::BasicProperty<bool, Application, &Application::emptySlot> exportMode{this, false};
    // The open command group, null when none.
    utilities::BasicProperty<utilities::UndoCommandGroup*, Application, &Application::emptySlot>
        currentCommandGroup{this, nullptr};
    // The control points at the two ends of the wall dimension being edited.
    utilities::BasicProperty<std::vector<arch::Id>, Application, &Application::emptySlot>
        editedWallCotationFirstIds{this, {}};
    utilities::BasicProperty<std::vector<arch::Id>, Application, &Application::emptySlot>
        editedWallCotationSecondIds{this, {}};

    // ---- Settings (ApplicationStartup.cpp) ----
    // The settings made by preInitialize; null before.
    Settings* getSettings() const;
    // Level 0 always; level 1 when the renderer can draw the cel-shading effect; no other.
    bool isCelShadingLevelAccepted(int level) const;

    // ---- Favourites and the application data files (ApplicationFavorites.cpp) ----
    // Each list lives here and in a file of the facade's backup folder: the favourite
    // materials in "application.data", the favourite objects in "favorites-objets.data",
    // the versions whose what's-new pop-up was seen in "whatsnew.dat". Every change is
    // written at once, through a temporary file renamed into place.
    static constexpr const char* kApplicationDataFile = "application.data";
    static constexpr const char* kFavoriteObjectsFile = "favorites-objets.data";
    static constexpr const char* kWhatsNewFile = "whatsnew.dat";
    // A larger data file is refused as unreadable.
    static constexpr std::uintmax_t kMaxDataFileSize = std::uintmax_t(16) << 20;

    // The favourite materials from "application.data" (first copied from the internal
    // storage folder when only that folder has it); empty when the file is missing or
    // cannot be read or parsed (an error pop-up says which).
    void loadApplicationData();
    // Writes favoriteMaterials; a failure shows the pop-up that asks to free disk space.
    void saveApplicationData();
    // `color`: red, green, blue from 0 to 1, kept times 255; a red of exactly -1 is a
    // favourite without colour, kept as (-1, -1, -1). `indexes`: the colour-picker and
    // contrast-picker positions. Nothing when the same id and colour is a favourite.
    void addFavoriteMaterial(const std::string& id, const math::Vector3<float>& color,
                             const math::Vector2<float>& indexes);
    void removeFavoriteMaterial(const std::string& id, const math::Vector3<float>& color);
    // The position of the first favourite of that id whose colour, truncated to whole
    // 0-255 steps, equals `color` times 255 truncated; a red of exactly -1 asks for a
    // favourite without colour (-1, -1, -1). -1 when none.
    int isFavoriteMaterial(const std::string& id, const math::Vector3<float>& color) const;

    // Once the catalogue is loaded: the favourite objects the catalogue still has, from
    // "favorites-objets.data"; also registers the list with the catalogue.
    void loadFavoriteObjects();
    void saveFavoriteObjects();
    // Only an object of the catalogue becomes a favourite.
    void addFavoriteObject(const std::string& id);
    // Rewrites the file whenever the catalogue has the object, a favourite or not.
    void removeFavoriteObject(const std::string& id);
    int isFavoriteObject(const std::string& id) const;

    // The versions listed in "whatsnew.dat".
    void loadWhatsNew();
    // Takes over the favourites of the previous generation's "user.sqlite" once: the file
    // is deleted after a complete read, and kept (to be read again at the next start)
    // when it cannot be opened, queried or read to its end.
    void importV2Favorites();

    // The favourite materials, in the order they were added.
    std::vector<MaterialInformation> favoriteMaterials;
    // The catalogue ids of the favourite objects, in the order they were added.
    std::vector<std::string> favoriteObjects;
    std::vector<std::string> whatsNewVersions;

    // ---- Project unloading and device states (ApplicationDeviceStates.cpp) ----
    // Empties the scene before a load or when the project is closed: the browser closed and
    // the selection cleared, the project saved (not while suspended), the default tool, the
    // sites closed, the history emptied (slots 8 and 9), then slot 39. The flag is passed
    // on to the save.
    void unloadProject(bool flag = false);
    // The device's life-cycle state (0 suspended, 1 hidden, 2 inactive, 3 active), as the
    // platform reports it; slot 7 with the previous and the new state.
    void setApplicationDeviceState(int state);
    // Slot 32; nothing is freed here.
    void onMemoryWarning();
    // Requests the tool only when it is not the current one (nothing without a tool manager).
    void switchToTool(int tool);
    // Tool 0 in visitor mode, else tool 1.
    void switchToDefaultTool() override;
    // On suspension the application waits for the current project's upload: it asks the
    // facade whether a cloud save is still running at most this many times, this far apart
    // on the main-thread queue's clock.
    static constexpr int kCloudWaitPolls = 50;
    static constexpr std::chrono::milliseconds kCloudWaitStep{100};
    // Closes any object dimension editor: no edited dimension, not shown; slot 25.
    void hideCotationEdition();

private:
    // The face the catalogue lists its favourite-object categories through: the ids most
    // recently added first.
    class FavoriteObjectsFace : public CatalogueFavoriteObjects {
    public:
        explicit FavoriteObjectsFace(Application& application) : mApplication(application) {}
        std::vector<std::string> getFavoriteObjectIds() override;

    private:
        Application& mApplication;
    };
    FavoriteObjectsFace mFavoriteObjectsFace{*this};

public:
    // ---- Opening a project (ApplicationProjectLoading.cpp, ApplicationPackageUpgrade.cpp) ----
    // The current scene emptied, then the package's scene state read, brought up to the
    // current layout, built, tidied and shown in its saved view. A package over one of the
    // archive limits is refused unread, as one that cannot be opened. On failure (an error
    // pop-up, or the scene's own warning for a newer version) nothing is told to the
    // listeners and isLoadingProject stays set, so that nothing is saved until a load
    // succeeds.
    bool loadProject(Project& project) override;
    // Legacy PNG and JPEG entries become WebP (their material pointed at the new name), then
    // loose WebP entries move to "Plans/plan.webp" or under "Textures/".
    void upgradeProjectPackage(Project& project);
    // Once the scene is built: wall runs of fewer than two nodes go, the plan image goes when
    // the current storey has no plan, and so do the material files nothing uses (walls,
    // objects, rooms, the ground, the favourites) with the textures only they use.
    void cleanLoadedProject(Project& project);
    // The switch to the 3D view (state 3); nothing while switching already, nor, unless
    // forced, in the 3D view.
    void activateEditionMode3D(bool force);
    // The switch to the plan view (state 4), the browser 4 closed first; nothing while
    // switching already, nor, unless forced, in the plan view.
    void activateEditionMode2D(bool force);
    // ---- Editing services (ApplicationEditing*.cpp) ----
    // Modes and storeys (ApplicationEditingModes.cpp).
    // In the plan view the 3D view, ending a wall dimension edit; in the 3D view the plan
    // view; nothing while switching.
    void toggleEditionMode() override;
    // The first storey, in the building's order, above the current one becomes current (the
    // tutorial project hears slot 50); true, also when none is above.
    bool changeCurrentStoreyUpper() override;
    // The last storey below the current one becomes current (tutorial project: slot 51).
    void changeCurrentStoreyLower() override;
    // That storey of the building becomes current; nothing for an index out of range.
    void setCurrentStoreyByIndex(int index);
    // The current site's storey altitude (metres); 0 without a site.
    float getCurrentStoreyAltitude() const;
    // The tool manager requests the tool; closes the browser, then requests `browser`.
    void switchCurrentTool(int tool) override;
    void switchCurrentBrowser(int browser) override;
    // Closes the browser and requests `browser` only when another one is current.
    void resetBrowser(int browser);
    // Slots 37 and 38.
    void notifyCurrentToolChanged(int tool) override;
    void notifyCurrentBrowserChanged(int browser) override;
    void switchToolIfDifferent(int tool) override { switchToTool(tool); }
    void switchBrowserIfDifferent(int browser) override { resetBrowser(browser); }

    // The guided tutorial (ApplicationEditingTutorial.cpp).
    // The names the log lines give the steps and the results ("eGo2D", "eSuccess"); "?"
    // for a number outside the tables.
    static const char* tutorialStepName(int step);
    static const char* tutorialStepResultName(int result);
    static const char* validityName(int validity);
    void beginTutorialStep(int step);
    ETutorialStep getTutorialStep() override { return static_cast<ETutorialStep>(tutorialStep); }
    // Only in the tutorial project: logged, then slot 44 with the step and the result.
    void tutorialStepFinished(ETutorialStepResult result) override;
    // Logged, then slot 45.
    void onRoomCotationEdited(int validity);
    // Slots 46 to 49 and 52 to 54 (their callers send them in the tutorial project only).
    void notifyObjectMoved();
    void notifyObjectRotated();
    void notifyObjectScaled();
    void notifyMaterialDroped();
    void notifyRoofScaled();
    void notifyRoofLowered();
    void notifyRoofLoweredFailed();
    void objectMoved() override { notifyObjectMoved(); }
    void objectRotated() override { notifyObjectRotated(); }
    void objectScaled() override { notifyObjectScaled(); }
    void notifyMaterialDropped() override { notifyMaterialDroped(); }
    void roofScaled() override { notifyRoofScaled(); }
    void roofLowered() override { notifyRoofLowered(); }
    void roofLoweredFailed() override { notifyRoofLoweredFailed(); }

    // The pipette, the plan orientation, the compass and the messages
    // (ApplicationEditingRelays.cpp).
    // Slots 21, 22 and 23, each with a copy of the value.
    void setLastPickedMaterial(const std::string& material);
    void setLastPickedOverlayPickers(float colorPicker, float contrastPicker);
    void setLastPickedOverlayColor(float red, float green, float blue);
    void lastPickedMaterialChanged(const std::string& name) override { setLastPickedMaterial(name); }
    void lastPickedOverlayColorChanged(const math::Vector2<float>& pickers) override {
        setLastPickedOverlayPickers(pickers.x, pickers.y);
    }
    void lastPickedOverlayColorIOSChanged(const math::Vector3<float>& colour) override {
        setLastPickedOverlayColor(colour.x, colour.y, colour.z);
    }
    // The pipette's last pick while it is the current tool (7); "" and (-1, -1, -1) else.
    std::string getLastMaterialPicked() const;
    math::Vector3<float> getLastOverlayColorIOSPicked() const;
    // The overlay colour the bridge set for material drags; (-1, -1, -1) until it does.
    math::Vector3<float> overlayColor() override {
        return {overlayColorValue[0], overlayColorValue[1], overlayColorValue[2]};
    }
    // A change above 0.001 degrees turns the plan, asks for a repaint and sends slot 20.
    void setPlanOrientation(float orientation);
    float getCompassCameraOrientation() const { return compassCameraOrientation; }
    // The compass follows the camera: its heading from north (degrees, positive towards
    // -x), slot 19. Nothing without a site.
    void cameraTransformChanged(const math::Transform3<float>& transform) override;
    // A length in centimetres on the screen, in pixels, at the platform's density and scale.
    float centimetersToPixels(float centimeters) override;
    // Stored; a non-empty text is sent (slot 35).
    void setTracerMessage(const std::string& text);
    // Stored and sent (slot 36).
    void setMessageState(bool state);
    void setMessage(const std::string& text) override { setTracerMessage(text); }
    void setMessageFlag(bool flag) override { setMessageState(flag); }
    // Slot 28 with a null application.
    void requestWindowFullscreen(bool fullScreen);
    void requestFullScreen(bool fullScreen) override { requestWindowFullscreen(fullScreen); }
    // Slots 31, 34 and 43.
    void notifyTapped() override;
    void onContactSelected(const std::map<std::string, std::string>& fields);
    void notifyDayTimeSimulationFactorChanged(float factor);
    // The edition word the bridge gives as the product name.
    static std::string getEditionName() { return "Tervane"; }

public:
    // ---- Dimension editing (ApplicationDimensions.cpp) ----
    // An object dimension: the application keeps which one is open, where its editor
    // sits on screen (points) and the value and maximum offered, and hands the typed value
    // back to the entity. A wall dimension: the control points that move with each end
    // are collected when the edit opens, a command group and a merge stay open while the
    // user types, and each typed length moves the ends until the plan stays valid and the
    // length is exact; closing keeps a valid result as one undo step and cancels any other.

    // With an entity: the world point projected through the current camera becomes the
    // editor's screen position, stored with the entity, visibility, value and maximum.
    // Without one nothing is stored and the position told is (0, 0). Then slot 24.
    void setEditedObjectCotation(ObjectCotationEntity* entity, const math::Vector3<float>& point,
                                 bool visible, float value, float maximum);
    // The entities' face of setEditedObjectCotation (an entity that is not an object
    // dimension counts as none).
    void setCotationEdition(Entity* entity, const math::Vector3<float>& position, bool shown, float value,
                            float rangeMax) override;
    // The open object dimension applies the typed value; nothing without one.
    void editCotation(float value);
    bool editCotationVisible() const { return objectCotationEditionVisible; }
    math::Vector2<float> editCotationPosition() const {
        return {objectCotationEditionPosition[0], objectCotationEditionPosition[1]};
    }
    float editCotationValue() const { return objectCotationEditionValue; }
    float editCotationRangeMax() const { return objectCotationEditionMaximum; }

    // With an entity: closes any edit still open, then opens one on that dimension (its
    // run ends, its length, its line offset). Null closes the open edit. Either way slot
    // 26 with (0, 0), `editing`, whether the previous outcome was not valid, `value` and
    // `second`; closing in the tutorial project also reports the last outcome. The point
    // is not used.
    void editWallCotation(WallCotationEntity* entity, float value, float second,
                          const math::Vector3<float>& point, bool editing) override;
    // A typed length: the previous attempt undone, then up to four moves of the ends
    // (both by half, the second end, the first end, both by half again), the first whose
    // plan is valid and exact kept. The outcome lands in wallCotationEditionValidity (0
    // valid, 7 inexact, 8 nothing to move, else the storey's reason). False without an
    // open edit, or when the outcome is not valid.
    bool editWallCotation(float value);
    // Closes the open wall dimension edit: kept when the last outcome was valid, else
    // cancelled (nothing left in the history). Nothing without an open edit.
    void finishWallCotationEdition() override;
    bool editedWallCotationVisible() {
        return !editedWallCotationFirstIds.mutableValue().empty() &&
               !editedWallCotationSecondIds.mutableValue().empty();
    }
    // The wall dimension editor's screen position: the middle of the two ends moved by the
    // line offset, projected; (0, 0) without an open edit.
    math::Vector2<float> editedWallCotationPosition();
    // The solver the wall dimension edit moves the ends with.
    MergeSolver& mergeSolver() { return mMergeSolver; }
    // Adopts a render target made elsewhere (a host that draws without initialize, as the
    // tests do); initialize replaces it.
    void setRenderTarget(std::unique_ptr<engine3D::RenderTarget> target);

private:
    // Appends the control points that move with one end of a wall dimension run, and the
    // node list they move along, following the straight run through its neighbours.
    void collectCotationRun(arch::Wall* previous, arch::Wall* wall, int end, arch::EWallSide side,
                            std::vector<arch::Id>& controlPoints, std::vector<arch::Id>& nodeLists);
    // Moves the control points of the first and the second end by their factors of
    // direction × delta, inside a new frame of the solver that the caller closes.
    void moveCotationEnds(float delta, float firstFactor, float secondFactor);
    // The distance between the first control points of the two ends; 0 when one is missing.
    float editedCotationDistance();
    // The outcome of an attempt (see editWallCotation), logged under `label`.
    int evaluateCotationMove(const char* label, float oldDistance, float expectedDistance);
    // A world point on screen, in points from the top-left corner.
    math::Vector2<float> cotationScreenPoint(const math::Vector3<float>& world);

    MergeSolver mMergeSolver{mContext};

    // ---- The view of the quantity reports (ApplicationQuantityView.cpp) ----
    // The edition mode, the camera manager's perspective state (Aerial without a camera
    // manager) and the visitor mode; setting leaves the perspective state alone without one.
    QuantityViewState quantityViewState() override;
    void setQuantityViewState(const QuantityViewState& state) override;
    // update(0).
    void updateQuantityView() override;

public:
    // ---- Captures (ApplicationCaptures.cpp) ----
    // The thumbnail manager made by initialize; null before.
    ThumbnailManager* getThumbnailManager() const;
    // When a project is open and (force, or it may be saved), it writes its thumbnail entry
    // into its package; true when the entry was written.
    bool saveCurrentProjectThumbnail(bool force);
    // The thumbnail manager renders the current view into that image file (format from the
    // extension); false when nothing was written.
    bool takeScreenshot(const std::string& path) override;
    // Saves the current project's thumbnail even when the project may not be saved.
    void dateTimerFired() override;

public:
    // ---- Imported textures and the plan image (ApplicationImportsTextures.cpp,
    // ApplicationImportsPlan.cpp) ----
    // An imported texture is a square WebP "<stem>.webp" in the project manager's
    // imported-textures folder with its material "<stem>.mat" in the folder's "Materials";
    // the stem is the material's id. The plan image is the current project's package entry
    // kPlanImageEntry under a plan element of the current storey. Failures are logged only.
    static constexpr int kImportedTextureSize = 512;
    static constexpr int kImportedTextureQuality = 100;
    static constexpr int kPlanImageSize = 512;
    static constexpr int kPlanImageQuality = 90;
    static constexpr const char* kPlanImageEntry = "Plans/plan.webp";
    static constexpr const char* kImportedMaterialsCategory = "ImportedMaterials";
    // The picture at `path` (a "file://" URL is read from its path), cropped to its largest
    // centred square, scaled to 512 x 512 and turned by `orientation` degrees, replaces any
    // texture of the same stem; its material follows; six texture trophies are counted.
    void importTexture(const std::string& path, float orientation);
    // The image files and the material file of that stem go, and so do the favourites that
    // show that image.
    void deleteImportedTexture(const std::string& stem);
    // One record per image file of the imported-textures folder, in listing order; none
    // without the folder.
    std::vector<MaterialInformation> getImportedMaterials() const;
    // The picture at `path`, scaled to 512 x 512 and turned, becomes the current project's
    // plan image, and a plan element of that size in metres is made on the current storey
    // as one undo step. The source file is deleted only when it is a copy the pickers made
    // (in the temporary or caches folder). Nothing, with a WARNING, without an open project.
    void importPlan(const std::string& path, float widthInMeters, float heightInMeters, float orientation);

    // ---- Project import entry points, the print image, relays (ApplicationImportsProjects.cpp) ----
    static constexpr const char* kPrintImageName = "VMRAPrint.jpg";
    // Nothing for an empty path; before initialisation only logged. The file is imported
    // into the projects root; a new project is uploaded to cloud storage and, when `open`,
    // opened. The "importateur" trophy counts every such request, imported or not.
    void importProject(const std::string& path, bool addImportedSuffix, bool open);
    // The same for a community download by the signed-in user `userId`.
    void importDownloadedProject(const std::string& path, bool addImportedSuffix, bool open,
                                 const std::string& userId);
    // A document the platform's picker handed over: imported and opened.
    void importPickedProject(const std::string& path, bool addImportedSuffix);
    // The current storey's plan written to the temporary folder's kPrintImageName and shared
    // as the printable plan; nothing is shared when it was not written.
    void savePrintImage();
    // Logged, then slot 27 with the path ("" when the pick was cancelled).
    void notifyFilePicked(const std::string& path);
    // Slot 33.
    void notifyScreenRecordingChanged(bool recording);
    // What the platform's device services call up into; preInitialize registers it.
    platform::ApplicationHooks& platformHooks() { return mPlatformHooks; }

private:
    // The import of both entry points; `userId` null for a file not downloaded.
    void importProjectFile(const std::string& path, bool addImportedSuffix, bool open,
                           const std::string* userId);

    ApplicationPlatformHooks mPlatformHooks{*this};

public:
    // ---- Exports of the current project (ApplicationExports*.cpp) ----
    // The geometry is written by the registered SceneExportService; these decide the
    // folders under the platform's temporary folder, the options, and what is done with
    // the written files. An OBJ export that fails shows the pop-up "ERROR" / "Project was
    // not exported".

    // The folder "VMRA_Exported_For_AR" for the augmented-reality view: "export.obj", its
    // "export.mtl" with every texture map pointed at a copy of the shipped WebP texture in
    // "textures/", and "transparency.txt" (one "<material>;<dissolve>" line per material
    // whose dissolve value is below 1). Failures after the OBJ are logged only.
    void export3DSceneForAR();
    // "VMRA_exportObj/export_lego_studio.obj", every category included, turned so that +z
    // points up in the brick software; shared (kind 3) and returned; "" on failure.
    std::string exportLegoObj();
    // "VMRA_exportObj/export_ultimaker_cura.obj" at scale 10; with `skipVegetation` the
    // "Vegetations" category is left out and the structures are drawn as for an export
    // (exportMode) while it runs. Shared and returned; "" on failure.
    std::string exportPrint3dObj(bool skipVegetation);

    // One rule of the virtual-reality check: its code, the project's value, the value
    // allowed (-1 where none applies) and, for "OBJECTS_TO_SKIP", the objects that the
    // export leaves out, in the order met.
    struct ExportVRCheckEntry {
        std::string code;
        float current = -1.0f;
        float allowed = -1.0f;
        std::vector<ObjectEntity*> objects;
    };
    static constexpr float kExportVRMaximumArea = 200.0f;
    static constexpr int kExportVRMaximumVisibleObjects = 80;
    static constexpr int kExportVRMaximumStoreys = 3;
    // A storey counts when one of its walls is higher than this.
    static constexpr float kExportVRStoreyMinimumHeight = 1.5f;
    // A room is big enough to stand in with a visible ceiling, this area and this height.
    static constexpr float kExportVRBigRoomArea = 2.0f;
    static constexpr float kExportVRBigRoomHeight = 1.5f;
    // Saves the current project when it may be saved, then lists the rules the project
    // breaks ("NO_PROJECT_OPENED", "NO_ARCHITECTURE", "PROJECT_TOO_BIG",
    // "TOO_MANY_VISIBLE_OBJECTS", "TOO_MANY_STORIES", "NO_BIG_ROOM"), always followed by
    // "OBJECTS_TO_SKIP": the current storey's objects that are hidden, stand on the ground,
    // rest on a room whose ceiling is hidden or have no virtual-reality model.
    std::vector<ExportVRCheckEntry> validateExportVR();
    // Removes the package's "exportVR.xml", runs the check and, when the project passes,
    // writes the description and stores it in the package as "exportVR.xml". False when
    // no project is open, the check fails, or the description could not be written,
    // read back or stored.
    bool exportVRDatas();
    // The model-service uploader made at start-up starts the upload; false without one.
    bool uploadCurrentProjectToSketchfab();
    // Hands the completion function to the uploader (dropped without one).
    void
    setSketchfabUploadCallback(std::function<void(const std::string& uid, const std::string& uri)> callback);
    // The uploader made at start-up by the registered factory; null without one.
    ModelUploadService* modelUploadService() const;

private:
    // Edits recorded apart from the user's history and taken back whole
    // (TemporaryHistory.h) swap the history, the open group and the pending save.
    friend class TemporaryHistory;
};

} // namespace core
