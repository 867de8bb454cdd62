#pragma once
// The one listener through which the core application, its camera manager and its
// settings reach the screens: each core event it cares about becomes one message of the
// ApplicationDelegate registered with the Application at that moment (none: the event is
// dropped). The delegate is read at every event, never stored here.
//
// Application makes it in initialize, appends it to the core application's listeners
// (after the GUI manager and the scene manager, so the screens hear of an event after the
// core has reacted), then registers it with the camera manager and with the settings; it
// takes it out of all three before it ends. Main thread.

#include <map>
#include <string>

#include "Core/Application/CameraManagerListener.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/SettingsListener.h"
#include "GUI/Bindings/ApplicationDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"

namespace bindings {

class GlobalListener : public core::ApplicationListener,
                       public core::CameraManagerListener,
                       public core::SettingsListener {
public:
    explicit GlobalListener(const DelegateSlot<ApplicationDelegate>& delegate) : mDelegate(delegate) {}
    ~GlobalListener() override = default;

    // The core application's operations.
    void enterEditionModeState(core::EEditionModeState mode) override;
    void isUndoableChanged() override;
    void isRedoableChanged() override;
    void repaintRequested(int unused) override;
    void hasCommandGroupChanged(core::Application* application, bool open) override;
    void compassCameraOrientationChanged(core::Application* application, float degrees) override;
    void planOrientationChanged(core::Application* application, float orientation) override;
    void lastPickedMaterialChanged(core::Application* application, const std::string& material) override;
    void lastPickedOverlayColorChanged(core::Application* application,
                                       const math::Vector2<float>& pickers) override;
    void lastPickedOverlayColorIOSChanged(core::Application* application,
                                          const math::Vector3<float>& colour) override;
    void editCotationChanged(core::Entity* entity, const math::Vector2<float>& position, bool visible,
                             float value, float maximum) override;
    void hideCotationEdition() override;
    void editWallCotationChanged(core::Application* application, const math::Vector2<float>& offset,
                                 bool editing, bool invalid, float value, float second) override;
    void currentToolChanged(core::Application* application, int tool) override;
    void currentStoreyIndexChanged() override;
    void storeyCountChanged() override;
    void indoorAreaSizeChanged(core::Application* application, float area) override;
    void dayTimeSimulationFactorChanged(core::Application* application, float factor) override;
    void tutorialStepFinished(int step, int result) override;
    void roomCotationEdited(int validity) override;
    void objectMoved() override;
    void objectRotated() override;
    void objectScaled() override;
    void materialDroped() override;
    void storeyUp() override;
    void storeyDown() override;
    void roofScaled() override;
    void roofLowered() override;
    void roofLoweredFailed() override;

    // The camera manager's.
    void orthoScaleChanged(float scale) override;
    void cameraTransformChanged(const math::Transform3<float>& transform) override;
    void perspectiveCameraStateChanged(core::CameraManager* manager,
                                       core::PerspectiveCameraState state) override;

    // The settings'.
    void inMetersChanged(core::SettingsSource* settings, bool inMeters) override;
    void wallCotationsDisplayedChanged(core::SettingsSource* settings, bool displayed) override;
    void snapChanged(core::SettingsSource* settings, bool snap) override;
    void multiSelectionChanged(core::SettingsSource* settings, bool multiSelection) override;

private:
    template <typename Send> void tell(Send send) {
        if (ApplicationDelegate* delegate = mDelegate.get()) send(*delegate);
    }

    const DelegateSlot<ApplicationDelegate>& mDelegate;
};

} // namespace bindings
