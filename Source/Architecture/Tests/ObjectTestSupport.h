#pragma once
// Fakes and plans for the object tests: the application's edition mode, the scene's
// visibility of elements, real objects made through the storey, and a straight free wall.

#include <set>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Services/ApplicationHost.h"
#include "Architecture/Services/EntityVisibility.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Utilities/BasicProperty.h"

namespace model_test {

// The application, for its edition mode only (a stored value read with dependency
// recording). Registered for the lifetime of the object.
class FakeApplication : public arch::ApplicationHost, public utilities::PropertyOwner {
public:
    FakeApplication() { arch::ModelServices::setApplication(this); }
    ~FakeApplication() override { arch::ModelServices::setApplication(nullptr); }

    void beginCommandGroup(const std::string&, bool) override {}
    void endCommandGroup() override {}
    void cancelCommandGroup() override {}
    void clearCommandGroup() override {}
    arch::EditionMode editionMode() override { return mode.get(); }

    utilities::BasicProperty<arch::EditionMode, FakeApplication, &FakeApplication::emptySlot> mode{
        this, arch::eEditionMode3D};
};

// The scene's visibility: everything is shown but what a test hides. Registered for the
// lifetime of the object.
class FakeVisibility : public arch::EntityVisibility {
public:
    FakeVisibility() { arch::ModelServices::setEntityVisibility(this); }
    ~FakeVisibility() override { arch::ModelServices::setEntityVisibility(nullptr); }

    bool isEntityVisible(arch::Element* element) override { return hidden.count(element) == 0; }
    bool isWallShown(arch::Wall* wall) override { return hidden.count(wall) == 0; }
    bool isRoomCeilingVisible(arch::Room* room) override { return hiddenCeilings.count(room) == 0; }
    bool isRoomTopSlabTopVisible(arch::Room* room) override { return hiddenSlabTops.count(room) == 0; }

    std::set<const void*> hidden;
    std::set<const void*> hiddenCeilings;
    std::set<const void*> hiddenSlabTops;
};

// A real object of the catalogue type, made without command through the storey.
inline arch::Object* makeObject(arch::Storey& storey, int constraintType, const math::AABB3<float>& box,
                                const math::Transform3<float>& transform = {},
                                const std::string& typeName = "item") {
    arch::ObjectSnapshot snapshot;
    snapshot.constraintType = constraintType;
    snapshot.modelBox = box;
    snapshot.transform = transform;
    snapshot.typeName = typeName;
    return storey.createObjectWithoutCommand(snapshot);
}

inline math::Transform3<float> at(float x, float y, float z, float yaw = 0.0f) {
    return {{x, y, z}, math::Quaternion<float>::fromAxisAngle({0, 0, 1}, yaw)};
}

// Fastens the object, where it stands, to the given surfaces (element and name), without
// command: each entry holds the object's placement in its surface's frame, so the
// placement derived from them is the one it has.
inline void fasten(arch::Object* object, std::vector<arch::ObjectConstraint2> entries) {
    const math::Transform3<float> here = object->transform();
    for (arch::ObjectConstraint2& entry : entries) object->localTransform(entry, object->modelBox(), here);
    object->setConstraints2Value(entries);
}

// The id form of the object's surface constraints, to compare across a re-creation.
inline std::vector<arch::ShallowObjectConstraint2> shallow(arch::Object* object) {
    return object->shallowConstraints2();
}

// Whether any surface constraint of the object names the element.
inline bool names(arch::Object* object, const arch::Element* element) {
    for (const arch::ObjectConstraint2& entry : object->constraints2())
        if (entry.element == element) return true;
    return false;
}

// A free wall from (0, 0) to (4, 0), 2.5 m high, 0.1 m on each side of its axis: its
// left face (y = 0.1) looks north, its right face (y = -0.1) south.
struct FreeWall {
    FreeWall() : sketch(building) {
        path = sketch.path({{0, 0}, {4, 0}});
        sketch.build();
        start = path->firstNode();
    }

    arch::Storey& storey() { return building.storey(); }
    arch::Wall* wall() { return sketch.wall({0, 0}, {4, 0}); }

    Building building;
    Sketch sketch;
    arch::NodeList* path = nullptr;
    arch::Node* start = nullptr;
};

// A 4 x 4 room whose south side is drawn as two collinear segments, (0, 0) - (2, 0) and
// (2, 0) - (4, 0), the storey's walls built, 0.1 m on each side of their axes (the inner
// faces lie 0.1 m in). A sofa stands on its floor against the inner face of the south
// side's second segment, a rug on its floor alone, and a lamp on the sofa's top.
struct FurnishedRoom {
    FurnishedRoom() : sketch(building) {
        room = sketch.room({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}});
        sketch.build();
        south = room->contour()->findNodeAt({2, 0}, 1e-4f);
        arch::Storey& home = storey();
        sofa = makeObject(home, arch::eObjectConstraintTypeFloor, kBox, at(3, 0.35f, 0), "sofa");
        fasten(sofa, {{room, "floor", {}}, {south, "eNodeAnchorSideLeft_side", {}}});
        rug = makeObject(home, arch::eObjectConstraintTypeFloorItem, kBox, at(2, 2, 0), "rug");
        fasten(rug, {{room, "floor", {}}});
        lamp = makeObject(home, arch::eObjectConstraintTypeFloor, kLampBox, at(3, 0.35f, 1), "lamp");
        fasten(lamp, {{sofa, "Top_sideOut", {}}});
    }

    arch::Storey& storey() { return building.storey(); }

    static constexpr math::AABB3<float> kBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}};
    static constexpr math::AABB3<float> kLampBox{{-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.5f}};

    Building building;
    Sketch sketch;
    arch::Room* room = nullptr;
    // The node at (2, 0), whose segment the sofa stands against.
    arch::Node* south = nullptr;
    arch::Object* sofa = nullptr;
    arch::Object* rug = nullptr;
    arch::Object* lamp = nullptr;
};

} // namespace model_test
