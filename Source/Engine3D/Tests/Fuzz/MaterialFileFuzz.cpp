// Feeds arbitrary bytes to the material file loader as a ".mat" file from outside, on a
// headless GL context (the textures and programs it names are really made), over a
// resource folder that holds a few pictures (one with a normal map beside it, one with
// alpha), a shipped shader pair, an imported picture and an open project's package.
// Whatever the bytes hold, the loaded material must keep its invariants (texture count
// and key, the transparency rule, a filter the shaders know) and save to a file that
// loads back to the same uniform state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/ProjectFolders.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace {

std::string webp(uint8_t grey, std::optional<uint8_t> alpha) {
    const platform::ImageLayout layout = alpha ? platform::ImageLayout::kRGBA : platform::ImageLayout::kRGB;
    platform::Image image(2, 2, layout, platform::Image::kZeroed);
    const int channels = alpha ? 4 : 3;
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) image.data()[i * channels + c] = grey;
        if (alpha) image.data()[i * channels + 3] = *alpha;
    }
    std::vector<uint8_t> bytes;
    platform::ImageEncoder::encodeWebp(image, 100, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class Folders : public engine3D::ProjectFolders {
public:
    std::string getImportedTexturesPath() const override { return imported; }
    std::string getImportedMaterialsPath() const override { return imported + "/Materials"; }
    std::optional<std::string> getCurrentPackagePath() const override { return package; }

    std::string imported;
    std::string package;
};

// The world the loader runs in, made once for the process and kept to its end (the
// engine's process-wide GL objects belong to the context).
bool setUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-material-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    const std::string root = pattern;
    const std::string data = root + "/Data";
    const auto write = [](const std::string& path, const std::string& bytes) {
        return platform::FileHelper::saveFile(path, bytes);
    };
    write(data + "/Database/Textures/wood.webp", webp(120, std::nullopt));
    write(data + "/Database/Textures/wood_nm.webp", webp(128, std::nullopt));
    write(data + "/Database/Textures/glass.webp", webp(200, uint8_t{100}));
    write(data + "/Shader/Fuzz.vsh", "#version 300 es\nin vec3 in_position3D;\n"
                                     "void main() { gl_Position = vec4(in_position3D, 1.0); }\n");
    write(data + "/Shader/Fuzz.fsh", "#version 300 es\nprecision mediump float;\nout vec4 colour;\n"
                                     "void main() { colour = vec4(1.0); }\n");
    auto* folders = new Folders();
    folders->imported = root + "/ImportedTextures";
    folders->package = root + "/project.vmr";
    write(folders->imported + "/photo.webp", webp(60, std::nullopt));
    platform::FileHelper::writeFileInArchive(folders->package, "Textures/pkg.webp", webp(30, uint8_t{200}),
                                             true, false);
    engine3D::ProjectFolders::setInstance(folders);

    ::setenv("VELMORA_DATA_PATH", data.c_str(), 1);
    ::setenv("VELMORA_TEMP_PATH", (root + "/tmp").c_str(), 1);
    new platform::PlatformSpecificationsLinux();
    new platform::ResourceLocator();
    std::string whyNot;
    static platform::HeadlessGLContext* context =
        platform::HeadlessGLContext::create(64, 64, &whyNot).release();
    if (!context) {
        std::fprintf(stderr, "No headless OpenGL ES 3 context: %s\n", whyNot.c_str());
        return false;
    }
    engine3D::RenderDriver::initialize();
    auto* engine = new engine3D::RenderEngine();
    engine->setFeatureFlags(engine3D::RenderEngine::eFeatureNormalMaps);
    return true;
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void checkInvariants(const engine3D::Material& material) {
    uint64_t count = 0;
    uint64_t key = 0;
    for (int slot = 0; slot < engine3D::Material::kTextureSlotCount; ++slot) {
        if (const std::shared_ptr<engine3D::Texture>& texture = material.getTexture(slot)) {
            ++count;
            key += static_cast<uint64_t>(reinterpret_cast<uintptr_t>(texture.get()));
        }
    }
    check(count == material.getTextureCount() && key == material.getTexturesKey());
    const std::shared_ptr<engine3D::Texture>& diffuse = material.getDiffuseTexture();
    check(material.isTransparent() == (material.getTransparencyType() == 2 ||
                                       material.getDiffuseColor().w < 1.0f || material.getOpacity() < 1.0f ||
                                       (diffuse && diffuse->hasAlpha())));
    check(material.getFilter() >= 0 && material.getFilter() <= 2);
}

// Stored materials that reach every branch of the loader: the fuzzer starts from them
// when its corpus is empty (random bytes seldom name a picture that exists).
std::vector<std::string> seeds() {
    std::vector<proto::engine3D::Material> messages;
    const auto material = [&messages](const std::string& name) -> proto::engine3D::MaterialUniforms& {
        proto::engine3D::Material& message = messages.emplace_back();
        message.set_name(name);
        proto::engine3D::MaterialUniforms* uniforms = message.add_uniforms();
        for (int slot = 0; slot < 8; ++slot) uniforms->add_texture_slots()->set_texture_name("");
        return *uniforms;
    };
    proto::engine3D::MaterialUniforms& textured = material("textured");
    textured.mutable_texture_slots(0)->set_texture_name("Database/Textures/wood.webp");
    textured.mutable_texture_slots(2)->set_texture_name("Database/Textures/glass.webp");
    textured.mutable_texture_slots(3)->set_texture_name("photo.webp");
    textured.mutable_texture_slots(3)->set_imported(true);
    textured.mutable_texture_slots(4)->set_texture_name("pkg.webp");
    textured.mutable_texture_slots(4)->set_imported(true);
    textured.mutable_texture_slots(7)->set_texture_name("Database/Textures/wood.webp");
    textured.set_shader_program_auto_selection_mask(30);
    textured.set_transparency_type(1);

    proto::engine3D::MaterialUniforms& program = material("program");
    program.mutable_shader_program()->set_vertex_shader_path("Shader/Fuzz.vsh");
    program.mutable_shader_program()->set_fragment_shader_path("/elsewhere/Fuzz.fsh");
    program.set_filter(7);
    program.mutable_diffuse_color()->set_x(1.0f);
    program.mutable_diffuse_color()->set_y(1.0f);
    program.mutable_diffuse_color()->set_z(1.0f);
    program.mutable_diffuse_color()->set_w(0.5f);

    proto::engine3D::MaterialUniforms& derived = material("derived");
    derived.mutable_texture_slots(0)->set_texture_name("Database/Textures/glass.webp");
    derived.mutable_overlay_color()->set_x(1.0f);
    derived.mutable_overlay_color()->set_y(0.5f);
    derived.mutable_overlay_color()->set_z(0.0f);

    messages.emplace_back().set_name("bare");

    std::vector<std::string> out;
    for (const proto::engine3D::Material& message : messages) out.push_back(message.SerializeAsString());
    return out;
}

} // namespace

// Writes the seeds into an empty corpus folder named on the command line.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        std::error_code error;
        if (argument.empty() || argument.front() == '-' || !std::filesystem::is_directory(argument, error) ||
            !std::filesystem::is_empty(argument, error))
            continue;
        int index = 0;
        for (const std::string& seed : seeds())
            platform::FileHelper::saveFile(argument + "/seed-" + std::to_string(index++), seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    if (!ready) std::abort();
    if (size == 0) return 0; // empty data means "read the file at the path"
    platform::ScopedLogCapture quiet;

    auto loaded = std::make_shared<engine3D::Material>();
    if (!loaded->load("fuzz.mat", std::string(reinterpret_cast<const char*>(data), size))) return 0;
    checkInvariants(*loaded);

    proto::engine3D::Material saved;
    loaded->toProto(saved);
    auto again = std::make_shared<engine3D::Material>();
    again->fromProto(saved);
    checkInvariants(*again);
    check(again->getName() == loaded->getName());
    check(again->hasSameUniforms(*loaded));
    return 0;
}
