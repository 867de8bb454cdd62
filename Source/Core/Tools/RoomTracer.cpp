/*
 * Traces a four-cornered room from one drag: the press fixes the start corner and the finger drags
 * the opposite one. panBegan records the start, update creates the room inside a host command
 * group once the drag is large enough, and reshape then rebuilds the corners on each movement,
 * after taking back the solver frame of the movement before. panEnded closes the group to keep the
 * room or cancels it, and reset abandons a gesture cut short. The contour and its corners are held
 * as ids and looked up in the storey when needed, because snapping and merging may change the plan
 * between steps. A non-null commandGroup means a group is open, and mTracing means a validity
 * check is running; both must be cleared before the tool is switched.
 */
#include "Core/Tools/RoomTracer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Validity.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

// The room is created only once the drag spans more than this on both axes (and more than
// the default wall thickness).
constexpr float kMinimumSide = 0.5f;
// Nodes of traced contours keep their control point when lists are simplified.
constexpr std::uint32_t kTracedNodeFlags = 1;
// A room drawn upstairs in the tutorial lies at or above this altitude.
constexpr float kUpstairsAltitude = 1.0f;

using TracerInput::refused;
using TracerInput::screenPoint;

// A missing point becomes a default id, the same value this class uses for "no contour".
arch::Id controlPointIdOf(arch::ControlPoint* point) {
    return point != nullptr ? point->id() : arch::Id();
}

// Moves `point` to (x, y), keeping its height.
void moveTo(arch::ControlPoint* point, float x, float y) {
    const math::Vector3<float> p = point->position();
    point->setPosition({x, y, p.z});
}

} // namespace

RoomTracer::RoomTracer(EditorContext& context, RoomTracerMode mode_) : Tool(context), mode(mode_) {}

// Closes an open group and a running validity check, which needs the context to be still alive
// here.
RoomTracer::~RoomTracer() {
    reset();
}

// Adds the area gained in this gesture, not the distance to the trophy's value. With value 20,
// area 50 and 30 at the start the result is 20; with value 50 it is 0. An area that shrank also
// gives 0, through the max.
int RoomTracer::trophyIncrement(int value, int area, int areaAtStart) {
    if (value >= area) return 0;
    return std::max(0, area - areaAtStart);
}

// ---- Gesture end and cancel ----

void RoomTracer::cancelGesture() {
    // Only a group still open is cancelled. panEnded sets the pointer to null after closing a
    // group, so the reset that follows cannot take back a room that was kept.
    if (commandGroup != nullptr) {
        if (EditorHost* host = context().host()) host->cancelCommandGroup();
    }
    commandGroup = nullptr;
    contourNodeListId = arch::Id();
}

void RoomTracer::reset() {
    cancelGesture();
    // A gesture cut short by a tool switch or the tracer's end: the last frame's marks and
    // the validity check would otherwise outlive it on what remains of the plan.
    if (mTracing) {
        // The solver exists only once a room was created, hence its own test; the validity check
        // has been running since panBegan and must end in either case.
        mTracing = false;
        if (solver) solver->endMerge();
        if (arch::Storey* storey = context().storey()) storey->endValidityCheck();
    }
    solver.reset();
}

bool RoomTracer::tapped(engine3D::GUIGestureEvent* /*event*/) {
    // A tap draws nothing and simply leaves the tracer.
    if (EditorHost* host = context().host()) host->switchToDefaultTool();
    return true;
}

// ---- Gesture ----

bool RoomTracer::panBegan(engine3D::GUILocatedEvent* event) {
    if (refused(event)) return false;
    SceneManager* scene = context().sceneManager();
    arch::Storey* storey = context().storey();
    if (scene == nullptr || storey == nullptr || context().host() == nullptr) return false;
    // A press while the previous gesture is unfinished abandons that one first, so each
    // beginValidityCheck keeps its matching end.
    if (mTracing) reset();

    // Placed after the early returns, so a declined press starts no check that nobody would end.
    // mTracing records that one is now running.
    storey->beginValidityCheck();
    mTracing = true;
    if (EditorCamera* camera = scene->cameraManager()) camera->autoPanSuspended = true;
    contourNodeListId = arch::Id();
    // The two offsets found at the press go back into dragPoint on each movement, so the finger's
    // world point is worked out the same way during the whole drag.
    const TracerInput::DragStart start = TracerInput::dragStart(*scene, storey, event);
    startPoint = start.point;
    grabOffset = start.grabOffset;
    heightOffset = start.heightOffset;
    // Taken before the new room exists; feedTrophies subtracts it to find the area this gesture
    // added.
    indoorAreaAtStart = storey->indoorAreaSize();
    return true;
}

bool RoomTracer::panUpdated(engine3D::GUILocatedEvent* event) {
    if (refused(event)) return false;
    return update(event);
}

