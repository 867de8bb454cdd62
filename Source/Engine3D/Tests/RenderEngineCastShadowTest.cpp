// The shadow and lit passes together on llvmpipe: the sun's shadow map drawn from a box,
// then the lit pass darkening the ground where the box hides the sun.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/SceneGraph/PointerArray.h"
#include "GLTestSupport.h"
#include "Math/AABB3.h"
#include "Math/Matrix4.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"

namespace {

using engine3D::Light;
using engine3D::LightRegistry;
using engine3D::Material;
using engine3D::PointerArray;
using engine3D::Renderable;
using engine3D::RenderEngine;
using Vector3f = math::Vector3<float>;

constexpr float kPi = 3.14159265f;

class RenderEngineCastShadow : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<RenderEngine>();
        engine->initialize();
        ASSERT_NE(engine->getFeatureFlags() & RenderEngine::eFeatureShadows, 0);
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, context->width(), context->height());
    }
    void TearDown() override {
        LightRegistry& registry = LightRegistry::getInstance();
        registry.destroyShadowMaps();
        renderables.clear();
        geometry.clear();
        registry.setShadowMapCount(0);
        registry.setMaxShadowMaps(0);
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // `count` shadow-map slots of the same size, `used` of them in use.
    std::vector<engine3D::ShadowMapSlot*> makeShadowMaps(int count, int used) {
        LightRegistry& registry = LightRegistry::getInstance();
        registry.setMaxShadowMaps(2);
        for (int i = 0; i < count; ++i) registry.createShadowMap(32, 32);
        registry.setShadowMapCount(used);
        std::vector<engine3D::ShadowMapSlot*> slots;
        for (engine3D::ShadowMapSlot& slot : registry.getShadowMapSlots()) slots.push_back(&slot);
        return slots;
    }
    // The light's side of holding a slot, which is all the passes read.
    static void give(Light& light, engine3D::ShadowMapSlot* slot) { light.setShadowMap(slot); }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::vector<std::unique_ptr<engine3D::VertexData>> geometry;
    std::vector<std::unique_ptr<Renderable>> renderables;
    PointerArray<Renderable> list;
};

// A mesh of quads with positions and normals; each quad's corners counter-clockwise seen
// from the side its normal points to.
struct Quad {
    std::array<Vector3f, 4> corners;
    Vector3f normal;
};

std::unique_ptr<engine3D::VertexData> makeMesh(const std::vector<Quad>& quads) {
    const uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
                          engine3D::vertexAttributeBit(engine3D::eVertexAttributeNormal);
    const engine3D::VertexLayout layout(mask);
    std::vector<uint8_t> vertices(quads.size() * 4 * layout.getStride());
    std::vector<uint16_t> indices;
    std::size_t v = 0;
    for (const Quad& quad : quads) {
        const auto first = static_cast<uint16_t>(v);
        for (const Vector3f& corner : quad.corners) {
            const float position[3] = {corner.x, corner.y, corner.z};
            const float normal[3] = {quad.normal.x, quad.normal.y, quad.normal.z};
            layout.setAttribute(vertices.data(), v, engine3D::eVertexAttributePosition3D, position);
            layout.setAttribute(vertices.data(), v, engine3D::eVertexAttributeNormal, normal);
            ++v;
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(first + i));
    }
    auto data = std::make_unique<engine3D::VertexData>(mask, GL_TRIANGLES, GL_STATIC_DRAW,
                                                       engine3D::VertexDataOptions{.useGLBuffers = true});
    data->setData(v, vertices.data(), indices.size(), indices.data());
    return data;
}

// A unit box standing on z = 0 over the origin, and an 8 m ground square under it.
std::vector<Quad> boxQuads() {
    const float a = 0.5f;
    return {{{{{-a, -a, 1}, {a, -a, 1}, {a, a, 1}, {-a, a, 1}}}, {0, 0, 1}},
            {{{{-a, -a, 0}, {-a, a, 0}, {a, a, 0}, {a, -a, 0}}}, {0, 0, -1}},
            {{{{a, -a, 0}, {a, a, 0}, {a, a, 1}, {a, -a, 1}}}, {1, 0, 0}},
            {{{{-a, a, 0}, {-a, -a, 0}, {-a, -a, 1}, {-a, a, 1}}}, {-1, 0, 0}},
            {{{{a, a, 0}, {-a, a, 0}, {-a, a, 1}, {a, a, 1}}}, {0, 1, 0}},
            {{{{-a, -a, 0}, {a, -a, 0}, {a, -a, 1}, {-a, -a, 1}}}, {0, -1, 0}}};
}
std::vector<Quad> groundQuads() {
    return {{{{{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}}}, {0, 0, 1}}};
}

