// The material manager: the places a material file is looked for and their order, the
// cache (read once per name, one key everywhere, per-instance values kept on copies),
// colour variants and their failures, the normal-map rule, materials made around
// imported pictures, names that must not become paths, the materials of one project's
// package kept apart from another's, the dump, and the resource locator's way in through
// the engine's loader. Headless GL, with an isolated resource folder; each test names its
// materials after itself because the manager's cache lives as long as the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Texture.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::Material;
using engine3D::MaterialManager;
using engine3D::RenderEngine;
using engine3D::testing::setDiffuse;
using engine3D::testing::setSlot;
using engine3D::testing::storedMaterial;
using math::Vector3;
using math::Vector4;

// Fixture for the tests below: it holds an isolated resource folder and a live engine for the
// length of one test. The manager itself is not part of it and outlives it, so a test that counts
// cache entries compares against a size taken beforehand instead of a fixed number.
class MaterialManagerGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so
        // without this check the engine would be built although the GL set-up had not succeeded.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::MaterialResources>();
        engine = std::make_unique<RenderEngine>();
        // Normal maps are on by default here because loading a material depends on the flag. A
        // test that wants them off replaces the flags before its first request.
        engine->setFeatureFlags(RenderEngine::eFeatureNormalMaps | RenderEngine::eFeatureLights);
    }
    void TearDown() override {
        // Taken down in the reverse of SetUp: the engine first, then the folders, and the GL part
        // last, so the engine is destroyed before the base class tears down. After an early return
        // from SetUp both pointers are empty and the resets do nothing.
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // A material of one colour under `name`, written to a file.
    static void writeColoured(const std::string& path, const std::string& name, float red,
                              const std::string& texture = std::string()) {
        proto::engine3D::Material stored = storedMaterial(name);
        // Green and blue are fixed at 0.5, so red alone tells which of several files with the same
        // material name was read.
        setDiffuse(stored, red, 0.5f, 0.5f);
        // With no texture given, slot 0 is left as storedMaterial made it.
        if (!texture.empty()) setSlot(stored, 0, texture);
        engine3D::testing::writeMaterial(path, stored);
    }
    // Path in the resource folder, the first place searched for a plain name.
    std::string resourceMaterial(const std::string& name) const {
        return resources->data() + "/Materials/" + name + ".mat";
    }
    // Path in the imported folder, second for a plain name but first for the base of a colour
    // variant.
    std::string importedMaterial(const std::string& name) const {
        return resources->folders.importedMaterials + "/" + name + ".mat";
    }
    // Builds the same kind of material as writeColoured but returns its bytes, since a package
    // takes entries from memory.
    static std::string packageEntry(const std::string& name, float red) {
        proto::engine3D::Material stored = storedMaterial(name);
        setDiffuse(stored, red, 0.5f, 0.5f);
        return engine3D::testing::bytesOf(stored);
    }
    // The red of the material the manager gives for `name`; -1 when it gives none.
    static float redOf(const std::string& name) {
        // A fresh receiver for every call, so a red left by an earlier request cannot be mistaken
        // for an answer. The tests write reds between 0.1 and 0.9, which keeps -1 free to mean
        // failure.
        auto material = std::make_shared<Material>();
        return manager().getMaterial(name, material) ? material->getDiffuseColor().x : -1.0f;
    }
    // One instance for the whole process: entries made by one test are still there in the next.
    static MaterialManager& manager() { return MaterialManager::instance(); }

    std::unique_ptr<engine3D::testing::MaterialResources> resources;
    std::unique_ptr<RenderEngine> engine;
};