bool RoomTracer::update(engine3D::GUILocatedEvent* event) {
    if (refused(event) || !mTracing) return false;
    SceneManager* scene = context().sceneManager();
    ArchitectureSite* site = context().site();
    arch::Storey* storey = context().storey();
    if (scene == nullptr || site == nullptr || storey == nullptr) return false;
    utilities::Profiler::begin("RoomTracer::update");

    const math::Vector3<float> finger =
        TracerInput::dragPoint(*scene, {startPoint, grabOffset, heightOffset}, screenPoint(event->position));
    if (EditorCamera* camera = scene->cameraManager())
        camera->updateAutoPan(screenPoint(event->position), false, true);

    // The size is tested only until the room exists, so a room once created may shrink below the
    // limit while the drag goes on.
    if (!contourNodeListId.isValid()) {
        const float thickness = site->architecture()->defaultWallThickness();
        const float dx = std::fabs(startPoint.x - finger.x);
        const float dy = std::fabs(startPoint.y - finger.y);
        // From start (1, 1) a finger at (1.4, 3) gives 0.4 by 2 and no room yet; at (1.6, 3) it
        // gives 0.6 by 2, enough if the wall thickness is below 0.6.
        if (dx > kMinimumSide && dy > kMinimumSide && dx > thickness && dy > thickness)
            createAndSelect(site, storey, finger);
    }
    // Also runs in the movement that created the room, so the contour is snapped to the finger at
    // once.
    if (contourNodeListId.isValid() && solver) reshape(storey, finger);

    utilities::Profiler::end("RoomTracer::update");
    return true;
}

void RoomTracer::createAndSelect(ArchitectureSite* site, arch::Storey* storey,
                                 const math::Vector3<float>& finger) {
    EditorHost* host = context().host();
    if (host == nullptr) return;
    // Opened before the first node is created, so that cancelling the group covers the contour and
    // the room alike.
    commandGroup = host->beginCommandGroup("RoomTracer::panUpdated create room", false);
    arch::Architecture* building = site->architecture();
    std::array<arch::Node*, 4> nodes{};
    arch::Room* room =
        createRoom(startPoint, finger, nodes, building->defaultHeight(), building->defaultWallThickness());
    if (room == nullptr || room->contour() == nullptr) {
        // Nothing to trace: the group goes, and a later movement may try again.
        cancelGesture();
        return;
    }
    // Setting the id is what ends the size test in update and lets reshape run.
    contourNodeListId = room->contour()->id();

    if (ToolManager* tools = context().tools())
        if (SelectionTool* selectionTool = tools->selectionTool()) {
            SelectionModel* model = selectionTool->selectionModel();
            model->clearSelection();
            if (RoomEntity* entity = site->roomEntityOf(room)) model->select(entity, false);
        }

    // The start corner is snapped and pulled once, in a frame that stays in the gesture's
    // group; the second merge opens the empty frame the first reshaping takes back.
    solver = std::make_unique<MergeSolver>(context());
    solver->beginMerge();
    solver->undoFrame();
    solver->beginFrame();
    // Only corner 0 takes part here. The other three still follow the finger and get their turn in
    // reshape.
    solver->beginMove({controlPointIdOf(corner(storey, 0))}, {contourNodeListId});
    solver->snap({}, true);
    solver->endMove(true);
    solver->updateValidity();
    solver->endMerge();
    solver->beginMerge();
}

// Gives null when the storey no longer finds the node, so callers test each corner before moving
// it.
arch::ControlPoint* RoomTracer::corner(arch::Storey* storey, int i) {
    arch::Node* node = storey->findNode(cornerNodeIds[static_cast<std::size_t>(i)]);
    return node != nullptr ? node->controlPoint() : nullptr;
}

