#pragma once
// The root of the bridge: owns the core application (core::Application) and, made on
// first use, one wrapper of each core object the screens reach through it (settings,
// camera manager, day time, building defaults, platform facade, online database, project
// manager, trophies, the main scene, the view's input layer, the contextual menu, the
// catalogue), which it hands out by reference; and, from initialize on, the GlobalListener
// through which core events reach the delegate.
//
// One per process, made by the launch screen after the first PlatformSpecifications; its
// three start-up steps run in order with the OpenGL ES context current, and before they
// have run no other operation may be used. Every operation is virtual so that screen tests
// use the recording double of bindings_testing (the protected constructor makes one
// without a core). Main thread only (asserted in debug builds).

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Bindings/ApplicationDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/Types.h"

namespace core {
class Application;
}

namespace bindings {

class Architecture;
class ArchitectureScene;
class CameraManager;
class ContextualMenuInterface;
class DatabaseManager;
class DayTimeManager;
class GlobalListener;
class GUILayer;
class OnlineDatabase;
class PlatformSpecifications;
class ProjectManager;
class Settings;
class Trophies;

class Application {
public:
    static constexpr const char* kProductName = "Tervane";

    // Creates the core application (its constructor only).
    Application();
    // The wrappers and the listener go first, then the core application.
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The receiver of core events (not owned); none until a screen sets itself.
    virtual DelegateRegistration setDelegate(ApplicationDelegate* delegate);
    ApplicationDelegate* delegate() const { return mDelegate.get(); }

    // ---- Life cycle and frame loop ----
    virtual void preInitialize();
    // The OpenGL ES context must be current.
    virtual void renderEngineInitialize();
    // The facade's screen size handed to the core, then the global listener registered.
    virtual void initialize();
    virtual void setRenderWindowSize(std::int32_t width, std::int32_t height);
    // Milliseconds since the last frame (the screens send 100 each frame).
    virtual void update(float elapsed);
    virtual void onFrameSwapped();
    virtual void applicationDidBecomeActive();
    // Saves the pending project and the settings at once.
    virtual void applicationWillResignActive();
    // Uploads the project to the cloud folder and waits for it.
    virtual void applicationDidEnterBackground();
    // Saves the current project at once (nothing while one loads); the flag does nothing.
    virtual void saveImmediately(bool flag);
    virtual void saveSettings();

    // ---- The other wrappers, one each, made on first use ----
    virtual Settings& getSettings();
    virtual CameraManager& getCameraManager();
    virtual DayTimeManager& getDayTimeManager();
    virtual Architecture& getArchitecture();
    virtual PlatformSpecifications& getPlatformSpecifications();
    virtual OnlineDatabase& getOnlineDatabase();
    // The projects menu's manager: its relay becomes the core project manager's one
    // listener when it is first asked for, and leaves it when the Application ends.
    virtual ProjectManager& getProjectManager();
    virtual Trophies& getTrophies();
    // The editor's main scene, drawn into the render view.
    virtual ArchitectureScene& getArchitectureScene();
    // The render view's touches, drags, wheel and keys into the engine.
    virtual GUILayer& getGUILayer();
    // The selection's contextual menu: its relay joins the core menu's listeners when it
    // is first asked for, and leaves them when the Application ends.
    virtual ContextualMenuInterface& getContextualMenuInterface();
    // The catalogue's questions.
    virtual DatabaseManager& getDatabaseManager();
    virtual std::string getProductName();

    // ---- Edition mode, storeys, tools, history and selection ----
    virtual void activateEditionMode2D();
    virtual void activateEditionMode3D();
    virtual EditionModeState getEditionModeState();
    // An equal value tells nobody.
    virtual void setInVisitorMode(bool visitor);
    virtual bool getInVisitorMode();
    // Moves to the storey above, when there is one; true.
    virtual bool changeCurrentStoreyUpper();
    virtual void changeCurrentStoreyLower();
    virtual std::int32_t currentStoreyIndex();
    virtual std::int32_t storeyCount();
    // kToolStopped while the tool machine is stopped.
    virtual std::int32_t getCurrentTool();
    virtual void switchCurrentTool(std::int32_t tool);
    // Back to browser 0 first, then this one.
    virtual void switchCurrentBrowser(std::int32_t browser);
    virtual void undo();
    virtual void redo();
    virtual bool isUndoable();
    virtual bool isRedoable();
    virtual bool hasCommandGroup();
    virtual void clearSelection();
    virtual std::int32_t selectedElementsCount();
    // The step the guided tutorial is in.
    virtual void beginTutorialStep(std::int32_t step);

    // ---- Camera and view measures ----
    virtual PerspectiveCameraState getPerspectiveCameraState();
    virtual void setPerspectiveCameraState(PerspectiveCameraState state);
    // Degrees.
    virtual float getCompassCameraOrientation();
    virtual float getCompassPlanOrientation();
    // Degrees; a change of 0.001 or less does nothing.
    virtual void setPlanOrientation(float orientation);
    // Render-target pixels per metre (per foot in imperial units) at the plan's zoom.
    virtual float getPixelsPerUnit();
    virtual float devicePixelRatio();
    virtual void directionalPadPressed();
    virtual void directionalPadReleased();
    // The stick's direction (x, y); taken in the aerial and visit cameras.
    virtual void directionalPadMovedTo(PointF point);
    // Square metres.
    virtual float getIndoorAreaSize();

    // ---- Settings shortcuts ----
    virtual bool getSnap();
    virtual void setSnap(bool snap);
    virtual bool getWallCotationsDisplayed();
    virtual void setWallCotationsDisplayed(bool displayed);
    virtual bool getMultiSelection();
    virtual void setMultiSelection(bool multiSelection);

    // The overlay colours chosen last, newest first; [cyan, yellow] at the start.
    const std::vector<Rgb>& preferedOverlayColors() const { return mPreferedOverlayColors; }
    void setPreferedOverlayColors(std::vector<Rgb> colors) { mPreferedOverlayColors = std::move(colors); }

protected:
    // For test doubles: no core application behind; every operation is theirs to answer.
    struct NoCore {};
    explicit Application(NoCore);
    // Debug builds: the calling thread is the one that made the wrapper.
    void assertMainThread() const;

private:
    friend struct CoreAccess;

    std::unique_ptr<core::Application> mCore;
    DelegateSlot<ApplicationDelegate> mDelegate;
    // Read by the debug builds' thread check only.
    std::thread::id mThread = std::this_thread::get_id();
    std::vector<Rgb> mPreferedOverlayColors{{0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};

    std::unique_ptr<GlobalListener> mListener;
    std::unique_ptr<Settings> mSettings;
    std::unique_ptr<CameraManager> mCameraManager;
    std::unique_ptr<DayTimeManager> mDayTimeManager;
    std::unique_ptr<Architecture> mArchitecture;
    std::unique_ptr<PlatformSpecifications> mPlatformSpecifications;
    std::unique_ptr<OnlineDatabase> mOnlineDatabase;
    std::unique_ptr<ProjectManager> mProjectManager;
    std::unique_ptr<Trophies> mTrophies;
    std::unique_ptr<ArchitectureScene> mArchitectureScene;
    std::unique_ptr<GUILayer> mGUILayer;
    std::unique_ptr<ContextualMenuInterface> mContextualMenu;
    std::unique_ptr<DatabaseManager> mDatabaseManager;
};

} // namespace bindings
