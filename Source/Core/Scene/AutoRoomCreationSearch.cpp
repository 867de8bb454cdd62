// Automatic room creation's search: the graph of the control points at the start's
// altitude, the depth-first walk over its paths that closes cycles, the judge that keeps the
// smallest cycle, and the wall-end nodes along it.
#include "Core/Scene/AutoRoomCreation.h"
#include "Math/Units.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Scene/AutoRoomCreationShared.h"
#include "Math/Ring2.h"
#include "Platform/Logger.h"

namespace core {

namespace {

using AutoRoomCreation::Context;
using AutoRoomCreation::HierarchyNode;
using AutoRoomCreation::Vertex;
using namespace auto_room_creation;

constexpr float kMinimumArea = 0.001f;
constexpr float kNoArea = 1e10f;

Vec2 planOf(arch::ControlPoint* point) {
    const auto& p = point->position();
    return {p.x, p.y};
}

bool altitudeMatches(float a, float b) {
    return std::fabs(a - b) <= math::kLengthTolerance;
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

// The graph of the search: a vertex per control point that carries a list at the altitude,
// with the nodes it holds at that altitude, joined to its neighbours along usable wall
// segments. Vertices are pruned as the walk finds dead ends; `owned` keeps them all.
struct Graph {
    std::vector<std::unique_ptr<Vertex>> owned;
    std::vector<Vertex*> vertices;
};

void addVertices(arch::Storey& storey, float altitude, Graph& graph) {
    Section section("AutoRoomCreation::generateNodeGraphAndFindBestPath::generateGraph");
    for (const auto& entry : storey.controlPoints()) {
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
        graph.vertices.push_back(vertex.get());
        graph.owned.push_back(std::move(vertex));
    }
}

void joinNeighbours(const std::vector<Vertex*>& vertices) {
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

// The depth-first walk over the simple paths from one root vertex. Each step extends the
// path by one vertex; a vertex on the path (not the last two) that neighbours the new one
// closes a cycle, which goes to the judge as it is found, or is recorded in the reference
// mode. A branch that closed nothing and leads nowhere is pruned from the graph on the way
// back.
class CycleWalk {
public:
    CycleWalk(Context& context, Graph& graph, Vertex* root, Judge& judge)
        : mContext(context), mVertices(graph.vertices), mRoot(root), mJudge(judge),
          mLimited(context.mode == AutoRoomCreation::SearchMode::eAsFound) {}

    // False when the walk was stopped at kMaxHierarchySteps.
    bool run() {
        auto current = std::make_shared<HierarchyNode>();
        current->vertex = mRoot;
        while (current != nullptr) {
            if (mLimited && mContext.hierarchySteps >= AutoRoomCreation::kMaxHierarchySteps) return false;
            ++mContext.hierarchySteps;
            HierarchyNode& T = *current;
            mPath.push_back(T.vertex);
            const bool closed = T.parent != nullptr && closeCycles(T);
            std::vector<std::shared_ptr<HierarchyNode>> children = childrenOf(current);
            if (!children.empty()) {
                for (std::size_t i = 1; i < children.size(); ++i) mPending.push_back(children[i]);
                current = children.front();
                continue;
            }
            if (mPending.empty()) break;
            if (!closed) pruneDeadEnd(T);
            current = backtrack();
        }
        return true;
    }

    // The cycles kept for the reference mode.
    std::vector<std::vector<Vertex*>>& recorded() { return mRecorded; }

private:
    // The cycles the path closes at T's vertex; whether there was one.
    bool closeCycles(const HierarchyNode& T) {
        bool closed = false;
        for (std::size_t i = 0; i < mPath.size(); ++i) {
            Vertex* V = mPath[i];
            if (V == T.vertex || V == T.parent->vertex) continue;
            if (!containsItem(V->neighbours, T.vertex)) continue;
            std::vector<Vertex*> cycle(mPath.begin() + static_cast<std::ptrdiff_t>(i), mPath.end());
            ++mContext.recordedCycles;
            closed = true;
            if (mLimited) {
                Section build("AutoRoomCreation::generateNodeGraphAndFindBestPath::buildPath");
                mJudge.consider(cycle);
            } else {
                mRecorded.push_back(std::move(cycle));
            }
        }
        return closed;
    }

    // The branches from the node: its vertex's neighbours that are neither the root nor on
    // the path.
    std::vector<std::shared_ptr<HierarchyNode>> childrenOf(const std::shared_ptr<HierarchyNode>& node) const {
        std::vector<std::shared_ptr<HierarchyNode>> children;
        for (Vertex* X : node->vertex->neighbours) {
            if (X == mRoot || containsItem(mPath, X)) continue;
            auto child = std::make_shared<HierarchyNode>();
            child->vertex = X;
            child->parent = node;
            children.push_back(std::move(child));
        }
        return children;
    }

    // Takes the dead end out of the graph, back up to the last vertex with another way on.
    void pruneDeadEnd(HierarchyNode& T) {
        HierarchyNode* node = &T;
        while (node->parent != nullptr) {
            removeVertex(mVertices, node->parent->vertex, node->vertex);
            node = node->parent.get();
            if (node->vertex->neighbours.size() > 1 || node->parent == nullptr) break;
        }
    }

    // The last pending branch, with the path cut back to its parent.
    std::shared_ptr<HierarchyNode> backtrack() {
        std::shared_ptr<HierarchyNode> next = mPending.back();
        mPending.pop_back();
        Vertex* parentVertex = next->parent->vertex;
        auto at = std::find(mPath.begin(), mPath.end(), parentVertex);
        mPath.erase(at + 1, mPath.end());
        return next;
    }

    Context& mContext;
    std::vector<Vertex*>& mVertices;
    Vertex* mRoot;
    Judge& mJudge;
    const bool mLimited;
    std::vector<Vertex*> mPath;
    std::vector<std::shared_ptr<HierarchyNode>> mPending;
    std::vector<std::vector<Vertex*>> mRecorded;
};

// The nodes of free lists whose segment runs along the chosen contour: the new room's
// contour takes their place, so they are noted to be consumed.
void noteConsumedNodes(Context& context, const std::vector<Vertex*>& vertices,
                       const std::vector<arch::Node*>& out) {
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
}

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
    const float altitude = start->nodeList()->altitude();

    Graph graph;
    addVertices(*context.storey, altitude, graph);
    joinNeighbours(graph.vertices);

    Judge judge{context, start, requireOnPath, altitude, kNoArea, out};
    out.clear();
    std::vector<std::vector<Vertex*>> recorded; // the reference mode only
    bool stopped = false;
    {
        Section section("AutoRoomCreation::generateNodeGraphAndFindBestPath::parseHierarchy");
        Vertex* root = findVertexAt(graph.vertices, start->position());
        if (root == nullptr) return false;
        CycleWalk walk(context, graph, root, judge);
        stopped = !walk.run();
        recorded = std::move(walk.recorded());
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

    noteConsumedNodes(context, graph.vertices, out);
    return !out.empty();
}

} // namespace AutoRoomCreation

} // namespace core
