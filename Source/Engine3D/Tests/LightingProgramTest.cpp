// Variants of the shared lighting program: the define block a material's state chooses,
// where it sits in the final sources, the sharing of equal variants, the re-selection
// after a change of the engine's features, and linking the shipped Lighting shaders on
// the GL driver for a table of variants.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::Material;
using engine3D::RenderDriver;
using engine3D::RenderEngine;
using engine3D::ShaderProgram;
using engine3D::ShaderProgramManager;

// The four feature bits these tests use, joined so that a test can clear one by masking, as the
// feature change test does with eFeatureCelShading. With eFeatureLights missing, a material's
// point light count no longer tells variants apart.
constexpr int32_t kAllFeatures = RenderEngine::eFeatureShadows | RenderEngine::eFeatureNormalMaps |
                                 RenderEngine::eFeatureCelShading | RenderEngine::eFeatureLights;

// Adds nothing to Renderable. The tests only need an object that holds a material, because a
// feature change reaches materials through the renderables that hold them.
class FakeRenderable : public engine3D::Renderable {
public:
    using Renderable::Renderable;
};

// The engine over the shipped data folder (its Lighting shaders).
class LightingProgramGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that call, so it must be
        // checked here before the engine is built. TearDown still runs after this early return and
        // then resets null pointers, which does nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<RenderEngine>();
    }
    // Undoes SetUp in reverse: the engine goes while the resource folder is still in place, and
    // the base comes last. Without the explicit resets both members would live until the fixture's
    // destructor, after GLTest::TearDown.
    void TearDown() override {
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }
    // Puts the material under automatic selection without choosing a variant yet. A test sets the
    // state it wants first and then calls variantOf, so the variant reflects that state.
    static std::shared_ptr<Material> autoMaterial() {
        auto material = std::make_shared<Material>();
        material->setShaderProgram("auto 3D");
        return material;
    }
    // Updates before reading, since getShaderProgram alone keeps returning the earlier variant
    // while the material is dirty. Tests compare the returned pointers to tell whether two
    // materials share one program.
    ShaderProgram* variantOf(Material& material) {
        material.updateShaderProgram();
        return material.getShaderProgram();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
};

TEST_F(LightingProgramGL, TheDefineBlockFollowsTheVersionLineAndThePlatformDefine) {
    engine->setFeatureFlags(0);
    std::shared_ptr<Material> material = autoMaterial();
    material->setAllowTransparency(1);
    material->setTransparencyType(Material::eTransparencyAllOrNothing);
    material->setFilter(Material::eFilterNoLightAttenuation);
    // Written out in full so that order and whitespace are pinned too, such as the tab between
    // USE_FILTER and its value. The same string serves twice: against the generated block and
    // against the head of the final sources.
    const std::string block =
        "#define GLSL_ES\n#define OPENGLES\n\n"
        "#define FILTER_NONE 0\n#define FILTER_HIGHLIGHT 1\n#define FILTER_NO_LIGHT_ATTENUATION 2\n\n"
        "#define LIGHT_TYPE_DIRECTIONAL 0\n#define LIGHT_TYPE_POINT 1\n#define LIGHT_TYPE_SPOT 2\n"
        "#define LIGHT_NB_PARAMETER_VECTORS 3\n"
        "\n#define USE_FILTER\tFILTER_NO_LIGHT_ATTENUATION\n"
        "#define TRANSPARENCY_TYPE_ALL_OR_NOTHING\n"
        "#define SHADOW_MAP_COUNT 0\n"
        "#define POINT_LIGHT_COUNT 0\n";
    // Drivers with several render targets get one more line.
    const std::string mrt =
        RenderDriver::hasExtension(RenderDriver::eMultipleRenderTargets) ? "#define ENABLE_MRT 1\n" : "";
    // Checks the text alone, from key to defines, with no program built. A failure here and not
    // below points at the generator and not at how the sources are put together.
    EXPECT_EQ(ShaderProgramManager::makeLightingDefines(
                  ShaderProgramManager::makeLightingKey(*material, Material::kAuto3DMask)),
              block + mrt);

    ShaderProgram* program = variantOf(*material);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked());
    // Choosing a variant clears the dirty mark; otherwise the material would choose again at each
    // update.
    EXPECT_FALSE(material->isShaderProgramDirty());
    for (const engine3D::Shader* shader : {program->getVertexShader(), program->getFragmentShader()}) {
        const std::string& source = shader->getSource();
        // GLSL requires the version line to come before everything but comments and white space,
        // so the defines can only be inserted after it. Only this head is compared; the shader
        // file's own text follows.
        const std::string head = "#version 300 es\n#define VMR_OPENGLES\n" + block + mrt;
        EXPECT_EQ(source.substr(0, head.size()), head) << shader->getPath();
        EXPECT_EQ(shader->getPath().substr(0, 8), "Lighting");
    }
}

