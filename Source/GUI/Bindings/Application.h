#pragma once
// The root of the bridge: owns the core application (core::Application) and, made on
// first use, one wrapper of each core object the screens reach through it (settings,
// camera manager, day time, building defaults, platform facade, online database, project
// manager, trophies, the main scene, the view's input layer, the contextual menu, the
// catalogue), which it hands out by reference; and, from initialize on, the GlobalListener
// through which core events reach the delegate. Besides the frame loop and the editing
// state it answers the editor's and the export screens' other questions: unit texts and
// wall limits, the pipette and the overlay colour, favourites, images and imports, the
// exports and the model-service upload, dimension number fields, error pop-ups, cache
// dumps and analytics (ApplicationServices.cpp).
//
// One per process, made by the launch screen after the first PlatformSpecifications; its
// three start-up steps run in order with the OpenGL ES context current, and before they
// have run no other operation may be used. Every operation is virtual so that screen tests
// use the recording double of bindings_testing (the protected constructor makes one
// without a core). Main thread only (asserted in debug builds).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Bindings/ApplicationDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/Types.h"
#include "Platform/Image.h"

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

    // ---- Units and wall limits (these and the operations below: ApplicationServices.cpp) ----
    // A length in metres, an area in square metres, as texts in the settings' unit system
    // or the one given.
    virtual std::string localizeDimensions(float meters);
    virtual std::string localizeDimensions(float meters, bool inMeters);
    virtual std::string localizeAreaSize(float squareMeters);
    virtual std::string localizeAreaSize(float squareMeters, bool inMeters);
    // A volume in litres; a coverage in square metres per litre.
    virtual std::string localizeLiquids(float liters);
    virtual std::string localizePaintPerformance(float squareMetersPerLiter);
    // A length typed by the user, in metres; NaN when the text is not a length.
    virtual float evaluateDimensions(const std::string& text);
    virtual float evaluateDimensions(const std::string& text, bool inMeters);
    // Metres, whatever the settings.
    virtual float wallMinThickness() { return 0.05f; }
    virtual float wallMaxThickness() { return 1.0f; }
    virtual float wallMinHeight() { return 0.3f; }
    virtual float wallMaxHeight() { return 10.0f; }

    // ---- Pipette and overlay colour ----
    // The material the pipette took while it is the current tool, else "".
    virtual std::string getLastMaterialPicked();
    // The pipette's colour while it is the current tool; none otherwise.
    virtual std::optional<Rgb> getLastOverlayColorIOSPicked();
    // The colour that material drags lay over their material; none at the start.
    virtual std::optional<Rgb> getOverlayColor();
    // None clears it. A colour becomes the application's and, unless it is one of them
    // already, the first of preferedOverlayColors, whose last entry drops out.
    virtual void setOverlayColor(std::optional<Rgb> color);

    // ---- Favourites ----
    // A material is a favourite with a colour or without one (none): each is its own.
    // indexX and indexY are the colour and contrast pickers' positions.
    virtual void addFavoriteMaterial(const std::string& id, std::optional<Rgb> color, std::int32_t indexX,
                                     std::int32_t indexY);
    virtual void removeFavoriteMaterial(const std::string& id, std::optional<Rgb> color);
    // The favourite's position, -1 when the material with that colour (or none) is not one.
    virtual std::int32_t isFavoriteMaterial(const std::string& id, std::optional<Rgb> color);
    // Catalogue object ids; only an object of the catalogue becomes a favourite.
    virtual void addFavoriteObject(const std::string& id);
    virtual void removeFavoriteObject(const std::string& id);
    virtual std::int32_t isFavoriteObject(const std::string& id);

    // ---- Images, captures and imports ----
    // The named image (a resource file, else the skin's), decoded; a null image when
    // there is none, it cannot be decoded, or it is an SVG (which the screens draw).
    virtual platform::Image loadImage(const std::string& name);
    // The current view written to the image file at `path` (format from the extension).
    virtual void takeScreenshot(const std::string& path);
    // The current project's thumbnail written into its package; the flag does nothing.
    virtual void saveCurrentProjectThumbnail(bool flag);
    virtual void importProject(const std::string& path, bool addImportedSuffix, bool open);
    // A package downloaded from the community by the signed-in user `userId`.
    virtual void importDownloadedProject(const std::string& path, bool addImportedSuffix, bool open,
                                         const std::string& userId);
    // The current storey's plan as a printable image, offered to the share sheet.
    virtual void savePrintImage();
    virtual void importPlan(const std::string& path, float widthInMeters, float heightInMeters,
                            float orientation);
    // An image file becomes an imported material.
    virtual void importTexture(const std::string& path, float orientation);
    // The imported material `name` (its id) goes, with its files. A name that is not one
    // plain file name inside the imported-textures folder deletes nothing (an ERROR line).
    virtual void deleteImportedTexture(const std::string& name);

    // ---- Exports and the model-service upload ----
    virtual void export3DSceneForAR();
    // The written file's path; "" on failure.
    virtual std::string exportLegoObj();
    virtual std::string exportPrint3dObj(bool skipVegetation);
    // The description stored in the current project; false on failure.
    virtual bool exportVRDatas();
    // The rules the current project breaks, in order; none for a project that passes.
    virtual std::vector<VrExportFinding> validateExportVR();
    // Starts the upload of the current project. The callback set last hears how it ends,
    // once: ("", "") at once when the upload cannot start.
    virtual void uploadCurrentProjectToSketchfab();
    // Replaces the callback of the uploads to come; a replaced one is never called, and
    // each is called at most once.
    virtual void
    setSketchfabUploadCallback(std::function<void(const std::string& uid, const std::string& uri)> callback);

    // ---- Dimension editing ----
    // The object dimension being edited: whether there is one, its number field's place
    // on screen, its length and the largest length it takes.
    virtual bool editCotationVisible();
    virtual PointF editCotationPosition();
    virtual float editCotationValue();
    virtual float editCotationRangeMax();
    // A typed length for it; nothing when none is edited.
    virtual void editCotation(float value);
    // The wall dimension being edited, and its number field's place ((0, 0) for none).
    virtual bool editedWallCotationVisible();
    virtual PointF editedWallCotationPosition();
    virtual void editWallCotation(float value);
    virtual void finishWallCotationEdition();

    // ---- Diagnostics and analytics ----
    // The message is shown as it stands, never read as a format.
    virtual void errorPopup(const std::string& title, const std::string& message);
    // The texture and material caches' contents, to the log.
    virtual void dumpTextures();
    virtual void dumpMaterials();
    // An event of the local analytics sink, not timed.
    virtual void analyticsLogEvent(const std::string& name);
    // Texts, integers and floats reach the sink as they are, booleans as 0 or 1.
    virtual void analyticsLogEvent(const std::string& name,
                                   const std::map<std::string, AnalyticsValue>& params);

protected:
    // For test doubles: no core application behind; every operation is theirs to answer.
    struct NoCore {};
    explicit Application(NoCore);
    // Debug builds: the calling thread is the one that made the wrapper.
    void assertMainThread() const;
    // The list rule of setOverlayColor: a colour already listed leaves the list alone;
    // another goes first and the last entry drops out (an empty list becomes [color]).
    void rememberOverlayColor(const Rgb& color);

private:
    friend struct CoreAccess;

    std::unique_ptr<core::Application> mCore;
    DelegateSlot<ApplicationDelegate> mDelegate;
    // Read by the debug builds' thread check only.
    std::thread::id mThread = std::this_thread::get_id();
    std::vector<Rgb> mPreferedOverlayColors{{0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
    // The upload callback set last, which the core's uploader calls through (defined in
    // ApplicationServices.cpp).
    struct UploadCompletion;
    std::shared_ptr<UploadCompletion> mUploadCompletion;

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
