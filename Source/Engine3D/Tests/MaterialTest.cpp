// The material's own state: the transparency rule and who applies it, the texture count
// and key, the lazily computed hash and its agreement with hasSameUniforms, what copyFrom
// takes and what stays the receiver's, resetUniforms, the automatic-uniform flags, and the
// program chosen by name with its use counted once. Textures with pixels and programs
// need GL; the rest runs on default-constructed textures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"

namespace {

using engine3D::Material;
using engine3D::Texture;
using math::Vector3;
using math::Vector4;

// The defaults are read before the first getHash, because that call clears the dirty flag the
// later checks depend on. A maintainer who adds a hash call above them would break the test, not
// the material.
TEST(Material, ANewMaterialIsOpaqueWhiteAndHashesOnlyAfterAChange) {
    Material material;
    EXPECT_TRUE(material.getName().empty());
    EXPECT_EQ(material.getDiffuseColor(), (Vector4<float>{1, 1, 1, 1}));
    EXPECT_FALSE(material.isTransparent());
    EXPECT_EQ(material.getTextureCount(), 0u);
    EXPECT_EQ(material.getShaderProgram(), nullptr);
    EXPECT_EQ(material.getShaderProgramAutoSelectionMask(), 0);
    EXPECT_FALSE(material.hasOverlayColor());

    EXPECT_TRUE(material.isHashDirty());
    const uint32_t first = material.getHash();
    EXPECT_FALSE(material.isHashDirty());
    EXPECT_EQ(material.getHash(), first);
    // Setting a value only marks the hash stale. The next getHash computes it again and clears the
    // flag, so the flag has to be checked between the setter and the getter.
    material.setShininess(0.25f);
    EXPECT_TRUE(material.isHashDirty());
    EXPECT_NE(material.getHash(), first);
    // 0.7 is the default shininess, so this setter returns the material to the state hashed first.
    // Getting the first value back shows that the hash depends on the current values and not on
    // how many setters ran.
    material.setShininess(0.7f);
    EXPECT_EQ(material.getHash(), first) << "the same state again hashes as before";
}

// The transparent flag is worked out inside certain setters and isTransparent reports the result.
// The cases therefore differ in which setter runs last as much as in the values:
// setTransparencyType stores a type without judging it, while setOpacity, setDiffuseColor and
// setTexture judge the whole state again.
TEST(Material, TransparencyFollowsTypeColourAndOpacityWhenTheyAreApplied) {
    struct Case {
        const char* name;
        std::function<void(Material&)> change;
        bool transparent;
    };
    const std::vector<Case> cases = {
        {"half diffuse alpha",
         [](Material& m) {
             m.setDiffuseColor(Vector4<float>{1, 1, 1, 0.5f});
         },
         true},
        {"alpha back to one",
         [](Material& m) {
             // The first call makes the material transparent on purpose. With the second call
             // alone the flag would be false from the start, and nothing would show that it can be
             // taken back.
             m.setDiffuseColor(Vector4<float>{1, 1, 1, 0.5f});
             m.setDiffuseColor(Vector4<float>{1, 1, 1, 1});
         },
         false},
        {"alpha back to one under a low opacity",
         [](Material& m) {
             // Opacity is a second, independent reason to blend. The alpha returns to 1 here, but
             // the opacity stays at 0.5, so the last setter still finds the material transparent.
             m.setOpacity(0.5f);
             m.setDiffuseColor(Vector4<float>{1, 1, 1, 0.5f});
             m.setDiffuseColor(Vector4<float>{1, 1, 1, 1});
         },
         true},
        {"an RGB colour keeps the alpha",
         [](Material& m) {
             // The three-component overload replaces red, green and blue and leaves the alpha at
             // 0.5, so black stays half transparent. Had it written an alpha of 1, the result
             // would be false.
             m.setDiffuseColor(Vector4<float>{1, 1, 1, 0.5f});
             m.setDiffuseColor(Vector3<float>{0, 0, 0});
         },
         true},
        {"type 2 alone is not applied", [](Material& m) { m.setTransparencyType(2); }, false},
        {"type 2 applied by the next opacity",
         [](Material& m) {
             m.setTransparencyType(2);
             // An opacity of 1.0 gives no reason to blend by itself, so a true result can only
             // come from the type stored one line earlier.
             m.setOpacity(1.0f);
         },
         true},
        {"type 2 applied by a texture change",
         [](Material& m) {
             m.setTransparencyType(2);
             // Slot 3 is not the diffuse slot and the texture has no pixels, so the picture cannot
             // be the cause: the change of slot alone makes the material apply the stored type.
             m.setTexture(3, std::make_shared<Texture>());
         },
         true},
        {"type 1 is not blended",
         [](Material& m) {
             m.setTransparencyType(1);
             // This is the same applying call as in the type 2 case. Without it a false result
             // would only repeat that a type alone is not applied, and would say nothing about
             // type 1.
             m.setOpacity(1.0f);
         },
         false},
        {"opacity is clamped, so above one stays opaque", [](Material& m) { m.setOpacity(3.0f); }, false},
        {"reset keeps a low opacity",
         [](Material& m) {
             // resetUniforms puts the diffuse alpha back to 1 but leaves the opacity at 0.2, so
             // the flag judged after the reset is still true.
             m.setOpacity(0.2f);
             m.resetUniforms();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material for each case keeps the opacity, type and textures of one case out of the
        // next.
        Material material;
        c.change(material);
        EXPECT_EQ(material.isTransparent(), c.transparent);
    }
}

// Diffuse, highlight and specular components are clamped to the range 0 to 1. For the diffuse
// colour, 1.5 becomes 1, -0.5 becomes 0, 0.25 stays and an alpha of 2 becomes 1. Overlay and
// ambient values are kept exactly as given, even below 0 or above 1, so code that reads them must
// not assume the range.
TEST(Material, ColoursAreClampedWhereTheyAreColoursAndStoredWhereTheyAreNot) {
    Material material;
    material.setDiffuseColor(Vector4<float>{1.5f, -0.5f, 0.25f, 2.0f});
    material.setHighlightColor(Vector4<float>{-1.0f, 2.0f, 0.5f, 0.5f});
    material.setSpecularColor(Vector3<float>{4.0f, 0.5f, -3.0f});
    material.setOverlayColor(Vector3<float>{2.0f, -0.5f, 0.5f});
    material.setAmbientColor(Vector3<float>{1.5f, -1.0f, 0.0f});
    EXPECT_EQ(material.getDiffuseColor(), (Vector4<float>{1.0f, 0.0f, 0.25f, 1.0f}));
    EXPECT_EQ(material.getHighlightColor(), (Vector4<float>{0.0f, 1.0f, 0.5f, 0.5f}));
    EXPECT_EQ(material.getSpecularColor(), (Vector3<float>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(material.getOverlayColor(), (Vector3<float>{2.0f, -0.5f, 0.5f}));
    EXPECT_EQ(material.getAmbientColor(), (Vector3<float>{1.5f, -1.0f, 0.0f}));
}

// The key is the sum of the addresses of the textures in the slots, kept in step with each change.
// Addition makes it independent of the slot order, and an empty slot adds nothing, so a material
// without textures has the key 0.
TEST(Material, TextureCountAndKeyFollowTheFilledSlots) {
    Material material;
    // The local pointers hold the textures until the end of the test. A texture freed after
    // leaving its slot could have its address reused by the next one, and the sums below would no
    // longer tell them apart.
    auto a = std::make_shared<Texture>();
    auto b = std::make_shared<Texture>();
    const auto id = [](const std::shared_ptr<Texture>& t) { return reinterpret_cast<uint64_t>(t.get()); };

    material.setTexture(0, a);
    material.setTexture(5, b);
    EXPECT_EQ(material.getTextureCount(), 2u);
    EXPECT_EQ(material.getTexturesKey(), id(a) + id(b));

    // The same texture again: nothing moves, not even the dirty flag.
    const uint32_t hash = material.getHash();
    // The getHash call just before has cleared the dirty flag, so a flag set now could only come
    // from this setter.
    material.setTexture(5, b);
    EXPECT_EQ(material.getTextureCount(), 2u);
    EXPECT_EQ(material.getTexturesKey(), id(a) + id(b));
    EXPECT_FALSE(material.isHashDirty());
    EXPECT_EQ(material.getHash(), hash);

    // A replacement keeps the count and moves the key by the difference.
    auto c = std::make_shared<Texture>();
    material.setTexture(0, c);
    EXPECT_EQ(material.getTextureCount(), 2u);
    EXPECT_EQ(material.getTexturesKey(), id(c) + id(b));
    EXPECT_TRUE(material.isHashDirty());

    material.setTexture(0, nullptr);
    material.setTexture(5, nullptr);
    // Slot 5 is already empty here. A second null must not lower the count again or subtract from
    // the key, or both would leave zero.
    material.setTexture(5, nullptr);
    EXPECT_EQ(material.getTextureCount(), 0u);
    EXPECT_EQ(material.getTexturesKey(), 0u);

    // Equal texture sets in other slots give equal keys.
    Material other;
    other.setTexture(7, b);
    other.setTexture(2, c);
    material.setTexture(1, c);
    material.setTexture(4, b);
    EXPECT_EQ(material.getTexturesKey(), other.getTexturesKey());
}

// Two materials built the same way must agree both in hash and in hasSameUniforms, and each single
// change must break both. The two answers have to stay together: a value added to one and left out
// of the other would make them contradict each other.
TEST(Material, EqualStatesHashEqualAndHasSameUniformsAgrees) {
    auto texture = std::make_shared<Texture>();
    // Both materials must share one Texture object, since textures are told apart by object. Two
    // default-constructed ones count as different, as the first change in the table shows.
    const auto build = [&texture](Material& m) {
        m.setTexture(0, texture);
        m.setDiffuseColor(Vector4<float>{0.2f, 0.4f, 0.6f, 1.0f});
        m.setOverlayColor(Vector3<float>{1.0f, 0.5f, 0.0f});
        m.setFilter(1);
        m.setCustomValue(2, 3.5f);
        m.setShaderProgramAutoSelectionMask(30);
        // Shininess is set to plus zero so that the minus zero change differs in nothing but the
        // sign. The two are equal under the == of floats, yet they must count as different states
        // here, so a plain float comparison in hasSameUniforms would fail that case.
        m.setShininess(0.0f);
    };
    Material first("one");
    Material second("two"); // names take no part
    build(first);
    build(second);
    // Asked while both hashes are still dirty, then again after getHash has stored them, so the
    // answer must not depend on whether a hash is at hand.
    EXPECT_TRUE(first.hasSameUniforms(second));
    EXPECT_EQ(first.getHash(), second.getHash());
    EXPECT_TRUE(first.hasSameUniforms(second)) << "both hashed: still equal";

    struct Change {
        const char* name;
        std::function<void(Material&)> apply;
    };
    const std::vector<Change> changes = {
        {"another texture in the slot", [](Material& m) { m.setTexture(0, std::make_shared<Texture>()); }},
        {"the same texture in another slot",
         [&texture](Material& m) {
             // Moving the texture from slot 0 to slot 1 leaves the textures key the same, as the
             // sum does not change. The hash and the comparison must therefore take the slot into
             // account and cannot rely on the key.
             m.setTexture(0, nullptr);
             m.setTexture(1, texture);
         }},
        {"a custom value", [](Material& m) { m.setCustomValue(3, 1.0f); }},
        {"the filter", [](Material& m) { m.setFilter(2); }},
        {"the line width", [](Material& m) { m.setLineWidth(2.0f); }},
        {"minus zero shininess", [](Material& m) { m.setShininess(-0.0f); }},
        {"the light counts", [](Material& m) { m.setPointLightCount(2); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Both start from the same build and only b is changed, so any difference found belongs to
        // the one change under test.
        Material a, b;
        build(a);
        build(b);
        change.apply(b);
        EXPECT_FALSE(a.hasSameUniforms(b));
        EXPECT_NE(a.getHash(), b.getHash());
    }

    // A copy of the whole state is the same state, hash included.
    Material copy;
    copy.copyUniforms(first);
    EXPECT_TRUE(copy.hasSameUniforms(first));
    EXPECT_EQ(copy.getHash(), first.getHash());
    EXPECT_TRUE(copy.getName().empty());
}

// copyFrom takes both names, the textures, the diffuse, specular and overlay colours, the
// shininess, the transparency type and the program mask. The filter, ambient ratio, highlight
// colour and light count belong to the receiver and survive the copy.
TEST(Material, CopyFromTakesTheStoredValuesAndKeepsTheReceiversOwn) {
    auto diffuse = std::make_shared<Texture>();
    auto custom = std::make_shared<Texture>();
    // The constructor's name becomes the base name, and setName below changes only the name. The
    // two differ from here on, which lets the test see that each is copied into its own place.
    Material source("stored");
    source.setName("oak");
    source.setTexture(0, diffuse);
    source.setTexture(4, custom);
    source.setDiffuseColor(Vector4<float>{0.5f, 0.25f, 0.125f, 1.0f});
    source.setSpecularColor(Vector3<float>{0.3f, 0.3f, 0.3f});
    source.setOverlayColor(Vector3<float>{1.0f, 0.0f, 0.0f});
    source.setShininess(0.1f);
    source.setTransparencyType(2);
    source.setShaderProgramAutoSelectionMask(30);
    source.setOpacity(1.0f); // applies type 2: the stored material is blended
    // If the source were opaque, the later check of the receiver's transparency would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(source.isTransparent());

    Material receiver;
    // The source never sets these four values. If copyFrom took them as well, the source's
    // defaults would replace what is set here.
    receiver.setFilter(1);
    receiver.setAmbientRatio(0.9f);
    receiver.setHighlightColor(Vector4<float>{1.0f, 0.0f, 0.0f, 1.0f});
    receiver.setPointLightCount(3);
    receiver.copyFrom(source);

    EXPECT_EQ(receiver.getName(), "oak");
    EXPECT_EQ(receiver.getBaseName(), "stored");
    EXPECT_EQ(receiver.getTexture(0), diffuse);
    EXPECT_EQ(receiver.getTexture(4), custom);
    EXPECT_EQ(receiver.getTexturesKey(), source.getTexturesKey());
    EXPECT_EQ(receiver.getDiffuseColor(), source.getDiffuseColor());
    EXPECT_EQ(receiver.getSpecularColor(), source.getSpecularColor());
    EXPECT_EQ(receiver.getOverlayColor(), source.getOverlayColor());
    EXPECT_FLOAT_EQ(receiver.getShininess(), 0.1f);
    EXPECT_EQ(receiver.getShaderProgramAutoSelectionMask(), 30);
    EXPECT_EQ(receiver.getTransparencyType(), 2);
    // The copy is judged with the type it received, as its source was.
    EXPECT_TRUE(receiver.isTransparent());
    EXPECT_EQ(receiver.getFilter(), 1);
    EXPECT_FLOAT_EQ(receiver.getAmbientRatio(), 0.9f);
    EXPECT_EQ(receiver.getHighlightColor(), (Vector4<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(receiver.getPointLightCount(), 3);
}

TEST(Material, ResetUniformsEmptiesWhatIsStoredAndKeepsWhatIsPerInstance) {
    Material material("stored");
    material.setName("oak");
    material.setTexture(0, std::make_shared<Texture>());
    // An alpha of 0.4 makes the material transparent before the reset. The opacity is not touched,
    // so once the alpha is back to 1 nothing keeps it transparent and the flag must drop.
    material.setDiffuseColor(Vector4<float>{0.1f, 0.2f, 0.3f, 0.4f});
    material.setOverlayColor(Vector3<float>{1.0f, 1.0f, 0.0f});
    material.setShininess(0.1f);
    material.setShaderProgramAutoSelectionMask(30);
    material.setFilter(2);
    material.setAmbientColor(Vector3<float>{0.5f, 0.5f, 0.5f});

    material.resetUniforms();
    EXPECT_EQ(material.getName(), "oak");
    EXPECT_EQ(material.getTextureCount(), 0u);
    EXPECT_EQ(material.getTexturesKey(), 0u);
    EXPECT_EQ(material.getDiffuseColor(), (Vector4<float>{1, 1, 1, 1}));
    EXPECT_FALSE(material.hasOverlayColor());
    EXPECT_FLOAT_EQ(material.getShininess(), 0.7f);
    EXPECT_FALSE(material.isTransparent());
    EXPECT_EQ(material.getShaderProgramAutoSelectionMask(), 30);
    EXPECT_EQ(material.getFilter(), 2);
    EXPECT_EQ(material.getAmbientColor(), (Vector3<float>{0.5f, 0.5f, 0.5f}));

    // reset goes further than resetUniforms and clears the name and the base name too.
    material.reset();
    EXPECT_TRUE(material.getName().empty());
    EXPECT_TRUE(material.getBaseName().empty());
}

TEST(Material, AutoUniformFlagsNameTheFilledSlotsAndTheFixedUniforms) {
    Material material;
    // The shifts start from a 64-bit one because the flags are 64 bits wide; shifting a plain int
    // would fail for a position past its width.
    const uint64_t fixed = (uint64_t{1} << engine3D::eAutoUniformAmbientRatio) |
                           (uint64_t{1} << engine3D::eAutoUniformShininess) |
                           (uint64_t{1} << engine3D::eAutoUniformSpecularColor) |
                           (uint64_t{1} << engine3D::eAutoUniformShadowCosTheta);
    EXPECT_EQ(material.getAutoUniformFlags(), fixed);
    material.setTexture(0, std::make_shared<Texture>());
    material.setTexture(6, std::make_shared<Texture>());
    // Slot n sets bit n, so slots 0 and 6 add 1 + 64, which is 0b1000001. The fixed bits are there
    // with or without textures.
    EXPECT_EQ(material.getAutoUniformFlags(), fixed | 0b1000001u);
}

// Texture slots run from 0 to 7 and custom values from 0 to 3. A setter given an index outside
// them changes nothing, and getTexture answers null for such a slot.
TEST(Material, ASlotOrCustomIndexOutsideItsRangeIsRefused) {
    Material material;
    material.setTexture(8, std::make_shared<Texture>());
    material.setTexture(-1, std::make_shared<Texture>());
    material.setCustomValue(4, 1.0f);
    EXPECT_EQ(material.getTextureCount(), 0u);
    EXPECT_EQ(material.getTexture(8), nullptr);
}

// Adds nothing to GLTest. GoogleTest requires all tests of one suite to use the same fixture
// class, so the tests that need GL cannot share the name Material with the plain ones.
class MaterialGL : public engine3D::testing::GLTest {};

TEST_F(MaterialGL, ADiffuseTextureWithAlphaMakesTheMaterialTransparent) {
    engine3D::testing::MaterialResources resources;
    Material material;
    material.setDiffuseTexture("/Database/Textures/glass.webp", true, 1);
    ASSERT_TRUE(material.getDiffuseTexture());
    EXPECT_TRUE(material.getDiffuseTexture()->hasAlpha());
    EXPECT_TRUE(material.isTransparent());
    EXPECT_EQ(material.getDiffuseTexture()->getMinFilter(), 5);
    EXPECT_EQ(material.getDiffuseTexture()->getWrapS(), 1);

    // The opaque picture replaces the glass one and the flag falls back to false, so transparency
    // caused by a texture goes away with that texture.
    material.setDiffuseTexture("/Database/Textures/stone.webp", false, 0);
    ASSERT_TRUE(material.getDiffuseTexture());
    EXPECT_FALSE(material.isTransparent());

    // A picture that does not load, and an empty path, leave the slot empty.
    material.setDiffuseTexture("/Database/Textures/none.webp", true, 1);
    EXPECT_FALSE(material.getDiffuseTexture());
    // The failed load above has already emptied the slot. Filling it again gives the empty path
    // something to remove.
    material.setDiffuseTexture("/Database/Textures/stone.webp", false, 0);
    material.setDiffuseTexture(std::string(), true, 1);
    EXPECT_FALSE(material.getDiffuseTexture());

    // From bytes in memory under a key; empty bytes empty the slot.
    material.setDiffuseTexture("memory/glass.webp", engine3D::testing::webpFile(2, 2, 9, 9, 9, uint8_t{10}),
                               true, 2);
    ASSERT_TRUE(material.getDiffuseTexture());
    EXPECT_EQ(material.getDiffuseTexture()->getPath(), "memory/glass.webp");
    EXPECT_TRUE(material.isTransparent());
    // The key is the one just loaded with success, so the empty bytes alone must decide: the slot
    // is emptied, and no earlier picture under that key is put back.
    material.setDiffuseTexture("memory/glass.webp", std::string_view(), true, 2);
    EXPECT_FALSE(material.getDiffuseTexture());
}

TEST_F(MaterialGL, AFontAtlasCanBeTheDiffuseTexture) {
    Material material;
    material.setDiffuseTextureFromFont("HelveticaNeue-Medium", 12.0f, 1.0f);
    ASSERT_TRUE(material.getDiffuseTexture());
    EXPECT_EQ(material.getTextureCount(), 1u);
    // An empty font name empties the slot instead of leaving the previous atlas there, so the
    // count goes from 1 to 0.
    material.setDiffuseTextureFromFont(std::string(), 12.0f, 1.0f);
    EXPECT_EQ(material.getTextureCount(), 0u);
}

TEST_F(MaterialGL, AProgramByNameIsExplicitAndItsUseIsCountedOnce) {
    engine3D::testing::MaterialResources resources;
    engine3D::ShaderProgramManager& programs = engine3D::ShaderProgramManager::getInstance();
    engine3D::ShaderProgram* program = nullptr;
    int32_t before = 0;
    {
        // Both materials live only inside this block. Their destructors give back their uses of
        // the program, which the last check reads after the block ends.
        auto material = std::make_shared<Material>();
        // A nonzero mask is set first so that the 0 read below shows that choosing a program by
        // name switches the automatic choice off.
        material->setShaderProgramAutoSelectionMask(30);
        material->setShaderProgram("DiffuseColor");
        program = material->getShaderProgram();
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->isLinked());
        EXPECT_EQ(material->getShaderProgramAutoSelectionMask(), 0);
        // The manager is shared by the process and may already count other users, so the test
        // works from a base without this material's own use. With a count of 1 here, before is 0,
        // the copy brings it to 2, and the end of the block returns it to 0.
        before = programs.getUsageCount(program) - 1;

        // Copies take a counted use each; choosing the same program again does not add one.
        auto copy = std::make_shared<Material>();
        copy->copyFrom(*material);
        EXPECT_EQ(copy->getShaderProgram(), program);
        EXPECT_EQ(programs.getUsageCount(program), before + 2);
        material->setShaderProgram("DiffuseColor");
        EXPECT_EQ(programs.getUsageCount(program), before + 2);

        // "auto 3D" switches to the automatic program; on a mask of 30 it changes nothing.
        copy->setShaderProgram("auto 3D");
        EXPECT_EQ(copy->getShaderProgramAutoSelectionMask(), 30);
        // Called only to clear the dirty flag, so that the check after the repeated "auto 3D" sees
        // what that call alone did.
        copy->getHash();
        copy->setShaderProgram("auto 3D");
        EXPECT_FALSE(copy->isHashDirty());
    }
    EXPECT_EQ(programs.getUsageCount(program), before) << "every counted use was given back";
}

} // namespace
