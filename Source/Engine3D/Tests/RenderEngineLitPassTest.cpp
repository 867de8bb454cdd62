// The lit pass, through a trace of its GL calls: what it sends again between consecutive
// renderables and what it leaves alone, its lights and shadow maps, the state it leaves;
// the debug groups of all passes. The image of a cast shadow is RenderEngineCastShadowTest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexData.h"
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
using engine3D::ShaderProgram;
using engine3D::Texture;
using engine3D::testing::GLCall;
using engine3D::testing::GLCallCounter;
using engine3D::testing::GLCallCounts;
using Strings = std::vector<std::string>;
using Vector3f = math::Vector3<float>;

// Serves as the view-projection matrix of the passes drawn here, so the positions given to
// makeTriangle are already clip coordinates, apart from the model matrix.
const math::Matrix4<float> kIdentity = math::Matrix4<float>::identity();

// A program that uses every uniform the lit pass sends, so that none is left out as
// absent.
constexpr const char* kEveryUniformVertex = R"(#version 300 es
in vec3 in_position3D;
uniform mat4 u_viewProjectionMatrix;
uniform mat4 u_modelMatrix;
uniform mat4 u_modelMatrices[2];
uniform mat4 u_CPS_to_LPS_matrices[2];
out vec4 v_extra;
void main()
{
    v_extra = u_modelMatrices[0][0] + u_modelMatrices[1][0] + u_CPS_to_LPS_matrices[0][0] +
              u_CPS_to_LPS_matrices[1][0];
    gl_Position = u_viewProjectionMatrix * u_modelMatrix * vec4(in_position3D, 1.0);
}
)";
// A GLSL compiler may drop uniforms that do not affect the output, and their uploads would then be
// missing from the trace. So every uniform is added into the colour, scaled by 1e-6 to leave it
// nearly unchanged. Arrays are read at their highest index too, because an array's active size may
// shrink to the last element used: u_lights[5] keeps all six vec3, which is two lights of three
// vectors each.
constexpr const char* kEveryUniformFragment = R"(#version 300 es
precision highp float;
uniform vec3 u_eyePosition;
uniform vec3 u_eyeAt;
uniform vec3 u_sunLightColor;
uniform vec3 u_sunLightDirection;
uniform vec4 u_highlightColor;
uniform vec3 u_overlayColor;
uniform vec3 u_objectIdColor;
uniform vec4 u_diffuseColor;
uniform vec3 u_specularColor;
uniform float u_shininess;
uniform float u_envLightFactor;
uniform float u_custom0;
uniform float u_custom1;
uniform float u_custom2;
uniform float u_custom3;
uniform float u_ambientRatio;
uniform float u_sunLightAmbientRatio;
uniform vec3 u_ambientColor;
uniform vec3 u_lights[6];
uniform int u_lightCount;
uniform float u_shadowCosTheta;
uniform sampler2D u_shadowMaps[2];
uniform int u_shadowLightTypes[2];
uniform vec3 u_shadowLightVectors[2];
uniform float u_shadowIntensities[2];
uniform float u_shadowBaseBiases[2];
uniform sampler2D u_texture0;
in vec4 v_extra;
out vec4 fragColor;
void main()
{
    vec3 sum = u_eyePosition + u_eyeAt + u_sunLightColor + u_sunLightDirection + u_highlightColor.rgb +
               u_overlayColor + u_objectIdColor + u_specularColor + u_ambientColor + u_lights[0] + u_lights[5] +
               u_shadowLightVectors[0] + u_shadowLightVectors[1] +
               texture(u_shadowMaps[0], vec2(0.5)).rgb + texture(u_shadowMaps[1], vec2(0.5)).rgb +
               vec3(u_shininess + u_envLightFactor + u_custom0 + u_custom1 + u_custom2 + u_custom3 +
                    u_ambientRatio + u_sunLightAmbientRatio + float(u_lightCount) + u_shadowCosTheta +
                    float(u_shadowLightTypes[0] + u_shadowLightTypes[1]) + u_shadowIntensities[0] +
                    u_shadowIntensities[1] + u_shadowBaseBiases[0] + u_shadowBaseBiases[1]);
    fragColor = u_diffuseColor * texture(u_texture0, vec2(0.5)) + vec4(sum, 1.0) * 1e-6 + v_extra * 1e-6;
}
)";

