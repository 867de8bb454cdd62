// The application's small relays for the editor: the pipette's picks, the plan orientation
// and the compass heading, the screen length of gestures, the tracer's message, and the
// platform's and the GUI interaction component's notifications, each told to the listeners.
#include <cmath>
#include <limits>
#include <numbers>

#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/PlatformScreenMetrics.h"
#include "Core/Tools/PipetteTool.h"
#include "Core/Tools/ToolManager.h"

namespace core {

namespace {

constexpr int kPipetteTool = 7;
// A change of the plan orientation no larger than this (degrees) is no change.
constexpr float kPlanOrientationToleranceDegrees = 0.001f;
constexpr float kDegreesPerRadian = 57.29578f;

// The pipette while it is the current tool, else null.
const PipetteTool* currentPipette() {
    ToolManager* tools = ToolManager::instance();
    if (tools == nullptr || tools->currentToolIndex() != kPipetteTool) return nullptr;
    return dynamic_cast<const PipetteTool*>(tools->tool(kPipetteTool));
}

// The heading, in degrees, of the horizontal direction (x, y) measured from north (+y):
// 0 along +y, negative towards +x. 0 for a direction with no horizontal part.
float headingOf(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (length > std::numeric_limits<float>::epsilon()) {
        x /= length;
        y /= length;
    } else {
        x = 0.0f;
        y = 0.0f;
    }
    if (std::fabs(x) <= 0.001f && std::fabs(y) <= 0.001f) return 0.0f;
    // The dot product with north (0, 1) is y.
    float angle = 0.0f;
    if (y >= 0.9999999f)
        angle = 0.0f;
    else if (y <= -0.9999999f)
        angle = std::numbers::pi_v<float>;
    else
        angle = std::acos(y);
    if (x > 0.0f) angle = -angle;
    return angle * kDegreesPerRadian;
}

} // namespace

// ---- The pipette ----

void Application::setLastPickedMaterial(const std::string& material) {
    broadcast([this, material](ApplicationListener& listener) {
        listener.lastPickedMaterialChanged(this, material);
    });
}

void Application::setLastPickedOverlayPickers(float colorPicker, float contrastPicker) {
    const math::Vector2<float> pickers{colorPicker, contrastPicker};
    broadcast([this, pickers](ApplicationListener& listener) {
        listener.lastPickedOverlayColorChanged(this, pickers);
    });
}

void Application::setLastPickedOverlayColor(float red, float green, float blue) {
    const math::Vector3<float> colour{red, green, blue};
    broadcast([this, colour](ApplicationListener& listener) {
        listener.lastPickedOverlayColorIOSChanged(this, colour);
    });
}

std::string Application::getLastMaterialPicked() const {
    const PipetteTool* pipette = currentPipette();
    return pipette != nullptr ? pipette->lastPickedMaterial() : std::string();
}

math::Vector3<float> Application::getLastOverlayColorIOSPicked() const {
    const PipetteTool* pipette = currentPipette();
    return pipette != nullptr ? pipette->lastPickedOverlayColorIOS()
                              : math::Vector3<float>{-1.0f, -1.0f, -1.0f};
}

// ---- Plan orientation and compass ----

void Application::setPlanOrientation(float orientation) {
    DayTimeManager* dayTime = getDayTimeManager();
    if (dayTime == nullptr) return;
    if (std::fabs(orientation - dayTime->getCompassPlanOrientation()) <= kPlanOrientationToleranceDegrees)
        return;
    dayTime->setPlanOrientation(orientation);
    requestRepaint();
    broadcast([this, orientation](ApplicationListener& listener) {
        listener.planOrientationChanged(this, orientation);
    });
}

void Application::cameraTransformChanged(const math::Transform3<float>& transform) {
    if (currentSite() == nullptr) return;
    // The camera looks along its local -z axis.
    const math::Vector3<float> back = transform.orientation.rotate(math::Vector3<float>{0.0f, 0.0f, 1.0f});
    const float heading = headingOf(-back.x, -back.y);
    compassCameraOrientation = heading;
    broadcast([this, heading](ApplicationListener& listener) {
        listener.compassCameraOrientationChanged(this, heading);
    });
}

// ---- Screen lengths and messages ----

float Application::centimetersToPixels(float centimeters) {
    return PlatformScreenMetrics().centimetersToPixels(centimeters);
}

void Application::setTracerMessage(const std::string& text) {
    tracerMessage = text;
    if (text.empty()) return;
    broadcast([this, text](ApplicationListener& listener) { listener.tracerMessageChanged(this, text); });
}

void Application::setMessageState(bool state) {
    messageState = state;
    broadcast([this, state](ApplicationListener& listener) { listener.messageStateChanged(this, state); });
}

void Application::requestWindowFullscreen(bool fullScreen) {
    broadcast([fullScreen](ApplicationListener& listener) {
        listener.windowFullscreenRequested(nullptr, fullScreen);
    });
}

void Application::notifyTapped() {
    broadcast([](ApplicationListener& listener) { listener.tapped(); });
}

void Application::onContactSelected(const std::map<std::string, std::string>& fields) {
    broadcast([fields](ApplicationListener& listener) { listener.contactSelected(fields); });
}

void Application::notifyDayTimeSimulationFactorChanged(float factor) {
    broadcast([this, factor](ApplicationListener& listener) {
        listener.dayTimeSimulationFactorChanged(this, factor);
    });
}

} // namespace core
