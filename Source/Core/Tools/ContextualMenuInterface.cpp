// Construction, listeners, the per-frame update, the selection and the editing modes.
// The bindings and their change members are in ContextualMenuInterfaceBindings.cpp.
#include "Core/Tools/ContextualMenuInterface.h"

#include <algorithm>

#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/ElementType.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Utilities/Profiler.h"

namespace core {

// The instance built last becomes the shared one.
ContextualMenuInterface::ContextualMenuInterface() {
    sInstance = this;
    if (EditorHost* host = EditorHost::getInstance()) host->addListener(this);
}

ContextualMenuInterface::~ContextualMenuInterface() {
    if (EditorHost* host = EditorHost::getInstance()) host->removeListener(this);
    // Only if it is still this one: an instance built later keeps its place when an earlier one
    // goes.
    if (sInstance == this) sInstance = nullptr;
}

// ---- Listeners ----

void ContextualMenuInterface::addListener(ContextualMenuInterfaceListener* listener) {
    mListeners.push_back(listener);
}

// Takes out the first match only, so a listener added twice needs two removals. An unknown
// listener is ignored.
void ContextualMenuInterface::removeListener(ContextualMenuInterfaceListener* listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found != mListeners.end()) mListeners.erase(found);
}

void ContextualMenuInterface::notify(
    void (ContextualMenuInterfaceListener::*operation)(ContextualMenuInterface*)) {
    if (mListeners.empty()) return;
    // A listener may add or remove listeners, itself included, while it is told: the walk
    // goes over the list as it stood before the first call.
    const std::vector<ContextualMenuInterfaceListener*> copy = mListeners;
    // A listener removed during the walk is still called from the copy, so it must stay alive
    // until the walk ends.
    for (ContextualMenuInterfaceListener* listener : copy) (listener->*operation)(this);
}

// ---- The selection ----

const std::vector<ElementEntity*>& ContextualMenuInterface::selectedElementEntities() {
    // Static, so that the returned reference stays valid when there is no selection tool.
    static const std::vector<ElementEntity*> kNone;
    // Read for its effect, not its value: the selection binding is brought up to date before the
    // list is taken from the model.
    selections.get();
    ToolManager* manager = ToolManager::instance();
    SelectionTool* tool = manager != nullptr ? manager->selectionTool() : nullptr;
    return tool != nullptr ? tool->selectionModel()->getElementEntitySelections() : kNone;
}

// Finds the most specific type that all selected elements share, or kNoElementType when nothing is
// selected or they have none in common.
int ContextualMenuInterface::selectionElementType() {
    const std::vector<ElementEntity*>& entities = selectedElementEntities();
    if (entities.empty()) return kNoElementType;
    // Control points and wires carry a bit besides the element's: they share no kind.
    for (ElementEntity* entity : entities)
        if (entity->kind != Entity::eTypeElement) return kNoElementType;
    // Starts with all bits set, so the first mask passes through unchanged and each further one
    // can only remove bits. An entity without an element clears them all, and the result is
    // kNoElementType.
    std::uint32_t shared = ~0u;
    for (ElementEntity* entity : entities) {
        arch::Element* element = entity->element.get();
        shared &= element != nullptr ? element->typeMask() : 0u;
    }
    // Walks down from the highest type, so of several shared types the one with the highest number
    // is returned and the general element type comes last.
    for (int type = arch::eElementTypeComment; type >= arch::eElementTypeElement; --type)
        if (arch::typeMaskHas(shared, static_cast<arch::EElementType>(type))) return type;
    return kNoElementType;
}

// Tells an empty selection (-1) apart, while a mixed one gets whatever selectionElementType
// answers.
int ContextualMenuInterface::typeOrNone() {
    return selectedElementEntities().empty() ? -1 : selectionElementType();
}

ElementEntity* ContextualMenuInterface::firstEntity() {
    const std::vector<ElementEntity*>& entities = selectedElementEntities();
    return entities.empty() ? nullptr : entities.front();
}

