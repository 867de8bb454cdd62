/*
 * Hands out one shared texture per path and loads it on a miss. getTexture looks in the weak map
 * first, then saves the driver state, tries the compressed variant and the decoded image in that
 * order, and records the result only once the load has succeeded. Both load routes end in
 * applyAnisotropy, which relies on create() having left the new texture bound. Because the map
 * owns nothing, entries can expire in place, and lookup, removal and the dump each allow for that.
 */
#include "Engine3D/Render/TextureManager.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "Engine3D/Render/CompressedTextureDescription.h"
#include "Engine3D/Render/DriverQuirks.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Texture.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"

namespace engine3D {

namespace {

// Pops the driver's state when the load ends, whichever way it ends.
class StateScope {
public:
    StateScope() { RenderDriver::pushState(); }
    ~StateScope() { RenderDriver::popState(); }
    // A copied scope would pop the state a second time for a single push.
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;
};

std::string resolveResource(const std::string& path) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    return locator ? locator->getPath(path, true) : path;
}

// Quirk Q12: the extension string of the current context lists the anisotropy.
bool driverListsAnisotropy() {
    // glGetString returns null when no context is current, which counts as not listed. The test
    // below is a plain substring search.
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    return extensions &&
           std::strstr(reinterpret_cast<const char*>(extensions), quirks::kAnisotropicFilteringExtension);
}

} // namespace

TextureManager& TextureManager::getInstance() {
    // Never destroyed: textures held elsewhere may outlive every static.
    static TextureManager* instance = new TextureManager();
    return *instance;
}

std::shared_ptr<Texture> TextureManager::getTexture(const std::string& path, std::string_view contents,
                                                    int32_t minFilter, int32_t magFilter, int32_t wrap) {
    const auto found = mTextures.find(path);
    if (found != mTextures.end()) {
        // An entry whose texture has died fails to lock and counts as a miss; a successful load
        // below overwrites it.
        if (std::shared_ptr<Texture> live = found->second.lock()) return live;
    }

    // Declared before the texture, so after a failed load the texture is destroyed first and the
    // state is popped last.
    StateScope state;
    auto texture = std::make_shared<Texture>();
    if (!load(*texture, path, contents, minFilter > 1)) return nullptr;
    texture->setMinFilter(minFilter);
    texture->setWrapS(wrap);
    texture->setWrapT(wrap);
    texture->setMagFilter(magFilter);
    mTextures[path] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureManager::getTextureByName(const std::string& name, int32_t minFilter,
                                                          int32_t magFilter, int32_t wrap) {
    // The slash becomes part of the cache key: "sun.png" is stored as "/sun.png", and removePath
    // needs that same form.
    return getTexture("/" + name, std::string_view(), minFilter, magFilter, wrap);
}

bool TextureManager::load(Texture& texture, const std::string& path, std::string_view contents,
                          bool generateMipmaps) {
    // The compressed variant is found by path alone, so contents comes into play only after this
    // has failed.
    if (loadCompressed(texture, path, generateMipmaps)) return true;

    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    const std::unique_ptr<uint8_t[]> pixels =
        platform::ImageFile::loadImage(path, contents, width, height, hasAlpha, true);
    if (!pixels) return false;
    const bool alpha = hasAlpha != 0;
    // Widened before multiplying, so large images do not overflow int. A 256x128 image takes
    // 131,072 bytes with alpha and 98,304 without.
    const std::size_t byteCount =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (alpha ? 4 : 3);
    // The span only borrows the pixels, which are freed when this method returns.
    if (!texture.create(path, static_cast<uint64_t>(width), static_cast<uint64_t>(height), alpha,
                        alpha ? Texture::eFormatRGBA : Texture::eFormatRGB, 0,
                        std::span<const uint8_t>(pixels.get(), byteCount), generateMipmaps))
        return false;
    applyAnisotropy();
    return true;
}

// False is not final: load() goes on to decode the image into the same Texture object, whether no
// variant was found or create() refused it.
bool TextureManager::loadCompressed(Texture& texture, const std::string& path, bool generateMipmaps) {
    CompressedTextureDescription description;
    if (!RenderDriver::loadCompressedTexture(path, description)) return false;
    // Only the PVRTC formats have an upload path; create() refuses the others with an
    // ERROR, and the plain image is tried next.
    if (!texture.create(path, description.width, description.height, description.hasAlpha, description.format,
                        static_cast<int32_t>(description.mipmapCount),
                        std::span<const uint8_t>(description.data.get(), description.dataSize),
                        generateMipmaps))
        return false;
    applyAnisotropy();
    return true;
}

void TextureManager::applyAnisotropy() {
    // Tests whether an answer is stored, not what it is: a stored false is kept and the driver is
    // not asked again.
    if (!mAnisotropyAvailable) mAnisotropyAvailable = driverListsAnisotropy();
    // On the texture create() left bound.
    if (*mAnisotropyAvailable)
        GLEntryPoints::get().texParameterf(GL_TEXTURE_2D, quirks::kTextureMaxAnisotropy, mMaxAnisotropy);
}

bool TextureManager::exists(const std::string& path) const {
    // The suffix is added to the resolved path, so the variant is looked for beside the plain
    // file.
    const std::string resolved = resolveResource(path);
    return platform::FileHelper::exists(resolved) ||
           platform::FileHelper::exists(resolved + ".pvrtc1" + ".lzham");
}

void TextureManager::addTexture(const std::shared_ptr<Texture>& texture) {
    if (texture) mTextures[texture->getPath()] = texture;
}

void TextureManager::removeTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    const auto found = mTextures.find(texture->getPath());
    if (found == mTextures.end()) return;
    const std::shared_ptr<Texture> held = found->second.lock();
    if (!held || held == texture) mTextures.erase(found);
}

void TextureManager::removePath(const std::string& path) {
    // Holders keep their texture; the next getTexture for the path loads a second, separate
    // object.
    mTextures.erase(path);
}

void TextureManager::forgetDestroyed(const std::string& path) {
    const auto found = mTextures.find(path);
    // The shared count reaches zero before the destructor runs, so a dying texture's own entry
    // already reads as expired here.
    if (found != mTextures.end() && found->second.expired()) mTextures.erase(found);
}

void TextureManager::dumpTextures() const {
    VMR_LOG(platform::kLogDump, "================ TextureManager::dumpTextures =======================");
    for (const auto& [path, weak] : mTextures) {
        const std::shared_ptr<Texture> texture = weak.lock();
        if (!texture) {
            // Dead entries print a count of -1 and are still included in the total below.
            VMR_LOG_INFO("\t%s %dx%d refCount:%d", path.c_str(), 0, 0, -1);
            continue;
        }
        // The lock above is itself a holder, hence the subtraction: two materials give a use_count
        // of 3 and print 2.
        VMR_LOG_INFO("\t%s %dx%d refCount:%d", path.c_str(), static_cast<int>(texture->getWidth()),
                     static_cast<int>(texture->getHeight()), static_cast<int>(texture.use_count()) - 1);
    }
    VMR_LOG(platform::kLogDump,
            "================= Count: %d =======================", static_cast<int>(mTextures.size()));
}

} // namespace engine3D