// Every uniform a program change sends, in the order the pass sends them.
const Strings kEveryUniform = {"u_eyePosition",
                               "u_eyeAt",
                               "u_sunLightColor",
                               "u_sunLightDirection",
                               "u_highlightColor",
                               "u_overlayColor",
                               "u_objectIdColor",
                               "u_diffuseColor",
                               "u_specularColor",
                               "u_shininess",
                               "u_envLightFactor",
                               "u_custom0",
                               "u_custom1",
                               "u_custom2",
                               "u_custom3",
                               "u_viewProjectionMatrix",
                               "u_modelMatrix",
                               "u_modelMatrices",
                               "u_ambientRatio",
                               "u_sunLightAmbientRatio",
                               "u_ambientColor",
                               "u_lights",
                               "u_lightCount",
                               "u_shadowCosTheta",
                               "u_CPS_to_LPS_matrices",
                               "u_shadowLightTypes",
                               "u_shadowLightVectors",
                               "u_shadowIntensities",
                               "u_shadowBaseBiases",
                               "u_shadowMaps"};

// A triangle over the middle of the view, with texture coordinates.
std::unique_ptr<engine3D::VertexData> makeTriangle() {
    // Five floats per vertex, x, y, z, u, v, so 3 × 5 = 15. The corners (-0.9, -0.9), (0.9, -0.9)
    // and (0, 0.9) run counter-clockwise, the front side under GL's default winding.
    const float vertices[15] = {-0.9f, -0.9f, 0.0f, 0.0f, 0.0f, 0.9f, -0.9f, 0.0f,
                                1.0f,  0.0f,  0.0f, 0.9f, 0.0f, 0.5f, 1.0f};
    // The attribute mask has to describe exactly the floats above, three for the position and two
    // for the texture coordinates; a changed mask needs a changed array.
    auto data = std::make_unique<engine3D::VertexData>(
        engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
            engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0),
        GL_TRIANGLES, GL_STATIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
    data->setVertices(3, vertices);
    return data;
}

std::shared_ptr<Texture> makeTexture() {
    auto texture = std::make_shared<Texture>();
    // Two by two pixels of four bytes, 16 bytes in all, each 200. The tests look at which texture
    // is bound and on which unit, not at its colours.
    const std::vector<uint8_t> pixels(2 * 2 * 4, 200);
    texture->create("test", 2, 2, false, Texture::eFormatRGBA, 1, pixels, true);
    return texture;
}

// Places a light at `position`, its own placement (no scene node).
void place(Light& light, const Vector3f& position) {
    light.inheritTransform.set(false);
    light.transform.set(math::Transform3<float>(position, math::Quaternion<float>()));
}

// The names of a list of calls.
Strings names(const std::vector<GLCall>& calls) {
    // Order and repetitions are kept, so comparing the result with a fixed list checks the exact
    // sequence of calls and not just which ones occurred.
    Strings result;
    for (const GLCall& call : calls) result.push_back(call.name);
    return result;
}

// The texture units bound to in a list of calls.
std::vector<int> boundUnits(const std::vector<GLCall>& calls) {
    std::vector<int> units;
    // In the trace a glBindTexture call carries the unit in values[0] and the texture name in
    // values[1], both stored as floats, hence the cast back to int.
    for (const GLCall& call : calls)
        if (call.name == "glBindTexture") units.push_back(static_cast<int>(call.values[0]));
    return units;
}

