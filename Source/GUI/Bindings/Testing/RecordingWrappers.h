/*
 * Gives screen tests a whole application without an engine. RecordingApplication owns one double
 * per wrapper and returns them through the usual getters, so a screen uses the ordinary interfaces
 * while the test scripts the same objects through their public members. The doubles that log share
 * one CallLog, which keeps calls to different wrappers in a single order. Setters generally log
 * without changing `answers`: a getter keeps its scripted value until the test changes it. Events
 * reach a delegate at once through raise(), or are queued and sent by the next update().
 */
#pragma once
// Recording doubles of the wrappers for screen tests: no core behind, every call written
// into the shared CallLog ("setSnap true", "update 100"), every answer scripted through
// the public `answers` of each double, and the delegate's events raised on demand with
// raise(), or from inside update() through raiseDuringUpdate(). Open to subclassing: the
// doubles of later wrappers extend these.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/CameraManager.h"
#include "GUI/Bindings/DayTimeManager.h"
#include "GUI/Bindings/OnlineDatabase.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingContextualMenu.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Bindings/Testing/RecordingScenes.h"
#include "GUI/Bindings/Testing/RecordingTrophies.h"

namespace bindings::testing {

// Reads come from `answers` and writes go to the log, with no link between them: after
// setSkin("x"), getSkin still returns the scripted skin.
class RecordingSettings : public Settings {
public:
    // The log is held by reference and must outlive the double.
    explicit RecordingSettings(CallLog& log) : mLog(log) {}
    struct Answers {
        std::string skin = "TervaneDefault";
        // Also the unit system the application double uses for its localize calls that aren't told
        // one.
        bool inMeters = true;
        bool roomNameDisplayed = true;
        std::int32_t graphicalQuality = 1;
        std::int32_t celShading = 0;
        std::string cameraControl = "Arrow";
        bool firstLaunch = false;
    } answers;

