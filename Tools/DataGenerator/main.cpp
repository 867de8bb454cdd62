// velmora_data_generator <data folder> <model source folder>
// Draws the catalogue materials' textures, thumbnails and material files and the sky and
// lens-flare pictures into the data folder, and writes the model sources of the catalogue
// objects into the source folder.
#include <chrono>
#include <cstdio>
#include <string>

#include "DataGenerator/DataGenerator.h"
#include "DataGenerator/SkyTextureGenerator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <model source folder>\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    tools::DataGenerator generator(argv[1], argv[2]);
    std::string error;
    if (!generator.generateMaterials(&error) || !tools::generateSkyTextures(argv[1], &error) ||
        !generator.generateModelSources(&error)) {
        std::fprintf(stderr, "velmora_data_generator: %s\n", error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("velmora_data_generator: materials, sky pictures and model sources written in %.1f s\n",
                seconds);
    return 0;
}