TEST_F(LightingProgramGL, EqualStatesShareAVariantAndDifferentOnesDoNot) {
    engine->setFeatureFlags(kAllFeatures);
    std::shared_ptr<Material> a = autoMaterial(), b = autoMaterial(), c = autoMaterial();
    a->setPointLightCount(1);
    b->setPointLightCount(1);
    c->setPointLightCount(2);
    ShaderProgramManager& manager = ShaderProgramManager::getInstance();
    // Taken after a's count is set, because the key describes the material's state at this moment.
    // b has the same state, so this key stands for its variant as well.
    const ShaderProgramManager::LightingKey key =
        ShaderProgramManager::makeLightingKey(*a, Material::kAuto3DMask);
    // The manager is shared by the whole process and other tests may have left uses of this key,
    // so the check below compares the difference and not an absolute count.
    const int32_t usesBefore = manager.getLightingUsageCount(key);
    EXPECT_EQ(variantOf(*a), variantOf(*b));
    EXPECT_NE(variantOf(*a), variantOf(*c));
    // One use each for a and b. variantOf runs twice on a, but the second call finds it not dirty
    // and must not count again, so the sum is 2 and not 3.
    EXPECT_EQ(manager.getLightingUsageCount(key), usesBefore + 2);
    // Without the lights feature the count does not reach the shader: one variant again.
    // (held by no renderable, they choose again only when marked).
    engine->setFeatureFlags(0);
    a->markShaderProgramDirty();
    c->markShaderProgramDirty();
    EXPECT_EQ(variantOf(*a), variantOf(*c));
}

TEST_F(LightingProgramGL, AnExplicitProgramSurvivesTheVariantChoice) {
    ShaderProgram* explicitProgram =
        ShaderProgramManager::getInstance().loadProgram("Shader/DiffuseColor.vsh", "Shader/DiffuseColor.fsh");
    Material material;
    material.setShaderProgram(explicitProgram);
    material.setPointLightCount(3); // marks the program dirty
    // Makes sure the update below has a choice to make. On a material that is not dirty the test
    // would pass without showing anything.
    ASSERT_TRUE(material.isShaderProgramDirty());
    material.updateShaderProgram();
    EXPECT_EQ(material.getShaderProgram(), explicitProgram);
}

// The transparency switch: off builds the opaque variant, and only a change of it makes
// the material choose again.
TEST_F(LightingProgramGL, TheTransparencySwitchChoosesTheOpaqueVariantOnlyWhenItChanges) {
    engine->setFeatureFlags(0);
    std::shared_ptr<Material> material = autoMaterial();
    // Builds a new key on each call, so it sees the material's present state even before the
    // material has chosen its variant again.
    const auto defines = [&material] {
        return ShaderProgramManager::makeLightingDefines(
            ShaderProgramManager::makeLightingKey(*material, Material::kAuto3DMask));
    };
    EXPECT_EQ(defines().find("#define NO_TRANSPARENCY\n"), std::string::npos);
    ShaderProgram* blending = variantOf(*material);

    material->setAllowTransparency(0);
    EXPECT_TRUE(material->isShaderProgramDirty());
    EXPECT_NE(defines().find("#define NO_TRANSPARENCY\n"), std::string::npos);
    ShaderProgram* opaque = variantOf(*material);
    ASSERT_NE(opaque, nullptr);
    EXPECT_TRUE(opaque->isLinked());
    EXPECT_NE(opaque, blending);

    material->setAllowTransparency(0);
    EXPECT_FALSE(material->isShaderProgramDirty()) << "unchanged";
    material->setAllowTransparency(1);
    // Expects the very pointer from before the switch, so the blending variant has to outlive the
    // time in which this material used the opaque one.
    EXPECT_EQ(variantOf(*material), blending);
}

TEST_F(LightingProgramGL, AnUnknownFilterIsDrawnWithoutOneAndWarned) {
    std::shared_ptr<Material> material = autoMaterial();
    material->setFilter(9);
    // Capturing starts after setFilter, so the warning has to come from building the key or the
    // defines. The material keeps the 9 it was given, and the fallback happens only in the
    // generated text.
    platform::ScopedLogCapture log;
    const std::string block = ShaderProgramManager::makeLightingDefines(
        ShaderProgramManager::makeLightingKey(*material, Material::kAuto3DMask));
    EXPECT_NE(block.find("#define USE_FILTER\tFILTER_NONE\n"), std::string::npos);
    EXPECT_TRUE(log.contains(platform::kLogWarning, "Lighting program: unknown filter 9, FILTER_NONE used"));
}

