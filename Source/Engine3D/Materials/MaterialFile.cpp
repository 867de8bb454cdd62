// The material file (".mat"): a serialised proto::engine3D::Material, nothing before or
// after it. Stored files come from outside the program (a project package from another
// machine, the imported-materials folder), so every name they hold is checked before it
// becomes a path: a texture name must stay inside its folder, an imported texture keeps
// only its file name, and a program is accepted only as a pair of shipped shader files.
#include <optional>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialFiles.h"
#include "Engine3D/Materials/ProjectFolders.h"
#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Engine3D/engine3D.pb.h"
#include "Math/MathProto.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/StringHelper.h"

namespace engine3D {

namespace {

// Texture manager indices: trilinear minification, linear magnification, repeat.
constexpr int32_t kMinTrilinear = 5;
constexpr int32_t kMagLinear = 0;
constexpr int32_t kWrapRepeat = 1;

// The resource folder; nothing without a resource locator, when no texture or shader
// name can be resolved under it.
std::optional<std::string> resourceFolder() {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    if (!locator) return std::nullopt;
    return locator->getResourceFolder();
}

// A stored name with folders ("Database/Textures/wood.webp") that may be joined to a
// folder or an entry prefix: relative, without a ".." component or NUL, and without "\",
// which another system reads as a separator.
bool isStoredRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// The resource file of a stored texture name, or nothing when the name leaves the
// resource folder (also through a link) or no file, plain or GPU-compressed, is there.
bool resourceTextureExists(const std::string& name) {
    const std::optional<std::string> root = resourceFolder();
    if (!root || !isStoredRelativeName(name)) return false;
    const std::optional<std::string> path = platform::containedPath(*root, name);
    if (!path) return false;
    return platform::FileHelper::exists(*path) || platform::FileHelper::exists(*path + ".pvrtc1.lzham") ||
           platform::FileHelper::exists(*path + ".pvrtc1");
}

std::shared_ptr<Texture> requestTexture(const std::string& path, std::string_view data = std::string_view()) {
    return TextureManager::getInstance().getTexture(path, data, kMinTrilinear, kMagLinear, kWrapRepeat);
}

// The name a texture is stored under: the file name of an imported picture, otherwise its
// path relative to the resource folder.
std::string storedTextureName(const Texture& texture) {
    const std::string& path = texture.getPath();
    if (texture.isImported()) return std::string(MaterialFiles::fileName(path));
    std::string relative = path;
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    const std::string root = locator ? locator->getPath(std::string(), false) : std::string();
    if (!root.empty()) {
        const std::size_t at = relative.find(root);
        if (at != std::string::npos) relative.erase(0, at + root.size());
    }
    if (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
    return relative;
}

// A shader file name accepted from a stored program: a plain file name of a file shipped
// in the resources' Shader folder.
bool isShippedShader(const std::string& fileName) {
    const std::optional<std::string> root = resourceFolder();
    if (!root || !MaterialFiles::isPlainFileName(fileName)) return false;
    const std::optional<std::string> path = platform::containedPath(*root, "Shader/" + fileName);
    return path && platform::FileHelper::exists(*path) && !platform::FileHelper::isDirectory(*path);
}

} // namespace

// ---- Writing ----

void Material::toProto(proto::engine3D::Material& message) const {
    message.Clear();
    message.set_name(mName);
    proto::engine3D::MaterialUniforms* uniforms = message.add_uniforms();
    for (const std::shared_ptr<Texture>& texture : mState.textures) {
        proto::engine3D::TextureSlot* slot = uniforms->add_texture_slots();
        if (!texture) {
            slot->set_texture_name(std::string());
            continue;
        }
        slot->set_texture_name(storedTextureName(*texture));
        slot->set_imported(texture->isImported());
    }
    math::toProto(mState.diffuseColor, uniforms->mutable_diffuse_color());
    math::toProto(mState.specularColor, uniforms->mutable_specular_color());
    math::toProto(mState.ambientColor, uniforms->mutable_ambient_color());
    math::toProto(mState.overlayColor, uniforms->mutable_overlay_color());
    uniforms->set_shininess(mState.shininess);
    uniforms->set_filter(mState.filter);
    uniforms->set_shader_program_auto_selection_mask(mState.shaderProgramAutoSelectionMask);
    const ShaderProgram* program = mState.shaderProgram;
    if (program && mState.shaderProgramAutoSelectionMask == 0) {
        proto::engine3D::ShaderProgram* stored = uniforms->mutable_shader_program();
        stored->set_vertex_shader_path(program->getVertexShader() ? program->getVertexShader()->getPath()
                                                                  : std::string());
        stored->set_fragment_shader_path(
            program->getFragmentShader() ? program->getFragmentShader()->getPath() : std::string());
    }
    uniforms->set_render_type(mState.renderType);
    uniforms->set_transparency_type(mState.transparencyType);
    uniforms->set_double_sided(mState.doubleSided);
}

void Material::save(const std::string& path) const {
    proto::engine3D::Material message;
    toProto(message);
    std::string bytes;
    if (!message.SerializeToString(&bytes) || !platform::AtomicFileWriter::write(path, bytes, 0644))
        VMR_LOG_ERROR("Can't save material : \"%s\" in file : \"%s\"", mName.c_str(), path.c_str());
}

// ---- Reading ----

bool Material::load(const std::string& path, const std::string& data) {
    std::string bytes;
    const std::string* source = &data;
    if (data.empty()) {
        const MaterialFiles::ReadResult read =
            MaterialFiles::readFile(path, MaterialFiles::kMaxMaterialFileSize, bytes);
        if (read == MaterialFiles::ReadResult::kMissing) return false;
        if (read == MaterialFiles::ReadResult::kTooLarge) {
            VMR_LOG_ERROR("Material file : \"%s\" is larger than %llu bytes; not read", path.c_str(),
                          static_cast<unsigned long long>(MaterialFiles::kMaxMaterialFileSize));
            return false;
        }
        source = &bytes;
    } else if (data.size() > MaterialFiles::kMaxMaterialFileSize) {
        VMR_LOG_ERROR("Material file : \"%s\" is larger than %llu bytes; not read", path.c_str(),
                      static_cast<unsigned long long>(MaterialFiles::kMaxMaterialFileSize));
        return false;
    }
    proto::engine3D::Material message;
    if (!message.ParseFromString(*source)) return false;
    fromProto(message);
    return true;
}

void Material::fromProto(const proto::engine3D::Material& message) {
    mName = message.name();
    mBaseName = message.name();
    if (message.uniforms_size() == 0) {
        VMR_LOG_ERROR("Material appear to be empty");
        return;
    }
    const proto::engine3D::MaterialUniforms& uniforms = message.uniforms(0);

    applyStoredTextures(uniforms);

    // Colours as stored, without clamping; an absent colour reads as zeros.
    mState.diffuseColor = math::fromProto(uniforms.diffuse_color());
    mState.specularColor = math::fromProto(uniforms.specular_color());
    if (uniforms.has_overlay_color()) mState.overlayColor = math::fromProto(uniforms.overlay_color());

    mState.shininess = uniforms.shininess();
    int32_t filter = uniforms.filter();
    if (filter < eFilterNone || filter > eFilterNoLightAttenuation) {
        VMR_LOG_WARNING("Material \"%s\": filter %d is none of 0, 1 and 2; 0 is used", mName.c_str(), filter);
        filter = eFilterNone;
    }
    mState.filter = filter;
    mState.shaderProgramAutoSelectionMask = uniforms.shader_program_auto_selection_mask();
    mState.shaderProgramDirty = 1;

    applyStoredProgram(uniforms);

    mState.renderType = uniforms.has_render_type() ? uniforms.render_type() : 0;
    applyStoredTransparency(uniforms);
    mState.doubleSided = uniforms.has_double_sided() && uniforms.double_sided();
    mState.hashDirty = 1;
}

void Material::applyStoredTextures(const proto::engine3D::MaterialUniforms& uniforms) {
    const int count = std::min(uniforms.texture_slots_size(), kTextureSlotCount);
    const ProjectFolders* projects = ProjectFolders::getInstance();
    for (int i = 0; i < count; ++i) {
        const proto::engine3D::TextureSlot& slot = uniforms.texture_slots(i);
        const std::string& name = slot.texture_name();
        if (name.empty()) {
            setTexture(i, nullptr);
            continue;
        }

        std::shared_ptr<Texture> texture;
        std::string texturePath = "/" + name;
        bool refused = false;
        if (slot.has_imported() && slot.imported()) {
            // An imported picture is looked for by its file name alone: in the imported
            // folder, else as the entry "Textures/<name>" of the open project's package.
            const std::string folder = projects ? projects->getImportedTexturesPath() : std::string();
            const std::string fileName(MaterialFiles::fileName(name));
            texturePath = folder + "/" + fileName;
            std::optional<std::string> inFolder;
            if (!folder.empty()) {
                inFolder = platform::containedPath(folder, fileName);
                refused = !inFolder;
            }
            const std::optional<std::string> package =
                projects ? projects->getCurrentPackagePath() : std::optional<std::string>();
            if (!(inFolder && platform::FileHelper::exists(*inFolder)) && package) {
                const std::string entry = "Textures/" + name;
                std::string bytes;
                if (!isStoredRelativeName(name))
                    refused = true;
                else if (platform::FileHelper::readFileFromArchive(*package, entry, bytes, true))
                    texture = requestTexture(*package + "/" + entry, bytes);
            }
            if (!texture && inFolder) texture = requestTexture(*inFolder);
        } else if (!resourceTextureExists(name)) {
            const std::optional<std::string> root = resourceFolder();
            refused = !isStoredRelativeName(name) || (root && !platform::containedPath(*root, name));
        } else {
            texture = requestTexture(texturePath);
        }

        if (!texture) {
            if (refused)
                VMR_LOG_ERROR("Material \"%s\": texture name \"%s\" leaves its folder; refused",
                              mName.c_str(), name.c_str());
            else
                VMR_LOG_ERROR("Can't load texture : \"%s\"", texturePath.c_str());
            setTexture(i, nullptr);
            continue;
        }
        if (slot.has_imported()) texture->setImported(slot.imported());
        setTexture(i, texture);

        // A normal map beside the diffuse map goes to the next slot, whose stored entry is
        // then passed over; none fits after slot 7.
        const std::string normalMapPath =
            utilities::StringHelper::replaceAll(texturePath, ".webp", "_nm.webp");
        if (normalMapPath == texturePath || !TextureManager::getInstance().exists(normalMapPath)) continue;
        std::shared_ptr<Texture> normalMap = requestTexture(normalMapPath);
        if (normalMap && i <= kTextureSlotCount - 2) {
            ++i;
            setTexture(i, normalMap);
        }
    }
}

void Material::applyStoredProgram(const proto::engine3D::MaterialUniforms& uniforms) {
    if (mState.shaderProgramAutoSelectionMask != 0 || !uniforms.has_shader_program()) return;
    // Only the file names of the stored paths count, and only shipped shaders are
    // compiled: a material from outside never names a file to compile.
    const proto::engine3D::ShaderProgram& stored = uniforms.shader_program();
    const std::string vertex(MaterialFiles::fileName(stored.vertex_shader_path()));
    const std::string fragment(MaterialFiles::fileName(stored.fragment_shader_path()));
    if (!isShippedShader(vertex) || !isShippedShader(fragment)) {
        VMR_LOG_WARNING(
            "Material \"%s\": shader program \"%s\" + \"%s\" is not shipped; drawn with \"auto 3D\"",
            mName.c_str(), stored.vertex_shader_path().c_str(), stored.fragment_shader_path().c_str());
        mState.shaderProgramAutoSelectionMask = kAuto3DMask;
        markProgramDirty();
        return;
    }
    ShaderProgram* program =
        ShaderProgramManager::getInstance().loadProgram("Shader/" + vertex, "Shader/" + fragment);
    replaceProgram(program, program != nullptr);
}

void Material::applyStoredTransparency(const proto::engine3D::MaterialUniforms& uniforms) {
    int32_t type = eTransparencyByColour;
    if (uniforms.has_transparency_type()) {
        type = uniforms.transparency_type();
    } else if (mState.transparencyType == eTransparencyAllOrNothing) {
        type = eTransparencyAllOrNothing;
    } else if (mState.transparencyType == eTransparencyAlwaysBlended || mState.diffuseColor.w < 1.0f ||
               mState.opacity < 1.0f) {
        type = eTransparencyAlwaysBlended;
    } else if (mState.textures[0]) {
        type = mState.textures[0]->hasAlpha() ? eTransparencyAlwaysBlended : eTransparencyByColour;
    }
    if (type != mState.transparencyType) {
        mState.transparencyType = type;
        mState.shaderProgramDirty = 1;
    }
    // Judged with the type the material now has, so that a stored type 2 is blended.
    applyTransparencyRule();
}

} // namespace engine3D