// The first entity answers for the whole selection, which works because activateScaling gives
// every selected object the same state. A first entity that is no object means false.
bool ContextualMenuInterface::isScaling() {
    const std::vector<ElementEntity*>& entities = selectedElementEntities();
    if (entities.empty()) return false;
    ObjectEntity* object = entities.front()->asObjectEntity();
    return object != nullptr && object->isScaling();
}

// With nothing selected the answer is false whatever the binding holds; the binding itself is left
// alone.
bool ContextualMenuInterface::isWallDimensionChanging() {
    if (selectedElementEntities().empty()) return false;
    return isChangingWallDimension.get();
}

// The flag alone does not count: without a selection there is no thickness to change. The opacity
// query below follows the same rule.
bool ContextualMenuInterface::isChangingWallThickness() {
    return mIsChangingWallThickness && !selectedElementEntities().empty();
}

bool ContextualMenuInterface::isChangingOpacity() {
    return mIsChangingOpacity && !selectedElementEntities().empty();
}

// Null as soon as the manager, the site or its building is absent, so callers test only the
// result.
arch::Storey* ContextualMenuInterface::currentStorey() {
    ArchitectureSiteManager* manager = ArchitectureSiteManager::instance();
    ArchitectureSite* site = manager != nullptr ? manager->site.get() : nullptr;
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    return building != nullptr ? building->currentStorey() : nullptr;
}

// ---- Per frame and on selection change ----

void ContextualMenuInterface::update() {
    const utilities::Profiler::Scope scope("ContextualMenuInterface::update");
    // The order the listeners hear of one frame's changes in.
    selections.get();
    // These reads drop their values too. onSelectionsChanged marks many of these properties dirty,
    // and this pass reads them at the latest in the next frame. A property left out here would be
    // brought up to date only when somebody else reads it.
    selectionDebugText.get();
    isScalingAvailable.get();
    isWallDimensionAvailable.get();
    isMirroringAvailable.get();
    isMirrored.get();
    isVisibleAvailable.get();
    isVisible2.get();
    isChangingWallThicknessAvailable.get();
    wallThickness.get();
    isWallHeightAvailable.get();
    wallHeight.get();
    maximumWallHeight.get();
    isResetDimensionsAvailable.get();
    isResetMaterialsAvailable.get();
    isRenameAvailable.get();
    name.get();
    isChangingCommentTextAvailable.get();
    commentText.get();
    commentScreenPosition.get();
    isChangingCommentColorAvailable.get();
    commentColor.get();
    isCeilingVisibleAvailable.get();
    isCeilingVisible2.get();
    isAddControlPointAvailable.get();
    isAddControlPointEnabled.get();
    isChangingObjectAltitudeAvailable.get();
    objectAltitude.get();
    maximumObjectAltitude.get();
    isOpacityAvailable.get();
    opacity.get();
    isCopyObjectAvailable.get();
}

// Ends the running modes first, while their command group can still be closed, then tells the
// listeners if the set of entities differs, and finally marks what depends on the selection.
void ContextualMenuInterface::onSelectionsChanged() {
    resetModes();
    // A copy, because the listeners told below may change the selection while it is still in use
    // here.
    const std::vector<ElementEntity*> current = selectedElementEntities();
    // Compares as sets, ignoring order. From {A, B} to {B, A} the sizes match and both are found,
    // so nobody is told; from {A, B} to {A, C}, C is not found and the listeners hear of it.
    bool changed = current.size() != mPreviousElementEntitySelections.size();
    for (std::size_t i = 0; !changed && i < current.size(); ++i)
        changed = std::find(mPreviousElementEntitySelections.begin(), mPreviousElementEntitySelections.end(),
                            current[i]) == mPreviousElementEntitySelections.end();
    if (changed) {
        mPreviousElementEntitySelections = current;
        notify(&ContextualMenuInterfaceListener::hasSelectionChanged);
    }
    // Without a selection, nothing below is marked dirty and the scaling state is not compared.
    if (current.empty()) return;

    isScalingAvailable.setDirty();
    // Catches scaling that ended because the selection moved on. If A was scaling and B is now
    // selected, activateScaling(false) sees B not scaling and returns early, leaving
    // mLastIsScaling true; the comparison here then finds false against true and tells the
    // listeners.
    const bool scaling = isScaling();
    if (scaling != mLastIsScaling) {
        mLastIsScaling = scaling;
        notify(&ContextualMenuInterfaceListener::isScalingChanged);
    }
    isWallDimensionAvailable.setDirty();
    isMirroringAvailable.setDirty();
    isMirrored.setDirty();
    isVisibleAvailable.setDirty();
    isVisible2.setDirty();
    // Read straight after being marked, so it is evaluated now and not left to the next update().
    isVisible2.get();
    isChangingWallThicknessAvailable.setDirty();
    wallThickness.setDirty();
    isWallHeightAvailable.setDirty();
    wallHeight.setDirty();
    maximumWallHeight.setDirty();
    isChangingObjectAltitudeAvailable.setDirty();
    objectAltitude.setDirty();
    maximumObjectAltitude.setDirty();
    isResetDimensionsAvailable.setDirty();
    isResetMaterialsAvailable.setDirty();
    isRenameAvailable.setDirty();
    name.setDirty();
    isChangingCommentTextAvailable.setDirty();
    commentText.setDirty();
    commentScreenPosition.setDirty();
    isChangingCommentColorAvailable.setDirty();
    commentColor.setDirty();
    isCeilingVisibleAvailable.setDirty();
    isCeilingVisible2.setDirty();
    isAddControlPointAvailable.setDirty();
    isAddControlPointEnabled.setDirty();
    isOpacityAvailable.setDirty();
    opacity.setDirty();
    isCopyObjectAvailable.setDirty();
}

