#pragma once
// Test helpers for the scene graph: a probe that counts how often a computed property that
// reads something is re-evaluated, a fake sub-entity, and transform comparison.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Engine3D/SceneGraph/ISubEntity.h"
#include "Engine3D/SceneGraph/MovableObject.h"
#include "Math/Transform3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace engine3D::testing {

// A computed property whose binding runs `read` (recording what it reads) and counts its runs.
class BindingProbe : public utilities::PropertyOwner {
public:
    explicit BindingProbe(std::function<void()> read) : mRead(std::move(read)) {}

    int runs = 0;

    std::uint32_t binding() {
        ++runs;
        mRead();
        return value.nextCount();
    }
    utilities::Property<std::uint32_t, BindingProbe, &BindingProbe::binding, &BindingProbe::emptySlot> value{
        this};

private:
    std::function<void()> mRead;
};

// A sub-entity part of `entity` with its own placement as a stored property.
class FakeSubEntity : public ISubEntity, public utilities::PropertyOwner {
public:
    explicit FakeSubEntity(MovableObject* entity) : mEntity(entity) {}

    MovableObject* getEntity() const override { return mEntity; }
    const math::Transform3<float>& readTransform() override { return transform.get(); }

    utilities::BasicProperty<math::Transform3<float>, FakeSubEntity, &FakeSubEntity::emptySlot> transform{
        this, math::Transform3<float>{}};

private:
    MovableObject* mEntity;
};

inline void expectTransformNear(const math::Transform3<float>& actual,
                                const math::Transform3<float>& expected, const std::string& what) {
    constexpr float kTolerance = 1e-5f;
    EXPECT_NEAR(actual.position.x, expected.position.x, kTolerance) << what;
    EXPECT_NEAR(actual.position.y, expected.position.y, kTolerance) << what;
    EXPECT_NEAR(actual.position.z, expected.position.z, kTolerance) << what;
    EXPECT_NEAR(actual.orientation.w, expected.orientation.w, kTolerance) << what;
    EXPECT_NEAR(actual.orientation.x, expected.orientation.x, kTolerance) << what;
    EXPECT_NEAR(actual.orientation.y, expected.orientation.y, kTolerance) << what;
    EXPECT_NEAR(actual.orientation.z, expected.orientation.z, kTolerance) << what;
    EXPECT_NEAR(actual.scale.x, expected.scale.x, kTolerance) << what;
    EXPECT_NEAR(actual.scale.y, expected.scale.y, kTolerance) << what;
    EXPECT_NEAR(actual.scale.z, expected.scale.z, kTolerance) << what;
}

} // namespace engine3D::testing
