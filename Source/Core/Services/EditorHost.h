#pragma once
// What the scene entities ask of the application core above them: the architecture scene
// their renderables are drawn in, the edition mode and the thumbnail capturing mode (both
// read with dependency recording, so a binding that reads them runs again when they
// change), the command groups that make a long gesture one undo step, and repaint
// requests.
//
// Command groups: beginCommandGroup opens a group inside the open one, or on the undo
// history when none is open, and makes it the open group (and the building's command
// group). Opening a group that is not nested while one is open logs the WARNING "A
// previous command group was not ended" and ends the open group first. Ending closes the
// open group and gives the open role back to the group it was pushed into (none for a
// top-level group); cancelling also undoes it and takes it out of its parent or the
// history; rolling back undoes and deletes what the open group holds, which stays open;
// clearing deletes what it holds without undoing it.
//
// The application core implements it and registers it with setInstance at start-up,
// clearing it at shutdown; tests register a fake. Not owned here. While none is
// registered the entities skip the calls: no scene, the plan view, no capture, no group.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Services/EEditionModeState.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace engine3D {
class ArchitectureScene;
class RenderTarget;
class Renderable;
struct WeightedPickResult;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class ApplicationListener;
class Entity;
class WallCotationEntity;

// Whether a thumbnail is being captured, and of which view. Entities hide their grips and
// selection marks and use fixed colours while it is not eCapturingNone.
enum ECapturingMode : std::int32_t {
    eCapturingNone = 0,
    eCapturing3D = 1,
    eCapturingPlan = 2,
    // A screenshot of the 3D view: the scene keeps its background colour.
    eCapturingScreenshot3D = 3,
};

// The guided tutorial's steps and the results a step ends with, by the application's
// numbers.
enum ETutorialStep : std::int32_t {
    eNoTutorialStep = 0,
    eGo2D = 1,
    eTraceRoom = 2,
    eGo3D = 3,
    eDropDoor = 4,
    eDropCouch = 5,
    eSelectCouch = 6,
    eTraceRoomUpstairs = 7,
    eDropRoof = 8,
    eDropVelux = 9,
};
// From 4 on, a validity of the model (arch::EValidity) plus 3.
enum ETutorialStepResult : std::int32_t {
    eSuccess = 0,
    eOtherAction = 1,
    eAborted = 2,
    eRoofNotOnSlab = 3,
    eInvalidUnknown = 4,
    eRoomTooSmall = 5,
    eRoomTooBig = 6,
    eWallTooShort = 7,
    eWallTooLong = 8,
    eWireTooSmall = 9,
    eCotationEditionInexactMove = 10,
    eCotationEditionNoMove = 11,
};

class EditorHost {
public:
    EditorHost() = default;
    // Unregisters the host when it is the registered one.
    virtual ~EditorHost() {
        if (sInstance == this) sInstance = nullptr;
    }
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // The scene the entities register their renderables in; null before it exists.
    virtual engine3D::ArchitectureScene* getArchitectureScene() = 0;
    // Read with dependency recording.
    virtual EEditionModeState editionMode() = 0;
    // The thumbnail manager's capturing mode, read with dependency recording.
    virtual ECapturingMode capturingMode() = 0;
    // True while the scene is being exported to a model file; read with dependency
    // recording. Entities that the export must leave out (rooms whose ceiling is hidden)
    // hide while it is set.
    virtual bool isExporting() = 0;

    // The command groups (see above). The label is not kept. Returns the opened group.
    virtual utilities::UndoCommandGroup* beginCommandGroup(const std::string& label, bool nested) = 0;
    virtual void endCommandGroup() = 0;
    virtual void cancelCommandGroup() = 0;
    virtual void rollbackCommandGroup() = 0;
    virtual void clearCommandGroup() = 0;
    virtual bool hasCommandGroup() = 0;

    // Asks for a new frame (every application listener hears of it).
    virtual void requestRepaint() = 0;

    // True while the project is only visited; read with dependency recording.
    virtual bool isInVisitorMode() = 0;
    // The surface the editor's views are drawn into (its size in pixels); null before it
    // exists.
    virtual engine3D::RenderTarget* getRenderTarget() = 0;

