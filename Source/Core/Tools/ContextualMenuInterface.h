#pragma once
// The model behind the contextual menu shown next to the selection: which entries are
// available for what is selected (mirror, hide, wall thickness and height, object altitude,
// reset of dimensions and materials, rename, comment text and colour, ceiling visibility,
// adding a control point, plan opacity, copy), the values those entries edit, and the
// editing modes the menu opens, at most one at a time.
//
// Every value is a computed property over the selection tool's selection and the selected
// elements and entities, so an edit or a selection change marks it dirty; the per-frame
// update reads them all again, in a fixed order, and each one that changed tells the
// listeners (notify, then the receiver pulls the value). A clean read costs no evaluation.
//
// One per process (getInstance), made by the application at start-up after the tool
// manager and kept for the life of the process. Construction appends it to the
// application's listener list through the editor host; destruction takes it out again.
// The application calls update once per frame, after the listeners' and the scene
// manager's updates. Listeners are not owned, kept in the order added, duplicates allowed;
// every notification walks a copy of the list taken before its first call, so a listener
// may add or remove listeners (itself included) while it is being told. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Objects/ObjectSnapshot.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/Tools/SelectionModel.h"
#include "Math/Units.h"
#include "Math/Vector2.h"
#include "Math/Vector4.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {
class Room;
class Storey;
class Wall;
} // namespace arch

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class EditorContext;
class ContextualMenuInterfaceListener;
class ElementEntity;

class ContextualMenuInterface : public ApplicationListener, public utilities::PropertyOwner {
public:
    // The largest wall height the menu offers, and the altitude span given to an object
    // whose altitude range is empty.
    static constexpr float kMaximumWallHeight = 10.0f;
    static constexpr float kEmptyAltitudeRangeSpan = 5.0f;
    // A wall whose control points lie at most this far apart in the plan takes no new one.
    static constexpr float kMinimumControlPointSpacing = 0.8f;
    // What selectionElementType answers when no element kind is shared.
    static constexpr int kNoElementType = 11;

    // Becomes getInstance() and joins the listener list of the context's host. The site and
    // storey it works on are the context's (which outlives the menu).
    explicit ContextualMenuInterface(EditorContext& context);
    // Leaves the application's listener list; clears getInstance() when it is this one.
    ~ContextualMenuInterface() override;
    ContextualMenuInterface(const ContextualMenuInterface&) = delete;
    ContextualMenuInterface& operator=(const ContextualMenuInterface&) = delete;

    static ContextualMenuInterface* getInstance() { return sInstance; }

    // ---- Listeners ----
    // Appends; removing erases the first equal entry (nothing when there is none).
    void addListener(ContextualMenuInterfaceListener* listener);
    void removeListener(ContextualMenuInterfaceListener* listener);
    const std::vector<ContextualMenuInterfaceListener*>& listeners() const { return mListeners; }

    // ---- The selection ----
    // The selected element entities, in selection order (reads `selections` first, so the
    // caller depends on it).
    const std::vector<ElementEntity*>& selectedElementEntities();
    std::size_t selectedElementsCount() { return selectedElementEntities().size(); }
    // The element kind (arch::EElementType, 0 to 10) every selected element shares, the
    // most specific first; kNoElementType when an entity is not a plain element entity (a
    // control point, a wire) or nothing is shared.
    int selectionElementType();
    // The first selected entity's scaling mode; false when it is not an object.
    bool isScaling();
    // The wall-dimension mode; false on an empty selection. Read with dependency recording.
    bool isWallDimensionChanging();
    bool isChangingWallThickness();
    bool isChangingOpacity();
    bool isChangingWallHeight() const { return mIsChangingWallHeight; }
    bool isChangingObjectAltitude() const { return mIsChangingObjectAltitude; }
    bool isChangingName() const { return mIsChangingName; }
    bool isChangingCommentText() const { return mIsChangingCommentText; }
    bool isChangingCommentColor() const { return mIsChangingCommentColor; }
    // The command group opened by beginModification; null when none.
    utilities::UndoCommandGroup* openCommandGroup() const { return mOpenCommandGroup; }

