// Which node-anchor sides dress a wall piece. Every path that runs along the piece
// offers one anchor at each end; at an end, the paths are ranked for each face by the
// turn they take into the next piece: the path turning most sharply towards a face
// hugs that face and comes first. Paths that enter the same next piece tie, and are
// told apart by how that piece ranks them at its far end, where they part.
//
// Tied runs can be thousands of pieces long (two paths sharing a long fence, or a
// hostile file), and each tie-break reads the next piece's ranking. Read cold, that
// would nest one evaluation per piece and overflow the stack; so before reading them a
// tie-break walks the run itself and evaluates the rankings from the far end back, each
// of which then finds the one after it already computed.

#include <algorithm>
#include <unordered_set>

#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"
#include "Math/Vector2.h"

namespace arch {

namespace {

// The key of a path that no neighbouring piece carries.
constexpr float kUnranked = -9999.0f;

// A candidate anchor with its rank key.
struct RankedAnchor {
    NodeAnchor* anchor;
    float key;
};

// A piece that continues one of the paths beyond the end, with the key of that turn.
struct Neighbour {
    Wall* wall;
    float key;
};

math::Vector2<float> planPosition(ControlPoint* point) {
    const math::Vector3<float>& p = point->position();
    return {p.x, p.y};
}

// Whether [b1, t1] and [b2, t2] overlap by a positive length.
bool meets(float b1, float t1, float b2, float t2) {
    return std::min(t1, t2) - std::max(b1, b2) > 0.0f;
}

NodeList* listOf(NodeAnchor* anchor) {
    Node* node = anchor->node();
    return node != nullptr ? node->nodeList() : nullptr;
}

bool isRanked(const std::vector<RankedAnchor>& ranked, NodeAnchor* anchor) {
    return std::any_of(ranked.begin(), ranked.end(),
                       [anchor](const RankedAnchor& entry) { return entry.anchor == anchor; });
}

// Appends, with `key`, the candidates of `list` not yet in `ranked`, in candidate order.
void rankCandidatesOf(NodeList* list, float key, const std::vector<NodeAnchor*>& candidates,
                      std::vector<RankedAnchor>& ranked) {
    for (NodeAnchor* candidate : candidates)
        if (listOf(candidate) == list && !isRanked(ranked, candidate)) ranked.push_back({candidate, key});
}

void rankTheRest(const std::vector<NodeAnchor*>& candidates, std::vector<RankedAnchor>& ranked) {
    for (NodeAnchor* candidate : candidates)
        if (!isRanked(ranked, candidate)) ranked.push_back({candidate, kUnranked});
}

float keyOf(const std::vector<RankedAnchor>& ranked, NodeAnchor* anchor) {
    for (const RankedAnchor& entry : ranked)
        if (entry.anchor == anchor) return entry.key;
    return kUnranked;
}

// Step 1 of the ranking: the anchors of the nodes at `here` whose segment runs to
// `there` and reaches [bottom, top]; the next anchor first, at most one per node.
void collectCandidates(ControlPoint* here, ControlPoint* there, float bottom, float top,
                       std::vector<NodeAnchor*>& candidates) {
    const std::vector<Node*>& nodes = here->nodes();
    candidates.reserve(nodes.size());
    for (Node* node : nodes) {
        NodeList* list = node->nodeList();
        if (list == nullptr) continue;
        const float b = list->altitude();
        for (ENodeAnchor index : {eNodeAnchorNext, eNodeAnchorPrevious}) {
            NodeAnchor* anchor = node->anchor(index);
            NodeAnchor* linked = anchor->linkedAnchor();
            Node* neighbour = linked != nullptr ? linked->node() : nullptr;
            if (neighbour == nullptr || neighbour->controlPoint() != there) continue;
            if (!meets(b, b + anchor->side(eNodeAnchorSideLeft)->height(), bottom, top)) continue;
            candidates.push_back(anchor);
            break;
        }
    }
}

} // namespace

const Wall::NodeAnchorSideResults& Wall::nodeAnchorSides(bool atEnd, EWallSide side) {
    if (atEnd) return side == eWallSideLeft ? endLeftNodeAnchorSides_.get() : endRightNodeAnchorSides_.get();
    return side == eWallSideLeft ? startLeftNodeAnchorSides_.get() : startRightNodeAnchorSides_.get();
}

utilities::PropertyDirty& Wall::nodeAnchorSidesProperty(bool atEnd, EWallSide side) {
    if (atEnd) {
        if (side == eWallSideLeft) return endLeftNodeAnchorSides_;
        return endRightNodeAnchorSides_;
    }
    if (side == eWallSideLeft) return startLeftNodeAnchorSides_;
    return startRightNodeAnchorSides_;
}

namespace {

// The ranking of the paths at one end of a chunk before any tie-break: the candidates,
// the neighbouring pieces sorted by key, and each candidate with the key of the first
// neighbour carrying its path. Returns whether the top two tie.
bool rankAtEnd(Wall* wall, int end, EWallSide side, std::vector<NodeAnchor*>& candidates,
               std::vector<Neighbour>& neighbours, std::vector<RankedAnchor>& ranked) {
    ControlPoint* here = wall->controlPoint(end);
    ControlPoint* there = wall->controlPoint(1 - end);
    if (here == nullptr || there == nullptr) return false;
    const float bottom = wall->altitude();
    const float top = bottom + wall->height();

    collectCandidates(here, there, bottom, top, candidates);

    // The pieces at `here` that continue the candidates' paths, keyed by the signed turn
    // from this piece into them, oriented so that a greater key turns more towards the
    // face: the turn itself on the left face at the end and the right face at the start.
    const math::Vector2<float> through = (planPosition(here) - planPosition(there)).normalized();
    const bool negate = (end == 0) != (side == eWallSideRight);
    for (NodeAnchor* candidate : candidates) {
        Node* node = candidate->node();
        NodeAnchor* onward =
            node->anchor(candidate->index() == eNodeAnchorNext ? eNodeAnchorPrevious : eNodeAnchorNext);
        NodeAnchor* linked = onward->linkedAnchor();
        if (linked == nullptr) continue;
        ControlPoint* beyond = linked->node()->controlPoint();
        for (Wall* piece : here->walls()) {
            if (piece->hasControlPoint(there)) continue;
            const float pieceBottom = piece->altitude();
            if (!meets(pieceBottom, pieceBottom + piece->height(), bottom, top)) continue;
            if (std::any_of(neighbours.begin(), neighbours.end(),
                            [piece](const Neighbour& n) { return n.wall == piece; }))
                continue;
            if (!piece->hasControlPoint(beyond)) continue;
            const math::Vector2<float> onwards = (planPosition(beyond) - planPosition(here)).normalized();
            const float turn = math::angleBetween(through, onwards);
            const float signedTurn = through.cross(onwards) < 0.0f ? -turn : turn;
            neighbours.push_back({piece, negate ? -signedTurn : signedTurn});
        }
    }
    std::stable_sort(neighbours.begin(), neighbours.end(),
                     [](const Neighbour& a, const Neighbour& b) { return a.key > b.key; });

    // Each candidate takes the key of the first neighbour that carries its path.
    ranked.reserve(candidates.size());
    WallScratch<NodeList*> lists;
    for (const Neighbour& neighbour : neighbours) {
        lists->clear();
        neighbour.wall->appendNodeLists(*lists);
        for (NodeList* list : *lists) rankCandidatesOf(list, neighbour.key, candidates, ranked);
    }
    rankTheRest(candidates, ranked);
    return ranked.size() >= 2 && ranked[0].key == ranked[1].key;
}

// The end and face of `piece`, a neighbour at `here` of a piece ranking face `side` at
// end `end`, whose ranking breaks the tie: its far end, and the same face of the path
// (the piece's face of that name when it runs on in the asking piece's direction, the
// other one when it runs back).
void farEndOf(Wall* piece, ControlPoint* here, int end, EWallSide side, bool& farAtEnd, EWallSide& asked) {
    const bool startsHere = piece->peekControlPoint(0) == here;
    farAtEnd = startsHere;
    asked = (startsHere && end == 1) || (!startsHere && end == 0) ? side : oppositeWallSide(side);
}

// A piece's end and face whose ranking a tie-break reads.
struct TieStep {
    Wall* wall;
    int end;
    EWallSide side;
};

} // namespace

void Wall::settleTiedRun(int end, EWallSide side, const std::vector<Wall*>& neighbours) {
    // The rankings beyond the neighbours are their dependencies, not this one's.
    const UnrecordedReads unrecorded;
    WallScratch<TieStep> run;
    WallScratch<TieStep> pending;
    WallScratchOf<std::unordered_set<const utilities::PropertyDirty*>> seen;
    const auto ask = [&pending](Wall* piece, ControlPoint* here, int atEnd, EWallSide onSide) {
        bool farAtEnd = false;
        EWallSide asked = onSide;
        farEndOf(piece, here, atEnd, onSide, farAtEnd, asked);
        pending->push_back({piece, farAtEnd ? 1 : 0, asked});
    };
    // Last pushed is walked first: push in reverse so the first neighbour leads.
    for (auto it = neighbours.rbegin(); it != neighbours.rend(); ++it) ask(*it, controlPoint(end), end, side);
    while (!pending->empty()) {
        const TieStep step = pending->back();
        pending->pop_back();
        utilities::PropertyDirty& property = step.wall->nodeAnchorSidesProperty(step.end == 1, step.side);
        if (property.isEvaluating() || property.state() == utilities::IProperty::State::Clean) continue;
        if (!seen->insert(&property).second) continue;
        run->push_back(step);
        if (step.wall->type() != eWallTypeChunk) continue;
        WallScratch<NodeAnchor*> candidates;
        WallScratch<Neighbour> around;
        WallScratch<RankedAnchor> ranked;
        if (!rankAtEnd(step.wall, step.end, step.side, *candidates, *around, *ranked)) continue;
        for (auto it = around->rbegin(); it != around->rend(); ++it)
            ask(it->wall, step.wall->controlPoint(step.end), step.end, step.side);
    }
    for (auto it = run->rbegin(); it != run->rend(); ++it) {
        utilities::PropertyDirty& property = it->wall->nodeAnchorSidesProperty(it->end == 1, it->side);
        if (property.isEvaluating()) continue;
        if (property.state() == utilities::IProperty::State::MaybeDirty) property.setDirty();
        it->wall->nodeAnchorSides(it->end == 1, it->side);
    }
}

Wall::NodeAnchorSideResults Wall::computeNodeAnchorSides(int end, EWallSide side) {
    ++bindingRunCount();
    if (type() != eWallTypeChunk) return borrowedNodeAnchorSides(end, side);
    ControlPoint* here = controlPoint(end);
    if (here == nullptr || controlPoint(1 - end) == nullptr) return {};

    WallScratch<NodeAnchor*> candidates;
    WallScratch<Neighbour> neighbours;
    WallScratch<RankedAnchor> ranked;
    const bool tied = rankAtEnd(this, end, side, *candidates, *neighbours, *ranked);

    // A tie at the top: rank again by the neighbours' own lists at their far ends.
    if (tied) {
        {
            WallScratch<Wall*> pieces;
            for (const Neighbour& neighbour : *neighbours) pieces->push_back(neighbour.wall);
            settleTiedRun(end, side, *pieces);
        }
        WallScratch<RankedAnchor> reranked;
        reranked->reserve(candidates->size());
        WallScratch<NodeList*> lists;
        for (const Neighbour& neighbour : *neighbours) {
            Wall* piece = neighbour.wall;
            bool farAtEnd = false;
            EWallSide asked = side;
            farEndOf(piece, here, end, side, farAtEnd, asked);
            utilities::PropertyDirty& property = piece->nodeAnchorSidesProperty(farAtEnd, asked);
            if (property.isEvaluating()) {
                // Round a cycle of tied pieces: this one's ranking is still being made,
                // so its paths keep the keys they have here.
                lists->clear();
                piece->appendNodeLists(*lists);
                for (NodeList* list : *lists)
                    for (NodeAnchor* candidate : *candidates)
                        if (listOf(candidate) == list && !isRanked(*reranked, candidate))
                            reranked->push_back({candidate, keyOf(*ranked, candidate)});
                continue;
            }
            if (property.state() == utilities::IProperty::State::MaybeDirty) property.setDirty();
            for (const NodeAnchorSideResult& entry : piece->nodeAnchorSides(farAtEnd, asked))
                rankCandidatesOf(listOf(entry.nodeAnchorSide->anchor()), entry.angle, *candidates, *reranked);
        }
        rankTheRest(*candidates, *reranked);
        ranked->swap(*reranked);
    }

    NodeAnchorSideResults result;
    result.reserve(ranked->size());
    for (const RankedAnchor& entry : *ranked)
        result.push_back({entry.anchor->side(nodeAnchorSideOf(entry.anchor->node(), side)), entry.key});
    return result;
}

Wall::NodeAnchorSideResults Wall::borrowedNodeAnchorSides(int end, EWallSide side) {
    // The nearest chunk of the stack, looking below and above in turn.
    Wall* below = this;
    Wall* above = this;
    Wall* source = nullptr;
    while (source == nullptr) {
        if (below != nullptr) {
            below = below->firstBelowWallChunk_.get();
            if (below != nullptr && below->type() == eWallTypeChunk) source = below;
        }
        if (source == nullptr && above != nullptr) {
            above = above->firstAboveWallChunk_.get();
            if (above != nullptr && above->type() == eWallTypeChunk) source = above;
        }
        if (source == nullptr && below == nullptr && above == nullptr) return {};
    }
    if (source->controlPoint(0) == controlPoint(0)) return source->nodeAnchorSides(end == 1, side);
    // The source runs the other way: the same face is its opposite side at its other end.
    return source->nodeAnchorSides(end == 0, oppositeWallSide(side));
}

NodeAnchorSide* Wall::bestNextNodeAnchorSide(EWallSide side) {
    ++bindingRunCount();
    struct Pick {
        NodeAnchorSideResult entry;
        bool found = false;
    };
    auto firstVisible = [](const NodeAnchorSideResults& list) {
        for (const NodeAnchorSideResult& entry : list)
            if (entry.nodeAnchorSide->isVisible()) return Pick{entry, true};
        return Pick{};
    };
    auto first = [](const NodeAnchorSideResults& list) {
        return list.empty() ? Pick{} : Pick{list.front(), true};
    };
    // Equal keys go to the end's entry.
    auto better = [](const Pick& a, const Pick& b) {
        if (a.found && b.found) return a.entry.angle > b.entry.angle ? a : b;
        return a.found ? a : b;
    };

    const Pick startVisible = firstVisible(nodeAnchorSides(false, side));
    const Pick startFirst = first(nodeAnchorSides(false, side));
    const Pick endVisible = firstVisible(nodeAnchorSides(true, side));
    const Pick endFirst = first(nodeAnchorSides(true, side));
    Pick taken = better(startVisible, endVisible);
    // An invisible piece still has a best side.
    if (!taken.found) taken = better(startFirst, endFirst);
    if (!taken.found) return nullptr;

    // The side of the next anchor at the start of the path segment along the piece.
    NodeAnchorSide* chosen = taken.entry.nodeAnchorSide;
    NodeAnchor* anchor = chosen->anchor();
    if (anchor->index() == eNodeAnchorNext) return chosen;
    NodeAnchor* linked = anchor->linkedAnchor();
    return linked != nullptr ? linked->side(chosen->side()) : chosen;
}

NodeAnchorSide* Wall::nodeAnchorSide(int end, EWallSide side) {
    NodeAnchorSide* best =
        side == eWallSideLeft ? bestLeftNextNodeAnchorSide_.get() : bestRightNextNodeAnchorSide_.get();
    if (best == nullptr) return nullptr;
    NodeAnchor* anchor = best->anchor();
    if (anchor->node()->controlPoint() == controlPoint(end)) return best;
    // The matching side at the other end of the same path segment.
    NodeAnchor* linked = anchor->linkedAnchor();
    return linked != nullptr ? linked->side(best->side()) : nullptr;
}

math::AABB3<float> Wall::dressingSurfacesBoxBinding() {
    math::AABB3<float> box;
    for (EWallSide side : {eWallSideLeft, eWallSideRight}) {
        NodeAnchorSide* dressing = nodeAnchorSide(0, side);
        if (dressing == nullptr) continue;
        NodeAnchor* anchor = dressing->anchor();
        // The storey reads a previous anchor's surfaces from the node before.
        if (anchor->index() == eNodeAnchorPrevious) anchor = anchor->linkedAnchor();
        Node* node = anchor != nullptr ? anchor->node() : nullptr;
        if (node == nullptr) continue;
        const math::AABB3<float>& surfaces = node->constraintSurfacesBox();
        if (surfaces.isEmpty()) continue;
        box.extend(surfaces.min);
        box.extend(surfaces.max);
    }
    return box;
}

ENodeAnchorSide Wall::nodeAnchorSideOf(Node* node, EWallSide side) {
    ControlPoint* start = controlPoint(0);
    Node* next = node->nextNode();
    const bool forward = node->controlPoint() == start
                             ? next != nullptr && next->controlPoint() == controlPoint(1)
                             : next == nullptr || next->controlPoint() != start;
    if (side == eWallSideLeft) return forward ? eNodeAnchorSideLeft : eNodeAnchorSideRight;
    return forward ? eNodeAnchorSideRight : eNodeAnchorSideLeft;
}

} // namespace arch
