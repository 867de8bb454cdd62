#pragma once
// What the scene's wall entity implements to follow a wall piece's control points. A
// piece accepts and forgets its listeners (its control points never change while it
// lives), so nothing calls this; the interface stays for the entity's side.

namespace arch {

class ControlPoint;

class WallListener {
public:
    virtual void controlPointsChanged(ControlPoint* start, ControlPoint* end) = 0;

protected:
    ~WallListener() = default;
};

} // namespace arch
