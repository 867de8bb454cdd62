#pragma once
// The contextual menu of the editor's selection: what its entries may do now, the values
// they edit, and its actions (wall thickness and height, object altitude, plan opacity,
// names and comments, mirroring, visibility, scaling, dimensions, copying, resetting,
// deleting).
//
// Two kinds of reading: an availability or state (isRenameAvailable, isMirrored...) is the
// core menu's value brought up to date at the call; a slider value and the name
// (wallThickness, wallHeight, maximumWallHeight, objectAltitude, maximumObjectAltitude,
// opacity, name) is the value the menu's last update computed, so it stays put between
// two frames, and before the first update reads 0 (maximumObjectAltitude 2.7, name "").
//
// Application owns the one wrapper (getContextualMenuInterface) and its relay, which it
// adds to the core menu's listeners and takes out when it ends; the relay sends the 43
// ContextualMenuInterfaceDelegate messages to the delegate of the moment. Every operation
// is virtual so that screen tests use the recording double of bindings_testing. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "GUI/Bindings/ContextualMenuInterfaceDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"

namespace core {
class ContextualMenuInterface;
}

namespace bindings {

class ContextualMenuRelay;

class ContextualMenuInterface {
public:
    // What the stored reads give before the menu's first update.
    static constexpr float kMaximumObjectAltitudeBeforeUpdate = 2.7f;

    // Adds the relay to the menu's listeners (the menu is not owned).
    explicit ContextualMenuInterface(core::ContextualMenuInterface& menu);
    // Takes the relay out of the menu's listeners.
    virtual ~ContextualMenuInterface();
    ContextualMenuInterface(const ContextualMenuInterface&) = delete;
    ContextualMenuInterface& operator=(const ContextualMenuInterface&) = delete;

    virtual DelegateRegistration setDelegate(ContextualMenuInterfaceDelegate* delegate);
    ContextualMenuInterfaceDelegate* delegate() const { return mDelegate.get(); }

    // ---- Selection ----
    // The number of selected elements (0 for none).
    virtual std::int32_t hasSelection();
    // Both do nothing while a command group is open.
    virtual void removeSelection();
    virtual void deleteSelection();

    // ---- Wall thickness (metres) ----
    virtual void beginWallThicknessModification();
    virtual bool setWallThickness(float thickness);
    virtual void endWallThicknessModification();
    virtual float wallThickness();
    virtual bool isChangingWallThicknessAvailable();
    virtual bool isChangingWallThickness();
    virtual void setIsChangingWallThickness(bool changing);

    // ---- Wall height (metres) ----
    virtual void beginWallHeightModification();
    // With mustSnap the top lands on a nearby room's or free wall's top.
    virtual bool setWallHeight(float height, bool mustSnap);
    virtual void endWallHeightModification();
    virtual float wallHeight();
    virtual bool isChangingWallHeightAvailable();
    virtual bool isChangingWallHeight();
    virtual void setIsChangingWallHeight(bool changing);
    virtual float maximumWallHeight();

    // ---- Object altitude (metres) ----
    virtual void beginObjectAltitudeModification();
    virtual bool setObjectAltitude(float altitude);
    virtual void endObjectAltitudeModification();
    virtual float objectAltitude();
    virtual bool isChangingObjectAltitudeAvailable();
    virtual bool isChangingObjectAltitude();
    virtual void setIsChangingObjectAltitude(bool changing);
    virtual float maximumObjectAltitude();

    // ---- Plan opacity (0 to 1) ----
    virtual void beginOpacityModification();
    virtual bool setOpacity(float opacity);
    virtual void endOpacityModification();
    virtual float opacity();
    virtual bool isChangingOpacityAvailable();
    virtual bool isChangingOpacity();
    virtual void setIsChangingOpacity(bool changing);

    // ---- Name and comment text ----
    virtual void beginNameModification();
    // The first selected room's name, inside the name modification.
    virtual void rename(const std::string& name);
    virtual std::string name();
    virtual void endNameModification();
    virtual bool isRenameAvailable();
    virtual bool isChangingName();
    virtual void beginCommentTextModification();
    // The first selected comment's text, inside the comment modification.
    virtual void setCommentText(const std::string& text);
    virtual void endCommentTextModification();
    virtual bool isChangingCommentTextAvailable();
    virtual bool isChangingCommentColorAvailable();

    // ---- Other actions and states ----
    virtual void addControlPoint();
    virtual bool isAddControlPointAvailable();
    virtual bool activateScaling(bool on);
    virtual bool isScaling();
    virtual bool isScalingAvailable();
    virtual bool activateWallDimensionChanging(bool on);
    virtual bool isWallDimensionChanging();
    virtual bool isWallDimensionAvailable();
    virtual void resetDimensions();
    virtual bool isResetDimensionsAvailable();
    virtual void resetMaterials();
    virtual bool isResetMaterialsAvailable();
    virtual bool switchMirror();
    virtual bool isMirroringAvailable();
    virtual bool isMirrored();
    virtual bool switchVisible();
    virtual bool isVisibleAvailable();
    // The first selected wall's visibility.
    virtual bool isVisible();
    virtual bool switchCeilingVisible();
    virtual bool isCeilingVisibleAvailable();
    // The first selected room's ceiling.
    virtual bool isCeilingVisible();
    virtual void copyObject();
    virtual bool isCopyObjectReady();
    // The first copied object's catalogue id; "" when nothing is copied.
    virtual std::string getCopyObjectTypeName();
    virtual bool isCopyObjectAvailable();
    virtual void resetCopyObject();

protected:
    // For test doubles: no core menu behind; every operation is theirs to answer.
    ContextualMenuInterface();

private:
    friend struct CoreAccess;
    core::ContextualMenuInterface* mMenu = nullptr;
    DelegateSlot<ContextualMenuInterfaceDelegate> mDelegate;
    std::unique_ptr<ContextualMenuRelay> mRelay;
};

} // namespace bindings