// The sun shines down at 45 degrees towards +x, so the box's shadow falls on the ground
// from x = 0.5 to 1.5. Seen from straight above (x and y over [-5, 5], higher z nearer),
// a ground point in that shadow is darker than one beside it or on the box's sunny side.
TEST_F(RenderEngineCastShadow, TheSunCastsTheBoxShadowOnTheGround) {
    const std::vector<engine3D::ShadowMapSlot*> slots = makeShadowMaps(1, 1);
    Light sun;
    sun.color = {1.0f, 1.0f, 1.0f};
    const float s = std::sqrt(0.5f);
    sun.inheritTransform.set(false);
    sun.transform.set(
        math::Transform3<float>({-20.0f * s, 0.0f, 20.0f * s},
                                math::Quaternion<float>::fromAxisAngle({0.0f, 1.0f, 0.0f}, -kPi / 4.0f)));
    const Vector3f d = sun.getDirection();
    ASSERT_NEAR(d.x, s, 1e-5f);
    ASSERT_NEAR(d.z, -s, 1e-5f);
    give(sun, slots[0]);
    sun.shadowBounds = math::AABB3<float>({-4.0f, -4.0f, 0.0f}, {4.0f, 4.0f, 1.0f});

    geometry.push_back(makeMesh(groundQuads()));
    geometry.push_back(makeMesh(boxQuads()));
    for (const std::unique_ptr<engine3D::VertexData>& mesh : geometry) {
        auto material = std::make_shared<Material>();
        material->setShaderProgram("auto 3D");
        material->setDiffuseColor(math::Vector4<float>(0.8f, 0.8f, 0.8f, 1.0f));
        material->setSunLightEnabled(1);
        auto renderable = std::make_unique<Renderable>();
        renderable->setVertexData(mesh.get(), false);
        renderable->setMaterial(material);
        renderable->addShadowLight(&sun);
        list.append(renderable.get(), 4);
        renderables.push_back(std::move(renderable));
    }
    Renderable* box = renderables[1].get();
    PointerArray<Renderable> casters;
    casters.append(box, 1);

    // The depth test is the caller's, as for every pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    sun.beginShadowPass();
    engine->drawRenderablesShadow(casters, sun.frustum.getViewProjection());
    sun.endShadowPass(context->framebuffer());
    glViewport(0, 0, context->width(), context->height());
    for (const std::unique_ptr<Renderable>& renderable : renderables) {
        renderable->getMaterial()->updateShadowLights(*renderable);
        renderable->getMaterial()->updateShaderProgram();
        ASSERT_EQ(renderable->getMaterial()->getShadowMapCount(), 1);
        ASSERT_NE(renderable->getMaterial()->getShaderProgram(), nullptr);
    }

    math::Matrix4<float> topView = math::Matrix4<float>::identity();
    topView.m[0] = 0.2f;
    topView.m[5] = 0.2f;
    topView.m[10] = -0.2f;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine->drawRenderables(list, topView, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f}, &sun,
                            {0.1f, 0.1f, 0.1f});
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A ground point in view pixels (64 pixels over 10 m).
    auto grey = [](float x, float y) {
        std::vector<uint8_t> pixel;
        engine3D::RenderDriver::readPixels(static_cast<int>((x / 5.0f + 1.0f) * 32.0f),
                                           static_cast<int>((y / 5.0f + 1.0f) * 32.0f), 1, 1, pixel);
        return pixel.size() == 4u ? static_cast<int>(pixel[0]) : -1;
    };
    const int inShadow = grey(1.0f, 0.0f);
    const int besideShadow = grey(1.0f, 2.0f);
    const int sunnySide = grey(-2.0f, 0.0f);
    SCOPED_TRACE(::testing::Message()
                 << "shadow " << inShadow << ", beside " << besideShadow << ", sunny side " << sunnySide);
    EXPECT_GT(inShadow, 20);
    EXPECT_GT(besideShadow, inShadow + 60);
    // Lit alike, but for a glint of the sun seen nearer its mirror direction.
    EXPECT_NEAR(sunnySide, besideShadow, 10);
}

} // namespace
