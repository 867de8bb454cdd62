// velmora_texture_colors <data folder>
// Writes Database/colorFromTexture.csv of the data folder from its Database/Textures.
#include <cstdio>
#include <string>

#include "Platform/AtomicFileWriter.h"
#include "TextureColors/TextureColorTable.h"

// Returns 2 for a wrong call and 1 when the table can't be made or written, with the reason on
// stderr.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1];
    std::string table;
    std::string error;
    // The whole table is made in memory before the output is opened, so a texture that fails
    // leaves the existing file as it was.
    if (!tools::makeTextureColorTable(data + "/Database/Textures", table, &error)) {
        std::fprintf(stderr, "velmora_texture_colors: %s\n", error.c_str());
        return 1;
    }
    const std::string path = data + "/Database/colorFromTexture.csv";
    if (!platform::AtomicFileWriter::write(path, table, 0644)) {
        std::fprintf(stderr, "velmora_texture_colors: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