TEST_F(LightingProgramGL, AFeatureChangeMakesEveryRenderablesMaterialChooseAgain) {
    engine->setFeatureFlags(kAllFeatures);
    std::shared_ptr<Material> shared = autoMaterial(), own = autoMaterial(), unused = autoMaterial();
    // Two renderables share a material, one has its own, and bare has none, so the walk over the
    // renderables must cope with a missing material.
    FakeRenderable a, b, c, bare;
    a.setMaterial(shared);
    b.setMaterial(shared);
    c.setMaterial(own);
    // Choosing once clears the dirty marks, so a mark seen after the feature change was set by
    // that change.
    for (Material* m : {shared.get(), own.get(), unused.get()}) m->updateShaderProgram();
    ShaderProgram* before = shared->getShaderProgram();

    engine->setFeatureFlags(kAllFeatures & ~RenderEngine::eFeatureCelShading);
    EXPECT_TRUE(shared->isShaderProgramDirty());
    EXPECT_TRUE(own->isShaderProgramDirty());
    EXPECT_FALSE(unused->isShaderProgramDirty());
    // The old variant stays until the material chooses again.
    EXPECT_EQ(shared->getShaderProgram(), before);
    EXPECT_NE(variantOf(*shared), before);
}

TEST_F(LightingProgramGL, AMissingLightingFileGivesAnUnlinkedVariant) {
    engine3D::testing::ResourceEnvironment empty; // a data folder without shaders
    engine->setFeatureFlags(RenderEngine::eFeatureLights);
    std::shared_ptr<Material> material = autoMaterial();
    // An unused count matters because a key already built by another test would return the shared
    // variant without reading the shader files.
    material->setPointLightCount(13); // a key no other test asks for
    platform::ScopedLogCapture log;
    ShaderProgram* program = variantOf(*material);
    // The failure shows in isLinked and not as a null pointer, so code using a variant has to test
    // for the link.
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->isLinked());
    EXPECT_EQ(program->getVertexShader()->getPath(), "Source_Lighting.vsh");
}

// The shipped Lighting shaders accept every define the block can produce.
TEST_F(LightingProgramGL, TheLightingShadersLinkForEveryKindOfVariant) {
    const std::string picture = engine3D::testing::webpFile(4, 4, 150, 100, 50, std::nullopt);
    const auto withTextures = [&picture](int count) {
        std::shared_ptr<Material> material = autoMaterial();
        if (count > 0) {
            material->setDiffuseTexture("lighting-test-wood.webp", picture, false, 1);
            EXPECT_TRUE(material->hasTexture(0));
        }
        // Reuses the diffuse picture as the second texture. Linking depends on which slots are
        // filled, not on what the picture shows.
        if (count > 1) material->setTexture(1, material->getTexture(0));
        return material;
    };
    struct Case {
        const char* name;
        int textures;
        int32_t features;
        int32_t shadowMaps;
        int32_t pointLights;
        bool overlay;
        bool allOrNothing;
        bool sunLight;
    };
    // Each row is named after what it is for but may set more: the sun light row also asks for a
    // shadow map. The last row turns everything on together, where defines that clash with each
    // other would show.
    const Case cases[] = {
        {"no textures, no features", 0, 0, 0, 0, false, false, false},
        {"diffuse", 1, kAllFeatures, 0, 0, false, false, false},
        {"diffuse and normal map", 2, kAllFeatures, 0, 0, false, false, false},
        {"one shadow map", 1, kAllFeatures, 1, 0, false, false, false},
        {"two shadow maps", 1, kAllFeatures, 2, 0, false, false, false},
        {"four point lights", 0, kAllFeatures, 0, 4, false, false, false},
        {"overlay", 0, kAllFeatures, 0, 0, true, false, false},
        {"all or nothing", 1, kAllFeatures, 0, 0, false, true, false},
        {"cel shading only", 0, RenderEngine::eFeatureCelShading, 0, 0, false, false, false},
        {"sun light", 0, kAllFeatures, 1, 0, false, false, true},
        {"everything", 2, kAllFeatures, 2, 4, true, true, true},
    };
    for (const Case& c : cases) {
        engine->setFeatureFlags(c.features);
        // A new material for each row, made after the features are set, so no overlay, count or
        // transparency type carries over from the row before.
        std::shared_ptr<Material> material = withTextures(c.textures);
        material->setShadowMapCount(c.shadowMaps);
        material->setPointLightCount(c.pointLights);
        if (c.overlay) material->setOverlayColor({1, 0, 0});
        if (c.allOrNothing) material->setTransparencyType(Material::eTransparencyAllOrNothing);
        material->setSunLightEnabled(c.sunLight ? 1 : 0);
        ShaderProgram* program = variantOf(*material);
        // A null program ends the whole test here, since the next line dereferences it. A failed
        // link only marks its row, prints the shader logs and lets the remaining rows run.
        ASSERT_NE(program, nullptr) << c.name;
        EXPECT_TRUE(program->isLinked())
            << c.name << "\n"
            << program->getVertexShader()->getInfoLog() << program->getFragmentShader()->getInfoLog();
    }
}

} // namespace
