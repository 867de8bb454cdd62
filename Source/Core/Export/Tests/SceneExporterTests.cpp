/*
 * Checks the exporter's root transform by sending one point through it: identity at first, then a
 * turn about x, then a scale.
 */
#include <gtest/gtest.h>

#include <assimp/scene.h>

#include "Core/Export/SceneExporter.h"

namespace {

// A model point (x, y, z) through the root transform.
aiVector3D throughRoot(const core::SceneExporter& exporter, aiVector3D point) {
    return exporter.rootNode->mTransformation * point;
}

TEST(SceneExporter, RootTransformIsIdentityTurnOrScaleEachReplacingTheOther) {
    core::SceneExporter exporter;
    EXPECT_TRUE(exporter.rootNode->mTransformation.IsIdentity());
    EXPECT_EQ(exporter.scene->mRootNode, exporter.rootNode);

    // A quarter turn: y becomes -z · sin = 3 and z becomes y · sin = -2.
    exporter.setRootRotationX(-1.5707964f);
    const aiVector3D turned = throughRoot(exporter, {1, 2, 3});
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 3.0f, 1e-6f);
    EXPECT_NEAR(turned.z, -2.0f, 1e-6f);

    // Set on the already turned exporter: had the scale been combined with the turn, the point
    // would be (10, 30, -20).
    exporter.setRootScale(10.0f);
    const aiVector3D scaled = throughRoot(exporter, {1, 2, 3});
    EXPECT_FLOAT_EQ(scaled.x, 10.0f);
    EXPECT_FLOAT_EQ(scaled.y, 20.0f);
    EXPECT_FLOAT_EQ(scaled.z, 30.0f);
}

} // namespace
