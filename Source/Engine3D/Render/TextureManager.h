#pragma once
// The process-wide cache that turns a texture path into a shared Texture. It holds weak
// references only: a texture lives while a material, atlas or effect holds it, and a
// second request for its path meanwhile returns the same object. Loading prefers the
// GPU-compressed variant ("<path>.pvrtc1.lzham", else "<path>.pvrtc1", read by the
// render driver) and falls back to decoding the image file itself; both paths are
// resolved through the resource locator.
//
// One instance, created on first use and never destroyed. Main thread, with the engine's
// GL context current; loading is synchronous.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine3D {

class Texture;

class TextureManager {
public:
    static TextureManager& getInstance();

    // The live texture under `path`, else a new one loaded from the path (or from
    // `contents`, the encoded image bytes, when not empty), with mipmaps generated when
    // the minification index is above 1, then the filters and wraps set. An existing
    // texture keeps its own filters. Empty when loading fails: the loader has logged why
    // and the cache is unchanged. The GL state is the caller's again on every path.
    std::shared_ptr<Texture> getTexture(const std::string& path, std::string_view contents, int32_t minFilter,
                                        int32_t magFilter, int32_t wrap);
    // getTexture of "/" + name, without contents (sky and lens-flare sprites).
    std::shared_ptr<Texture> getTextureByName(const std::string& name, int32_t minFilter, int32_t magFilter,
                                              int32_t wrap);
    // Whether the path's file, or its ".pvrtc1.lzham" variant, exists under the resources.
    bool exists(const std::string& path) const;

    // Stores a weak reference under the texture's path, replacing any entry there.
    void addTexture(const std::shared_ptr<Texture>& texture);
    // Erases the entry of the texture's path when it refers to that texture (or to none
    // that lives any more).
    void removeTexture(const std::shared_ptr<Texture>& texture);
    // Erases the entry of the path, whatever it refers to.
    void removePath(const std::string& path);
    // Logs the cache: a DUMP banner, one INFO line per entry ("\t<path> <w>x<h>
    // refCount:<holders other than the dump>"), a DUMP line with the count.
    void dumpTextures() const;

    // Entries in the cache.
    std::size_t size() const { return mTextures.size(); }
    // The maximum anisotropy given to every loaded texture.
    float getMaxAnisotropy() const { return mMaxAnisotropy; }
    // Whether the driver takes the anisotropy (GL_EXT_texture_filter_anisotropic listed).
    // Read from the driver's extension string at the first load unless set here; nullopt
    // asks the driver again (a new context, or a test that ran a driver without it).
    void setAnisotropyAvailable(std::optional<bool> available) { mAnisotropyAvailable = available; }

    // Called by a texture's destructor: erases the entry of its path when that entry no
    // longer refers to a live texture (another texture may have taken the path since).
    void forgetDestroyed(const std::string& path);

private:
    TextureManager() = default;
    bool load(Texture& texture, const std::string& path, std::string_view contents, bool generateMipmaps);
    bool loadCompressed(Texture& texture, const std::string& path, bool generateMipmaps);
    void applyAnisotropy();

    std::map<std::string, std::weak_ptr<Texture>> mTextures;
    float mMaxAnisotropy = 1.0f;
    std::optional<bool> mAnisotropyAvailable;
};

} // namespace engine3D