    // ---- Per frame and on selection change ----
    // Reads every value the menu shows, in a fixed order; each that changed is told.
    virtual void update();
    // The listener's per-frame update stays reachable beside it (the menu has no use for it).
    using ApplicationListener::update;
    // The change member of `selections`; the selection tool also calls it after a tap
    // changed the selection. Switches every mode off, tells of a new set of selected
    // entities (not of a reordering) and of a new scaling state, and marks the values
    // dirty for the next update.
    void onSelectionsChanged();

    // ---- Editing modes ----
    // Switches every mode off, in a fixed order.
    void resetModes();
    // False when nothing is selected or (scaling) the mode is already so; otherwise
    // switches the mode, tells the listeners and answers true.
    bool activateScaling(bool on);
    bool activateWallDimensionChanging(bool on);
    void setIsChangingWallThickness(bool on);
    void setIsChangingWallHeight(bool on);
    void setIsChangingObjectAltitude(bool on);
    // These two open a command group for the edit; while another part holds an open group
    // they refuse: the mode stays off and nobody is told.
    void setChangingName(bool on);
    void setChangingCommentText(bool on);
    void setChangingCommentColor(bool on);
    void setIsChangingOpacity(bool on);

    // ---- Command groups ----
    // Opens a top-level command group (an open one is ended first) and starts the current
    // storey's validity check.
    void beginModification(const std::string& name);
    // End (keep) or cancel (leave nothing undoable) the group opened here, and end the
    // validity check; nothing when none is open.
    void endModification();
    void cancelModification();

    // How many bindings ran since construction (tests and benchmarks watch it).
    std::uint64_t bindingEvaluations() const { return mBindingEvaluations; }

    // ---- Actions (ContextualMenuInterfaceActions.cpp) ----
    // The slider bounds the user interface is given, and the snapping of a wall top.
    static constexpr float kMinimumWallThickness = 0.05f;
    static constexpr float kMaximumWallThickness = 1.0f;
    static constexpr float kMinimumWallHeight = 0.3f;
    // Two levels closer than this are one; a room floor this close to 0 gives none.
    static constexpr float kLevelMergeDistance = math::kLengthTolerance;
    // A wall or room top this close to a level (bounds included) lands on it.
    static constexpr float kLevelSnapDistance = 0.2f;
    // The snapping reach after an altitude change.
    static constexpr float kAltitudeSnapTolerance = 0.002f;
    // In the guided tutorial a roof goes no lower than this, and its lowering step succeeds
    // at or below the second.
    static constexpr float kTutorialRoofLowestAltitude = 1.5f;
    static constexpr float kTutorialRoofLoweredAltitude = 1.501f;
    // An object whose dimensions are reset is kept within ±this in x and y.
    static constexpr float kResetPositionBound = 50.0f;

    // One-shot actions, each one undo step of its own. They ask for a repaint, then do
    // nothing (false) on an empty selection or while the application has an open group.
    // Mirrors every selected object; true also when none was an object.
    bool switchMirror();
    // Shows or hides every selected wall (walls stacked between the same two control points
    // once); false when no wall was switched.
    bool switchVisible();
    // The first selected room's ceiling; false when the first entity is not a room.
    bool switchCeilingVisible();
    // Wall thickness, room height, object scale, attachment altitude and plan rotation back
    // to their defaults; each object keeps its own mirroring.
    void resetDimensions();
    // Every part of every selected object back to the model's own material.
    void resetMaterials();
    // A control point in the middle of the first selected wall, on every node list running
    // along it; the half before the new point in the last list is selected afterwards.
    void addControlPoint();

