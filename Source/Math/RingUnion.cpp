#include "Math/RingUnion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "Math/PolygonPredicates.h"

namespace math {

namespace {

using Point = Vector2<float>;
using Box = RingUnion::Box;
using Edge = RingUnion::Edge;
using Piece = RingUnion::Piece;

// Metres: a point this close to an edge lies on it; pieces of edges this close run together.
constexpr double kOnEdge = 1e-5;
// A ring of less area than this (square metres) bounds nothing.
constexpr double kNoArea = 1e-9;
// Metres from the origin: a point farther away is not taken.
constexpr float kFarthest = 100000.0f;
// The most neighbours a ring has on average (rooms side by side have eight at most).
constexpr std::size_t kMostNeighbours = 24;

// Twice the signed area of the triangle (a, b, c), in double: exact for most float inputs.
double orient(const Point& a, const Point& b, const Point& c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double length(const Point& a, const Point& b) {
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

// The parameter of `p` projected onto the line from a to b (0 at a, 1 at b).
double along(const Point& a, const Point& b, const Point& p) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / (dx * dx + dy * dy);
}

bool lexLess(const Point& a, const Point& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Where two crossing edges meet, computed the same way whichever of the two asks (the edges
// are put in one order first), so that the pieces of both end on the very same point.
Point crossing(Point a, Point b, Point c, Point d) {
    if (lexLess(b, a)) std::swap(a, b);
    if (lexLess(d, c)) std::swap(c, d);
    if (lexLess(c, a) || (c == a && lexLess(d, b))) {
        std::swap(a, c);
        std::swap(b, d);
    }
    const double oa = orient(c, d, a);
    const double ob = orient(c, d, b);
    const double s = oa / (oa - ob);
    return {static_cast<float>(a.x + s * (double(b.x) - a.x)),
            static_cast<float>(a.y + s * (double(b.y) - a.y))};
}

using Split = RingUnion::Split;

// Adds to `splits` the points where the edges [first, last) (of another ring) cut edge e:
// crossings, their points lying on it, the ends of their pieces running along it.
void cutsBy(const Edge* const* first, const Edge* const* last, const Edge& e, std::vector<Split>& splits) {
    const Point& a = e.a;
    const Point& b = e.b;
    const double inner = kOnEdge * e.inverseLength; // the part of the edge at either end that is its end
    const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
    for (; first != last; ++first) {
        const Edge* f = *first;
        if (!e.box.meets(f->box)) continue;
        const Point& c = f->a;
        const Point& d = f->b;
        // As orient(a, b, c) and orient(a, b, d), over the length.
        const double dc = (ex * (double(c.y) - a.y) - ey * (double(c.x) - a.x)) * e.inverseLength;
        const double dd = (ex * (double(d.y) - a.y) - ey * (double(d.x) - a.x)) * e.inverseLength;
        const bool onC = std::fabs(dc) <= kOnEdge;
        const bool onD = std::fabs(dd) <= kOnEdge;
        if (onC || onD) {
            if (onC) {
                const double t = along(a, b, c);
                if (t > inner && t < 1.0 - inner) splits.push_back({t, c});
            }
            if (onD) {
                const double t = along(a, b, d);
                if (t > inner && t < 1.0 - inner) splits.push_back({t, d});
            }
            continue;
        }
        if ((dc > 0.0) == (dd > 0.0)) continue;
        const double da = orient(c, d, a) * f->inverseLength;
        const double db = orient(c, d, b) * f->inverseLength;
        // An end of this edge on the other: that edge is cut there, this one is not.
        if (std::fabs(da) <= kOnEdge || std::fabs(db) <= kOnEdge) continue;
        if ((da > 0.0) == (db > 0.0)) continue;
        splits.push_back({da / (da - db), crossing(a, b, c, d)});
    }
}

// Whether the piece p-q of an edge of slot `self` is on the boundary of the union, judged
// against the ring `edges` of the neighbouring slot `other`: false when it lies inside it,
// runs along one of its edges the other way, or runs along one the same way and `other`
// comes first (the shared piece is kept once).
bool outsideOf(std::size_t self, std::size_t other, const std::vector<Edge>& edges, const Point& p,
               const Point& q) {
    const double mx = 0.5 * (double(p.x) + q.x), my = 0.5 * (double(p.y) + q.y);
    bool inside = false;
    for (const Edge& f : edges) {
        const Point& c = f.a;
        const Point& d = f.b;
        // Only an edge whose box holds the middle can hold the piece.
        if (mx >= f.box.x0 - kOnEdge && mx <= f.box.x1 + kOnEdge && my >= f.box.y0 - kOnEdge &&
            my <= f.box.y1 + kOnEdge && std::fabs(orient(c, d, p)) * f.inverseLength <= kOnEdge &&
            std::fabs(orient(c, d, q)) * f.inverseLength <= kOnEdge) {
            const double t = along(c, d, {static_cast<float>(mx), static_cast<float>(my)});
            if (t > 0.0 && t < 1.0) {
                const double dot =
                    (double(q.x) - p.x) * (double(d.x) - c.x) + (double(q.y) - p.y) * (double(d.y) - c.y);
                return dot > 0.0 && self < other;
            }
        }
        // Crossing number of the piece's middle.
        if ((c.y > my) != (d.y > my)) {
            const double x = c.x + (my - c.y) * (double(d.x) - c.x) / (double(d.y) - c.y);
            if (mx < x) inside = !inside;
        }
    }
    return !inside;
}

// Where pieces of different rings meet, their ends may differ by a rounding: the rings'
// corners were computed apart. Ends are matched on a grid of 1/16384 m (61 µm); two ends
// close together that round apart leave a point unmatched, and the union declines.
constexpr double kMatchGrid = 16384.0;

std::uint64_t keyOf(const Point& p) {
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(p.x * kMatchGrid)));
    const auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(p.y * kMatchGrid)));
    return (std::uint64_t{x} << 32) | y;
}

// Chains the pieces into closed rings, each end matched by keyOf and drawn at the first
// end seen there: at a point where several pieces leave, the one turning most to the left,
// which keeps areas meeting at a point apart. False when a point has not as many pieces
// leaving as arriving.
bool chain(const std::vector<Piece>& pieces, std::vector<Ring2<float>>& loops) {
    std::unordered_map<std::uint64_t, std::uint32_t> ids;
    ids.reserve(pieces.size() * 2);
    std::vector<Point> at;
    at.reserve(pieces.size() * 2);
    const auto idOf = [&ids, &at](const Point& p) {
        const auto [found, made] = ids.emplace(keyOf(p), static_cast<std::uint32_t>(at.size()));
        if (made) at.push_back(p);
        return found->second;
    };
    // The pieces that are longer than the grid, by their ends.
    std::vector<std::uint32_t> from, to;
    from.reserve(pieces.size());
    to.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        const std::uint32_t a = idOf(piece.from);
        const std::uint32_t b = idOf(piece.to);
        if (a == b) continue;
        from.push_back(a);
        to.push_back(b);
    }
    const std::size_t count = from.size();
    const std::size_t points = at.size();
    std::vector<std::size_t> outStart(points + 1, 0);
    std::vector<int> balance(points, 0);
    for (std::size_t i = 0; i < count; ++i) {
        ++outStart[from[i] + 1];
        ++balance[from[i]];
        --balance[to[i]];
    }
    for (int b : balance)
        if (b != 0) return false;
    for (std::size_t v = 1; v <= points; ++v) outStart[v] += outStart[v - 1];
    std::vector<std::uint32_t> leaving(count);
    std::vector<std::size_t> fill(outStart.begin(), outStart.end() - 1);
    for (std::size_t i = 0; i < count; ++i) leaving[fill[from[i]]++] = static_cast<std::uint32_t>(i);
    std::vector<bool> used(count, false);
    for (std::size_t first = 0; first < count; ++first) {
        if (used[first]) continue;
        Ring2<float> loop;
        std::size_t piece = first;
        while (true) {
            used[piece] = true;
            loop.push_back(at[from[piece]]);
            const std::uint32_t v = to[piece];
            if (v == from[first]) break;
            const double inX = double(at[v].x) - at[from[piece]].x;
            const double inY = double(at[v].y) - at[from[piece]].y;
            std::size_t next = count;
            double best = -10.0;
            for (std::size_t k = outStart[v]; k < outStart[v + 1]; ++k) {
                const std::uint32_t candidate = leaving[k];
                if (used[candidate]) continue;
                const double outX = double(at[to[candidate]].x) - at[v].x;
                const double outY = double(at[to[candidate]].y) - at[v].y;
                const double turn = std::atan2(inX * outY - inY * outX, inX * outX + inY * outY);
                if (turn > best) {
                    best = turn;
                    next = candidate;
                }
            }
            if (next == count) return false;
            piece = next;
        }
        loops.push_back(std::move(loop));
    }
    return true;
}

