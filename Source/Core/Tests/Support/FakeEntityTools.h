#pragma once
// The selection tool as the entity tests need it: a selection of elements that the test
// edits, held in a stored value; every change signals at once the entities of the elements
// that entered or left it, as the selection model does when synchronised, and readers of
// the stored value hear of every change; an element that leaves the model leaves the
// selection. It records the removed elements and node-list splits handed to it, in order.
// The selected node lists are those the selected walls and rooms are made of. Registered
// while it lives. Main thread only.

#include <algorithm>
#include <limits>
#include <vector>

#include "Architecture/Structure.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/EntityTools.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace arch {
class Element;
class Node;
class NodeList;
} // namespace arch

namespace velmora_test {

class FakeEntityTools : public core::EntityTools, public utilities::PropertyOwner {
public:
    FakeEntityTools() { core::EntityTools::setInstance(this); }

    // Tells the entities of the elements that entered or left the selection since the
    // last change (see signalsEntities, at the end).
    void onSelectionChanged() {
        const std::vector<arch::Element*>& now = selection.mutableValue();
        auto signal = [](arch::Element* element, const std::vector<arch::Element*>& other) {
            if (std::find(other.begin(), other.end(), element) != other.end()) return;
            if (core::ElementEntity* entity = core::ElementEntity::of(element))
                entity->signalSelectionChange();
        };
        for (arch::Element* element : signalled) signal(element, now);
        for (arch::Element* element : now) signal(element, signalled);
        signalled = now;
    }
    // The selection as the entities were last told of it.
    std::vector<arch::Element*> signalled;

    // Whether the selection holds the entity's element (read with dependency recording).
    bool isSelected(core::ElementEntity* entity) override {
        const std::vector<arch::Element*>& held = selection.get();
        arch::Element* element = entity->element.get();
        return element != nullptr && std::find(held.begin(), held.end(), element) != held.end();
    }

    void elementRemoved(arch::Element* element) override {
        removedElements.push_back(element);
        unselect(element);
    }
    void nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) override {
        splits.push_back({nodeList, splitNode, newNode});
    }

    // The lists of the selected structures, each once, in selection order (read with
    // dependency recording).
    std::vector<arch::NodeList*> getSelectedNodeLists() override {
        std::vector<arch::NodeList*> lists;
        for (arch::Element* element : selection.get()) {
            arch::Structure* structure = element->asStructure();
            if (structure == nullptr) continue;
            std::vector<arch::NodeList*> own;
            structure->appendNodeLists(own);
            for (arch::NodeList* list : own)
                if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
        }
        return lists;
    }

    void select(arch::Element* element) {
        std::vector<arch::Element*> next = selection.mutableValue();
        if (std::find(next.begin(), next.end(), element) != next.end()) return;
        next.push_back(element);
        selection.set(std::move(next));
    }
    void unselect(arch::Element* element) {
        std::vector<arch::Element*> next = selection.mutableValue();
        next.erase(std::remove(next.begin(), next.end(), element), next.end());
        selection.set(std::move(next));
    }
    void clearSelection() override { selection.set(std::vector<arch::Element*>{}); }

    utilities::BasicProperty<std::vector<arch::Element*>, FakeEntityTools,
                             &FakeEntityTools::onSelectionChanged>
        selection{this};

    struct Split {
        arch::NodeList* nodeList;
        arch::Node* splitNode;
        arch::Node* newNode;
    };
    std::vector<arch::Element*> removedElements;
    std::vector<Split> splits;

    // The contextual menu's wall-top snapped altitude a test sets; every read is counted.
    float wallTopSnappedAltitude() override {
        ++wallTopSnappedReads;
        return wallTopSnapped.get();
    }
    utilities::BasicProperty<float, FakeEntityTools, &FakeEntityTools::emptySlot> wallTopSnapped{this, 0.0f};
    int wallTopSnappedReads = 0;

    // The pressed entity a test sets.
    core::Entity* pressedEntity() override { return pressed.get(); }
    utilities::BasicProperty<core::Entity*, FakeEntityTools, &FakeEntityTools::emptySlot> pressed{this,
                                                                                                  nullptr};

    // Takes the entity's element out of the selection.
    void unselect(core::ElementEntity* entity) override {
        if (arch::Element* element = entity->element.get()) unselect(element);
    }

    // The contextual menu's wall-top altitude a test sets (NaN: no menu open).
    float wallTopAltitude() override { return wallTop.get(); }
    utilities::BasicProperty<float, FakeEntityTools, &FakeEntityTools::emptySlot> wallTop{
        this, std::numeric_limits<float>::quiet_NaN()};

    // The entities of the selected elements that have one, in selection order.
    std::vector<core::ElementEntity*> getElementEntitySelections() override {
        std::vector<core::ElementEntity*> entities;
        for (arch::Element* element : selection.get())
            if (core::ElementEntity* entity = core::ElementEntity::of(element)) entities.push_back(entity);
        return entities;
    }
    // The contextual menu's wall-dimension editing mode a test sets.
    bool isWallDimensionChanging() override { return wallDimensionChanging.get(); }
    utilities::BasicProperty<bool, FakeEntityTools, &FakeEntityTools::emptySlot> wallDimensionChanging{this,
                                                                                                       false};
    // Every scaling switch asked for, in order; answers `activateScalingAnswer`.
    bool activateScaling(bool on) override {
        scalingRequests.push_back(on);
        return activateScalingAnswer;
    }
    std::vector<bool> scalingRequests;
    bool activateScalingAnswer = false;

    // Each entity hears of its own selection changes (onSelectionChanged).
    bool signalsEntities() const override { return true; }
    bool isSelectedUnrecorded(core::ElementEntity* entity) override {
        const std::vector<arch::Element*>& held = selection.mutableValue();
        arch::Element* element = entity->element.mutableValue();
        return element != nullptr && std::find(held.begin(), held.end(), element) != held.end();
    }
};

} // namespace velmora_test
