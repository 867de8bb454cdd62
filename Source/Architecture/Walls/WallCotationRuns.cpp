// The ends of the dimension runs along a wall piece's long faces. Where pieces continue
// one another in a straight line, one dimension line spans them all, so every piece of
// such a run reports the same two run ends: the value of a piece is that of the piece
// continuing it, down to the piece where the run stops.
//
// A run can be thousands of pieces long (a hostile file, or a long fence of short
// segments), and a piece's value reads the next piece's. Read cold, that would nest one
// evaluation per piece and overflow the stack; so before reading the next piece's value
// a binding walks the run itself and evaluates the values from the far end back, each of
// which then finds the one after it already computed.

#include <cmath>
#include <numbers>
#include <unordered_set>

#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"
#include "Math/Units.h"

namespace arch {

namespace {

// A joint bent by up to 2 degrees still continues the run.
constexpr float kStraightTolerance = math::degreesToRadians(2.0f);

// A piece, face and end through which a run goes on.
struct RunStep {
    Wall* wall;
    EWallSide side;
    int end;
};

// The piece that continues `wall` in a straight line through face `side` beyond end
// `end`: the first piece met when turning from `wall` over that face at that end, if it
// lies within 2 degrees of straight on. Slabs do not count. Its face and end are those
// of the same line, at its far end from the joint.
bool continuesStraight(Wall* wall, EWallSide side, int end, RunStep& next) {
    ControlPoint* joint = wall->controlPoint(end);
    if (joint == nullptr) return false;
    // Turning over the start's right face or the end's left face goes clockwise.
    const bool clockwise = (end == 0) != (side == eWallSideLeft);
    Wall* nearest = nullptr;
    float nearestKey = 0.0f;
    for (Wall* candidate : joint->walls()) {
        if (candidate == wall || candidate->isSlab()) continue;
        const float angle = wall->angleTo(candidate);
        const float key = clockwise ? -angle : angle;
        if (nearest == nullptr || key < nearestKey) {
            nearest = candidate;
            nearestKey = key;
        }
    }
    if (nearest == nullptr) return false;
    const float pi = std::numbers::pi_v<float>;
    if (std::fabs(nearestKey - pi) > kStraightTolerance && std::fabs(nearestKey + pi) > kStraightTolerance)
        return false;
    const bool sameWay = nearest->controlPoint(1 - end) == joint;
    next = {nearest, sameWay ? side : oppositeWallSide(side), sameWay ? end : 1 - end};
    return true;
}

} // namespace

utilities::PropertyDirty& Wall::cotationRunEndProperty(EWallSide side, int end) {
    if (side == eWallSideLeft) {
        if (end == 1) return leftEndCotationRunEnd_;
        return leftStartCotationRunEnd_;
    }
    if (end == 1) return rightEndCotationRunEnd_;
    return rightStartCotationRunEnd_;
}

Wall::CotationRunEnd Wall::cotationRunEnd(EWallSide side, int end) {
    if (side == eWallSideLeft)
        return end == 1 ? leftEndCotationRunEnd_.get() : leftStartCotationRunEnd_.get();
    return end == 1 ? rightEndCotationRunEnd_.get() : rightStartCotationRunEnd_.get();
}

Wall::CotationRunEnd Wall::computeCotationRunEnd(EWallSide side, int end) {
    ++bindingRunCount();
    const CotationRunEnd here{this, static_cast<std::uint32_t>(end), side};
    RunStep next{};
    if (!continuesStraight(this, side, end, next)) return here;
    // Round a closed loop of straight joints (a round room of many short walls) the run
    // comes back to a piece whose value is being computed: it stops here.
    if (next.wall->cotationRunEndProperty(next.side, next.end).isEvaluating()) return here;

    {
        // The pieces beyond the next one are its dependencies, not this one's.
        const UnrecordedReads unrecorded;
        WallScratch<RunStep> run;
        WallScratchOf<std::unordered_set<const utilities::PropertyDirty*>> seen;
        RunStep step = next;
        for (;;) {
            const utilities::PropertyDirty& property = step.wall->cotationRunEndProperty(step.side, step.end);
            if (property.isEvaluating() || property.state() == utilities::IProperty::State::Clean) break;
            if (!seen->insert(&property).second) break;
            run->push_back(step);
            RunStep further{};
            if (!continuesStraight(step.wall, step.side, step.end, further)) break;
            step = further;
        }
        for (auto it = run->rbegin(); it != run->rend(); ++it) it->wall->cotationRunEnd(it->side, it->end);
    }
    return next.wall->cotationRunEnd(next.side, next.end);
}

} // namespace arch
