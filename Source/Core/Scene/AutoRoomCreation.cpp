#include "Core/Scene/AutoRoomCreation.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Scene/SceneManager.h"
#include "Math/Polygon.h"
#include "Math/Ring2.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

using AutoRoomCreation::Context;
using AutoRoomCreation::HierarchyNode;
using AutoRoomCreation::Vertex;
using Vec2 = math::Vector2<float>;

constexpr float kSamePositionSquared = 1.0000001e-6f;
constexpr float kAltitudeTolerance = 0.001f;
constexpr float kMinimumArea = 0.001f;
constexpr float kNoArea = 1e10f;
constexpr float kFindNodeTolerance = 0.001f;

// Ends a profiler section on every way out of a step.
class Section {
public:
    explicit Section(const char* name) : name_(name) { utilities::Profiler::begin(name_); }
    ~Section() { utilities::Profiler::end(name_); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

private:
    const char* name_;
};

bool samePosition(const Vec2& a, const Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < kSamePositionSquared;
}

Vec2 planOf(arch::ControlPoint* point) {
    const auto& p = point->position();
    return {p.x, p.y};
}

bool altitudeMatches(float a, float b) {
    return std::fabs(a - b) <= kAltitudeTolerance;
}

arch::Storey* currentStorey() {
    SceneManager* scene = SceneManager::instance();
    ArchitectureSite* site = scene != nullptr ? scene->currentSite() : nullptr;
    StoreyNode* node = site != nullptr ? site->currentStoreyNode() : nullptr;
    return node != nullptr ? node->storey() : nullptr;
}

template <typename T> bool containsItem(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void nodesAtPosition(const std::vector<arch::Node*>& list, arch::Node* node, std::vector<arch::Node*>& out) {
    for (arch::Node* other : list)
        if (samePosition(other->position(), node->position())) out.push_back(other);
}

bool isNewPosition(const std::vector<arch::Node*>& unique, arch::Node* node) {
    for (arch::Node* other : unique)
        if (other == node || samePosition(other->position(), node->position())) return false;
    return true;
}

Vertex* findVertexAt(const std::vector<Vertex*>& vertices, const Vec2& position) {
    for (Vertex* vertex : vertices)
        if (samePosition(planOf(vertex->controlPoint), position)) return vertex;
    return nullptr;
}

void removeFirst(std::vector<Vertex*>& list, Vertex* vertex) {
    auto it = std::find(list.begin(), list.end(), vertex);
    if (it != list.end()) list.erase(it);
}

void removeVertex(std::vector<Vertex*>& vertices, Vertex* parent, Vertex* vertex) {
    removeFirst(parent->neighbours, vertex);
    removeFirst(vertices, vertex);
}

bool isEdgeUsable(arch::Node* n, arch::Node* m) {
    arch::ControlPoint* a = n->controlPoint();
    arch::ControlPoint* b = m->controlPoint();
    if (a == nullptr || b == nullptr) return true;
    std::vector<arch::Wall*> aWalls;
    std::vector<arch::Wall*> bWalls;
    a->appendWalls(aWalls);
    b->appendWalls(bWalls);
    for (auto it = aWalls.rbegin(); it != aWalls.rend(); ++it) {
        if (!containsItem(bWalls, *it)) continue;
        return !((*it)->roomOnSideWithoutContaining(arch::eWallSideRight) != nullptr &&
                 (*it)->roomOnSideWithoutContaining(arch::eWallSideLeft) != nullptr);
    }
    return true;
}

// One side of one anchor of a new contour node.
struct Slot {
    float thickness = 0.1f;
    float height = 2.7f;
    std::string material;
    bool visible = true;
    bool forTerrain = false;
};
using Slots = Slot[2][2]; // [anchor][side]

void copyAnchorSide(Slot& slot, arch::Node* node, arch::ENodeAnchor anchor, arch::ENodeAnchorSide side) {
    if (node == nullptr) return;
    arch::NodeAnchorSide* from = node->anchorSide(anchor, side);
    if (from == nullptr) return;
    slot.thickness = from->thickness();
    slot.height = from->height();
    slot.material = from->material();
    slot.visible = from->isVisible();
    slot.forTerrain = from->forTerrain();
}

constexpr arch::ENodeAnchor kPrev = arch::eNodeAnchorPrevious;
constexpr arch::ENodeAnchor kNext = arch::eNodeAnchorNext;
constexpr arch::ENodeAnchorSide kLeft = arch::eNodeAnchorSideLeft;
constexpr arch::ENodeAnchorSide kRight = arch::eNodeAnchorSideRight;

bool lies(arch::Node* node, arch::Node* at) {
    return node != nullptr && at != nullptr && samePosition(node->position(), at->position());
}

void inheritSlots(Slots& slots, const std::vector<arch::Node*>& atU, arch::Node* P, arch::Node* N) {
    if (atU.size() == 1) {
        arch::Node* W = atU.front();
        if (lies(W->nextNode(), N) || lies(W->previousNode(), P)) {
            copyAnchorSide(slots[kPrev][kLeft], W, kPrev, kLeft);
            copyAnchorSide(slots[kPrev][kRight], W, kPrev, kRight);
            copyAnchorSide(slots[kNext][kLeft], W, kNext, kLeft);
            copyAnchorSide(slots[kNext][kRight], W, kNext, kRight);
        } else if (lies(W->previousNode(), N) || lies(W->nextNode(), P)) {
            copyAnchorSide(slots[kPrev][kLeft], W, kNext, kRight);
            copyAnchorSide(slots[kPrev][kRight], W, kNext, kLeft);
            copyAnchorSide(slots[kNext][kLeft], W, kPrev, kRight);
            copyAnchorSide(slots[kNext][kRight], W, kPrev, kLeft);
        }
        return;
    }
    for (arch::Node* W : atU) {
        if (arch::Node* X = W->nextNode()) {
            if (lies(X, P)) {
                copyAnchorSide(slots[kPrev][kLeft], X, kPrev, kRight);
                copyAnchorSide(slots[kPrev][kRight], X, kPrev, kLeft);
            } else if (lies(X, N)) {
                copyAnchorSide(slots[kNext][kLeft], X, kPrev, kLeft);
                copyAnchorSide(slots[kNext][kRight], X, kPrev, kRight);
            }
        }
        if (arch::Node* Y = W->previousNode()) {
            if (lies(Y, P)) {
                copyAnchorSide(slots[kPrev][kLeft], Y, kNext, kLeft);
                copyAnchorSide(slots[kPrev][kRight], Y, kNext, kRight);
            } else if (lies(Y, N)) {
                copyAnchorSide(slots[kNext][kLeft], Y, kNext, kRight);
                copyAnchorSide(slots[kNext][kRight], Y, kNext, kLeft);
            }
        }
    }
}

void applySlots(arch::Node* node, const Slots& slots) {
    for (arch::ENodeAnchor anchor : {kPrev, kNext}) {
        for (arch::ENodeAnchorSide side : {kLeft, kRight}) {
            arch::NodeAnchorSide* target = node->anchorSide(anchor, side);
            target->setHeight(slots[anchor][side].height);
            target->setMaterial(slots[anchor][side].material);
            target->setForTerrain(slots[anchor][side].forTerrain);
        }
        arch::NodeAnchor* a = node->anchor(anchor);
        a->setThickness(slots[anchor][kLeft].thickness, slots[anchor][kRight].thickness);
        a->setVisible(slots[anchor][kLeft].visible, slots[anchor][kRight].visible);
    }
}

// Moves one wall attachment (primary or secondary) of an object from the consumed node Q
// onto the new contour; false when the segment has no counterpart there.
bool moveAttachment(arch::NodeList* contour, arch::Node* Q, arch::NodeList*& list, arch::Node*& prev,
                    std::int32_t& side, float* positionX) {
    arch::Node* V = contour->findNodeAt(Q->position(), kFindNodeTolerance);
    arch::Node* next = Q->nextNode();
    arch::Node* W = next != nullptr ? contour->findNodeAt(next->position(), kFindNodeTolerance) : nullptr;
    if (V == nullptr || W == nullptr) return false;
    list = contour;
    if (V->nextNode() == W) {
        prev = V;
    } else {
        prev = W;
        side = side == 0 ? 1 : 0;
        if (positionX != nullptr) *positionX = -*positionX;
    }
    return true;
}

void reattachObjects(Context& context, arch::NodeList* contour) {
    for (arch::Id id : context.consumedNodeIds) {
        arch::Node* Q = context.storey->findNode(id);
        if (Q == nullptr) continue;
        arch::NodeList* L = Q->nodeList();
        if (L != nullptr) {
            const std::vector<arch::Object*> objects = L->objects();
            for (arch::Object* object : objects) {
                arch::ObjectConstraint c = object->constraint();
                if (c.prevNode == Q) {
                    if (moveAttachment(contour, Q, c.nodeList, c.prevNode, c.nodeAnchorSide,
                                       &c.positionFromCenter.x))
                        object->setConstraint(c);
                    else
                        object->setConstraint(arch::ObjectConstraint());
                } else if (c.secondaryPrevNode == Q) {
                    if (moveAttachment(contour, Q, c.secondaryNodeList, c.secondaryPrevNode,
                                       c.secondaryNodeAnchorSide, nullptr))
                        object->setConstraint(c);
                    else
                        object->setConstraint(arch::ObjectConstraint());
                }
            }
        }
        const std::vector<arch::Object*> resting = Q->objects();
        for (arch::Object* object : resting) object->releaseAndResnap(L);
    }
}

// The cycle judge of buildPath: keeps the smallest cycle that passes, first found on ties.
struct Judge {
    Context& context;
    arch::Node* start;
    bool requireOnPath;
    float altitude;
    float best = kNoArea;
    std::vector<arch::Node*>& out;

    void consider(const std::vector<Vertex*>& cycle) {
        math::Ring2<float> ring;
        for (Vertex* vertex : cycle) ring.push_back(planOf(vertex->controlPoint));
        for (arch::Id id : context.givenControlPointIds) {
            arch::ControlPoint* point = context.storey->findControlPoint(id);
            if (point == nullptr) continue;
            const Vec2 p = planOf(point);
            bool onPath = false;
            for (Vertex* vertex : cycle)
                if (samePosition(planOf(vertex->controlPoint), p)) {
                    onPath = true;
                    break;
                }
            if (onPath) continue;
            if (requireOnPath) return;
            if (ring.size() < 2 || !ring.containsEvenOdd(p)) return;
        }
        std::vector<arch::Node*> nodes = AutoRoomCreation::findPairsOfNodes(cycle, altitude);
        if (nodes.empty()) return;
        if (requireOnPath && !containsItem(nodes, start)) return;
        const float area = std::fabs(ring.signedArea());
        if (area < kMinimumArea || area >= best) return;
        best = area;
        out = std::move(nodes);
    }
};

} // namespace

namespace AutoRoomCreation {

std::vector<arch::Node*> findPairsOfNodes(const std::vector<Vertex*>& cycle, float altitude) {
    std::vector<arch::Node*> out;
    arch::Node* lastSecond = nullptr;
    const std::size_t n = cycle.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vertex* A = cycle[i];
        Vertex* B = cycle[i + 1 < n ? i + 1 : 0];
        if (A->controlPoint == nullptr || B->controlPoint == nullptr) continue;
        std::vector<arch::Wall*> aWalls;
        std::vector<arch::Wall*> bWalls;
        A->controlPoint->appendWalls(aWalls);
        B->controlPoint->appendWalls(bWalls);
        arch::Wall* shared = nullptr;
        for (arch::Wall* wall : aWalls) {
            for (arch::Wall* other : bWalls)
                if (other == wall && altitudeMatches(wall->altitude(), altitude)) {
                    shared = wall;
                    break;
                }
            if (shared != nullptr) break;
        }
        if (shared == nullptr) continue;
        const arch::EWallSide side = shared->roomOnSideWithoutContaining(arch::eWallSideRight) != nullptr
                                         ? arch::eWallSideLeft
                                         : arch::eWallSideRight;
        auto nodeOf = [](arch::NodeAnchorSide* s) -> arch::Node* {
            return s != nullptr && s->anchor() != nullptr ? s->anchor()->node() : nullptr;
        };
        arch::Node* Ns = nodeOf(shared->nodeAnchorSide(0, side));
        arch::Node* Ne = nodeOf(shared->nodeAnchorSide(1, side));
        arch::Node* first = nullptr;
        arch::Node* second = nullptr;
        for (arch::Node* node : A->nodes) {
            if (node == nullptr) continue;
            if (node == Ns) {
                first = Ns;
                second = Ne;
                break;
            }
            if (node == Ne) {
                first = Ne;
                second = Ns;
                break;
            }
        }
        if (first == nullptr || second == nullptr) {
            VMR_LOG_ERROR("Error : no pair of nodes found from control point ( %d ) to control point ( %d )",
                          static_cast<int>(A->controlPoint->id().value()),
                          static_cast<int>(B->controlPoint->id().value()));
            out.clear();
            return out;
        }
        if (first != lastSecond || out.empty()) out.push_back(first);
        out.push_back(second);
        lastSecond = second;
    }
    return out;
}

bool generateNodeGraphAndFindBestPath(Context& context, arch::Node* start, std::vector<arch::Node*>& out,
                                      bool requireOnPath) {
    context.hierarchySteps = 0;
    context.recordedCycles = 0;
    context.stopped = false;
    arch::Storey* storey = context.storey;
    const float altitude = start->nodeList()->altitude();

    std::vector<std::unique_ptr<Vertex>> owned;
    std::vector<Vertex*> vertices;
    {
        Section section("AutoRoomCreation::generateNodeGraphAndFindBestPath::generateGraph");
        for (const auto& entry : storey->controlPoints()) {
            arch::ControlPoint* point = entry.second;
            std::vector<arch::NodeList*> lists;
            point->appendNodeLists(lists);
            bool usable = false;
            for (arch::NodeList* list : lists)
                if (altitudeMatches(list->altitude(), altitude)) {
                    usable = true;
                    break;
                }
            if (!usable) continue;
            auto vertex = std::make_unique<Vertex>();
            vertex->controlPoint = point;
            std::vector<arch::Node*> nodes;
            point->appendNodes(nodes);
            for (arch::Node* node : nodes)
                if (node->nodeList() != nullptr && altitudeMatches(node->nodeList()->altitude(), altitude))
                    vertex->nodes.push_back(node);
            vertices.push_back(vertex.get());
            owned.push_back(std::move(vertex));
        }
    }
    {
        Section section("AutoRoomCreation::generateNodeGraphAndFindBestPath::generateNeighbours");
        auto vertexOf = [&](arch::ControlPoint* point) -> Vertex* {
            for (Vertex* vertex : vertices)
                if (vertex->controlPoint == point) return vertex;
            return nullptr;
        };
        for (Vertex* V : vertices)
            for (arch::Node* n : V->nodes)
                for (arch::Node* m : {n->nextNode(), n->previousNode()}) {
                    if (m == nullptr || !isEdgeUsable(n, m)) continue;
                    Vertex* W = m->controlPoint() != nullptr ? vertexOf(m->controlPoint()) : nullptr;
                    if (W == nullptr) continue;
                    if (!containsItem(V->neighbours, W)) V->neighbours.push_back(W);
                    if (!containsItem(W->neighbours, V)) W->neighbours.push_back(V);
                }
    }

    Judge judge{context, start, requireOnPath, altitude, kNoArea, out};
    out.clear();
    std::vector<std::vector<Vertex*>> recorded; // the reference mode only
    bool stopped = false;
    {
        Section section("AutoRoomCreation::generateNodeGraphAndFindBestPath::parseHierarchy");
        Vertex* root = findVertexAt(vertices, start->position());
        if (root == nullptr) return false;
        std::vector<Vertex*> path;
        std::vector<std::shared_ptr<HierarchyNode>> pending;
        auto current = std::make_shared<HierarchyNode>();
        current->vertex = root;
        const bool limited = context.mode == SearchMode::eAsFound;
        while (current != nullptr) {
            if (limited && context.hierarchySteps >= kMaxHierarchySteps) {
                stopped = true;
                break;
            }
            ++context.hierarchySteps;
            HierarchyNode& T = *current;
            path.push_back(T.vertex);
            bool closed = false;
            if (T.parent != nullptr) {
                for (std::size_t i = 0; i < path.size(); ++i) {
                    Vertex* V = path[i];
                    if (V == T.vertex || V == T.parent->vertex) continue;
                    if (!containsItem(V->neighbours, T.vertex)) continue;
                    std::vector<Vertex*> cycle(path.begin() + static_cast<std::ptrdiff_t>(i), path.end());
                    ++context.recordedCycles;
                    closed = true;
                    if (limited) {
                        Section build("AutoRoomCreation::generateNodeGraphAndFindBestPath::buildPath");
                        judge.consider(cycle);
                    } else {
                        recorded.push_back(std::move(cycle));
                    }
                }
            }
            std::vector<std::shared_ptr<HierarchyNode>> children;
            for (Vertex* X : T.vertex->neighbours) {
                if (X == root || containsItem(path, X)) continue;
                auto child = std::make_shared<HierarchyNode>();
                child->vertex = X;
                child->parent = current;
                children.push_back(std::move(child));
            }
            if (!children.empty()) {
                for (std::size_t i = 1; i < children.size(); ++i) pending.push_back(children[i]);
                current = children.front();
                continue;
            }
            if (pending.empty()) break;
            if (!closed) {
                HierarchyNode* node = &T;
                while (node->parent != nullptr) {
                    removeVertex(vertices, node->parent->vertex, node->vertex);
                    node = node->parent.get();
                    if (node->vertex->neighbours.size() > 1 || node->parent == nullptr) break;
                }
            }
            current = pending.back();
            pending.pop_back();
            Vertex* parentVertex = current->parent->vertex;
            auto at = std::find(path.begin(), path.end(), parentVertex);
            path.erase(at + 1, path.end());
        }
    }
    if (stopped) {
        context.stopped = true;
        VMR_LOG_WARNING("AutoRoomCreation: cycle search stopped after %d steps",
                        static_cast<int>(context.hierarchySteps));
        out.clear();
        return false;
    }
    if (!recorded.empty()) {
        Section build("AutoRoomCreation::generateNodeGraphAndFindBestPath::buildPath");
        for (const auto& cycle : recorded) judge.consider(cycle);
    }
    if (context.recordedCycles == 0) return false;

    Section analyse("AutoRoomCreation::generateNodeGraphAndFindBestPath Analyse Paths");
    for (arch::Node* J : out) {
        Vertex* vertex = findVertexAt(vertices, J->position());
        if (vertex == nullptr) continue;
        for (arch::Node* o : vertex->nodes) {
            if (o->nodeList() == nullptr || o->nodeList()->room() != nullptr) continue;
            arch::Node* t = o->nextNode();
            if (t == nullptr) continue;
            for (arch::Node* other : out) {
                if (!samePosition(other->position(), t->position())) continue;
                if (std::find(context.consumedNodeIds.begin(), context.consumedNodeIds.end(), o->id()) ==
                    context.consumedNodeIds.end())
                    context.consumedNodeIds.push_back(o->id());
            }
        }
    }
    return !out.empty();
}

arch::Room* createRoomIfPossible(Context& context, arch::Node* start, bool requireOnPath,
                                 std::vector<arch::ControlPoint*>& outControlPoints,
                                 const std::string& floorMaterial, const std::string& ceilingMaterial,
                                 bool isTerrain, bool isCeilingVisible) {
    Section section("AutoRoomCreation::createRoomIfPossible");
    std::vector<arch::Node*> contour;
    if (!generateNodeGraphAndFindBestPath(context, start, contour, requireOnPath)) return nullptr;

    Section creating("AutoRoomCreation::createRoom");
    arch::Storey* storey = context.storey;
    std::vector<arch::Node*> unique;
    for (arch::Node* node : contour) {
        if (isNewPosition(unique, node)) unique.push_back(node);
        if (node->controlPoint() != nullptr) outControlPoints.push_back(node->controlPoint());
    }
    arch::NodeList* list = storey->createNodeList();
    list->setAltitude(start->nodeList()->altitude());
    float h = 0.0f;
    const std::size_t n = unique.size();
    for (std::size_t i = 0; i < n; ++i) {
        arch::Node* U = unique[i];
        arch::Node* P = unique[i == 0 ? n - 1 : i - 1];
        arch::Node* N = unique[i + 1 == n ? 0 : i + 1];
        std::vector<arch::Node*> atU;
        nodesAtPosition(contour, U, atU);
        if (atU.size() > 2) {
            storey->destroyNodeList(list);
            return nullptr;
        }
        arch::NodeSnapshot snapshot;
        snapshot.position = U->position();
        arch::Node* made = storey->createNode(snapshot);
        Slots slots;
        inheritSlots(slots, atU, P, N);
        applySlots(made, slots);
        made->setFlags(1);
        list->addNode(made);
        h = std::max({h, slots[kPrev][kLeft].height, slots[kNext][kLeft].height});
    }
    list->close();
    reattachObjects(context, list);

    arch::RoomSnapshot snapshot;
    snapshot.contourId = list->id();
    snapshot.name = RoomEntity::defaultName(isTerrain);
    arch::Room* room = storey->createRoom(snapshot);
    if (room == nullptr) return nullptr;
    if (!isTerrain) room->setHeight(h);
    room->setTerrain(isTerrain);
    room->setCeilingVisible(isCeilingVisible);
    room->setFloorMaterial(floorMaterial);
    room->setCeilingMaterial(ceilingMaterial);
    if (!isTerrain) {
        if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance())
            platform->analyticsLogEvent("Create_new_room_from_free_walls", false);
    }
    return room;
}

