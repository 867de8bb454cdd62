#pragma once
// Fakes and plans for the object tests: the application's edition mode, the scene's
// visibility of elements, real objects made through the storey, and a straight free wall.

#include <set>
#include <string>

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

} // namespace model_test
