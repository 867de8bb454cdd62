#pragma once
// The container of the building model. Despite its name it is not one level of the
// house: the building makes one storey current, and every element of every level lives
// in it, levels being told apart by the altitudes of the node lists.
//
// The storey owns every element it lists and keeps one list per kind as reactive
// properties (readers record their dependency), the control points in a map by id, the
// queue of control points whose walls must be rebuilt before the walls are next read,
// and the objects whose support an edit destroyed. It registers elements in the
// building's registry and tells its listeners (the scene) as elements appear and go.
// Walls are derived from the control points and never stored.
//
// Created and deleted by its building, which destroys its elements first. Main thread
// only; no locks.

#include <map>
#include <vector>

#include "Architecture/ConstraintSurface.h"
#include "Architecture/Id.h"
#include "Utilities/BasicMapProperty.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/IProperty.h"

namespace proto::arch {
class Storey;
}

namespace arch {

class Architecture;
class Comment;
class ControlPoint;
class Element;
class Node;
class NodeList;
class Object;
class Plan;
class Room;
class StoreyListener;
class Wall;
class Wire;

class Storey : public utilities::PropertyOwner {
public:
    // An object whose supporting room or wall path an edit destroyed, with the surface it
    // would rest on without that support. At most one record per object.
    struct DetachedObject {
        Object* object = nullptr;
        ConstraintSurface surface;
    };

    explicit Storey(Architecture* architecture);
    // Frees the storey's own members; it deletes no element (the building calls
    // destroyAllElements first).
    virtual ~Storey();
    Storey(const Storey&) = delete;
    Storey& operator=(const Storey&) = delete;

    Architecture* architecture() const { return architecture_; }

    // ---- Containers, read with dependency recording ----
    // Every registered element of every kind, in registration order.
    const std::vector<Element*>& elements() { return elements_.get(); }
    // The walls, after rebuilding those of every queued control point (most recently
    // queued first; a point queued during the rebuild is handled in the same call). The
    // only way the rest of the system reads the walls.
    const std::vector<Wall*>& walls();
    const std::vector<Room*>& rooms() { return rooms_.get(); }
    const std::vector<Object*>& objects() { return objects_.get(); }
    const std::vector<Wire*>& wires() { return wires_.get(); }
    const std::vector<Comment*>& comments() { return comments_.get(); }
    // The one background plan image, or null.
    Plan* plan() const { return plan_; }
    // Control points by ascending id.
    const std::map<Id, ControlPoint*>& controlPoints() { return controlPoints_.get(); }
    const std::vector<Node*>& nodes() { return nodes_.get(); }
    const std::vector<NodeList*>& nodeLists() { return nodeLists_.get(); }

    // ---- Listeners ----
    // Appends (no duplicate check); not owned.
    void addListener(StoreyListener* listener);
    // Takes out the first occurrence; a listener never added is ignored.
    void removeListener(StoreyListener* listener);

    // ---- Lookup by id; null when nothing matches ----
    // Linear searches of the kind's list, first match wins; each records a dependency
    // on the list it reads.
    NodeList* findNodeList(Id id);
    Room* findRoom(Id id);
    Object* findObject(Id id);
    Wire* findWire(Id id);
    Comment* findComment(Id id);
    ControlPoint* findControlPoint(Id id);
    Element* findElement(Id id);
    // Searches without recording a dependency on the node list; a node found records one
    // on its destroyed flag instead, so a computation that looked it up follows its
    // deletion, not every node added.
    Node* findNode(Id id);

    // ---- Registration ----
    // Appends the element to `elements` and enters it in the building's registry (unless
    // it has no id). Null is refused with "Element* element is nullptr : %d" at ERROR.
    void registerElement(Element* element);
    // Takes the element out of the registry and of `elements`, then tells the listeners
    // (elementRemoved). The element is not deleted.
    void unregisterElement(Element* element);
    // Called by each element's constructor as its last step: registerElement, append
    // to the kind's list, tell the listeners.
    void registerObject(Object* object);
    void registerWire(Wire* wire);
    void registerComment(Comment* comment);
    // Any element already carrying the plan kind first leaves the registry and
    // `elements` (neither announced nor deleted); then the plan is registered, becomes
    // the storey's plan and is announced.
    void registerPlan(Plan* plan);

    // ---- Walls ----
    // Queues a control point whose walls must be rebuilt, unless it is queued already.
    void addControlPointWithDirtyWalls(ControlPoint* controlPoint);
    const std::vector<ControlPoint*>& controlPointsWithDirtyWalls() const {
        return controlPointsWithDirtyWalls_;
    }

    // ---- Detached objects ----
    std::vector<DetachedObject>& detachedObjects() { return detachedObjects_; }

    // ---- Teardown and persistence ----
    // Removes and deletes every element, telling the listeners of each removal.
    void destroyAllElements();
    void save(proto::arch::Storey* message);
    void load(const proto::arch::Storey& message);

private:
    template <typename F> void notifyListeners(F&& notify) {
        const std::vector<StoreyListener*> listeners = listeners_;
        for (StoreyListener* listener : listeners) notify(listener);
    }

    Architecture* const architecture_;
    utilities::BasicVectorProperty<Element*, Storey> elements_{this};
    std::vector<ControlPoint*> controlPointsWithDirtyWalls_;
    utilities::BasicVectorProperty<Wall*, Storey> walls_{this};
    utilities::BasicVectorProperty<Room*, Storey> rooms_{this};
    utilities::BasicVectorProperty<Object*, Storey> objects_{this};
    utilities::BasicVectorProperty<Wire*, Storey> wires_{this};
    utilities::BasicVectorProperty<Comment*, Storey> comments_{this};
    Plan* plan_ = nullptr;
    utilities::BasicMapProperty<Id, ControlPoint*, Storey> controlPoints_{this};
    utilities::BasicVectorProperty<Node*, Storey> nodes_{this};
    utilities::BasicVectorProperty<NodeList*, Storey> nodeLists_{this};
    std::vector<StoreyListener*> listeners_;
    std::vector<DetachedObject> detachedObjects_;
};

} // namespace arch