void RoomTracer::reshape(arch::Storey* storey, const math::Vector3<float>& finger) {
    // Taking back the last movement's frame returns the plan to its state after createAndSelect.
    // Snaps and merges therefore do not pile up: one the finger has moved away from is gone.
    solver->undoFrame();
    solver->beginFrame();
    const std::vector<arch::Id> contour = {contourNodeListId};
    auto ids = [](std::initializer_list<arch::ControlPoint*> points) {
        std::vector<arch::Id> out;
        for (arch::ControlPoint* point : points)
            if (point != nullptr) out.push_back(point->id());
        return out;
    };
    auto present = [](std::initializer_list<arch::ControlPoint*> points) {
        std::vector<arch::ControlPoint*> out;
        for (arch::ControlPoint* point : points)
            if (point != nullptr) out.push_back(point);
        return out;
    };

    // The three free corners follow the finger, each aligned by itself.
    arch::ControlPoint* c0 = corner(storey, 0);
    // The corners are fetched again before each of the later moves as well, since pointers from
    // before an endMove may no longer match the plan.
    arch::ControlPoint* c1 = corner(storey, 1);
    arch::ControlPoint* c2 = corner(storey, 2);
    arch::ControlPoint* c3 = corner(storey, 3);
    solver->beginMove(ids({c1, c2, c3}), contour);
    // With the start at (0, 0) and the finger at (4, 3), c1 goes to (0, 3), c2 to (4, 3) and c3 to
    // (4, 0).
    if (c0 != nullptr && c1 != nullptr) moveTo(c1, c0->position().x, finger.y);
    if (c2 != nullptr) moveTo(c2, finger.x, finger.y);
    if (c0 != nullptr && c3 != nullptr) moveTo(c3, finger.x, c0->position().y);
    solver->snap(present({c0, c2, c1, c3}), true);
    solver->endMove(true);

    // The start edges, squared again around what the pulls changed.
    c0 = corner(storey, 0);
    c1 = corner(storey, 1);
    c2 = corner(storey, 2);
    solver->beginMove(ids({c0, c1}), contour);
    // If snapping pulled c2 to (4.1, 3.05), c1 now goes to (0, 3.05), which makes both of its
    // edges run along the axes again.
    if (c0 != nullptr && c1 != nullptr && c2 != nullptr) moveTo(c1, c0->position().x, c2->position().y);
    solver->endMove(true);

    c0 = corner(storey, 0);
    c2 = corner(storey, 2);
    c3 = corner(storey, 3);
    solver->beginMove(ids({c3, c0}), contour);
    // The same for the other neighbour: with c2 at x 4.1 and the start corner at y 0, c3 goes to
    // (4.1, 0).
    if (c0 != nullptr && c2 != nullptr && c3 != nullptr) moveTo(c3, c2->position().x, c0->position().y);
    solver->endMove(true);

    // The start corner last.
    c0 = corner(storey, 0);
    c1 = corner(storey, 1);
    c2 = corner(storey, 2);
    c3 = corner(storey, 3);
    solver->beginMove(ids({c0}), contour);
    // The start corner takes x from c1 and y from c3, so it follows if either was pulled: c1 at x
    // 0.1 and c3 at y 0 put it at (0.1, 0).
    if (c0 != nullptr && c1 != nullptr && c3 != nullptr) moveTo(c0, c1->position().x, c3->position().y);
    solver->snap(present({c0, c1, c2, c3}), true);
    solver->endMove(true);

    // Comes after the four moves, so it covers the corners as this frame leaves them.
    solver->updateValidity();
}

arch::NodeList* RoomTracer::createRoomContour(const math::Vector3<float>& start,
                                              const math::Vector3<float>& finger,
                                              std::array<arch::Node*, 4>& nodes, float height,
                                              float thickness) {
    // Emptied first, so the caller holds null pointers and not old ones when there is no storey or
    // site.
    nodes = {};
    arch::Storey* storey = context().storey();
    ArchitectureSite* site = context().site();
    if (storey == nullptr || site == nullptr) return nullptr;
    // The order runs round the rectangle with the start at 0 and the finger at 2. reshape relies
    // on it: corner 1 shares x with the start, corner 3 shares y.
    const std::array<math::Vector2<float>, 4> corners = {
        math::Vector2<float>{start.x, start.y}, math::Vector2<float>{start.x, finger.y},
        math::Vector2<float>{finger.x, finger.y}, math::Vector2<float>{finger.x, start.y}};

    arch::NodeList* list = storey->createNodeList();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        arch::Node* node = storey->createNode(corners[i], kTracedNodeFlags);
        // Both anchors and both sides are set, because each node describes the wall before it and
        // the wall after it.
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setHeight(height);
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            node->anchor(anchor)->setThickness(thickness);
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setForTerrain(isTerrain());
        // A terrain keeps its contour, but its walls are hidden.
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            node->anchor(anchor)->setVisible(!isTerrain());
        nodes[i] = node;
        // The ids outlast this call; corner() finds the nodes through them on later movements.
        cornerNodeIds[i] = node->id();
    }

    EditorHost* host = context().host();
    // Without a host the plan is assumed and the storey's altitude used. In the other modes the
    // contour lies at the height of the pressed point.
    const bool plan = host == nullptr || host->editionMode() == arch::eEditionModePlan;
    list->setAltitude(plan ? site->currentStoreyAltitude() : start.z);

    // Each node is added after its predecessor to keep the order round the rectangle; close then
    // joins the last to the first.
    list->addNode(nodes[0]);
    for (std::size_t i = 1; i < nodes.size(); ++i) list->addNodeAfter(nodes[i], nodes[i - 1]);
    list->close();
    return list;
}

