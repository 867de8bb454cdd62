#include "Math/VolumeClipping.h"

#include "Math/Units.h"

namespace math {
namespace {

constexpr float kOnPlane = 1e-5f;

// Walks the keeping volumes, then the hiding volumes, splitting a segment where it crosses
// a plane. Each piece continues from where its parent stood: the piece outside a plane
// goes on to the next volume, the piece inside goes on to the volume's next plane, so the
// recursion always moves forward and ends.
class Clipper {
public:
    Clipper(const std::vector<ConvexVolume>& hiding, const std::vector<ConvexVolume>& keeping,
            std::vector<Segment3<float>>& out)
        : hiding_(hiding), keeping_(keeping), out_(out) {}

    // `volume` counts the keeping volumes first, then the hiding ones.
    void process(const Vector3<float>& a, const Vector3<float>& b, std::size_t volume, std::size_t plane) {
        if (volume < keeping_.size())
            processKeeping(a, b, volume, plane);
        else if (volume - keeping_.size() < hiding_.size())
            processHiding(a, b, volume, plane);
        else
            out_.push_back({a, b});
    }

private:
    struct Crossing {
        std::size_t plane;
        float da;
        float db;
    };

    void processKeeping(const Vector3<float>& a, const Vector3<float>& b, std::size_t volume,
                        std::size_t first) {
        const ConvexVolume& planes = keeping_[volume];
        bool noted = false;
        bool proper = false;
        Crossing crossing{};
        for (std::size_t i = first; i < planes.size(); ++i) {
            const float da = planes[i].signedDistance(a);
            const float db = planes[i].signedDistance(b);
            const bool outA = da >= kOnPlane;
            const bool outB = db >= kOnPlane;
            if (outA && outB) return process(a, b, volume + 1, 0); // outside this volume
            if (!noted && outA != outB) {
                noted = true;
                crossing = {i, da, db};
                // The other end behind the plane is a proper crossing; on the plane, a touch.
                proper = (da >= -kOnPlane) + (db >= -kOnPlane) == 1;
            }
        }
        if (!noted) {
            out_.push_back({a, b}); // inside (or on) this keeping volume: kept whole
            return;
        }
        if (!proper) return process(a, b, volume + 1, 0); // touching from outside counts as outside
        split(a, b, volume, crossing);
    }

    void processHiding(const Vector3<float>& a, const Vector3<float>& b, std::size_t volume,
                       std::size_t first) {
        const ConvexVolume& planes = hiding_[volume - keeping_.size()];
        bool proper = false;
        Crossing crossing{};
        for (std::size_t i = first; i < planes.size(); ++i) {
            const float da = planes[i].signedDistance(a);
            const float db = planes[i].signedDistance(b);
            const bool outA = da >= -kOnPlane;
            const bool outB = db >= -kOnPlane;
            if (outA && outB) return process(a, b, volume + 1, 0); // outside, or touching from outside
            if (!proper && outA != outB && (da >= kOnPlane) + (db >= kOnPlane) == 1) {
                proper = true;
                crossing = {i, da, db};
            }
        }
        if (!proper) return; // inside this hiding volume: dropped
        split(a, b, volume, crossing);
    }

    void split(const Vector3<float>& a, const Vector3<float>& b, std::size_t volume, const Crossing& c) {
        const bool aOutside = c.da > c.db;
        const Vector3<float>& outside = aOutside ? a : b;
        const Vector3<float>& inside = aOutside ? b : a;
        const float h = aOutside ? c.da : c.db;
        const float diff = h - (aOutside ? c.db : c.da);
        if (diff < kOnPlane) return;
        const Vector3<float> s = outside + (inside - outside) * (h / diff);
        // The outside piece is outside this plane and so outside the volume: it goes on to
        // the next volume directly (testing it again against the same plane could, through
        // rounding of s, split it forever).
        process(outside, s, volume + 1, 0);
        process(s, inside, volume, c.plane + 1);
    }

    const std::vector<ConvexVolume>& hiding_;
    const std::vector<ConvexVolume>& keeping_;
    std::vector<Segment3<float>>& out_;
};

} // namespace

void clipSegmentsByVolumes(const std::vector<Segment3<float>>& segments,
                           const std::vector<ConvexVolume>& hiding, const std::vector<ConvexVolume>& keeping,
                           std::vector<Segment3<float>>& out) {
    Clipper clipper(hiding, keeping, out);
    for (const Segment3<float>& s : segments) clipper.process(s.start, s.end, 0, 0);
}

bool boxMayIntersectVolume(const AABB3<float>& box, const ConvexVolume& planes) {
    for (const Plane<float>& plane : planes) {
        bool allOutside = true;
        for (int i = 0; i < 8 && allOutside; ++i)
            allOutside = plane.signedDistance(box.corner(i)) >= -kLengthTolerance;
        if (allOutside) return false;
    }
    return true;
}

} // namespace math
