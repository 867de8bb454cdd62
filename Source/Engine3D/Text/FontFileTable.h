#pragma once
// Which installed font file draws a font name the application asks for. The names are
// those of the fonts the interface and the views were designed with; each maps to one of
// the DejaVu files the system's fonts-dejavu-core package installs, found through
// fontconfig's list of installed fonts. A name the table lacks is drawn with DejaVu Sans,
// with one WARNING per name.
//
// Stateless apart from what it has found; main thread.

#include <string>

namespace engine3D {

class FontFileTable {
public:
    // The file drawn for names the table lacks.
    static constexpr const char* kDefaultFile = "DejaVuSans.ttf";

    // The file name (no folder) the table gives `name`; kDefaultFile for an unknown name.
    static std::string fileNameFor(const std::string& name);
    // The full path of the installed file for `name`; empty, with an ERROR, when that
    // file is not installed.
    static std::string pathFor(const std::string& name);
};

} // namespace engine3D
