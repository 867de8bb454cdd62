#pragma once
// Internal to automatic room creation's two files (AutoRoomCreation.cpp, the new room and
// what it takes over from the free walls; AutoRoomCreationSearch.cpp, the graph and the
// cycle search): the tolerance and small helpers both use.

#include <algorithm>
#include <vector>

#include "Math/Vector2.h"
#include "Utilities/Profiler.h"

namespace core::auto_room_creation {

using Vec2 = math::Vector2<float>;

inline constexpr float kSamePositionSquared = 1.0000001e-6f;

// Ends a profiler section on every way out of a step.
class Section {
public:
    explicit Section(const char* name) : mName(name) { utilities::Profiler::begin(mName); }
    ~Section() { utilities::Profiler::end(mName); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

private:
    const char* mName;
};

inline bool samePosition(const Vec2& a, const Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < kSamePositionSquared;
}

template <typename T> bool containsItem(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace core::auto_room_creation