// One name is put in three places, one in two and one in the package alone, with red 0.1 for
// resources, 0.2 for imported and 0.3 for the package. The red that comes back therefore names the
// place that won.
TEST_F(MaterialManagerGL, PlacesAreSearchedResourcesThenImportedThenPackage) {
    const std::string package = resources->root() + "/project.vmr";
    for (const char* name : {"order_all", "order_imported", "order_package"})
        engine3D::testing::writePackage(
            package, {{std::string("Materials/") + name + ".mat", packageEntry(name, 0.3f)}});
    writeColoured(resourceMaterial("order_all"), "order_all", 0.1f);
    // order_package is left out here, so its request has to fall through both folders to the
    // package.
    for (const char* name : {"order_all", "order_imported"})
        writeColoured(importedMaterial(name), name, 0.2f);
    resources->folders.package = package;

    EXPECT_FLOAT_EQ(redOf("order_all"), 0.1f);
    EXPECT_FLOAT_EQ(redOf("order_imported"), 0.2f);
    EXPECT_FLOAT_EQ(redOf("order_package"), 0.3f);
    EXPECT_FLOAT_EQ(redOf("order_package.mat"), 0.3f) << "a name with \".mat\" is used as it is";

    // Without an open project the package is not a place.
    resources->folders.package.reset();
    // The same name was answered with 0.3 a moment ago, so this also shows that a material read
    // from a package does not keep answering once no package is set.
    EXPECT_FLOAT_EQ(redOf("order_package"), -1.0f);

    // The base of a colour variant is looked for in the imported folder first.
    writeColoured(resourceMaterial("order_base"), "order_base", 0.1f);
    writeColoured(importedMaterial("order_base"), "order_base", 0.2f);
    // The variant is asked for before the plain name on purpose. Its base comes from the imported
    // folder with 0.2; if that base were cached under "order_base", the next line would get 0.2
    // instead of the 0.1 in the resource folder.
    EXPECT_FLOAT_EQ(redOf("order_base_ovcol000000colpic00contpic00"), 0.2f);
    EXPECT_FLOAT_EQ(redOf("order_base"), 0.1f);
}

// A package is not opened again for an entry it lacked until the package file changes; the
// entry written into it then is found.
TEST_F(MaterialManagerGL, AMaterialThePackageLackedIsFoundOnceThePackageHoldsIt) {
    const std::string package = engine3D::testing::writePackage(
        resources->root() + "/late.vmr", {{"Materials/other_paint.mat", packageEntry("other_paint", 0.1f)}});
    resources->folders.package = package;
    // The package exists and holds another entry, so this is a miss inside a readable package and
    // not a missing file.
    EXPECT_FLOAT_EQ(redOf("late_paint"), -1.0f);
    EXPECT_FLOAT_EQ(redOf("late_paint"), -1.0f) << "still missing when asked again";

    engine3D::testing::writePackage(package,
                                    {{"Materials/late_paint.mat", packageEntry("late_paint", 0.6f)}});
    EXPECT_FLOAT_EQ(redOf("late_paint"), 0.6f);
    // This entry came with the first write and is requested for the first time here, after the
    // second one, so adding an entry must leave the earlier ones readable.
    EXPECT_FLOAT_EQ(redOf("other_paint"), 0.1f);
    resources->folders.package.reset();
    // The manager would otherwise keep this package's materials after the test's folder is gone.
    manager().forgetPackage(package);
}

TEST_F(MaterialManagerGL, ASecondRequestCopiesTheCachedPrototypeWithoutReadingTheFile) {
    writeColoured(resourceMaterial("cached_oak"), "cached_oak", 0.4f, "Database/Textures/stone.webp");
    auto first = std::make_shared<Material>();
    // The first request reads the file and leaves a prototype under the name, which the next line
    // looks up.
    ASSERT_TRUE(manager().getMaterial("cached_oak", first));
    ASSERT_TRUE(manager().findMaterial("cached_oak"));

    // The file changes, even disappears: the prototype answers.
    std::filesystem::remove(resourceMaterial("cached_oak"));
    auto second = std::make_shared<Material>();
    // Opacity and filter are set before the request to show what a copy leaves alone: name,
    // textures and colours come from the prototype, these two stay with the receiver.
    second->setOpacity(0.5f);
    second->setFilter(1);
    ASSERT_TRUE(manager().getMaterial("cached_oak", second));
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getName(), "cached_oak");
    // The pointers are compared, so copies must share one texture object and not load or clone it
    // again.
    EXPECT_EQ(second->getTexture(0), first->getTexture(0));
    EXPECT_EQ(second->getDiffuseColor(), first->getDiffuseColor());
    EXPECT_FLOAT_EQ(second->getOpacity(), 0.5f) << "the receiver's own values stay";
    EXPECT_EQ(second->getFilter(), 1);
    EXPECT_TRUE(second->isTransparent());

    // A copy is the caller's own: changing it leaves the next copy alone.
    second->setDiffuseColor(Vector3<float>{0.0f, 0.0f, 0.0f});
    // The file is gone by now, so 0.4 can only come from the prototype. Had the second material
    // shared its colour with it, the red would be 0.
    EXPECT_FLOAT_EQ(redOf("cached_oak"), 0.4f);
}