    std::string getSkin() override { return answers.skin; }
    void setSkin(const std::string& skin) override { mLog.add("setSkin " + skin); }
    bool getInMeters() override { return answers.inMeters; }
    void setInMeters(bool value) override {
        // The std::string wrapper is needed because two char pointers can't be added, and the
        // parentheses because + binds tighter than ?:.
        mLog.add(std::string("setInMeters ") + (value ? "true" : "false"));
    }
    // Reads leave no trace in the log, so a test sees only what the screen tried to change.
    bool getRoomNameDisplayed() override { return answers.roomNameDisplayed; }
    void setRoomNameDisplayed(bool value) override {
        mLog.add(std::string("setRoomNameDisplayed ") + (value ? "true" : "false"));
    }
    std::int32_t getGraphicalQuality() override { return answers.graphicalQuality; }
    void setGraphicalQuality(std::int32_t quality) override {
        mLog.add("setGraphicalQuality " + std::to_string(quality));
    }
    std::int32_t getCELShading() override { return answers.celShading; }
    void setCELShading(std::int32_t level) override { mLog.add("setCELShading " + std::to_string(level)); }
    std::string getCameraControl() override { return answers.cameraControl; }
    void setCameraControl(const std::string& control) override { mLog.add("setCameraControl " + control); }
    bool isFirstLaunch() override { return answers.firstLaunch; }
    void setIsFirstLaunch(bool value) override {
        mLog.add(std::string("setIsFirstLaunch ") + (value ? "true" : "false"));
    }

protected:
    CallLog& mLog;
};

// Has no `answers`, as the four border sizes are only ever set here. Its text() is also the number
// format of the other doubles in this header.
class RecordingCameraManager : public CameraManager {
public:
    explicit RecordingCameraManager(CallLog& log) : mLog(log) {}
    // The size is logged as the screen passed it, with no range check: 48.0f gives
    // "setAutoPanLeftBorderSize 48".
    void setAutoPanLeftBorderSize(float size) override { mLog.add("setAutoPanLeftBorderSize " + text(size)); }
    void setAutoPanRightBorderSize(float size) override {
        mLog.add("setAutoPanRightBorderSize " + text(size));
    }
    void setAutoPanTopBorderSize(float size) override { mLog.add("setAutoPanTopBorderSize " + text(size)); }
    void setAutoPanBottomBorderSize(float size) override {
        mLog.add("setAutoPanBottomBorderSize " + text(size));
    }
    // Static, so that other doubles can format a float without a camera manager. The stream's six
    // significant digits hide float rounding: 0.2f reads "0.2" and 100.0f reads "100", which keeps
    // expected log lines easy to write.
    static std::string text(float value);

protected:
    CallLog& mLog;
};

// The clock never advances by itself: neither a running simulation nor its speed moves
// dayTimeFactor, so a test steps the time by assigning the field.
class RecordingDayTimeManager : public DayTimeManager {
public:
    explicit RecordingDayTimeManager(CallLog& log) : mLog(log) {}
    struct Answers {
        float dayTimeFactor = 0.5f;
        std::int32_t speed = 1;
        // setTimeSimulationRunning(true) doesn't set it; a screen that reads the state back after
        // starting the simulation still gets the scripted value.
        bool running = false;
    } answers;
    float getDayTimeFactor() override { return answers.dayTimeFactor; }
    // The factor is logged unclamped, so a value the screen computed out of range shows up as it
    // is.
    void setDayTimeFactor(float factor) override {
        mLog.add("setDayTimeFactor " + RecordingCameraManager::text(factor));
    }
    std::int32_t getTimeSimulationSpeed() override { return answers.speed; }
    void setTimeSimulationSpeed(std::int32_t speed) override {
        mLog.add("setTimeSimulationSpeed " + std::to_string(speed));
    }
    bool isTimeSimulationRunning() override { return answers.running; }
    void setTimeSimulationRunning(bool running) override {
        mLog.add(std::string("setTimeSimulationRunning ") + (running ? "true" : "false"));
    }

protected:
    CallLog& mLog;
};

// Only the two wall defaults are scripted, and setting one leaves it as it was for the next read.
class RecordingArchitecture : public Architecture {
public:
    explicit RecordingArchitecture(CallLog& log) : mLog(log) {}
    struct Answers {
        // Starting values, 0.2 and 2.5, which a screen reads before a test scripts others.
        float wallThickness = 0.2f;
        float wallHeight = 2.5f;
    } answers;
    float getDefaultWallThickness() override { return answers.wallThickness; }
    // Logs the value with text(), so 0.25f reads "setDefaultWallThickness 0.25".
    void setDefaultWallThickness(float value) override {
        mLog.add("setDefaultWallThickness " + RecordingCameraManager::text(value));
    }
    float getDefaultWallHeight() override { return answers.wallHeight; }
    void setDefaultWallHeight(float value) override {
        mLog.add("setDefaultWallHeight " + RecordingCameraManager::text(value));
    }

protected:
    CallLog& mLog;
};

// The one double in this header without a log: it has getters only, so there is no operation to
// write down.
class RecordingPlatformSpecifications : public PlatformSpecifications {
public:
    // The NoCore argument picks the base constructor meant for use without a core;
    // RecordingApplication builds its base the same way.
    RecordingPlatformSpecifications() : PlatformSpecifications(NoCore{}) {}
    struct Answers {
        std::string backupPath = "/tmp/velmora-backup";
        std::string versionName = "1.0.0";
        std::string versionCode = "1";
    } answers;
    std::string getBackupPath() override { return answers.backupPath; }
    std::string getVersionName() override { return answers.versionName; }
    std::string getVersionCode() override { return answers.versionCode; }
};

// The operations log and do nothing else. To play a download, a test sets updateInProgress and
// progression itself and then calls raise() with the delegate message it wants.
class RecordingOnlineDatabase : public OnlineDatabase {
public:
    explicit RecordingOnlineDatabase(CallLog& log) : mLog(log) {}
    // The answers of this build's database: no content service.
    struct Answers {
        // The fields are independent of each other: a test may script a combination such as an
        // update in progress on an unavailable database.
        bool available = false;
        bool updateInProgress = false;
        double progression = 0.0;
        bool connectionOK = true;
        bool mustUpdate = false;
    } answers;
    bool isAvailable() override { return answers.available; }
    bool updateInProgress() override { return answers.updateInProgress; }
    double downloadProgression() override { return answers.progression; }
    bool connectionOK() override { return answers.connectionOK; }
    bool mustUpdateDatas() override { return answers.mustUpdate; }
    // Returns at once without sending a delegate message; the test decides when, and if, one
    // follows.
    void downloadHashFile() override { mLog.add("downloadHashFile"); }
    void finishDownloadingAssets() override { mLog.add("finishDownloadingAssets"); }
    void generateHashFile() override { mLog.add("generateHashFile"); }
    void deleteLocalDatabase() override { mLog.add("deleteLocalDatabase"); }
    void simulateDatabaseUpdate() override { mLog.add("simulateDatabaseUpdate"); }
    // Sends `event` to the delegate of the moment, if any.
    void raise(const std::function<void(OnlineDatabaseDelegate&)>& event) {
        // The event runs synchronously, before raise() returns. With no delegate set it is lost.
        if (OnlineDatabaseDelegate* current = delegate()) event(*current);
    }

protected:
    CallLog& mLog;
};

// The entry point for screen tests: it owns the other doubles as public members and adds its own
// script, log lines and events.
class RecordingApplication : public Application {
public:
    // Passes `log` on to the doubles that record, so they all write to the same list. It must
    // outlive the application double.
    explicit RecordingApplication(CallLog& log);