// Drops the points of a loop that lie on the line between their neighbours, going on.
void dropStraightPoints(Ring2<float>& loop) {
    bool dropped = true;
    while (dropped && loop.size() >= 3) {
        dropped = false;
        Ring2<float> kept;
        kept.reserve(loop.size());
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Point& prev = kept.empty() ? loop[n - 1] : kept.back();
            const Point& here = loop[i];
            const Point& next = loop[(i + 1) % n];
            const double span = length(prev, next);
            const double dot = (double(here.x) - prev.x) * (double(next.x) - here.x) +
                               (double(here.y) - prev.y) * (double(next.y) - here.y);
            if (span > 0.0 && std::fabs(orient(prev, next, here)) / span <= kOnEdge && dot > 0.0) {
                dropped = true;
                continue;
            }
            kept.push_back(here);
        }
        loop.swap(kept);
    }
}

double areaOf(const Ring2<float>& ring) {
    double area = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        area += double(ring[j].x) * ring[i].y - double(ring[i].x) * ring[j].y;
    return area / 2.0;
}

} // namespace

bool RingUnion::Box::meets(const Box& o) const {
    constexpr float kSlack = static_cast<float>(kOnEdge);
    return x0 <= o.x1 + kSlack && o.x0 <= x1 + kSlack && y0 <= o.y1 + kSlack && o.y0 <= y1 + kSlack;
}