// Fixture for reading the lit pass through its GL trace. A test builds its scene with
// makeShadowMaps, newLight, makeMaterial and add, then creates a GLCallCounter and calls draw. The
// counter has to come after the scene, or GL calls made while building it would be mixed into the
// calls before the first draw.
class RenderEngineLitPass : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // again here before anything that needs the context is created.
        if (IsSkipped()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<RenderEngine>();
        engine->initialize();
        // A fatal failure in SetUp keeps the test body from running. Without the shadow feature
        // the expectations about shadow arrays and unit 8 would have no meaning.
        ASSERT_NE(engine->getFeatureFlags() & RenderEngine::eFeatureShadows, 0);
        // Bound after the engine's initialize, so that the passes draw into the context's
        // framebuffer whatever the initialization left bound.
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, context->width(), context->height());
        // Two separate program objects from the same source. Switching between them is a real
        // program change in which both programs have the same set of active uniforms, so one
        // expected list fits both.
        programA =
            std::make_unique<ShaderProgram>(kEveryUniformVertex, kEveryUniformFragment, false, "litTestA");
        programB =
            std::make_unique<ShaderProgram>(kEveryUniformVertex, kEveryUniformFragment, false, "litTestB");
        ASSERT_TRUE(programA->isLinked());
        ASSERT_TRUE(programB->isLinked());
    }
    // GoogleTest calls this after a skipped or failed SetUp as well, so each step has to cope with
    // members that were never filled. The order follows the raw pointers: renderables go before
    // the geometry and lights they point to, and before the programs their materials point to. The
    // objects using GL go before the base class ends the test.
    void TearDown() override {
        LightRegistry& registry = LightRegistry::getInstance();
        registry.destroyShadowMaps();
        renderables.clear();
        geometry.clear();
        lights.clear();
        // The registry is a singleton that outlives the test; counts left here would change the
        // shadow arrays of the next one.
        registry.setShadowMapCount(0);
        registry.setMaxShadowMaps(0);
        programA.reset();
        programB.reset();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // A material drawn with `program` and the same values as every other made here.
    std::shared_ptr<Material> makeMaterial(ShaderProgram* program) {
        auto material = std::make_shared<Material>();
        // A null program is allowed: it gives a material whose renderable the pass skips, which
        // the test of two alike renderables relies on.
        material->setShaderProgram(program);
        // The same texture object for each material made here, so that two materials differ in
        // their program at most and a second bind on unit 0 would be redundant.
        material->setTexture(0, texture);
        material->setLineWidth(2.0f);
        return material;
    }
    Renderable* add(const std::shared_ptr<Material>& material) {
        // The renderable gets only a raw pointer to its mesh and the list only a raw pointer to
        // the renderable. The two vectors own the objects, and since they hold unique_ptrs, the
        // pointers stay valid when the vectors grow.
        geometry.push_back(makeTriangle());
        auto renderable = std::make_unique<Renderable>();
        renderable->setVertexData(geometry.back().get(), false);
        renderable->setMaterial(material);
        list.append(renderable.get(), 4);
        renderables.push_back(std::move(renderable));
        return renderables.back().get();
    }
    Light& newLight(const Vector3f& position) {
        // Each light is allocated on its own, so a reference returned earlier stays valid when
        // later calls make the vector grow; tests hold several at once.
        lights.push_back(std::make_unique<Light>());
        place(*lights.back(), position);
        return *lights.back();
    }
    // `count` shadow-map slots of the same size, `used` of them in use; the slots are
    // made before any is handed out (making one moves the others).
    std::vector<engine3D::ShadowMapSlot*> makeShadowMaps(int count, int used) {
        LightRegistry& registry = LightRegistry::getInstance();
        registry.setMaxShadowMaps(2);
        for (int i = 0; i < count; ++i) registry.createShadowMap(32, 32);
        // Slots that exist and slots in use are separate numbers: with count 2 and used 1, both
        // lights can hold a slot while the pass has room for one entry.
        registry.setShadowMapCount(used);
        std::vector<engine3D::ShadowMapSlot*> slots;
        // The pointers are taken only after the last createShadowMap, because creating another
        // slot would leave earlier ones dangling.
        for (engine3D::ShadowMapSlot& slot : registry.getShadowMapSlots()) slots.push_back(&slot);
        return slots;
    }
    // The light's side of holding a slot, which is all the passes read (the slot's side is
    // the light manager's, for enabled lights).
    static void give(Light& light, engine3D::ShadowMapSlot* slot) { light.setShadowMap(slot); }
    // The defaults mean no sun and black ambient light. The eye position and view direction are
    // the same in each draw, so they never account for a difference between two traces.
    void draw(Light* sun = nullptr, const Vector3f& ambient = {0.0f, 0.0f, 0.0f}) {
        engine->drawRenderables(list, kIdentity, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, -1.0f}, sun, ambient);
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::unique_ptr<ShaderProgram> programA;
    std::unique_ptr<ShaderProgram> programB;
    // This initializer runs when the fixture is constructed, before SetUp.
    std::shared_ptr<Texture> texture = makeTexture();
    std::vector<std::unique_ptr<engine3D::VertexData>> geometry;
    std::vector<std::unique_ptr<Light>> lights;
    std::vector<std::unique_ptr<Renderable>> renderables;
    // Holds pointers without owning them. A test that runs several cases in one body has to empty
    // it with setCount(0) before adding the next case's renderables.
    PointerArray<Renderable> list;
};