TEST_F(MaterialManagerGL, AStoredTypeTwoStaysBlendedOnEveryCopy) {
    proto::engine3D::Material stored = storedMaterial("blended_glass");
    // mutable_uniforms(0) needs an existing element, so this relies on storedMaterial having added
    // the first uniforms entry.
    stored.mutable_uniforms(0)->set_transparency_type(2);
    engine3D::testing::writeMaterial(resourceMaterial("blended_glass"), stored);
    // Request 0 goes through the file and request 1 through the cached prototype; the type has to
    // survive both ways.
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        auto material = std::make_shared<Material>();
        ASSERT_TRUE(manager().getMaterial("blended_glass", material));
        EXPECT_EQ(material->getTransparencyType(), 2);
        EXPECT_TRUE(material->isTransparent());
    }
    EXPECT_TRUE(manager().findMaterial("blended_glass")->isTransparent());
}

TEST_F(MaterialManagerGL, AColourVariantIsBuiltOnItsBaseAndCachedUnderItsFullName) {
    writeColoured(importedMaterial("variant_wood"), "variant_wood", 0.6f, "Database/Textures/stone.webp");
    // The part after "_ovcol" is the overlay colour as six hex digits: ff is 255/255 = 1, 80 is
    // 128/255 and 00 is 0, which gives the vector expected below.
    const std::string name = "variant_wood_ovcolff8000colpic03contpic07";
    const std::size_t entries = manager().size();

    auto material = std::make_shared<Material>();
    ASSERT_TRUE(manager().getMaterial(name, material));
    EXPECT_EQ(material->getName(), name);
    EXPECT_EQ(material->getBaseName(), "variant_wood");
    EXPECT_EQ(material->getOverlayColor(), (Vector3<float>{1.0f, 128.0f / 255.0f, 0.0f}));
    // Red 0.6 is the base's own diffuse colour: the overlay is kept beside it and does not replace
    // it.
    EXPECT_FLOAT_EQ(material->getDiffuseColor().x, 0.6f);
    EXPECT_TRUE(material->getTexture(0));
    const std::shared_ptr<Material> prototype = manager().findMaterial(name);
    ASSERT_TRUE(prototype);
    EXPECT_EQ(prototype->getOverlayColor(), material->getOverlayColor());
    // The base read for a variant is not cached (imported-first searches cache nothing).
    EXPECT_FALSE(manager().findMaterial("variant_wood"));
    // Exactly one new entry, the variant, although two names were involved in building it.
    EXPECT_EQ(manager().size(), entries + 1);

    // The second request reads no file: the base is gone and the variant still comes.
    std::filesystem::remove(importedMaterial("variant_wood"));
    auto again = std::make_shared<Material>();
    ASSERT_TRUE(manager().getMaterial(name, again));
    // The overlay has to come back from the cached entry as well, not just the values taken from
    // the base.
    EXPECT_EQ(again->getOverlayColor(), material->getOverlayColor());
    EXPECT_EQ(again->getTexture(0), material->getTexture(0));
    EXPECT_EQ(manager().size(), entries + 1);

    // A suffix that does not read leaves the variant without overlay.
    writeColoured(resourceMaterial("variant_pine"), "variant_pine", 0.2f);
    auto unreadable = std::make_shared<Material>();
    // "zz" is not hexadecimal. The request still succeeds on the strength of the base, so a bad
    // suffix costs the overlay and not the material.
    ASSERT_TRUE(manager().getMaterial("variant_pine_ovcolzz8000colpic03contpic07", unreadable));
    EXPECT_FALSE(unreadable->hasOverlayColor());
}

