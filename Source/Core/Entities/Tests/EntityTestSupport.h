#pragma once
// Pieces the entity tests share: an entity that counts its selection hooks, and a building
// with one storey whose control points serve as plain elements to bind entities to.

#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/Entity.h"

namespace entity_test {

class RecordingEntity : public core::Entity {
public:
    explicit RecordingEntity(std::uint32_t kindBits = eTypeElement) : Entity(kindBits) {}

    void onSelected() override { ++selectedCalls; }
    void onUnselected() override { ++unselectedCalls; }

    int selectedCalls = 0;
    int unselectedCalls = 0;
};

class RecordingElementEntity : public core::ElementEntity {
public:
    explicit RecordingElementEntity(arch::Element* bound) : ElementEntity(bound, nullptr) {}

    void onSelected() override { ++selectedCalls; }
    void onUnselected() override { ++unselectedCalls; }

    int selectedCalls = 0;
    int unselectedCalls = 0;
};

// A building with one storey; `element()` makes a new control point in it.
struct OneStorey {
    OneStorey() : building(arch::Architecture::kCurrentProtoVersion) {
        building.createStorey();
        storey = building.currentStorey();
    }
    arch::Element* element() { return storey->createControlPointWithoutCommand(building.newId()); }
    void destroy(arch::Element* element) {
        storey->destroyControlPointWithoutCommand(element->asControlPoint());
    }

    arch::Architecture building;
    arch::Storey* storey = nullptr;
};

} // namespace entity_test
