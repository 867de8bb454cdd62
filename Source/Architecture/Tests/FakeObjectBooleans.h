#pragma once
// The scene's boolean volumes for the model's tests: per object, the roof cut volumes it
// answers and its floor and ceiling cut-outs in model space, placed on the plan by the
// transform the model passes; per type name, the cut volumes of the model. Each answer reads a revision that
// tests raise to stand for a change in the scene. Registered for the lifetime of the object.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Services/ModelServices.h"
#include "Architecture/Services/ObjectBooleans.h"
#include "Math/AABB3.h"
#include "Math/MultiPolygon.h"
#include "Math/Transform3.h"
#include "Math/VolumeClipping.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace model_test {

class FakeObjectBooleans : public arch::ObjectBooleans, public utilities::PropertyOwner {
public:
    struct Roof {
        arch::Object* object;
        std::vector<math::ConvexVolume> cutting;
        std::vector<math::ConvexVolume> protecting;
    };
    struct CutOut {
        arch::Object* object;
        arch::EObjectBooleanKind kind;
        // One boolean volume's polygons in the model's own space.
        math::MultiPolygon<> polygons;
    };

    FakeObjectBooleans() { arch::ModelServices::setObjectBooleans(this); }
    ~FakeObjectBooleans() override { arch::ModelServices::setObjectBooleans(nullptr); }

    void roofCutVolumes(const std::vector<arch::Object*>& objects, const math::AABB3<float>& box,
                        std::vector<math::ConvexVolume>& cutting,
                        std::vector<math::ConvexVolume>& protecting) override {
        revision.get();
        askedObjects = objects;
        askedBox = box;
        for (arch::Object* object : objects) {
            for (const Roof& roof : roofs) {
                if (roof.object != object) continue;
                cutting.insert(cutting.end(), roof.cutting.begin(), roof.cutting.end());
                protecting.insert(protecting.end(), roof.protecting.begin(), roof.protecting.end());
            }
        }
    }

    void cutOuts(arch::Object* object, arch::EObjectBooleanKind kind,
                 const math::Transform3<float>& transform,
                 std::vector<math::MultiPolygon<>>& volumes) override {
        revision.get();
        for (const CutOut& cutOut : cutOutList) {
            if (cutOut.object != object || cutOut.kind != kind) continue;
            math::MultiPolygon<> placed = cutOut.polygons;
            for (math::Polygon<>& polygon : placed) {
                for (math::Vector2<float>& p : polygon.outer) {
                    const math::Vector3<float> q = transform.transformPoint({p.x, p.y, 0.0f});
                    p = {q.x, q.y};
                }
            }
            volumes.push_back(placed);
        }
    }

    const std::vector<arch::CutVolume>& cutVolumesOfModel(const std::string& typeName) override {
        revision.get();
        // Like the scene, an unknown model gets an empty entry.
        return models[typeName];
    }

    // A change in the scene: every value built on an answer is computed again.
    void changed() { revision.set(revision.get() + 1); }

    std::vector<Roof> roofs;
    std::vector<CutOut> cutOutList;
    std::map<std::string, std::vector<arch::CutVolume>> models;
    std::vector<arch::Object*> askedObjects;
    math::AABB3<float> askedBox;
    utilities::BasicProperty<std::uint32_t, FakeObjectBooleans, &FakeObjectBooleans::emptySlot> revision{this,
                                                                                                         0u};
};

} // namespace model_test
