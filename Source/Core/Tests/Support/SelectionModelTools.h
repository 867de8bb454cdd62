#pragma once
// The entities' tools answered by a real selection model, as the selection tool will answer
// them: whether an entity is selected, the selected entities and node lists, taking an
// entity out, clearing, and the storey's removals and node-list splits all go to the model.
// The rest (the menu's altitudes, the pressed entity) stays the fake's values a test sets.
// Registered in place of the tools registered before while it lives; the model is not
// owned and must outlive it. Main thread only.

#include <vector>

#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tools/SelectionModel.h"

namespace velmora_test {

class SelectionModelTools : public FakeEntityTools {
public:
    explicit SelectionModelTools(core::SelectionModel& model) : model(model) {}

    bool isSelected(core::ElementEntity* entity) override { return model.isSelected(entity); }
    std::vector<core::ElementEntity*> getElementEntitySelections() override {
        return model.getElementEntitySelections();
    }
    std::vector<arch::NodeList*> getSelectedNodeLists() override { return model.getSelectedNodeLists(); }
    void unselect(core::ElementEntity* entity) override { model.unselect(entity); }
    void clearSelection() override { model.clearSelection(); }
    void elementRemoved(arch::Element* element) override {
        removedElements.push_back(element);
        model.elementDestroyed(element);
    }
    void nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) override {
        splits.push_back({nodeList, splitNode, newNode});
        model.nodeListSplit(nodeList, splitNode, newNode);
    }

    core::SelectionModel& model;
};

} // namespace velmora_test