    struct Answers {
        // Stays as scripted when activateEditionMode2D or activateEditionMode3D is called; a test
        // that follows a mode switch assigns it.
        EditionModeState editionModeState = EditionModeState::ePlan;
        bool inVisitorMode = false;
        // Independent of storeyCount and of the changeCurrentStorey calls; the test keeps the
        // index within the count.
        std::int32_t currentStoreyIndex = 0;
        std::int32_t storeyCount = 1;
        std::int32_t currentTool = 1;
        // Neither undo() nor redo() changes these flags, so a button bound to them keeps its state
        // until the test scripts another.
        bool undoable = false;
        bool redoable = false;
        bool commandGroup = false;
        std::int32_t selectedElements = 0;
        PerspectiveCameraState perspectiveCameraState = PerspectiveCameraState::eAerial;
        float compassCameraOrientation = 0.0f;
        float compassPlanOrientation = 0.0f;
        float pixelsPerUnit = 50.0f;
        float devicePixelRatio = 1.0f;
        float indoorAreaSize = 0.0f;
        bool snap = true;
        bool wallCotationsDisplayed = true;
        bool multiSelection = false;
        // The pipette, the overlay colour (setOverlayColor sets it) and the favourites.
        std::string lastMaterialPicked;
        // Empty means no colour was picked, which differs from a picked black.
        std::optional<Rgb> lastOverlayColorPicked;
        std::optional<Rgb> overlayColor;
        // One answer for every material: the query ignores both id and colour. favoriteObjectIndex
        // works the same way for objects.
        std::int32_t favoriteMaterialIndex = -1;
        std::int32_t favoriteObjectIndex = -1;
        // loadImage's images: a transparent image of this width and height per name;
        // a null image for any other name.
        std::map<std::string, std::pair<int, int>> imageSizes;
        // The exports.
        std::string exportedLegoObj;
        std::string exportedPrint3dObj;
        // The result of exportVRDatas, false until scripted, so a test of a successful export has
        // to set it.
        bool exportVRDatas = false;
        // Returned by validateExportVR; empty by default, so a screen gets no findings.
        std::vector<VrExportFinding> vrFindings;
        // The dimension being edited.
        bool editCotationVisible = false;
        // Returned whether or not editCotationVisible is true; the two are scripted separately.
        PointF editCotationPosition;
        float editCotationValue = 0.0f;
        float editCotationRangeMax = 0.0f;
        bool editedWallCotationVisible = false;
        PointF editedWallCotationPosition;
        // What the move to the storey above answers.
        bool changeCurrentStoreyUpper = true;
    } answers;

    // Sends `event` to the delegate of the moment, if any.
    void raise(const std::function<void(ApplicationDelegate&)>& event);
    // Events sent from inside the next update, in order, then forgotten.
    void raiseDuringUpdate(std::function<void(ApplicationDelegate&)> event);

    // The life-cycle calls only log, and no order is enforced: a test checks the order of start-up
    // from the lines.
    void preInitialize() override { note("preInitialize"); }
    void renderEngineInitialize() override { note("renderEngineInitialize"); }
    void initialize() override { note("initialize"); }
    void setRenderWindowSize(std::int32_t width, std::int32_t height) override;
    // Logs its own line first and then sends the queued events, so whatever the handlers log
    // follows "update ...". The elapsed time drives nothing.
    void update(float elapsed) override;
    void onFrameSwapped() override { note("onFrameSwapped"); }
    void applicationDidBecomeActive() override { note("applicationDidBecomeActive"); }
    void applicationWillResignActive() override { note("applicationWillResignActive"); }
    void applicationDidEnterBackground() override { note("applicationDidEnterBackground"); }
    // The flag is part of the line, so the two ways of saving can be told apart.
    void saveImmediately(bool flag) override {
        note(std::string("saveImmediately ") + (flag ? "true" : "false"));
    }
    void saveSettings() override { note("saveSettings"); }