void RingUnion::begin(std::size_t count) {
    if (count == mSlots.size()) return;
    mSlots.clear();
    mSlots.resize(count);
}

void RingUnion::setRing(std::size_t i, const Ring2<float>* ring) {
    Slot& slot = mSlots[i];
    static const Ring2<float> kNone;
    const Ring2<float>& given = ring != nullptr ? *ring : kNone;
    if (slot.source == given) return;
    slot.source = given;
    slot.changed = true;
}

// Counter-clockwise, without repeated points; absent without area, unusable with a point
// that is not finite or edges crossing.
void RingUnion::prepare(Slot& slot) {
    slot.present = false;
    slot.unusable = false;
    slot.edges.clear();
    Ring2<float> ring;
    ring.reserve(slot.source.size());
    for (Point p : slot.source) {
        // Also beyond the reach of the grid the ends are matched on.
        if (!(std::fabs(p.x) <= kFarthest) || !(std::fabs(p.y) <= kFarthest)) {
            slot.unusable = true;
            return;
        }
        // -0 and 0 are one point.
        if (p.x == 0.0f) p.x = 0.0f;
        if (p.y == 0.0f) p.y = 0.0f;
        if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
    }
    while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    if (ring.size() < 3) return;
    // Crossing first: a figure of eight may have no area in sum and yet cover some.
    if (isSelfIntersecting(ring, static_cast<float>(kOnEdge))) {
        slot.unusable = true;
        return;
    }
    const double area = areaOf(ring);
    if (std::fabs(area) <= kNoArea) return;
    if (area < 0.0) std::reverse(ring.begin(), ring.end());
    slot.present = true;
    slot.box = {ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Point& a = ring[k];
        const Point& b = ring[(k + 1) % ring.size()];
        slot.edges.push_back(
            {a,
             b,
             {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
             1.0 / length(a, b)});
        slot.box = {std::min(slot.box.x0, a.x), std::min(slot.box.y0, a.y), std::max(slot.box.x1, a.x),
                    std::max(slot.box.y1, a.y)};
    }
}

// The present slots whose boxes meet, through a grid of cells over the plane of about one
// ring per cell.
void RingUnion::findNeighbours() {
    const std::size_t n = mPresent.size();
    mNeighbourList.clear();
    mNeighbourStart.assign(1, 0);
    if (n == 0) return;
    Box all = mSlots[mPresent[0]].box;
    for (std::uint32_t i : mPresent) {
        const Box& b = mSlots[i].box;
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
               std::max(all.y1, b.y1)};
    }
    const double width = std::max(double(all.x1) - all.x0, 1e-3);
    const double height = std::max(double(all.y1) - all.y0, 1e-3);
    const double side = std::sqrt(width * height / static_cast<double>(n));
    const double most = 2.0 * static_cast<double>(n) + 1.0;
    const auto columns = static_cast<std::size_t>(std::clamp(std::ceil(width / side), 1.0, most));
    const auto rows = static_cast<std::size_t>(std::clamp(std::ceil(height / side), 1.0, most));
    const auto cellOf = [](double v, double low, double extent, std::size_t cells) {
        const double at = std::floor((v - low) / extent * static_cast<double>(cells));
        return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(cells - 1)));
    };
    struct Span {
        std::size_t c0, c1, r0, r1;
    };
    std::vector<Span> spans(n);
    std::vector<std::size_t> cellStart(columns * rows + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const Box& b = mSlots[mPresent[k]].box;
        Span& s = spans[k];
        s.c0 = cellOf(b.x0 - kOnEdge, all.x0, width, columns);
        s.c1 = cellOf(b.x1 + kOnEdge, all.x0, width, columns);
        s.r0 = cellOf(b.y0 - kOnEdge, all.y0, height, rows);
        s.r1 = cellOf(b.y1 + kOnEdge, all.y0, height, rows);
        for (std::size_t y = s.r0; y <= s.r1; ++y)
            for (std::size_t x = s.c0; x <= s.c1; ++x) ++cellStart[y * columns + x + 1];
    }
    for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    std::vector<std::uint32_t> cells(cellStart.back());
    std::vector<std::size_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const Span& s = spans[k];
        for (std::size_t y = s.r0; y <= s.r1; ++y)
            for (std::size_t x = s.c0; x <= s.c1; ++x)
                cells[fill[y * columns + x]++] = static_cast<std::uint32_t>(k);
    }
    std::vector<std::size_t> seen(n, n);
    for (std::size_t k = 0; k < n; ++k) {
        const Span& s = spans[k];
        const Box& box = mSlots[mPresent[k]].box;
        for (std::size_t y = s.r0; y <= s.r1; ++y) {
            for (std::size_t x = s.c0; x <= s.c1; ++x) {
                const std::size_t cell = y * columns + x;
                for (std::size_t c = cellStart[cell]; c < cellStart[cell + 1]; ++c) {
                    const std::uint32_t other = cells[c];
                    if (other == k || seen[other] == k || !box.meets(mSlots[mPresent[other]].box)) continue;
                    seen[other] = k;
                    mNeighbourList.push_back(mPresent[other]);
                }
            }
        }
        // In slot order, so that the pieces come out the same whatever the grid.
        std::sort(mNeighbourList.begin() + static_cast<std::ptrdiff_t>(mNeighbourStart.back()),
                  mNeighbourList.end());
        mNeighbourStart.push_back(mNeighbourList.size());
    }
}

