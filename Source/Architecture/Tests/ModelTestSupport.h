#pragma once
// Small fakes for the model's tests: concrete elements, a probe that records what a
// computed value read, the site fake, and a building set up as the site sets it up.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/CurrentSite.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Structure.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"
#include "Utilities/UndoCommandGroup.h"

namespace model_test {

// The smallest concrete element: a box that tests can set, a float value with a setter
// for property commands, and sub-objects reached by key.
class FakeElement : public arch::Element {
public:
    struct Part {
        void setLabel(const std::string& text) { label = text; }
        std::string label;
    };

    FakeElement(arch::Storey* storey, arch::Id id) : Element(storey, id) {}

    void setValueWithoutCommand(float v) { value = v; }
    Part* part(int key) { return key >= 0 && key < 2 ? &parts[key] : nullptr; }
    void setBox(const math::AABB3<float>& b) { box.set(b); }

    void onAABBDirtyChanged() override { ++dirtyCalls; }

    float value = 0.0f;
    Part parts[2];
    int dirtyCalls = 0;
    utilities::BasicProperty<math::AABB3<float>, FakeElement, &FakeElement::emptySlot> box{this};

protected:
    math::AABB3<float> computeAABB() override { return box.get(); }
};

class FakeStructure : public arch::Structure {
public:
    FakeStructure(arch::Storey* storey, arch::Id id) : Structure(storey, id) {}
    float height() override { return 0.0f; }
    void appendControlPoints(std::vector<arch::ControlPoint*>&) override {}
    void appendNodeLists(std::vector<arch::NodeList*>&) override {}

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

// A computed value whose binding runs `read`: after one get(), its state tells whether
// anything it read has changed since.
class Probe : public utilities::PropertyOwner {
    std::uint32_t binding() {
        read_();
        return value.nextCount();
    }

public:
    explicit Probe(std::function<void()> read) : read_(std::move(read)) { value.get(); }

    bool isStale() const { return value.state() != utilities::PropertyDirty::State::Clean; }
    // Reads again, so the next change is seen afresh.
    void refresh() { value.get(); }

    utilities::Property<std::uint32_t, Probe, &Probe::binding, &Probe::emptySlot> value{this};

private:
    std::function<void()> read_;
};

// The current site: its level altitude is a stored value, read with dependency
// recording. Registered for the lifetime of the object.
class FakeSite : public arch::CurrentSite, public utilities::PropertyOwner {
public:
    FakeSite() { arch::ModelServices::setCurrentSite(this); }
    ~FakeSite() override { arch::ModelServices::setCurrentSite(nullptr); }

    float currentStoreyAltitude() override { return altitude.get(); }

    utilities::BasicProperty<float, FakeSite, &FakeSite::emptySlot> altitude{this, 0.0f};
};

// A building as the site makes it (storey, then environment), with the application's
// history and one open command group handed to it.
struct Building {
    // `version` is both the loaded and the current format version.
    explicit Building(std::int32_t version = arch::Architecture::kCurrentProtoVersion)
        : architecture(version) {
        architecture.createStorey();
        architecture.createEnvironment();
        openGroup();
    }

    void openGroup() {
        auto group = std::make_unique<utilities::UndoCommandGroup>();
        architecture.setCommandGroup(group.get());
        history.push(std::move(group));
    }
    arch::Storey& storey() { return *architecture.currentStorey(); }

    // Deleting a command touches no element, so the history may outlive the building.
    utilities::UndoStack history;
    arch::Architecture architecture;
};

// A room whose ceiling, height and slab thicknesses tests set directly, standing on a
// given contour. Make it with new: the storey owns it once registered.
class FakeRoom : public arch::Room {
public:
    FakeRoom(arch::Storey* storey, arch::Id id, arch::NodeList* contour) : Room(storey, id) {
        setContour(contour);
        storey->registerElement(this);
    }

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

// An object with a box that tests set and a switch telling the index that its transform
// is being computed.
class FakeObject : public arch::Object {
public:
    FakeObject(arch::Storey* storey, arch::Id id) : Object(storey, id) {}

    void setBox(const math::AABB3<float>& b) { box.set(b); }
    bool isTransformEvaluating() const override { return busy; }

    bool busy = false;
    utilities::BasicProperty<math::AABB3<float>, FakeObject, &FakeObject::emptySlot> box{this};

protected:
    math::AABB3<float> computeAABB() override { return box.get(); }
};

// Builds plans without commands: node lists at an altitude, and nodes standing each on
// a control point of its own (or a given one), with every anchor side of the given
// height and thickness.
struct PlanBuilder {
    explicit PlanBuilder(arch::Storey& storey_) : storey(storey_) {}

    arch::NodeList* list(float altitude = 0.0f, bool closed = false) {
        arch::NodeList* made = storey.createNodeListWithoutCommand(arch::NodeListSnapshot(
            {storey.architecture()->newId(), arch::eElementTypeNodeList, &storey}, closed));
        made->setAltitudeWithoutCommand(altitude);
        return made;
    }

    arch::Node* node(arch::NodeList* in, math::Vector2<float> at, arch::ControlPoint* on = nullptr) {
        arch::NodeSnapshot snapshot;
        snapshot.element.id = storey.architecture()->newId();
        snapshot.position = at;
        for (int side = 0; side < 2; ++side) {
            snapshot.nextSides[side].height = snapshot.previousSides[side].height = height;
            snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = thickness;
        }
        arch::Node* made = storey.createNodeWithoutCommand(snapshot);
        if (on == nullptr) on = storey.createControlPointWithoutCommand(storey.architecture()->newId());
        on->addNode(made);
        if (in != nullptr) in->addNodeAfterWithoutCommand(made, in->lastNode());
        return made;
    }

    arch::Storey& storey;
    float height = 2.5f;
    float thickness = 0.1f;
};

} // namespace model_test
