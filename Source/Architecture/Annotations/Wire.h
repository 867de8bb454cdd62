#pragma once
// An electric wire drawn in the building: a straight segment between two points in space
// (metres, z up). A wire shorter than 0.2 is marked eWireTooSmall, which the storey's
// validity check reports. Owned by its storey; its constructor registers it there as its
// last step. Main thread only.

#include <utility>

#include "Architecture/Element.h"
#include "Math/AABB3.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"

namespace proto::arch {
class Wire;
}

namespace arch {

class Wire : public Element {
public:
    using Points = std::pair<math::Vector3<float>, math::Vector3<float>>;

    // Below this squared length (0.2 squared, as a float) a wire is too small.
    static constexpr float kMinimumLengthSquared = 0.040000003f;

    // A wire without id, for loading.
    explicit Wire(Storey* storey) : Wire(storey, Id()) {}
    Wire(Storey* storey, Id id);

    const Wire* asWire() const override { return this; }
    Wire* asWire() override { return this; }

    // Read with dependency recording.
    const math::Vector3<float>& startPoint() { return startPoint_.get(); }
    const math::Vector3<float>& endPoint() { return endPoint_.get(); }
    // Marks the wire too small or valid from the new length, then sets the start and the
    // end; each point notifies only when it changes. Undo and redo of a stretch come
    // through here, so the validity always matches the points.
    void setPointsWithoutCommand(const Points& points);
    // Set one end without touching the validity (creation from a snapshot).
    void setStartPointWithoutCommand(const math::Vector3<float>& point) { startPoint_.set(point); }
    void setEndPointWithoutCommand(const math::Vector3<float>& point) { endPoint_.set(point); }

    // Undoable: pushes one command setting both ends; nothing when both are unchanged
    // (compared exactly).
    void setPoints(const math::Vector3<float>& start, const math::Vector3<float>& end);

    // Writes the element part and both ends.
    void save(proto::arch::Wire* message);
    // Reads the element part and both ends (an absent end reads as the origin). A loaded
    // wire is valid whatever its length: the check belongs to the editing of it.
    void load(const proto::arch::Wire& message);

protected:
    // The box of the two ends.
    math::AABB3<float> computeAABB() override;

private:
    utilities::BasicProperty<math::Vector3<float>, Wire, &Wire::emptySlot> startPoint_{this, {}};
    utilities::BasicProperty<math::Vector3<float>, Wire, &Wire::emptySlot> endPoint_{this, {}};
};

} // namespace arch