// The pieces of slot i's edges on the boundary of the union, against its neighbours.
void RingUnion::findPieces(std::size_t i) {
    Slot& slot = mSlots[i];
    slot.pieces.clear();
    // The edges of each neighbour that meet this ring's box (from mNearStart[m] to
    // mNearStart[m + 1]): only those can cut its edges.
    mNear.clear();
    mNearStart.assign(1, 0);
    for (std::uint32_t neighbour : slot.neighbours) {
        for (const Edge& f : mSlots[neighbour].edges)
            if (slot.box.meets(f.box)) mNear.push_back(&f);
        mNearStart.push_back(mNear.size());
    }
    std::vector<Split>& splits = mSplits;
    for (const Edge& e : slot.edges) {
        splits.clear();
        splits.push_back({0.0, e.a});
        for (std::size_t m = 0; m < slot.neighbours.size(); ++m)
            if (mSlots[slot.neighbours[m]].box.meets(e.box))
                cutsBy(mNear.data() + mNearStart[m], mNear.data() + mNearStart[m + 1], e, splits);
        splits.push_back({1.0, e.b});
        std::sort(splits.begin() + 1, splits.end() - 1,
                  [](const Split& x, const Split& y) { return x.t < y.t; });
        for (std::size_t s = 0; s + 1 < splits.size(); ++s) {
            const Point& p = splits[s].at;
            // Cuts at one point give one piece.
            std::size_t next = s + 1;
            while (next + 1 < splits.size() && splits[next].at == p) ++next;
            const Point& q = splits[next].at;
            s = next - 1;
            if (p == q) continue;
            const double mx = 0.5 * (double(p.x) + q.x), my = 0.5 * (double(p.y) + q.y);
            bool keep = true;
            for (std::size_t m = 0; m < slot.neighbours.size() && keep; ++m) {
                const Slot& other = mSlots[slot.neighbours[m]];
                const Box& b = other.box;
                if (mx < b.x0 - kOnEdge || mx > b.x1 + kOnEdge || my < b.y0 - kOnEdge || my > b.y1 + kOnEdge)
                    continue;
                keep = outsideOf(i, slot.neighbours[m], other.edges, p, q);
            }
            if (keep) slot.pieces.push_back({p, q});
        }
    }
}

