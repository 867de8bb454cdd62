#include "Engine3D/Text/FontCache.h"

#include <cstdio>

#include "Engine3D/Text/FontLinux.h"

namespace engine3D {

FontCache& FontCache::getInstance() {
    // Never destroyed: fonts and their textures are held until the process ends.
    static FontCache* instance = new FontCache();
    return *instance;
}

std::string FontCache::makeKey(const std::string& name, float size) {
    char number[64];
    std::snprintf(number, sizeof number, "%f", static_cast<double>(size));
    return name + "-" + number;
}

FontLinux* FontCache::getFont(const std::string& name, float size, float scale) {
    std::unique_ptr<FontLinux>& font = mFonts[makeKey(name, size)];
    if (!font) font = std::make_unique<FontLinux>(name, size, scale);
    return font.get();
}

} // namespace engine3D
