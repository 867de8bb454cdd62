#pragma once
// Shared pieces of the material tests: a fake of the projects' folders, a resource folder
// holding a small fixed set of pictures and the shipped colour shaders, stored material
// messages built field by field, and project packages written as zip files.
//
// The texture manager and the material manager are process-wide and keep what they
// loaded, so every test writes the same pictures under the same names (a texture cached
// by an earlier test is then the same picture) and names its materials after itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine3D/Materials/ProjectFolders.h"
#include "Engine3D/engine3D.pb.h"
#include "GLTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace engine3D::testing {

// The projects' folders as a test sets them; registered while it lives.
class FakeProjectFolders : public ProjectFolders {
public:
    FakeProjectFolders() { ProjectFolders::setInstance(this); }
    ~FakeProjectFolders() override { ProjectFolders::setInstance(nullptr); }
    FakeProjectFolders(const FakeProjectFolders&) = delete;
    FakeProjectFolders& operator=(const FakeProjectFolders&) = delete;

    std::string getImportedTexturesPath() const override { return importedTextures; }
    std::string getImportedMaterialsPath() const override { return importedMaterials; }
    std::optional<std::string> getCurrentPackagePath() const override { return package; }

    std::string importedTextures;
    std::string importedMaterials;
    std::optional<std::string> package;
};

// A WebP picture of one colour: with an alpha channel (RGBA, alpha below 255) or without.
inline std::string webpFile(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                            std::optional<uint8_t> alpha) {
    const platform::ImageLayout layout = alpha ? platform::ImageLayout::kRGBA : platform::ImageLayout::kRGB;
    platform::Image image(width, height, layout, platform::Image::kUninitialised);
    const int channels = alpha ? 4 : 3;
    uint8_t* pixels = image.data();
    for (int i = 0; i < width * height; ++i) {
        pixels[i * channels + 0] = r;
        pixels[i * channels + 1] = g;
        pixels[i * channels + 2] = b;
        if (alpha) pixels[i * channels + 3] = *alpha;
    }
    std::vector<uint8_t> bytes;
    platform::ImageEncoder::encodeWebp(image, 100, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The resource folder of a material test and the folders of the user's projects:
// - Database/Textures/wood.webp (opaque) with wood_nm.webp beside it, glass.webp (with
//   alpha), stone.webp (opaque, no normal map);
// - Shader/DiffuseColor.vsh and .fsh copied from the shipped data;
// - imported-textures and imported-materials folders under the test folder.
class MaterialResources {
public:
    MaterialResources() {
        resources.writeData("Database/Textures/wood.webp", webpFile(4, 4, 150, 100, 50, std::nullopt));
        resources.writeData("Database/Textures/wood_nm.webp", webpFile(4, 4, 128, 128, 255, std::nullopt));
        resources.writeData("Database/Textures/glass.webp", webpFile(4, 4, 200, 220, 255, uint8_t{128}));
        resources.writeData("Database/Textures/stone.webp", webpFile(4, 4, 90, 90, 90, std::nullopt));
        for (const char* shader : {"Shader/DiffuseColor.vsh", "Shader/DiffuseColor.fsh"})
            resources.writeData(shader, velmora_test::readFile(std::string(VELMORA_DATA_DIR) + "/" + shader));
        folders.importedTextures = root() + "/ImportedTextures";
        folders.importedMaterials = root() + "/ImportedTextures/Materials";
        std::filesystem::create_directories(folders.importedMaterials);
    }

    // The test's own folder (outside the resources).
    std::string root() const { return resources.isolated.root.path(); }
    std::string data() const { return resources.data; }

    ResourceEnvironment resources;
    FakeProjectFolders folders;
};

// A stored material: the name and one uniforms entry with eight empty slots, an opaque
// white diffuse colour and the automatic program; tests change what they look at.
inline proto::engine3D::Material storedMaterial(const std::string& name) {
    proto::engine3D::Material message;
    message.set_name(name);
    proto::engine3D::MaterialUniforms* uniforms = message.add_uniforms();
    for (int slot = 0; slot < 8; ++slot) uniforms->add_texture_slots()->set_texture_name("");
    proto::math::Vector4f* diffuse = uniforms->mutable_diffuse_color();
    diffuse->set_x(1.0f);
    diffuse->set_y(1.0f);
    diffuse->set_z(1.0f);
    diffuse->set_w(1.0f);
    uniforms->set_shader_program_auto_selection_mask(30);
    return message;
}

inline void setDiffuse(proto::engine3D::Material& message, float r, float g, float b, float a = 1.0f) {
    proto::math::Vector4f* diffuse = message.mutable_uniforms(0)->mutable_diffuse_color();
    diffuse->set_x(r);
    diffuse->set_y(g);
    diffuse->set_z(b);
    diffuse->set_w(a);
}

inline void setSlot(proto::engine3D::Material& message, int slot, const std::string& name,
                    std::optional<bool> imported = std::nullopt) {
    proto::engine3D::TextureSlot* stored = message.mutable_uniforms(0)->mutable_texture_slots(slot);
    stored->set_texture_name(name);
    if (imported) stored->set_imported(*imported);
}

inline std::string bytesOf(const proto::engine3D::Material& message) {
    std::string bytes;
    message.SerializeToString(&bytes);
    return bytes;
}

inline void writeMaterial(const std::string& path, const proto::engine3D::Material& message) {
    velmora_test::writeFile(path, bytesOf(message));
}

// A project package (a zip file) holding the entries given as (name, bytes).
inline std::string writePackage(const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [name, bytes] : entries)
        EXPECT_TRUE(platform::FileHelper::writeFileInArchive(path, name, bytes, true, true)) << name;
    return path;
}

} // namespace engine3D::testing
