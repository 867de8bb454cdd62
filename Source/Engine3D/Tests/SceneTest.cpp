/*
 * Checks on a do-nothing scene that a layer number becomes a single bit of a 16-bit mask.
 */
#include <gtest/gtest.h>

#include "Engine3D/SceneGraph/Scene.h"

namespace {

// The smallest scene: only the layer masks are under test.
class EmptyScene : public engine3D::Scene {
public:
    void setCamera(engine3D::Camera*) override {}
    void render(const math::Rect<int>&) override {}
    void setLightScatteringEnabled(bool) override {}
    void setSSAOEnabled(bool) override {}
    void setMSAASamples(int) override {}
    // Layer 15 still gets its bit below, so the mask does not depend on this count.
    int getLayerCount() override { return 10; }
    void addRenderable(engine3D::Renderable*, std::uint16_t) override {}
    void removeRenderable(engine3D::Renderable*, std::uint16_t) override {}
};

} // namespace

TEST(Scene, LayerMaskHasTheLayersBitForSixteenLayersOnly) {
    struct Case {
        int layer;
        std::uint16_t mask;
    };
    EmptyScene scene;
    // Layer 3 gives 1 << 3 = 0x8; numbers outside 0 to 15 give 0, not a wrapped bit.
    for (const Case c : {Case{0, 0x1}, Case{3, 0x8}, Case{15, 0x8000}, Case{16, 0}, Case{40, 0}, Case{-1, 0}})
        EXPECT_EQ(scene.getLayerMask(c.layer), c.mask) << "layer " << c.layer;
}
