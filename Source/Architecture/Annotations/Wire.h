#pragma once
// An electric wire drawn in the building: a straight segment between two points in space
// (metres, z up). Owned by its storey; its constructor registers it there as its last
// step. Main thread only.
//
// So far the wire holds its two ends, which the storey snaps points to, and saves them;
// its undoable edit and validity come with the wire tools.

#include <utility>

#include "Architecture/Element.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"

namespace proto::arch {
class Wire;
}

namespace arch {

class Wire : public Element {
public:
    Wire(Storey* storey, Id id);

    const Wire* asWire() const override { return this; }
    Wire* asWire() override { return this; }

    // Read with dependency recording.
    const math::Vector3<float>& startPoint() { return startPoint_.get(); }
    const math::Vector3<float>& endPoint() { return endPoint_.get(); }
    // Sets the start, then the end; each notifies only when it changes.
    void setPointsWithoutCommand(const std::pair<math::Vector3<float>, math::Vector3<float>>& points) {
        startPoint_.set(points.first);
        endPoint_.set(points.second);
    }
    void setStartPointWithoutCommand(const math::Vector3<float>& point) { startPoint_.set(point); }
    void setEndPointWithoutCommand(const math::Vector3<float>& point) { endPoint_.set(point); }

    // Writes the element part and both ends.
    void save(proto::arch::Wire* message);

protected:
    math::AABB3<float> computeAABB() override { return {}; }

private:
    utilities::BasicProperty<math::Vector3<float>, Wire, &Wire::emptySlot> startPoint_{this, {}};
    utilities::BasicProperty<math::Vector3<float>, Wire, &Wire::emptySlot> endPoint_{this, {}};
};

} // namespace arch