bool RingUnion::build() {
    mPresent.clear();
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        Slot& slot = mSlots[i];
        if (slot.changed) prepare(slot);
        if (slot.unusable) return false;
        if (slot.present) mPresent.push_back(static_cast<std::uint32_t>(i));
    }
    findNeighbours();
    // Rings piled on one another: every edge would meet every other, and the general union
    // does better.
    if (mNeighbourList.size() > kMostNeighbours * mPresent.size()) return false;
    std::vector<Piece> pieces;
    for (std::size_t k = 0; k < mPresent.size(); ++k) {
        Slot& slot = mSlots[mPresent[k]];
        const auto first = mNeighbourList.begin() + static_cast<std::ptrdiff_t>(mNeighbourStart[k]);
        const auto last = mNeighbourList.begin() + static_cast<std::ptrdiff_t>(mNeighbourStart[k + 1]);
        bool stale = slot.changed || !std::equal(first, last, slot.neighbours.begin(), slot.neighbours.end());
        for (auto n = first; n != last && !stale; ++n) stale = mSlots[*n].changed;
        if (stale) {
            slot.neighbours.assign(first, last);
            findPieces(mPresent[k]);
        }
        pieces.insert(pieces.end(), slot.pieces.begin(), slot.pieces.end());
    }
    for (Slot& slot : mSlots) slot.changed = false;

    std::vector<Ring2<float>> loops;
    if (!chain(pieces, loops)) return false;
    std::vector<Polygon<>> outers;
    std::vector<double> outerAreas;
    std::vector<Ring2<float>> holes;
    for (Ring2<float>& loop : loops) {
        dropStraightPoints(loop);
        if (loop.size() < 3) continue;
        const double area = areaOf(loop);
        if (std::fabs(area) <= kNoArea) continue;
        if (area > 0.0) {
            outers.push_back({std::move(loop), {}});
            outerAreas.push_back(area);
        } else {
            holes.push_back(std::move(loop));
        }
    }
    // Each hole goes into the smallest outer ring around a point just inside the union
    // beside the hole's longest edge (the union's inside lies left of every edge).
    for (Ring2<float>& hole : holes) {
        std::size_t longest = 0;
        double longestLength = -1.0;
        for (std::size_t k = 0; k < hole.size(); ++k) {
            const double l = length(hole[k], hole[(k + 1) % hole.size()]);
            if (l > longestLength) {
                longestLength = l;
                longest = k;
            }
        }
        const Point& a = hole[longest];
        const Point& b = hole[(longest + 1) % hole.size()];
        const double nudge = 100.0 * kOnEdge / longestLength;
        const Point probe{static_cast<float>(0.5 * (double(a.x) + b.x) - (double(b.y) - a.y) * nudge),
                          static_cast<float>(0.5 * (double(a.y) + b.y) + (double(b.x) - a.x) * nudge)};
        std::size_t owner = outers.size();
        for (std::size_t o = 0; o < outers.size(); ++o)
            if (outers[o].outer.containsEvenOdd(probe) &&
                (owner == outers.size() || outerAreas[o] < outerAreas[owner]))
                owner = o;
        if (owner == outers.size()) return false;
        outers[owner].inners.push_back(std::move(hole));
    }
    mResult.assign(std::make_move_iterator(outers.begin()), std::make_move_iterator(outers.end()));
    return true;
}

const MultiPolygon<>* RingUnion::unite() {
    if (build()) return &mResult;
    // Declined: everything is looked at again next time.
    for (Slot& slot : mSlots) slot.changed = true;
    mResult.clear();
    return nullptr;
}

} // namespace math