    // Returns the public member itself. What a test writes to settings.answers is therefore what
    // the screen reads through this reference, which stays valid as long as the application double
    // lives.
    Settings& getSettings() override { return settings; }
    CameraManager& getCameraManager() override { return cameraManager; }
    DayTimeManager& getDayTimeManager() override { return dayTimeManager; }
    Architecture& getArchitecture() override { return architecture; }
    PlatformSpecifications& getPlatformSpecifications() override { return platformSpecifications; }
    OnlineDatabase& getOnlineDatabase() override { return onlineDatabase; }
    ProjectManager& getProjectManager() override { return projectManager; }
    Trophies& getTrophies() override { return trophies; }
    ArchitectureScene& getArchitectureScene() override { return architectureScene; }
    GUILayer& getGUILayer() override { return guiLayer; }
    ContextualMenuInterface& getContextualMenuInterface() override { return contextualMenu; }
    DatabaseManager& getDatabaseManager() override { return databaseManager; }

    // Logs only; getEditionModeState goes on returning the scripted mode.
    void activateEditionMode2D() override { note("activateEditionMode2D"); }
    void activateEditionMode3D() override { note("activateEditionMode3D"); }
    EditionModeState getEditionModeState() override { return answers.editionModeState; }
    void setInVisitorMode(bool visitor) override {
        note(std::string("setInVisitorMode ") + (visitor ? "true" : "false"));
    }
    bool getInVisitorMode() override { return answers.inVisitorMode; }
    bool changeCurrentStoreyUpper() override {
        // Logged before answering, so a refused move is recorded too. The current storey index
        // doesn't move either way.
        note("changeCurrentStoreyUpper");
        return answers.changeCurrentStoreyUpper;
    }
    // Unlike the move up it has no result, so a test can't script a refusal.
    void changeCurrentStoreyLower() override { note("changeCurrentStoreyLower"); }
    // The number is logged as given and answers.currentTool keeps its value, so a screen that
    // reads the tool back sees no switch.
    void switchCurrentTool(std::int32_t tool) override { note("switchCurrentTool " + std::to_string(tool)); }
    void switchCurrentBrowser(std::int32_t browser) override {
        note("switchCurrentBrowser " + std::to_string(browser));
    }
    void beginTutorialStep(std::int32_t step) override { note("beginTutorialStep " + std::to_string(step)); }
    void setPlanOrientation(float orientation) override {
        note("setPlanOrientation " + RecordingCameraManager::text(orientation));
    }
    std::int32_t currentStoreyIndex() override { return answers.currentStoreyIndex; }
    std::int32_t storeyCount() override { return answers.storeyCount; }
    std::int32_t getCurrentTool() override { return answers.currentTool; }
    void undo() override { note("undo"); }
    void redo() override { note("redo"); }
    bool isUndoable() override { return answers.undoable; }
    bool isRedoable() override { return answers.redoable; }
    bool hasCommandGroup() override { return answers.commandGroup; }
    // Doesn't reset answers.selectedElements; a test that expects an empty selection sets the
    // count to 0 itself.
    void clearSelection() override { note("clearSelection"); }
    std::int32_t selectedElementsCount() override { return answers.selectedElements; }

    PerspectiveCameraState getPerspectiveCameraState() override { return answers.perspectiveCameraState; }
    void setPerspectiveCameraState(PerspectiveCameraState state) override {
        // A scoped enum has no implicit conversion to an integer, hence the cast. The log holds
        // the number, so reordering the enumerators would change the expected lines.
        note("setPerspectiveCameraState " + std::to_string(static_cast<std::int32_t>(state)));
    }
    float getCompassCameraOrientation() override { return answers.compassCameraOrientation; }
    float getCompassPlanOrientation() override { return answers.compassPlanOrientation; }
    // Plain scripted scale, unrelated to setRenderWindowSize and to devicePixelRatio.
    float getPixelsPerUnit() override { return answers.pixelsPerUnit; }
    float devicePixelRatio() override { return answers.devicePixelRatio; }
    void directionalPadPressed() override { note("directionalPadPressed"); }
    void directionalPadReleased() override { note("directionalPadReleased"); }
    // Logs both coordinates with text(), so (0.5, -1) reads "directionalPadMovedTo 0.5 -1". It
    // needs no earlier directionalPadPressed.
    void directionalPadMovedTo(PointF point) override;
    float getIndoorAreaSize() override { return answers.indoorAreaSize; }