    // Slider edits: begin (refused on an empty selection or while a group is open), any
    // number of sets, each replacing the previous one inside the menu's group, and end.
    // A set answers false on an empty selection or outside its modification.
    void beginWallThicknessModification();
    bool setWallThickness(float thickness);
    void endWallThicknessModification();
    void beginWallHeightModification();
    // With mustSnap the top lands on a room's or a free wall's top within kLevelSnapDistance.
    bool setWallHeight(float height, bool mustSnap);
    // Cancels the whole change when the storey has more invalid elements than at the begin.
    void endWallHeightModification();
    void beginObjectAltitudeModification();
    bool setObjectAltitude(float altitude);
    void endObjectAltitudeModification();
    void beginOpacityModification();
    bool setOpacity(float opacity);
    void endOpacityModification();

    // Inside the name mode: the first selected room's name; inside the comment-text mode:
    // the first selected comment's text. Each change is one command of the mode's group.
    void rename(const std::string& name);
    void setCommentText(const std::string& text);

    // The copy buffer: the selected objects' saved states (position relative to the current
    // storey's altitude) and their material maps, index for index. Changes nothing in the
    // model; the buffer lives as long as the menu.
    void copyObject();
    bool isCopyObjectReady() const { return !mCopiedObjects.empty(); }
    // The first copied object's catalogue id; empty when the buffer is.
    std::string getCopyObjectTypeName() const;
    void resetCopyObject();
    std::vector<arch::ObjectSnapshot> copiedObjects() const { return mCopiedObjects; }
    std::vector<std::map<std::string, std::string>> copiedObjectMaterials() const {
        return mCopiedObjectMaterials;
    }

    // Deletes the selection through the selection tool (its own group); nothing while a
    // group is open.
    void deleteSelection();
    // Clears the selection; nothing while a group is open.
    void removeSelection();

private:
    // Calls `operation` on every listener of a copy of the list.
    void notify(void (ContextualMenuInterfaceListener::*operation)(ContextualMenuInterface*));
    // -1 on an empty selection, else selectionElementType().
    int typeOrNone();
    // The first selected entity, null on an empty selection (the read is recorded).
    ElementEntity* firstEntity();
    // The current storey of the context's site's building.
    arch::Storey* currentStorey();

    // Bindings.
    SelectionModel::Selections selectionsBinding();
    std::string selectionDebugTextBinding();
    bool isScalingAvailableBinding();
    bool isWallDimensionAvailableBinding();
    bool isMirroringAvailableBinding();
    bool isMirroredBinding();
    bool isVisibleAvailableBinding();
    bool isVisible2Binding();
    bool isChangingWallThicknessAvailableBinding();
    float wallThicknessBinding();
    bool isWallHeightAvailableBinding();
    float wallHeightBinding();
    float maximumWallHeightBinding();
    float wallTopAltitudeBinding();
    float wallTopSnappedAltitudeBinding();
    bool isChangingObjectAltitudeAvailableBinding();
    float objectAltitudeBinding();
    float maximumObjectAltitudeBinding();
    bool isResetDimensionsAvailableBinding();
    bool isResetMaterialsAvailableBinding();
    bool isRenameAvailableBinding();
    std::string nameBinding();
    bool isChangingCommentTextAvailableBinding();
    std::string commentTextBinding();
    math::Vector2<float> commentScreenPositionBinding();
    bool isChangingCommentColorAvailableBinding();
    math::Vector4<float> commentColorBinding();
    bool isCeilingVisibleAvailableBinding();
    bool isCeilingVisible2Binding();
    bool isAddControlPointAvailableBinding();
    bool isAddControlPointEnabledBinding();
    bool isOpacityAvailableBinding();
    float opacityBinding();
    bool isCopyObjectAvailableBinding();