// Same material, matrices, lights and shadow lights: the second renderable only tells its
// own id. One that cannot be drawn in between (no program) changes nothing.
TEST_F(RenderEngineLitPass, TheSecondOfTwoAlikeRenderablesSendsOnlyItsObjectId) {
    const std::vector<engine3D::ShadowMapSlot*> slots = makeShadowMaps(1, 1);
    Light& point = newLight({1.0f, 0.0f, 2.0f});
    Light& sun = newLight({0.0f, 0.0f, 10.0f});
    give(sun, slots[0]);
    const std::shared_ptr<Material> material = makeMaterial(programA.get());
    for (int i = 0; i < 2; ++i) {
        Renderable* r = add(material);
        r->addLight(&point);
        r->addShadowLight(&sun);
        // This is what gives the material its shadow map count, so it has to follow addShadowLight
        // and precede the draw.
        material->updateShadowLights(*r);
        // Added after the first renderable only, so the order is drawn, skipped, drawn. The second
        // draw therefore belongs to renderables[2], whose id is checked below.
        if (i == 0) add(makeMaterial(nullptr));
    }

    GLCallCounter counter;
    draw(&sun);
    const GLCallCounts& counts = counter.counts();
    ASSERT_EQ(counts.draws, 2);
    EXPECT_EQ(counts.uniformsBeforeDraw(0), kEveryUniform);
    // Compares the names of all traced calls, not just the uniforms, so a needless texture bind or
    // state change between the two draws would fail here too.
    EXPECT_EQ(names(counts.callsBeforeDraw(1)), Strings{"u_objectIdColor"});
    EXPECT_EQ(counts.callsBeforeDraw(1).front().values,
              (std::vector<float>{renderables[2]->getObjectIdColor().x, renderables[2]->getObjectIdColor().y,
                                  renderables[2]->getObjectIdColor().z}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lists [L1, L4] and [L2, L3] of four lights made side by side have equal sums of
// addresses; the second renderable still sends its own lights.
TEST_F(RenderEngineLitPass, ADifferentLightListIsSentEvenWhenItsAddressesAddUpTheSame) {
    // An array places the lights at equal distances. With the first at address p and a size of s,
    // L1 + L4 is p + (p + 3s) and L2 + L3 is (p + s) + (p + 2s), both 2p + 3s. Lights allocated
    // one by one would not guarantee this.
    std::array<Light, 4> four;
    for (int i = 0; i < 4; ++i) {
        place(four[static_cast<std::size_t>(i)], {static_cast<float>(i + 1), 0.0f, 0.0f});
        four[static_cast<std::size_t>(i)].intensity = 0.5f;
    }
    const std::shared_ptr<Material> material = makeMaterial(programA.get());
    Renderable* first = add(material);
    first->addLight(&four[0]);
    first->addLight(&four[3]);
    Renderable* second = add(material);
    second->addLight(&four[1]);
    second->addLight(&four[2]);

    GLCallCounter counter;
    draw();
    const GLCallCounts& counts = counter.counts();
    // The lists are equally long too, so neither their length nor the sum of their addresses tells
    // them apart. The count goes along with the lights although it is still 2.
    EXPECT_EQ(counts.uniformsBeforeDraw(1), (Strings{"u_objectIdColor", "u_lights", "u_lightCount"}));
    const GLCall* sent = counts.lastUpload("u_lights");
    ASSERT_NE(sent, nullptr);
    // The count is in vec3 elements: two lights of three vectors, which makes the 18 floats
    // compared below.
    EXPECT_EQ(sent->count, 6);
    // Position, colour × intensity and attenuation of L2, then of L3.
    const std::vector<float> expected = {2.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.06f, 0.04f, 0.02f,
                                         3.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.06f, 0.04f, 0.02f};
    EXPECT_EQ(sent->values, expected);
    EXPECT_EQ(counts.lastUpload("u_lightCount")->values, std::vector<float>{2.0f});
}

// Another program with equal material values: every uniform goes again, but textures,
// culled face and line width are compared with the previous material as always.
TEST_F(RenderEngineLitPass, AProgramChangeSendsEveryUniformButRebindsNothingThatIsTheSame) {
    const std::vector<engine3D::ShadowMapSlot*> slots = makeShadowMaps(1, 1);
    Light& sun = newLight({0.0f, 0.0f, 10.0f});
    give(sun, slots[0]);
    Light& point = newLight({1.0f, 0.0f, 2.0f});
    // Each program gets its own material, equal in its values and sharing the texture, the sun and
    // the point light. Only the program and the material object differ between the two draws.
    for (ShaderProgram* program : {programA.get(), programB.get()}) {
        const std::shared_ptr<Material> material = makeMaterial(program);
        Renderable* r = add(material);
        r->addLight(&point);
        r->addShadowLight(&sun);
        material->updateShadowLights(*r);
    }

    GLCallCounter counter;
    draw(&sun);
    const GLCallCounts& counts = counter.counts();
    ASSERT_EQ(counts.draws, 2);
    EXPECT_EQ(counts.uniformsBeforeDraw(0), kEveryUniform);
    EXPECT_EQ(counts.uniformsBeforeDraw(1), kEveryUniform);
    const Strings firstCalls = names(counts.callsBeforeDraw(0));
    const Strings secondCalls = names(counts.callsBeforeDraw(1));
    // One call before the first draw and none before the second shows that the program change does
    // not make the pass forget the face and width it has already set.
    for (const char* call : {"glCullFace", "glLineWidth"}) {
        EXPECT_EQ(std::count(firstCalls.begin(), firstCalls.end(), call), 1) << call;
        EXPECT_EQ(std::count(secondCalls.begin(), secondCalls.end(), call), 0) << call;
    }
    // The material's texture on unit 0 once; the shadow map again with the shadow arrays.
    EXPECT_EQ(boundUnits(counts.callsBeforeDraw(0)), (std::vector<int>{0, 8}));
    EXPECT_EQ(boundUnits(counts.callsBeforeDraw(1)), (std::vector<int>{8}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Slots 0, 1 and 3 are filled and slot 2 is empty, so binding stops after unit 1 and the texture
// in slot 3 is never bound. Textures of a material therefore have to be set without gaps. With no
// shadow light on the renderable, unit 8 does not appear either.
TEST_F(RenderEngineLitPass, BindsTexturesUpToTheFirstEmptySlot) {
    const std::shared_ptr<Material> material = makeMaterial(programA.get());
    material->setTexture(1, makeTexture());
    material->setTexture(3, makeTexture());
    add(material);
    GLCallCounter counter;
    draw();
    EXPECT_EQ(boundUnits(counter.counts().callsBeforeDraw(0)), (std::vector<int>{0, 1}));
}

// The list runs opaque, transparent, opaque. The last one is still drawn blended and without depth
// writes, since the pass does not switch back between renderables. Whoever fills the list
// therefore has to put opaque renderables before transparent ones.
TEST_F(RenderEngineLitPass, AfterTheFirstTransparentMaterialBlendingStaysOnAndDepthWritesOff) {
    add(makeMaterial(programA.get()));
    const std::shared_ptr<Material> seeThrough = makeMaterial(programA.get());
    seeThrough->setOpacity(0.5f);
    ASSERT_TRUE(seeThrough->isTransparent());
    add(seeThrough);
    add(makeMaterial(programA.get()));
    // Starts from a known state, so that the first draw's values do not depend on what ran before
    // and the later changes can only come from the pass.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    GLCallCounter counter;
    draw();
    EXPECT_EQ(counter.counts().blendingAtDraw, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(counter.counts().depthWritesAtDraw, (std::vector<bool>{true, false, false}));
}

// The sun's colour (not scaled by its intensity) and the direction towards it, or zero
// without a sun; materials lit by the sun take the pass's ambient colour, the others
// their own.
TEST_F(RenderEngineLitPass, SunValuesAndAmbientColour) {
    Light sun;
    sun.color = {1.0f, 0.9f, 0.8f};
    // Chosen to expose scaling: multiplied by 3, the colour would arrive as 3.0, 2.7, 2.4 instead
    // of 1.0, 0.9, 0.8.
    sun.intensity = 3.0f;
    sun.inheritTransform.set(false);
    // Shining straight down: the sun is up.
    sun.transform.set(math::Transform3<float>(
        {0.0f, 0.0f, 0.0f}, math::Quaternion<float>::fromAxisAngle({0.0f, 1.0f, 0.0f}, 0.0f)));
    // The pass's and the material's ambient colours differ, so the uploaded value tells which of
    // the two was taken.
    const Vector3f passAmbient{0.2f, 0.3f, 0.4f};
    const Vector3f ownAmbient{0.5f, 0.5f, 0.1f};
    struct Case {
        const char* name;
        Light* sun;
        int sunLightEnabled;
        std::vector<float> colour, direction, ambient;
    };
    const Case cases[] = {
        {"sun, sun-lit material", &sun, 1, {1.0f, 0.9f, 0.8f}, {0.0f, 0.0f, 1.0f}, {0.2f, 0.3f, 0.4f}},
        {"no sun, own ambient", nullptr, 0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves only this case's renderable to be drawn. Those of earlier cases stay alive in the
        // fixture until TearDown.
        list.setCount(0);
        const std::shared_ptr<Material> material = makeMaterial(programA.get());
        material->setSunLightEnabled(c.sunLightEnabled);
        material->setAmbientColor(ownAmbient);
        add(material);
        // A new counter for each case, so lastUpload cannot return a value from the case before.
        GLCallCounter counter;
        draw(c.sun, passAmbient);
        const GLCallCounts& counts = counter.counts();
        ASSERT_NE(counts.lastUpload("u_sunLightColor"), nullptr);
        EXPECT_EQ(counts.lastUpload("u_sunLightColor")->values, c.colour);
        // The direction is computed from a rotation and so compared with a tolerance, while the
        // colours are expected to arrive unchanged and are compared exactly.
        const std::vector<float>& direction = counts.lastUpload("u_sunLightDirection")->values;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(direction[static_cast<std::size_t>(i)], c.direction[static_cast<std::size_t>(i)],
                        1e-6f);
        EXPECT_EQ(counts.lastUpload("u_ambientColor")->values, c.ambient);
    }
}

// Entries go only to shadow lights holding a slot, never beyond the registry's arrays:
// the next light with a slot takes entry 0 and unit 8.
TEST_F(RenderEngineLitPass, ShadowArraysHoldOnlyLightsWithASlotAndNoMoreThanTheShadowMapCount) {
    struct Case {
        const char* name;
        int mapsInUse;
        bool firstLosesItsSlot;
        int light; // which light fills entry 0
    };
    // In the first case both maps are in use but light a has lost its slot, so b moves up to entry
    // 0. In the second both lights hold a slot but there is room for one entry, so a takes it and
    // b is left out.
    const Case cases[] = {{"first light without a slot", 2, true, 1}, {"one shadow map in use", 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end of the previous round destroyed its renderables, so the list's old pointers must
        // go before anything is drawn again.
        list.setCount(0);
        const std::vector<engine3D::ShadowMapSlot*> slots = makeShadowMaps(2, c.mapsInUse);
        ASSERT_EQ(slots.size(), 2u);
        // At two heights, so that their shadow cameras differ.
        Light& a = newLight({0.0f, 0.0f, 10.0f});
        Light& b = newLight({0.0f, 0.0f, 14.0f});
        for (Light* light : {&a, &b}) {
            // Equal bounds seen from heights 10 and 14 give different view-projection matrices, so
            // the uploaded matrix identifies its light. The frustum has to be fitted before that
            // matrix is read.
            light->shadowBounds = math::AABB3<float>({-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
            light->fitShadowFrustum();
        }
        give(a, slots[0]);
        give(b, slots[1]);
        const std::shared_ptr<Material> material = makeMaterial(programA.get());
        Renderable* r = add(material);
        r->addShadowLight(&a);
        r->addShadowLight(&b);
        material->updateShadowLights(*r);
        // The material counts two shadow lights in both cases, even with one map in use. Cutting
        // the arrays down to a single entry is thus left to the pass.
        ASSERT_EQ(material->getShadowMapCount(), 2);
        // Taken away after updateShadowLights on purpose: the material still counts two lights, so
        // the pass has to notice the missing slot itself.
        if (c.firstLosesItsSlot) a.setShadowMap(nullptr);
        Light& expected = c.light == 0 ? a : b;
        const GLuint expectedTexture = slots[static_cast<std::size_t>(c.light)]->depthTexture;

        GLCallCounter counter;
        draw();
        const GLCallCounts& counts = counter.counts();
        ASSERT_NE(counts.lastUpload("u_shadowMaps"), nullptr);
        EXPECT_EQ(counts.lastUpload("u_shadowMaps")->count, 1);
        // A sampler uniform holds a texture unit, not a texture; the trace stores it as a float
        // like other values.
        EXPECT_EQ(counts.lastUpload("u_shadowMaps")->values, std::vector<float>{8.0f});
        EXPECT_EQ(counts.lastUpload("u_shadowIntensities")->count, 1);
        const std::vector<float>& matrix = counts.lastUpload("u_CPS_to_LPS_matrices")->values;
        const math::Matrix4<float>& lightMatrix = expected.frustum.getViewProjection();
        // Comparing all 16 floats also shows that exactly one matrix was uploaded, since a second
        // would make the vector longer.
        EXPECT_EQ(matrix, std::vector<float>(lightMatrix.m, lightMatrix.m + 16));
        bool boundOnUnit8 = false;
        // Runs on without a break, so the last bind on unit 8 decides: that is the texture in
        // place when the draw happens.
        for (const GLCall& call : counts.callsBeforeDraw(0))
            if (call.name == "glBindTexture" && call.values[0] == 8.0f)
                boundOnUnit8 = static_cast<GLuint>(call.values[1]) == expectedTexture;
        EXPECT_TRUE(boundOnUnit8);
        LightRegistry& registry = LightRegistry::getInstance();
        // The registry's array is as long as the number of maps in use, not the number of entries
        // filled: in the first case it has two elements although only entry 0 gets a light.
        EXPECT_EQ(registry.shadowMapTextures.size(), static_cast<std::size_t>(c.mapsInUse));
        EXPECT_EQ(registry.shadowMapTextures[0], expectedTexture);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // The next round creates two slots again and asserts that there are exactly two, so this
        // round's slots must be gone by then.
        registry.destroyShadowMaps();
        renderables.clear();
        geometry.clear();
        lights.clear();
    }
}

// Whatever the renderables switched, the pass ends in the same state; an empty list makes
// no other call than that reset.
TEST_F(RenderEngineLitPass, EndsWithTheStateReset) {
    // Compared as an exact sequence, so reordering the reset in the engine means changing this
    // list. Names alone do not show the values passed, which is why the second half of the test
    // reads the state back from GL.
    const Strings reset = {"glActiveTexture", "glLineWidth", "glEnable",        "glCullFace",
                           "glDisable",       "glDepthMask", "glActiveTexture", "glBindTexture"};
    {
        GLCallCounter counter;
        draw();
        EXPECT_EQ(names(counter.counts().calls), reset);
    }

    const std::shared_ptr<Material> material = makeMaterial(programA.get());
    // Each setting from here on moves one piece of state away from its reset value: the width to
    // 3, blending on and depth writes off through the opacity, a second texture unit, and culling
    // off with the front face chosen.
    material->setLineWidth(3.0f);
    material->setOpacity(0.5f);
    material->setTexture(1, makeTexture());
    Renderable* r = add(material);
    r->cullFaceEnabled = false;
    r->cullFace = GL_FRONT;
    draw();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The variables read below start at values other than the expected ones (0 for the face, -1
    // for the texture), so a query that writes nothing cannot pass.
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(face, GL_BACK);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    GLint bound = -1;
    // Reports the binding of the active unit only, which the check above has shown to be unit 0.
    // It says nothing about unit 1, which this material used as well.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Only the shadow pass names debug groups (two, each popped); the callers of the other
// passes name theirs.
TEST_F(RenderEngineLitPass, OnlyTheShadowPassPushesDebugGroups) {
    const std::shared_ptr<Material> material = makeMaterial(programA.get());
    add(material);
    GLCallCounter counter;
    engine->drawRenderablesShadow(list, kIdentity);
    draw();
    engine->drawRenderablesUnlit(list, kIdentity);
    engine->drawRenderablesObjectId(list, kIdentity);
    engine->drawSkyDome(list, kIdentity);
    // Five passes run over one renderable but only four draws are counted, so one of the passes
    // issues none.
    EXPECT_EQ(counter.counts().draws, 4);
    // The names must match the engine's strings letter for letter, spelling included. Both groups
    // appear although the list holds a single renderable, so a group is pushed even when nothing
    // is drawn in it.
    EXPECT_EQ(counter.counts().markers, (Strings{"RenderEngine::drawRenderablesShadow - Opaque",
                                                 "RenderEngine::drawRenderablesShadow - Translent"}));
    // As many pops as pushes; a group left open would enclose the calls of the passes that follow.
    EXPECT_EQ(counter.counts().pops, 2);
}

} // namespace