TEST_F(MaterialManagerGL, AVariantOfAMissingBaseFailsAndCachesNothing) {
    const std::string name = "variant_nowhere_ovcolff8000colpic03contpic07";
    const std::size_t entries = manager().size();
    auto material = std::make_shared<Material>();
    // A name set beforehand shows that a failed request clears the receiver and does not leave it
    // as it was.
    material->setName("before");
    platform::ScopedLogCapture log;
    EXPECT_FALSE(manager().getMaterial(name, material));
    EXPECT_TRUE(log.contains(platform::kLogError, "Can't load material : \"" + name + "\""));
    EXPECT_TRUE(material->getName().empty());
    EXPECT_FALSE(material->hasOverlayColor());
    // A failure must leave no entry behind, or a later request would be answered from the cache
    // with an empty material.
    EXPECT_EQ(manager().size(), entries);
    EXPECT_FALSE(manager().findMaterial(name));

    // A plain missing name fails the same way.
    platform::ScopedLogCapture plain;
    EXPECT_FALSE(manager().getMaterial("nowhere_at_all", material));
    EXPECT_TRUE(plain.contains(platform::kLogError, "Can't load material : \"nowhere_at_all\""));
}

// If the key were cut at the first dot, both names would become "dotted" and the second request
// would return the first one's 0.1.
TEST_F(MaterialManagerGL, NamesThatDifferAfterTheirFirstDotAreTwoEntries) {
    writeColoured(resourceMaterial("dotted.b"), "dotted.b", 0.1f);
    writeColoured(resourceMaterial("dotted.c"), "dotted.c", 0.2f);
    EXPECT_FLOAT_EQ(redOf("dotted.b"), 0.1f);
    EXPECT_FLOAT_EQ(redOf("dotted.c"), 0.2f);
    // Asked again after the other name was loaded, so the second entry must not have overwritten
    // the first.
    EXPECT_FLOAT_EQ(redOf("dotted.b"), 0.1f);
    ASSERT_TRUE(manager().findMaterial("dotted.b"));
    ASSERT_TRUE(manager().findMaterial("dotted.c"));
    EXPECT_NE(manager().findMaterial("dotted.b"), manager().findMaterial("dotted.c"));
    EXPECT_FALSE(manager().findMaterial("dotted"));

    // A variant of a dotted base finds its prototype and overlay again under the same key.
    const std::string variant = "dotted.b_ovcol00ff00colpic01contpic02";
    auto material = std::make_shared<Material>();
    ASSERT_TRUE(manager().getMaterial(variant, material));
    EXPECT_EQ(material->getName(), variant);
    ASSERT_TRUE(manager().findMaterial(variant));
    auto again = std::make_shared<Material>();
    ASSERT_TRUE(manager().getMaterial(variant, again));
    // 00ff00 reads as 0, 1, 0. This second request is answered through the key, and the red of 0.1
    // on the next line shows the base was dotted.b and not dotted.c with its 0.2.
    EXPECT_EQ(again->getOverlayColor(), (Vector3<float>{0.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(again->getDiffuseColor().x, 0.1f);
}

TEST_F(MaterialManagerGL, WithoutTheNormalMapFeatureSlotOneStaysEmpty) {
    // Two names are needed because the prototype of the first is cached with its normal map and
    // would answer a repeat request whatever the flags say. writeColoured fills slot 0 alone, so a
    // texture in slot 1 was added while loading.
    for (const char* name : {"relief_on", "relief_off"})
        writeColoured(resourceMaterial(name), name, 0.5f, "Database/Textures/wood.webp");

    auto withMaps = std::make_shared<Material>();
    ASSERT_TRUE(manager().getMaterial("relief_on", withMaps));
    EXPECT_TRUE(withMaps->getTexture(1));

    // Replaces the flags set in SetUp, dropping normal maps. It must come before relief_off is
    // first read, since that read makes the prototype.
    engine->setFeatureFlags(RenderEngine::eFeatureLights);
    auto without = std::make_shared<Material>();
    ASSERT_TRUE(manager().getMaterial("relief_off", without));
    EXPECT_TRUE(without->getTexture(0));
    EXPECT_FALSE(without->getTexture(1));
    EXPECT_FALSE(manager().findMaterial("relief_off")->getTexture(1)) << "nor in the prototype";
}

TEST_F(MaterialManagerGL, NamesThatWouldLeaveTheirFolderAreRefused) {
    // Real files are put outside the material folder: "../secret" from there leads to this one. A
    // refusal then comes from the name and not from a file that happens to be absent.
    writeColoured(resources->data() + "/secret.mat", "secret", 0.9f);
    writeColoured(resources->root() + "/Materials/outside.mat", "outside", 0.9f);
    // Covers both kinds of slash, a bare ".." and an embedded zero character. The last string is
    // built with its length of 5 because the constructor without a length would stop at the zero
    // and give plain "oak".
    const std::vector<std::string> names = {"../secret",
                                            "sub/secret",
                                            "..\\secret",
                                            "a\\b",
                                            "../../Materials/outside",
                                            "..",
                                            std::string("oak\0x", 5)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto material = std::make_shared<Material>();
        material->setName("before");
        platform::ScopedLogCapture log;
        EXPECT_FALSE(manager().getMaterial(name, material));
        EXPECT_TRUE(material->getName().empty());
        // The capture is new for each name, so this means one error per refusal. It is checked
        // before the loadMaterial call below, whose own messages would otherwise be counted.
        EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
        // Called directly with a file name, loadMaterial must refuse the same names without
        // relying on getMaterial to have stopped them.
        EXPECT_FALSE(manager().loadMaterial(name + ".mat", material, true));
    }
}

TEST_F(MaterialManagerGL, APictureBecomesAnImportedMaterial) {
    const std::string picture = resources->root() + "/photo.webp";
    velmora_test::writeFile(picture, engine3D::testing::webpFile(2, 2, 5, 6, 7, std::nullopt));
    // The second argument may be a path: folder and extension are dropped, so
    // "Materials/photo.mat" gives the name "photo".
    std::shared_ptr<Material> material = manager().createMaterialFromTexture(picture, "Materials/photo.mat");
    ASSERT_TRUE(material->getTexture(0));
    EXPECT_TRUE(material->getTexture(0)->isImported());
    EXPECT_EQ(material->getName(), "photo");
    EXPECT_FALSE(manager().findMaterial("photo")) << "the caller saves it; it is not cached";

    // A picture that does not decode: the same material without a texture, and a WARNING.
    const std::string broken = resources->root() + "/broken.webp";
    // The file exists and starts like a WebP, so the failure happens in decoding and not in
    // opening.
    velmora_test::writeFile(broken, "RIFF....WEBPnot a picture");
    platform::ScopedLogCapture log;
    material->setOpacity(0.5f);
    // The material from the first half is passed in again, still holding its texture and name. The
    // checks below show that the call resets it: texture gone, diffuse white, ambient and specular
    // black.
    manager().createMaterialFromTexture(broken, "broken", material);
    EXPECT_FALSE(material->getTexture(0));
    EXPECT_EQ(material->getName(), "broken");
    EXPECT_EQ(material->getDiffuseColor(), (Vector4<float>{1, 1, 1, 1}));
    EXPECT_EQ(material->getAmbientColor(), (Vector3<float>{0, 0, 0}));
    EXPECT_EQ(material->getSpecularColor(), (Vector3<float>{0, 0, 0}));
    EXPECT_FLOAT_EQ(material->getShininess(), 0.0f);
    EXPECT_EQ(material->getShaderProgramAutoSelectionMask(), Material::kAuto3DMask);
    EXPECT_TRUE(log.contains(platform::kLogWarning, "Can't load texture : \"" + broken + "\""));

    // Saved and read back through the imported folder, the picture is found by file name.
    std::filesystem::copy_file(picture, resources->folders.importedTextures + "/photo.webp");
    // The picture was copied into the imported textures first, because the saved material finds it
    // there by file name. The path checked at the end is that copy, not the original in the root
    // folder.
    manager().createMaterialFromTexture(picture, "imported_photo", material);
    material->save(importedMaterial("imported_photo"));
    auto back = std::make_shared<Material>();
    ASSERT_TRUE(manager().getMaterial("imported_photo", back));
    ASSERT_TRUE(back->getTexture(0));
    EXPECT_EQ(back->getTexture(0)->getPath(), resources->folders.importedTextures + "/photo.webp");
}

TEST_F(MaterialManagerGL, AClosedProjectsMaterialsDoNotStandInForAnothers) {
    const std::string first = engine3D::testing::writePackage(
        resources->root() + "/first.vmr",
        {{"Materials/project_paint.mat", packageEntry("project_paint", 0.1f)}});
    const std::string second = engine3D::testing::writePackage(
        resources->root() + "/second.vmr",
        {{"Materials/project_paint.mat", packageEntry("project_paint", 0.2f)}});
    const std::string variant = "project_paint_ovcol0000ffcolpic00contpic00";

    resources->folders.package = first;
    EXPECT_FLOAT_EQ(redOf("project_paint"), 0.1f);
    // The variant is built on the package's material, so it has to be kept apart per package too;
    // its red shows which project's base it used.
    EXPECT_FLOAT_EQ(redOf(variant), 0.1f);
    EXPECT_FALSE(manager().findMaterial("project_paint")) << "not in the shared cache";
    // Counts the materials held for packages too: the paint and its variant are the 2 that go when
    // the package is forgotten.
    const std::size_t withFirst = manager().size();

    // The project closes and another opens: its own material of that name, and variants
    // built on it.
    manager().forgetPackage(first);
    EXPECT_EQ(manager().size(), withFirst - 2);
    resources->folders.package = second;
    EXPECT_FLOAT_EQ(redOf("project_paint"), 0.2f);
    EXPECT_FLOAT_EQ(redOf(variant), 0.2f);

    // Even when the first is not forgotten, the open project reads its own.
    resources->folders.package = first;
    // The first package was forgotten above, so it is read anew here. It then stays held while the
    // second is opened, which is the case this part is after.
    EXPECT_FLOAT_EQ(redOf("project_paint"), 0.1f);
    resources->folders.package = second;
    EXPECT_FLOAT_EQ(redOf("project_paint"), 0.2f);
    // Both are forgotten so that no materials of these temporary packages remain for later tests.
    manager().forgetPackage(first);
    manager().forgetPackage(second);
}

TEST_F(MaterialManagerGL, TheResourceLocatorLoadsMaterialsThroughTheEngine) {
    writeColoured(resourceMaterial("oak"), "oak", 0.35f, "Database/Textures/stone.webp");
    platform::ResourceLocator& locator = *resources->resources.locator;
    auto material = std::make_shared<Material>();
    platform::ScopedLogCapture log;
    EXPECT_FALSE(locator.loadMaterial("oak", material)) << "no loader registered";

    engine3D::EngineResourceLoader loader;
    // The locator is handed the address of a local object, so the pointer is cleared at the end of
    // the test, before the loader goes out of scope.
    locator.setResourceLoader(&loader);
    ASSERT_TRUE(locator.loadMaterial("oak", material));
    EXPECT_EQ(material->getName(), "oak");
    EXPECT_FLOAT_EQ(material->getDiffuseColor().x, 0.35f);
    ASSERT_TRUE(material->getTexture(0));
    EXPECT_EQ(material->getTexture(0)->getPath(), "/Database/Textures/stone.webp");

    std::vector<engine3D::Mesh*> meshes;
    // A mesh that cannot be loaded gives false and leaves the list empty, so a caller gets no
    // partial result.
    EXPECT_FALSE(locator.loadMesh("group", "Database/Models/chair.mod", meshes));
    EXPECT_TRUE(meshes.empty());
    EXPECT_FALSE(log.at(platform::kLogError).empty());
    locator.setResourceLoader(nullptr);
}

TEST_F(MaterialManagerGL, TheCacheIsDumpedAndForgetsAMaterialOnRequest) {
    auto added = std::make_shared<Material>();
    // The name is set before adding because addMaterial takes no key of its own: the material's
    // name is what it is found by.
    added->setName("dumped_one");
    manager().addMaterial(added);
    // The same object comes back, so addMaterial stores the material it is given, unlike
    // getMaterial, which fills a copy.
    EXPECT_EQ(manager().findMaterial("dumped_one"), added);

    platform::ScopedLogCapture log;
    manager().dumpMaterials();
    const std::string count = std::to_string(manager().size());
    const std::vector<platform::LogEntry> lines = log.at(platform::kLogInfo);
    // One line per entry plus the heading and the closing count. The size is read from the manager
    // because entries of earlier tests are dumped as well.
    ASSERT_EQ(lines.size(), manager().size() + 2);
    EXPECT_EQ(lines.front().text,
              "=============== MATERIALS (" + count + ") ==================================");
    EXPECT_EQ(lines.back().text, "==================== count = " + count + " ==========================");
    // The two references are the local pointer and the cache's own; the dump must not count one it
    // takes itself.
    EXPECT_TRUE(log.contains(platform::kLogInfo, "dumped_one refCount 2"));

    // Replacing an entry lets its material go; forgetting one erases it.
    auto replacement = std::make_shared<Material>();
    replacement->setName("dumped_one");
    std::weak_ptr<Material> replaced = added;
    // Drops the test's reference so that the cache holds the last one. Replacing the entry must
    // then destroy the material, which the weak pointer can observe without keeping it alive.
    added.reset();
    manager().addMaterial(replacement);
    EXPECT_TRUE(replaced.expired());
    // The cached material is named by its address here, not by its name.
    manager().forgetMaterial(replacement.get());
    EXPECT_FALSE(manager().findMaterial("dumped_one"));
}

TEST_F(MaterialManagerGL, EveryShippedMaterialLoadsWithItsTextures) {
    // The isolated folder is released before the shipped data is set up in its place. TearDown
    // resets the pointer again, which does nothing on an empty one.
    resources.reset();
    engine3D::testing::ResourceEnvironment shipped(VELMORA_DATA_DIR);
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VELMORA_DATA_DIR) + "/Materials"))
        if (entry.path().extension() == ".mat") names.push_back(entry.path().stem().string());
    ASSERT_FALSE(names.empty()) << "the build generates Data/Materials";

    // One capture spans the whole loop, so the check at the end covers the errors of all the
    // materials together.
    platform::ScopedLogCapture log;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto material = std::make_shared<Material>();
        ASSERT_TRUE(manager().getMaterial(name, material));
        EXPECT_EQ(material->getName(), name);
        ASSERT_TRUE(material->getTexture(0));
        // A normal map is expected exactly when a picture with the material's name and "_nm"
        // exists, so shipped materials without relief pass too. SetUp's flags still have normal
        // maps switched on.
        const bool relief = std::filesystem::exists(std::string(VELMORA_DATA_DIR) + "/Database/Textures/" +
                                                    name + "_nm.webp");
        EXPECT_EQ(material->hasTexture(1), relief);
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.at(platform::kLogError).empty()) << log.at(platform::kLogError).front().text;
}

} // namespace