    // Change members: each tells its listener operation.
    void onSelectionDebugTextChanged();
    void onIsScalingAvailableChanged();
    void onIsWallDimensionAvailableChanged();
    void onIsMirroringAvailableChanged();
    void onIsMirroredChanged();
    void onIsVisibleAvailableChanged();
    void isVisible2Changed();
    void onIsChangingWallThicknessAvailableChanged();
    void onWallThicknessChanged();
    void onIsWallHeightAvailableChanged();
    void onWallHeightChanged();
    void onMaximumWallHeightChanged();
    void onWallTopAltitudeChanged() {}
    void onWallTopSnappedAltitudeChanged() {}
    void onIsChangingObjectAltitudeAvailableChanged();
    void onObjectAltitudeChanged();
    void onMaximumObjectAltitudeChanged();
    void onIsResetDimensionsAvailableChanged();
    void onIsResetMaterialsAvailableChanged();
    void onIsRenameAvailableChanged();
    void onNameChanged();
    void onIsChangingCommentTextAvailableChanged();
    void onCommentTextChanged();
    void onCommentScreenPositionChanged();
    void onIsChangingCommentColorAvailableChanged();
    void onCommentColorChanged();
    void onIsCeilingVisibleAvailableChanged();
    void isCeilingVisible2Changed();
    void onIsAddControlPointAvailableChanged();
    void onIsAddControlPointEnabledChanged();
    void onIsOpacityAvailableChanged();
    void onOpacityChanged();
    void onIsCopyObjectAvailableChanged();

    static inline ContextualMenuInterface* sInstance = nullptr;

    EditorContext& mContext;
    std::vector<ContextualMenuInterfaceListener*> mListeners;
    utilities::UndoCommandGroup* mOpenCommandGroup = nullptr;
    // The selected entities as onSelectionsChanged last saw them.
    std::vector<ElementEntity*> mPreviousElementEntitySelections;
    // The scaling state last told with isScalingChanged.
    bool mLastIsScaling = false;
    bool mIsChangingWallThickness = false;
    bool mIsChangingWallHeight = false;
    bool mIsChangingObjectAltitude = false;
    bool mIsChangingName = false;
    bool mIsChangingCommentText = false;
    bool mIsChangingCommentColor = false;
    bool mIsChangingOpacity = false;
    std::uint64_t mBindingEvaluations = 0;
    // The copy buffer.
    std::vector<arch::ObjectSnapshot> mCopiedObjects;
    std::vector<std::map<std::string, std::string>> mCopiedObjectMaterials;

    // The actions' helpers (ContextualMenuInterfaceActions.cpp).
    // The common frame of a one-shot action: a repaint; false on an empty selection or an
    // open group; otherwise the modes off (with `resetFirst`) and the menu's group open.
    bool beginAction(const char* name, bool resetFirst);
    // Opens a slider modification: false when refused.
    bool beginSlider(const char* name);
    // The merge after a wall or room height change, keeping the validity marks.
    void mergeSelection(bool keepValidity);
    bool setWallChunkHeight(arch::Wall& wall, float height, bool mustSnap);
    bool setRoomHeight(arch::Room& room, float height, bool mustSnap);

public:
    // ---- Editing state (the actions set the modification flags) ----
    // The wall-dimension editing mode.
    utilities::BasicProperty<bool, ContextualMenuInterface, &ContextualMenuInterface::emptySlot>
        isChangingWallDimension{this, false};
    // A continuous modification of the wall thickness, the wall height, the object's
    // altitude or the plan's opacity is under way; wallTopAltitude follows the second.
    bool isModifyingWallThickness = false;
    utilities::BasicProperty<bool, ContextualMenuInterface, &ContextualMenuInterface::emptySlot>
        isModifyingWallHeight{this, false};
    bool isModifyingObjectAltitude = false;
    bool isModifyingOpacity = false;

    // ---- The values (metres for lengths and altitudes) ----
#define VELMORA_MENU_PROPERTY(type, name, handler)                                                           \
    utilities::Property<type, ContextualMenuInterface, &ContextualMenuInterface::name##Binding,              \
                        &ContextualMenuInterface::handler>                                                   \
        name{this}