void run(Context& context, std::vector<arch::Id>& controlPointIds, bool requireOnPath,
         const std::string& floorMaterial, const std::string& ceilingMaterial, bool isTerrain,
         bool isCeilingVisible) {
    context.consumedNodeIds.clear();
    if (controlPointIds.empty()) return;
    if (context.storey == nullptr) context.storey = currentStorey();
    arch::Storey* storey = context.storey;
    if (storey == nullptr) return;
    context.givenControlPointIds = controlPointIds;
    std::vector<arch::Node*> candidates;
    for (arch::Id id : controlPointIds) {
        arch::ControlPoint* point = storey->findControlPoint(id);
        if (point == nullptr) continue;
        std::vector<arch::Node*> nodes;
        point->appendNodes(nodes);
        for (arch::Node* node : nodes)
            if (!containsItem(candidates, node)) candidates.push_back(node);
    }
    if (candidates.empty()) {
        context.givenControlPointIds.clear();
        return;
    }
    std::vector<arch::ControlPoint*> points;
    arch::Room* room = createRoomIfPossible(context, candidates.front(), requireOnPath, points, floorMaterial,
                                            ceilingMaterial, isTerrain, isCeilingVisible);
    if (room != nullptr) {
        for (arch::ControlPoint* point : points) controlPointIds.push_back(point->id());
        MergeSolver::mergeAfterMove(false, controlPointIds, {}, false);
        const std::vector<arch::Object*> objects = storey->objects();
        for (arch::Object* object : objects) {
            if (!object->constraints2().empty()) continue;
            const auto& t = object->transform().position;
            const Vec2 p{t.x, t.y};
            for (const auto& polygon : room->fillGeometry())
                if (polygon.contains(p)) {
                    object->replaceOn(arch::ConstraintSurface(), nullptr);
                    break;
                }
        }
        std::vector<arch::Node*> consumed;
        for (arch::Id id : context.consumedNodeIds)
            if (arch::Node* node = storey->findNode(id)) consumed.push_back(node);
        if (!consumed.empty()) storey->destroyNodes(consumed);
    }
    context.givenControlPointIds.clear();
}

} // namespace AutoRoomCreation

void autoCreateRooms(std::vector<arch::Id>& controlPointIds, bool requireOnPath,
                     const std::string& floorMaterial, const std::string& ceilingMaterial, bool isTerrain,
                     bool isCeilingVisible) {
    AutoRoomCreation::Context context;
    AutoRoomCreation::run(context, controlPointIds, requireOnPath, floorMaterial, ceilingMaterial, isTerrain,
                          isCeilingVisible);
}

} // namespace core
