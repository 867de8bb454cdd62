#pragma once
// Tools 2 and 3: draw a rectangular terrain (mode 1) or room (mode 0) by dragging one finger
// from one corner to the opposite one.
//
// A pan starts the current storey's validity check. Once the drag spans more than 0.5 m and
// more than the default wall thickness on both axes, the room is created, once per
// gesture, in one command group of the application ("RoomTracer::panUpdated create room"),
// selected, and its start corner snapped and merged in a frame that stays. From then on
// every finger movement takes the previous frame back and moves the three free corners to
// the finger, squaring the rectangle again around what the merge solver's pulls changed.
// When the finger lifts, a room that made nothing invalid becomes one undo step and feeds
// the trophies with the indoor area gained; otherwise nothing of the gesture stays. A
// running tutorial hears how its room step ended. The application then returns to its
// default tool.
//
// Corners in contour order: 0 the start (s.x, s.y), 1 (s.x, f.y), 2 the finger (f.x, f.y),
// 3 (f.x, s.y); each is the control point of its node, looked up by id on every use (undo
// and merging recreate elements). Metres, z up.
//
// Owned by the tool manager; it owns the merge solver of a gesture. Main thread only.

#include <array>
#include <memory>
#include <string>

#include "Architecture/Id.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/TracerInput.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace arch {
class ControlPoint;
class Node;
class NodeList;
class Room;
class Storey;
} // namespace arch

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class ArchitectureSite;

enum RoomTracerMode : int { eRoomTracerRoom = 0, eRoomTracerTerrain = 1 };

class RoomTracer : public Tool {
public:
    // The trophies a committed room feeds with the indoor area gained, in this order.
    static constexpr std::array<const char*, 6> kTrophies = {
        "cartographe", "courte_visite", "explorateur", "grand_paysagiste", "proprietaire_dun_petit_terrain",
        "touriste"};

    explicit RoomTracer(RoomTracerMode mode);
    // Cancels a gesture in progress as reset does.
    ~RoomTracer() override;

    // Cancels a gesture in progress: its command group is cancelled (nothing of it stays
    // undoable), and the merge and the validity check it runs are ended, so that no mark
    // of its last frame stays on the plan; the solver goes.
    void reset() override;
    // Hands over to the default tool; true whatever the buttons.
    bool tapped(engine3D::GUIGestureEvent* event) override;
    bool panBegan(engine3D::GUILocatedEvent* event) override;
    bool panUpdated(engine3D::GUILocatedEvent* event) override;
    bool panEnded(engine3D::GUILocatedEvent* event) override;

    // Creates the room when the drag is large enough, then reshapes it to the finger;
    // false when refused or when no gesture runs.
    bool update(engine3D::GUILocatedEvent* event);
    // The closed contour of the rectangle from `start` to `finger` on the current storey,
    // its four nodes handed back (and their ids kept as the corners).
    arch::NodeList* createRoomContour(const math::Vector3<float>& start, const math::Vector3<float>& finger,
                                      std::array<arch::Node*, 4>& nodes, float height, float thickness);
    // The contour and the room on it, announced to the analytics.
    arch::Room* createRoom(const math::Vector3<float>& start, const math::Vector3<float>& finger,
                           std::array<arch::Node*, 4>& nodes, float height, float thickness);

    // What a trophy at `value` gains from a committed room: nothing when the value already
    // reaches the indoor area A (whole square metres); otherwise the area gained, A − A0,
    // and never less than nothing.
    static int trophyIncrement(int value, int area, int areaAtStart);

    bool isTracing() const { return mTracing; }

    const RoomTracerMode mode;
    math::Vector3<float> startPoint{0.0f, 0.0f, 0.0f};
    math::Vector2<float> grabOffset{0.0f, 0.0f};
    float heightOffset = 0.0f;
    // The contour of the room created in this gesture; invalid before.
    arch::Id contourNodeListId;
    // Made with the room, gone at the end of the gesture.
    std::unique_ptr<MergeSolver> solver;
    // The gesture's command group, opened when the room is created; null before.
    utilities::UndoCommandGroup* commandGroup = nullptr;
    std::array<arch::Id, 4> cornerNodeIds;
    // The storey's indoor area when the pan began, in square metres.
    float indoorAreaAtStart = 0.0f;

private:
    bool isTerrain() const { return mode == eRoomTracerTerrain; }
    // Corner i: the control point of its node, or null.
    arch::ControlPoint* corner(arch::Storey* storey, int i);
    void createAndSelect(ArchitectureSite* site, arch::Storey* storey, const math::Vector3<float>& finger);
    void reshape(arch::Storey* storey, const math::Vector3<float>& finger);
    // Cancels the open group, forgets the room and lets the solver go.
    void cancelGesture();
    void feedTrophies(arch::Storey* storey);

    bool mTracing = false;
};

} // namespace core