    bool getSnap() override { return answers.snap; }
    // A toggle that reads getSnap and sets the opposite logs "setSnap false" each time, because
    // `snap` stays true until the test changes it.
    void setSnap(bool snap) override { note(std::string("setSnap ") + (snap ? "true" : "false")); }
    bool getWallCotationsDisplayed() override { return answers.wallCotationsDisplayed; }
    void setWallCotationsDisplayed(bool value) override {
        note(std::string("setWallCotationsDisplayed ") + (value ? "true" : "false"));
    }
    bool getMultiSelection() override { return answers.multiSelection; }
    void setMultiSelection(bool value) override {
        note(std::string("setMultiSelection ") + (value ? "true" : "false"));
    }

    // Units: the number as written by RecordingCameraManager::text with its unit ("2.5 m",
    // "2.5 ft", "12 m²", "4 L", "10 m²/L"); the settings double's unit system when none is
    // given. A typed length is read as a plain number ("2,5" too); NaN otherwise.
    std::string localizeDimensions(float meters) override;
    // The explicit flag takes the place of the scripted unit system for this call.
    std::string localizeDimensions(float meters, bool inMeters) override;
    std::string localizeAreaSize(float squareMeters) override;
    std::string localizeAreaSize(float squareMeters, bool inMeters) override;
    std::string localizeLiquids(float liters) override;
    std::string localizePaintPerformance(float squareMetersPerLiter) override;
    float evaluateDimensions(const std::string& text) override;
    // Returns NaN for text that isn't a number. NaN compares unequal even to itself, so check the
    // result with std::isnan.
    float evaluateDimensions(const std::string& text, bool inMeters) override;

    std::string getLastMaterialPicked() override { return answers.lastMaterialPicked; }
    std::optional<Rgb> getLastOverlayColorIOSPicked() override { return answers.lastOverlayColorPicked; }
    // Reads the same field that setOverlayColor writes, so this pair does round-trip, unlike most
    // setters and getters here.
    std::optional<Rgb> getOverlayColor() override { return answers.overlayColor; }
    // "setOverlayColor 1 0.5 0" or "setOverlayColor none"; the list follows the real rule.
    void setOverlayColor(std::optional<Rgb> color) override;

    // "addFavoriteMaterial oak 1 0.5 0 3 7", "removeFavoriteMaterial oak none", ...
    void addFavoriteMaterial(const std::string& id, std::optional<Rgb> color, std::int32_t indexX,
                             std::int32_t indexY) override;
    void removeFavoriteMaterial(const std::string& id, std::optional<Rgb> color) override;
    // The parameters are unnamed because the answer doesn't depend on them. Adding or removing a
    // favourite doesn't change it.
    std::int32_t isFavoriteMaterial(const std::string&, std::optional<Rgb>) override {
        return answers.favoriteMaterialIndex;
    }
    // Records the wish only: isFavoriteObject still returns the scripted index, so a test that
    // checks the refreshed button updates favoriteObjectIndex first.
    void addFavoriteObject(const std::string& id) override { note("addFavoriteObject " + id); }
    void removeFavoriteObject(const std::string& id) override { note("removeFavoriteObject " + id); }
    std::int32_t isFavoriteObject(const std::string&) override { return answers.favoriteObjectIndex; }

    platform::Image loadImage(const std::string& name) override;
    // Logs the path and writes no file there; code that opens the screenshot afterwards needs one
    // supplied by the test.
    void takeScreenshot(const std::string& path) override { note("takeScreenshot " + path); }
    void saveCurrentProjectThumbnail(bool flag) override {
        note(std::string("saveCurrentProjectThumbnail ") + (flag ? "true" : "false"));
    }
    void importProject(const std::string& path, bool addImportedSuffix, bool open) override;
    void importDownloadedProject(const std::string& path, bool addImportedSuffix, bool open,
                                 const std::string& userId) override;
    void savePrintImage() override { note("savePrintImage"); }
    void importPlan(const std::string& path, float widthInMeters, float heightInMeters,
                    float orientation) override;
    void importTexture(const std::string& path, float orientation) override {
        // The orientation follows the path after a space, so "a.png" turned by 90 reads
        // "importTexture a.png 90".
        note("importTexture " + path + " " + RecordingCameraManager::text(orientation));
    }
    void deleteImportedTexture(const std::string& name) override { note("deleteImportedTexture " + name); }