    // A copy of the selection tool's selection list.
    VELMORA_MENU_PROPERTY(SelectionModel::Selections, selections, onSelectionsChanged);
    // A description of the selection for developers (ContextualMenuInterfaceDebugText.cpp).
    VELMORA_MENU_PROPERTY(std::string, selectionDebugText, onSelectionDebugTextChanged);
    VELMORA_MENU_PROPERTY(bool, isScalingAvailable, onIsScalingAvailableChanged);
    VELMORA_MENU_PROPERTY(bool, isWallDimensionAvailable, onIsWallDimensionAvailableChanged);
    VELMORA_MENU_PROPERTY(bool, isMirroringAvailable, onIsMirroringAvailableChanged);
    VELMORA_MENU_PROPERTY(bool, isMirrored, onIsMirroredChanged);
    VELMORA_MENU_PROPERTY(bool, isVisibleAvailable, onIsVisibleAvailableChanged);
    // The visibility of the first selected wall.
    VELMORA_MENU_PROPERTY(bool, isVisible2, isVisible2Changed);
    VELMORA_MENU_PROPERTY(bool, isChangingWallThicknessAvailable, onIsChangingWallThicknessAvailableChanged);
    VELMORA_MENU_PROPERTY(float, wallThickness, onWallThicknessChanged);
    VELMORA_MENU_PROPERTY(bool, isWallHeightAvailable, onIsWallHeightAvailableChanged);
    VELMORA_MENU_PROPERTY(float, wallHeight, onWallHeightChanged);
    // Never below 0.
    VELMORA_MENU_PROPERTY(float, maximumWallHeight, onMaximumWallHeightChanged);
    // The top of what a wall-height modification edits (0 outside one), and the altitude of
    // the last storey at or below it; the wall and room entities read both while drawing.
    VELMORA_MENU_PROPERTY(float, wallTopAltitude, onWallTopAltitudeChanged);
    VELMORA_MENU_PROPERTY(float, wallTopSnappedAltitude, onWallTopSnappedAltitudeChanged);
    VELMORA_MENU_PROPERTY(bool, isChangingObjectAltitudeAvailable,
                          onIsChangingObjectAltitudeAvailableChanged);
    VELMORA_MENU_PROPERTY(float, objectAltitude, onObjectAltitudeChanged);
    VELMORA_MENU_PROPERTY(float, maximumObjectAltitude, onMaximumObjectAltitudeChanged);
    VELMORA_MENU_PROPERTY(bool, isResetDimensionsAvailable, onIsResetDimensionsAvailableChanged);
    VELMORA_MENU_PROPERTY(bool, isResetMaterialsAvailable, onIsResetMaterialsAvailableChanged);
    VELMORA_MENU_PROPERTY(bool, isRenameAvailable, onIsRenameAvailableChanged);
    // The first selected room's name.
    VELMORA_MENU_PROPERTY(std::string, name, onNameChanged);
    VELMORA_MENU_PROPERTY(bool, isChangingCommentTextAvailable, onIsChangingCommentTextAvailableChanged);
    VELMORA_MENU_PROPERTY(std::string, commentText, onCommentTextChanged);
    // Where the comment shows, in view points from the top-left corner, y down.
    VELMORA_MENU_PROPERTY(math::Vector2<float>, commentScreenPosition, onCommentScreenPositionChanged);
    VELMORA_MENU_PROPERTY(bool, isChangingCommentColorAvailable, onIsChangingCommentColorAvailableChanged);
    // RGBA in 0..1.
    VELMORA_MENU_PROPERTY(math::Vector4<float>, commentColor, onCommentColorChanged);
    VELMORA_MENU_PROPERTY(bool, isCeilingVisibleAvailable, onIsCeilingVisibleAvailableChanged);
    // The ceiling visibility of the first selected room.
    VELMORA_MENU_PROPERTY(bool, isCeilingVisible2, isCeilingVisible2Changed);
    VELMORA_MENU_PROPERTY(bool, isAddControlPointAvailable, onIsAddControlPointAvailableChanged);
    VELMORA_MENU_PROPERTY(bool, isAddControlPointEnabled, onIsAddControlPointEnabledChanged);
    VELMORA_MENU_PROPERTY(bool, isOpacityAvailable, onIsOpacityAvailableChanged);
    // 0..1.
    VELMORA_MENU_PROPERTY(float, opacity, onOpacityChanged);
    VELMORA_MENU_PROPERTY(bool, isCopyObjectAvailable, onIsCopyObjectAvailableChanged);

#undef VELMORA_MENU_PROPERTY
};

} // namespace core
