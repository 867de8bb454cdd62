#pragma once
// The names the scene exporter writes into the export scene: Assimp keeps a name in a
// fixed buffer of 1024 bytes, and the material file takes material and texture names on
// lines of their own. Plain functions, any thread.

#include <cstddef>
#include <string>

namespace core::exportnames {

// Assimp's fixed name buffer, its terminating zero included: node and mesh names of this
// length or more are not stored at all, material and texture names are cut to fit.
constexpr std::size_t kMaxNameLength = 1024;

// Material and texture names come from outside (imported textures, projects of other
// people): control characters (CR, LF and the rest below 0x20) become "_", so that a
// name cannot add lines to the material file.
inline std::string cleaned(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    return name;
}

// `name` cut to the length Assimp can store.
inline std::string fitted(const std::string& name) {
    return name.size() < kMaxNameLength ? name : name.substr(0, kMaxNameLength - 1);
}

} // namespace core::exportnames