    void export3DSceneForAR() override { note("export3DSceneForAR"); }
    // The two OBJ exports log the request and return the scripted string unchanged.
    std::string exportLegoObj() override {
        note("exportLegoObj");
        return answers.exportedLegoObj;
    }
    std::string exportPrint3dObj(bool skipVegetation) override {
        // Only the log shows skipVegetation; the returned text is the same for both values.
        note(std::string("exportPrint3dObj ") + (skipVegetation ? "true" : "false"));
        return answers.exportedPrint3dObj;
    }
    bool exportVRDatas() override {
        note("exportVRDatas");
        return answers.exportVRDatas;
    }
    // Leaves no line in the log, unlike the exports around it.
    std::vector<VrExportFinding> validateExportVR() override { return answers.vrFindings; }
    // Logs and returns without calling the upload callback; a test ends the upload with
    // finishUpload.
    void uploadCurrentProjectToSketchfab() override { note("uploadCurrentProjectToSketchfab"); }
    void setSketchfabUploadCallback(
        std::function<void(const std::string& uid, const std::string& uri)> callback) override {
        // The line says only that a callback was set, as a std::function has no text form.
        note("setSketchfabUploadCallback");
        // A later callback replaces the earlier one; there is no list as there is for the events
        // of update().
        mUploadCallback = std::move(callback);
    }
    // The end of the upload as the service answers it: the callback set last, once.
    void finishUpload(const std::string& uid, const std::string& uri);

    bool editCotationVisible() override { return answers.editCotationVisible; }
    PointF editCotationPosition() override { return answers.editCotationPosition; }
    float editCotationValue() override { return answers.editCotationValue; }
    float editCotationRangeMax() override { return answers.editCotationRangeMax; }
    // Logs the new value but leaves editCotationValue as scripted, so a field that re-reads it
    // shows the old number.
    void editCotation(float value) override { note("editCotation " + RecordingCameraManager::text(value)); }
    bool editedWallCotationVisible() override { return answers.editedWallCotationVisible; }
    PointF editedWallCotationPosition() override { return answers.editedWallCotationPosition; }
    void editWallCotation(float value) override {
        note("editWallCotation " + RecordingCameraManager::text(value));
    }
    // Doesn't hide the dimension: editedWallCotationVisible remains true if the test had set it.
    void finishWallCotationEdition() override { note("finishWallCotationEdition"); }

    // "errorPopup <title>: <message>".
    void errorPopup(const std::string& title, const std::string& message) override {
        // Shows nothing; the colon separates the two texts, so a title with a colon in it makes
        // the split ambiguous.
        note("errorPopup " + title + ": " + message);
    }
    void dumpTextures() override { note("dumpTextures"); }
    void dumpMaterials() override { note("dumpMaterials"); }
    // "analyticsLogEvent open count=3 name=\"a\" on=true", keys in order.
    void analyticsLogEvent(const std::string& name) override { analyticsLogEvent(name, {}); }
    // The one-argument overload forwards here with an empty map, so both forms take the same path.
    // std::map iterates in key order, whatever order the caller filled it in, which makes the line
    // predictable.
    void analyticsLogEvent(const std::string& name,
                           const std::map<std::string, AnalyticsValue>& params) override;

    // The doubles are held by value and are public, so a test can script them (settings.answers),
    // raise their events (projectManager.raise) or read what they kept (guiLayer.drags).
    RecordingSettings settings;
    RecordingCameraManager cameraManager;
    RecordingDayTimeManager dayTimeManager;
    RecordingArchitecture architecture;
    // Built by its default constructor, since it takes no log.
    RecordingPlatformSpecifications platformSpecifications;
    RecordingOnlineDatabase onlineDatabase;
    RecordingProjectManager projectManager;
    RecordingTrophies trophies;
    RecordingArchitectureScene architectureScene;
    RecordingGUILayer guiLayer;
    RecordingContextualMenuInterface contextualMenu;
    RecordingDatabaseManager databaseManager;

protected:
    // The application's own lines go through here; the member doubles write to the same log
    // directly.
    void note(const std::string& line) { mLog.add(line); }
    // Declared after the doubles, and members are initialised in declaration order, so none of the
    // doubles may be built from it.
    CallLog& mLog;

private:
    // Filled by raiseDuringUpdate and emptied by update() before the first event is sent, so each
    // event goes out at most once. Whatever a queued function captures by reference must live
    // until then.
    std::vector<std::function<void(ApplicationDelegate&)>> mDuringUpdate;
    // Empty until setSketchfabUploadCallback is called; calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(const std::string&, const std::string&)> mUploadCallback;
};

} // namespace bindings::testing