// ---- Editing modes ----

void ContextualMenuInterface::resetModes() {
    activateScaling(false);
    activateWallDimensionChanging(false);
    setIsChangingWallThickness(false);
    setIsChangingWallHeight(false);
    setIsChangingObjectAltitude(false);
    setChangingName(false);
    setChangingCommentText(false);
    setChangingCommentColor(false);
    setIsChangingOpacity(false);
}

// Returns whether the state changed. The repaint is requested even when the answer is false.
bool ContextualMenuInterface::activateScaling(bool on) {
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr) host->requestRepaint();
    if (selectedElementEntities().empty() || isScaling() == on) return false;
    // Switching on ends the other modes, and switching off closes the command group that may be
    // open.
    if (on)
        resetModes();
    else
        endModification();
    // Copied: switching a mode must not depend on the list staying put.
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities)
        if (ObjectEntity* object = entity->asObjectEntity()) object->setScaling(on);
    // Remembered here so that onSelectionsChanged does not announce the same change again.
    mLastIsScaling = on;
    notify(&ContextualMenuInterfaceListener::isScalingChanged);
    return true;
}

// Does not compare with the present state, so with a selection each call sets the binding and
// tells the listeners. Switching off lets the host finish its dimension edit instead of ending a
// command group.
bool ContextualMenuInterface::activateWallDimensionChanging(bool on) {
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr) host->requestRepaint();
    if (selectedElementEntities().empty()) return false;
    if (on)
        resetModes();
    else if (host != nullptr)
        host->finishWallCotationEdition();
    // Set after resetModes, which calls this function with false and would undo a value set
    // earlier.
    isChangingWallDimension.set(on);
    notify(&ContextualMenuInterfaceListener::isChangingWallDimensionChanged);
    return true;
}

// Returning early on an unchanged value is what lets resetModes call this at any time without a
// needless notification.
void ContextualMenuInterface::setIsChangingWallThickness(bool on) {
    if (mIsChangingWallThickness == on) return;
    if (on)
        resetModes();
    else
        endModification();
    // The order matters in all these setters: were the flag set before resetModes, the reset would
    // find it on and switch the new mode straight off again.
    mIsChangingWallThickness = on;
    notify(&ContextualMenuInterfaceListener::isChangingWallThicknessChanged);
}

void ContextualMenuInterface::setIsChangingWallHeight(bool on) {
    // Asked for before the comparison, so a call that changes nothing still repaints.
    if (EditorHost* host = EditorHost::getInstance()) host->requestRepaint();
    if (mIsChangingWallHeight == on) return;
    if (on)
        resetModes();
    else
        endModification();
    mIsChangingWallHeight = on;
    notify(&ContextualMenuInterfaceListener::isChangingWallHeightChanged);
}