arch::Room* RoomTracer::createRoom(const math::Vector3<float>& start, const math::Vector3<float>& finger,
                                   std::array<arch::Node*, 4>& nodes, float height, float thickness) {
    arch::NodeList* contour = createRoomContour(start, finger, nodes, height, thickness);
    arch::Storey* storey = context().storey();
    // On this and the next null return the nodes already made stay in the storey; createAndSelect
    // cancels the command group to deal with them.
    if (contour == nullptr || storey == nullptr) return nullptr;
    arch::RoomSnapshot snapshot;
    // The room refers to its contour by id, which is why the contour has to be created first.
    snapshot.contourId = contour->id();
    snapshot.name = RoomEntity::defaultName(context().site(), isTerrain());
    arch::Room* room = storey->createRoom(snapshot);
    if (room == nullptr) return nullptr;
    room->setTerrain(isTerrain());
    room->setCeilingVisible(!isTerrain());
    // Sent at the creation, whether or not the gesture is kept in the end.
    if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance())
        platform->analyticsLogEvent(isTerrain() ? "Add_new_terrain" : "Room_Add_new", false);
    return room;
}

void RoomTracer::feedTrophies(arch::Storey* storey) {
    DayTimeHost* trophies = DayTimeHost::getInstance();
    if (trophies == nullptr) return;
    // Both areas are cut to whole numbers before subtracting: from 10.2 to 12.9 counts as 12 - 10
    // = 2.
    const int area = static_cast<int>(storey->indoorAreaSize());
    const int areaAtStart = static_cast<int>(indoorAreaAtStart);
    for (const char* trophy : kTrophies) {
        // Each trophy is compared with its own value, so one may grow while another has already
        // reached the area.
        const int amount = trophyIncrement(trophies->trophyValue(trophy), area, areaAtStart);
        if (amount > 0) trophies->incrementTrophy(trophy, amount);
    }
}

bool RoomTracer::panEnded(engine3D::GUILocatedEvent* event) {
    if (refused(event) || !mTracing) return false;
    SceneManager* scene = context().sceneManager();
    if (scene != nullptr)
        if (EditorCamera* camera = scene->cameraManager())
            camera->stopAutoPan(screenPoint(event->position), true);

    arch::Storey* storey = context().storey();
    // Read before the merge and the validity check are ended below, while the state of the last
    // movement still stands.
    const bool hadNew = storey != nullptr && storey->hasNewInvalidElements();
    const arch::EValidity validity = storey != nullptr ? storey->validity() : arch::eValid;
    ETutorialStepResult result = eAborted;
    EditorHost* host = context().host();

    // No open group means the drag never produced a room, and the result stays eAborted.
    if (commandGroup != nullptr) {
        // The merge ends before the lookup, so what is found is the contour as the merge left it,
        // or nothing if it is gone.
        if (solver) solver->endMerge();
        arch::NodeList* contour = storey != nullptr && contourNodeListId.isValid()
                                      ? storey->findNodeList(contourNodeListId)
                                      : nullptr;
        arch::Room* room = contour != nullptr ? contour->room() : nullptr;
        // The cast relies on ETutorialStepResult listing the validity failures in the order of
        // EValidity, three places further on: validity 1 becomes result 4.
        if (contour == nullptr || room == nullptr)
            result = eRoomTooSmall;
        else
            result = validity == arch::eValid ? eSuccess : static_cast<ETutorialStepResult>(validity + 3);
        // Newly invalid elements discard the room. A validity other than eValid without new ones
        // keeps it, yet the tutorial still hears the failure.
        if (contour == nullptr || room == nullptr || hadNew) {
            cancelGesture();
        } else {
            if (host != nullptr) host->endCommandGroup();
            feedTrophies(storey);
            // The room is kept here too; only the tutorial's answer changes. An altitude of 0
            // gives eOtherAction, 3 leaves the result alone.
            if (host != nullptr && host->getTutorialStep() == eTraceRoomUpstairs &&
                contour->altitude() < kUpstairsAltitude)
                result = eOtherAction;
        }
        // Must happen before the tool switch below, whose reset would otherwise cancel the group.
        commandGroup = nullptr;
        contourNodeListId = arch::Id();
    }
    // Cleared for the same reason: the reset would end the merge and the validity check a second
    // time.
    mTracing = false;
    if (storey != nullptr) storey->endValidityCheck();
    solver.reset();

    if (host != nullptr) {
        host->switchToDefaultTool();
        // The step is read after the switch, and only the two room-tracing steps are told the
        // result.
        const ETutorialStep step = host->getTutorialStep();
        if (step == eTraceRoom || step == eTraceRoomUpstairs) host->tutorialStepFinished(result);
    }
    return true;
}

} // namespace core
