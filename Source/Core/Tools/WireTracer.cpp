/*
 * Keeps a pan's progress in two pointers: a set storey means a gesture runs, a set wire means its
 * segment exists. panBegan fixes the start and begins the storey's validity check; panUpdated
 * waits for enough distance, creates the wire inside a command group, and from then on only moves
 * its end. panEnded closes or cancels the group by the result of the check and clears both
 * pointers. reset drops a gesture halfway, and panBegan calls it when the previous pan was not
 * ended.
 */
#include "Core/Tools/WireTracer.h"

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WireEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/TracerInput.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// A wire is created only past this length and past 1.5 snap tolerances from the start.
constexpr float kMinimumLength = 0.2f;
constexpr float kToleranceFactor = 1.5f;

using TracerInput::refused;
using TracerInput::screenPoint;

// The ground point under a screen point, clamped, at z = 0.
math::Vector3<float> groundUnder(SceneManager& scene, const math::Vector2<float>& screen) {
    math::Vector3<float> p = TracerInput::clampToPlan(TracerInput::groundPoint(scene, screen));
    p.z = 0.0f;
    return p;
}

} // namespace

WireTracer::~WireTracer() {
    reset();
}

void WireTracer::cancelGroup() {
    // cancelCommandGroup names no group, so the pointer serves as the mark that this tool opened
    // one; without the test, resetting an idle tracer could cancel a group opened elsewhere.
    if (commandGroup != nullptr) {
        if (EditorHost* host = EditorHost::getInstance()) host->cancelCommandGroup();
    }
    commandGroup = nullptr;
}

void WireTracer::reset() {
    cancelGroup();
    storey = nullptr;
    wire = nullptr;
}

bool WireTracer::tapped(engine3D::GUIGestureEvent* event) {
    if (TracerInput::refusedButtons(event)) return false;
    if (EditorHost* host = EditorHost::getInstance()) host->switchToDefaultTool();
    return true;
}

bool WireTracer::panBegan(engine3D::GUILocatedEvent* event) {
    if (refused(event)) return false;
    SceneManager* scene = SceneManager::instance();
    arch::Storey* current = TracerInput::currentStorey();
    if (scene == nullptr || current == nullptr || EditorHost::getInstance() == nullptr) return false;
    if (storey != nullptr) reset();

    if (EditorCamera* camera = scene->cameraManager()) camera->autoPanSuspended = true;
    startPoint = groundUnder(*scene, TracerInput::startOf(event));
    storey = current;
    storey->beginValidityCheck();
    // No wire exists yet, so none is excluded from the snap. The tolerance is worked out at the
    // unsnapped point, before the call.
    scene->snapToWireEnds(nullptr, startPoint, scene->snapTolerance(startPoint));
    return true;
}

bool WireTracer::panUpdated(engine3D::GUILocatedEvent* event) {
    if (refused(event)) return false;
    SceneManager* scene = SceneManager::instance();
    // Auto-pan comes before the ground point is taken, so the wire's end is computed with the
    // camera as this step leaves it.
    if (scene != nullptr)
        if (EditorCamera* camera = scene->cameraManager())
            camera->updateAutoPan(screenPoint(event->position), false, true);
    if (storey == nullptr || scene == nullptr) return false;

    math::Vector3<float> p = groundUnder(*scene, screenPoint(event->position));
    // There is no length test once the wire exists: dragged back towards its start it keeps
    // following the finger, and panEnded judges the result.
    if (wire != nullptr) {
        scene->snapToWireEnds(wire, p, scene->snapTolerance(p));
        wire->setPoints(startPoint, p);
        return true;
    }
    const float length = (p - startPoint).length();
    // Both limits must be exceeded: with a tolerance of 0.1 m the 0.2 m minimum decides, with 0.3
    // m the drag has to pass 0.45 m.
    if (length > kToleranceFactor * scene->snapTolerance(startPoint) && length > kMinimumLength) {
        EditorHost* host = EditorHost::getInstance();
        if (host == nullptr) return true;
        // The group is opened before createWire so that cancelling it also takes the wire back.
        commandGroup = host->beginCommandGroup("WireTracer::panUpdated wire created", false);
        arch::WireSnapshot snapshot;
        snapshot.startPoint = startPoint;
        snapshot.endPoint = p;
        wire = storey->createWire(snapshot);
        ArchitectureSite* site = TracerInput::currentSite();
        ToolManager* tools = ToolManager::instance();
        SelectionTool* selectionTool = tools != nullptr ? tools->selectionTool() : nullptr;
        if (wire != nullptr && site != nullptr && selectionTool != nullptr) {
            SelectionModel* model = selectionTool->selectionModel();
            model->clearSelection();
            if (WireEntity* entity = site->wireEntityOf(wire)) model->select(entity, false);
        }
    }
    return true;
}

bool WireTracer::panEnded(engine3D::GUILocatedEvent* event) {
    if (refused(event)) return false;
    if (storey == nullptr) return false;
    if (SceneManager* scene = SceneManager::instance())
        if (EditorCamera* camera = scene->cameraManager())
            camera->stopAutoPan(screenPoint(event->position), false);

    arch::Storey* gestureStorey = storey;
    if (wire != nullptr) {
        // The result is read here, before endValidityCheck below ends the check.
        if (gestureStorey->hasNewInvalidElements()) {
            cancelGroup();
        } else if (EditorHost* host = EditorHost::getInstance()) {
            host->endCommandGroup();
        }
        // A pointer left set would make a later reset, or the destructor, cancel a group that is
        // already finished.
        commandGroup = nullptr;
        wire = nullptr;
    }
    if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance())
        platform->analyticsLogEvent("Add_new_wire", false);
    gestureStorey->endValidityCheck();
    storey = nullptr;
    return true;
}

} // namespace core