    // The scene registration of the scene manager: the application keeps the architecture
    // scene, and draws every scene of its list with the current graphics settings applied.
    virtual void setArchitectureScene(engine3D::ArchitectureScene* /*scene*/) {}
    virtual void addScene(engine3D::ArchitectureScene* /*scene*/) {}
    virtual void removeScene(engine3D::ArchitectureScene* /*scene*/) {}
    // The product's display name, shown in messages.
    virtual std::string getProductName() { return std::string(); }
    // The undo history.
    virtual void undo() {}
    virtual void redo() {}
    virtual bool isUndoable() { return false; }
    virtual bool isRedoable() { return false; }
    // Ends a pending edit of a wall or room dimension (the selection changed under it).
    virtual void finishWallCotationEdition() {}
    // Tell every application listener, in list order, of the new current tool or browser.
    virtual void notifyCurrentToolChanged(int /*tool*/) {}
    virtual void notifyCurrentBrowserChanged(int /*browser*/) {}
    // The tool and browser switches of the user interface and of the tools, which the
    // application routes to the tool manager: a tool request; closing the browser, then
    // requesting `browser`; the same two only when the id differs from the current one;
    // and the default tool (0 in visitor mode, else 1) when it is not current.
    virtual void switchCurrentTool(int /*tool*/) {}
    virtual void switchCurrentBrowser(int /*browser*/) {}
    virtual void switchToolIfDifferent(int /*tool*/) {}
    virtual void switchBrowserIfDifferent(int /*browser*/) {}
    virtual void switchToDefaultTool() {}
    // Opens the wall-dimension editor on `entity` (its run ends, length and screen offset),
    // with the value shown, a second value, the label's world position and whether the
    // edit starts now; a null entity ends the edit in progress.
    virtual void editWallCotation(WallCotationEntity* /*entity*/, float /*length*/, float /*second*/,
                                  const math::Vector3<float>& /*position*/, bool /*start*/) {}
    // What lies under the screen point (x, y: pixels from the top-left corner of `area`, y
    // down) in the architecture scene: one weighted result per sub-entity hit (renderables
    // without one grouped together), each with the renderables it hit and the world point
    // under the finger, appended best first. Nothing by default.
    virtual void pickSubEntity(int /*x*/, int /*y*/, const math::Rect<int>& /*area*/,
                               std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& /*results*/) {}
    // The guided tutorial's current step (eNoTutorialStep outside the tutorial).
    virtual ETutorialStep getTutorialStep() { return eNoTutorialStep; }
    // Ends the current tutorial step with `result`: in the tutorial project every
    // application listener hears of it; elsewhere nothing happens.
    virtual void tutorialStepFinished(ETutorialStepResult /*result*/) {}
    // Tells every application listener that the user moved an object (a drag kept).
    virtual void objectMoved() {}
    // The pipette's last pick, told to every application listener: the picked material's
    // name ("" for none), its overlay colour's colour-picker and contrast-picker indices,
    // and its red, green and blue from 0 to 255 (-1 each for none).
    virtual void lastPickedMaterialChanged(const std::string& /*name*/) {}
    virtual void lastPickedOverlayColorChanged(const math::Vector2<float>& /*pickers*/) {}
    virtual void lastPickedOverlayColorIOSChanged(const math::Vector3<float>& /*colour*/) {}
    // The number of frames drawn so far; input that must run once per frame compares it.
    virtual std::int64_t getFrameCount() { return 0; }
    // Tells every application listener of a tap that no tool used.
    virtual void notifyTapped() {}
    // The transient message of the user interface: its text, and the flag that shows it.
    virtual void setMessage(const std::string& /*text*/) {}
    virtual void setMessageFlag(bool /*flag*/) {}
    // Switches between the plan and the 3D view.
    virtual void toggleEditionMode() {}
    // Makes the storey above, or below, the current one current. The application answers
    // true; false where nothing knows the storeys.
    virtual bool changeCurrentStoreyUpper() { return false; }
    virtual void changeCurrentStoreyLower() {}
    // Asks the window to enter (true) or leave full screen.
    virtual void requestFullScreen(bool /*fullScreen*/) {}
    // A length on the screen in pixels; 0 where nothing knows the screen.
    virtual float centimetersToPixels(float /*centimeters*/) { return 0.0f; }
    // Shows (or, with `shown` false, hides) the distance editor of an object dimension:
    // `entity` (null closes the editor), the label's world position, the distance and the
    // largest distance the user may type; the application tells its listeners.
    virtual void setCotationEdition(Entity* /*entity*/, const math::Vector3<float>& /*position*/,
                                    bool /*shown*/, float /*value*/, float /*rangeMax*/) {}
    // Tell every application listener that the user turned or resized the selected objects
    // with the grips, or resized a roof so that it covers its room's ceiling (the guided
    // tutorial waits for them).
    virtual void objectRotated() {}
    virtual void objectScaled() {}
    virtual void roofScaled() {}
    // The application's listener list: adding appends; removing clears the first equal
    // entry, which the application drops after its next broadcast.
    virtual void addListener(ApplicationListener* /*listener*/) {}
    virtual void removeListener(ApplicationListener* /*listener*/) {}
    // What lies under the screen point, as pickSubEntity answers it, leaving out every
    // renderable of the `excluded` entities and every renderable `filter` answers true for
    // (an empty filter leaves nothing out). Nothing by default.
    virtual void pickEntity(int /*x*/, int /*y*/, const math::Rect<int>& /*area*/,
                            const std::vector<Entity*>& /*excluded*/,
                            const std::function<bool(engine3D::Renderable*)>& /*filter*/,
                            std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& /*results*/) {}
    // Tell every application listener that the user lowered a roof with the altitude
    // slider far enough, or not (the guided tutorial waits for one of them).
    virtual void roofLowered() {}
    virtual void roofLoweredFailed() {}
    // The overlay colour the user interface set for material drags (red, green and blue on
    // 0-255, -1 each when none), and its colour-picker and contrast-picker numbers (0: nothing
    // assigns them, and 0 gives a well-formed material name).
    virtual math::Vector3<float> overlayColor() { return {-1.0f, -1.0f, -1.0f}; }
    virtual int overlayColorPicture() { return 0; }
    virtual int overlayContrastPicture() { return 0; }
    // Tells every application listener that a material was dropped on something (the
    // guided tutorial waits for it).
    virtual void notifyMaterialDropped() {}

    static EditorHost* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(EditorHost* host) { sInstance = host; }

private:
    static inline EditorHost* sInstance = nullptr;
};

} // namespace core
