#pragma once
// The process-wide cache of fonts by name and size: text entities and materials ask it
// for a font, and every request for the same name and size gets the same font, whatever
// scale it asks for (the first request's scale sizes the atlas cells). The key is the
// name, "-", and the size printed with "%f" ("HelveticaNeue-Medium-12.000000"); it keeps
// the name asked for, even when the font table draws it with another file.
//
// One instance, created on first use, never destroyed; it owns its fonts and never drops
// one. Main thread, with the engine's GL context current (a new font makes its atlas).

#include <map>
#include <memory>
#include <string>

namespace engine3D {

class FontLinux;

class FontCache {
public:
    static FontCache& getInstance();

    // The font under the key of (name, size), made with `scale` when there is none.
    FontLinux* getFont(const std::string& name, float size, float scale);
    static std::string makeKey(const std::string& name, float size);

private:
    FontCache() = default;

    std::map<std::string, std::unique_ptr<FontLinux>> mFonts;
};

} // namespace engine3D