// Opens no group itself; switching off closes one that was opened through beginModification while
// the mode was on.
void ContextualMenuInterface::setIsChangingObjectAltitude(bool on) {
    if (mIsChangingObjectAltitude == on) return;
    if (on)
        resetModes();
    else
        endModification();
    mIsChangingObjectAltitude = on;
    notify(&ContextualMenuInterfaceListener::isChangingObjectAltitudeChanged);
}

void ContextualMenuInterface::setChangingName(bool on) {
    if (mIsChangingName == on) return;
    if (on) {
        resetModes();
        // Another part's open group (a drag in progress) is not ours to end.
        EditorHost* host = EditorHost::getInstance();
        // A null mOpenCommandGroup means that the host's open group was not begun here. The
        // refusal comes after resetModes, so the other modes have ended by then, while this one
        // stays off and its listeners are not told.
        if (host != nullptr && host->hasCommandGroup() && mOpenCommandGroup == nullptr) return;
        // The group stays open for as long as the mode lasts, so the edits made meanwhile fall
        // into one group, which switching off ends.
        beginModification("ContextualMenuInterface::setChangingName true");
    } else {
        endModification();
    }
    mIsChangingName = on;
    notify(&ContextualMenuInterfaceListener::isChangingNameChanged);
}

void ContextualMenuInterface::setChangingCommentText(bool on) {
    if (mIsChangingCommentText == on) return;
    if (on) {
        resetModes();
        // As for the name: beginning a group would end another part's open one, whose owner
        // would keep working in a closed group.
        EditorHost* host = EditorHost::getInstance();
        if (host != nullptr && host->hasCommandGroup() && mOpenCommandGroup == nullptr) return;
        beginModification("ContextualMenuInterface::setChangingCommentText true");
    } else {
        endModification();
    }
    mIsChangingCommentText = on;
    notify(&ContextualMenuInterfaceListener::isChangingCommentTextChanged);
}

// Neither opens nor closes a command group, unlike the name and text modes.
void ContextualMenuInterface::setChangingCommentColor(bool on) {
    if (mIsChangingCommentColor == on) return;
    if (on) resetModes();
    mIsChangingCommentColor = on;
    notify(&ContextualMenuInterfaceListener::isChangingCommentColorChanged);
}

// Follows the same pattern as thickness: other modes end before this one starts, and an open group
// ends with it.
void ContextualMenuInterface::setIsChangingOpacity(bool on) {
    if (mIsChangingOpacity == on) return;
    if (on)
        resetModes();
    else
        endModification();
    mIsChangingOpacity = on;
    notify(&ContextualMenuInterfaceListener::isChangingOpacityChanged);
}

// ---- Command groups ----

void ContextualMenuInterface::beginModification(const std::string& name) {
    EditorHost* host = EditorHost::getInstance();
    mOpenCommandGroup = host != nullptr ? host->beginCommandGroup(name, false) : nullptr;
    // Without a group no validity check begins either. The pointer thus stands for both, and the
    // two functions below test it alone.
    if (mOpenCommandGroup == nullptr) return;
    if (arch::Storey* storey = currentStorey()) storey->beginValidityCheck();
}

// Does nothing when no group is open, so the setters can call it without knowing whether anything
// was modified.
void ContextualMenuInterface::endModification() {
    if (mOpenCommandGroup == nullptr) return;
    if (EditorHost* host = EditorHost::getInstance()) host->endCommandGroup();
    mOpenCommandGroup = nullptr;
    // The storey is looked up anew, so the check ends on the storey where it began only if the
    // current storey has stayed the same.
    if (arch::Storey* storey = currentStorey()) storey->endValidityCheck();
}

// Like endModification, but the host cancels the group. The mode flags stay as they are; switching
// the mode off later finds no open group and only clears its flag.
void ContextualMenuInterface::cancelModification() {
    if (mOpenCommandGroup == nullptr) return;
    if (EditorHost* host = EditorHost::getInstance()) host->cancelCommandGroup();
    mOpenCommandGroup = nullptr;
    if (arch::Storey* storey = currentStorey()) storey->endValidityCheck();
}

} // namespace core
