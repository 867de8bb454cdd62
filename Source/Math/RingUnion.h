#pragma once
// The union of many areas each bounded by one simple ring, found from their edges: a piece
// of an edge stays on the boundary of the union when it lies inside no other ring, and a
// piece shared by two rings stays once when they run the same way and goes when they run
// opposite ways (an inner seam). The pieces left are chained into rings. Each edge is only
// compared with the rings whose boxes meet its ring's box, found through a grid over the
// plane, so the work grows with the number of rings and of their neighbours, and not with
// the length of the boundary of partial unions, which a merge in pairs handles again at
// every level.
//
// The areas sit in numbered slots. The pieces of a slot are kept from one union to the
// next and found again only when its ring, one of its neighbours or the set of its
// neighbours changed, so that taking one area out or putting it back redoes its
// neighbourhood and the chaining only.
//
// Meant for many small rings that overlap or touch their neighbours (the floors of the
// rooms of a level). It declines (unite returns null) when it cannot vouch for its answer: a
// ring crossing itself, a point that is not finite, or pieces that do not chain into closed
// rings; callers then merge with the general union. Main thread only (one owner).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/MultiPolygon.h"
#include "Math/Ring2.h"

namespace math {

class RingUnion {
public:
    // Starts a union over `count` slots; each must then be given with setRing. Another count
    // than the last one's starts afresh.
    void begin(std::size_t count);
    // The ring of slot i (either orientation); null, an empty ring or one without area leaves
    // the slot empty.
    void setRing(std::size_t i, const Ring2<float>* ring);
    // The union of the slots' areas: outer rings counter-clockwise with their holes
    // (clockwise), without points lying on the line through their neighbours. Null when it
    // declines; valid until the next call.
    const MultiPolygon<>* unite();

    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& o) const;
    };
    struct Edge {
        Vector2<float> a, b;
        Box box;
        double inverseLength;
    };
    struct Piece {
        Vector2<float> from, to;
    };
    // A point cutting an edge, at `t` along it.
    struct Split {
        double t;
        Vector2<float> at;
    };

private:
    struct Slot {
        // The ring as given, to tell a change.
        Ring2<float> source;
        bool changed = true;
        // It has an area; it cannot be used (it crosses itself, a point is not finite).
        bool present = false;
        bool unusable = false;
        // Its edges counter-clockwise and their box.
        std::vector<Edge> edges;
        Box box{};
        // The slots whose boxes met its box, in order, when its pieces were found.
        std::vector<std::uint32_t> neighbours;
        std::vector<Piece> pieces;
    };

    void prepare(Slot& slot);
    void findNeighbours();
    void findPieces(std::size_t i);
    bool build();

    std::vector<Slot> mSlots;
    // The present slots, and for the one at each position its neighbours (from
    // mNeighbourStart[k] to mNeighbourStart[k + 1] in mNeighbourList).
    std::vector<std::uint32_t> mPresent;
    std::vector<std::uint32_t> mNeighbourList;
    std::vector<std::size_t> mNeighbourStart;
    // Scratch of findPieces: the neighbours' edges near the ring, by neighbour, and the cuts
    // of one edge.
    std::vector<const Edge*> mNear;
    std::vector<std::size_t> mNearStart;
    std::vector<Split> mSplits;
    MultiPolygon<> mResult;
};

} // namespace math
