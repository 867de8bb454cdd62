// velmora_trophy_pictures <trophies.csv> <folder>: writes "<id>.svg" into the folder for
// every trophy of the table, a medal in its tier's colours with its pictogram.
// velmora_trophy_pictures --check <trophies.csv> <folder>: lists every trophy id of the
// table and fails naming each one without its picture in the folder.
#include <cstdio>
#include <cstring>
#include <exception>

#include "TrophyPictures/TrophyPictures.h"

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: %s [--check] <trophies.csv> <folder>\n", argv[0]);
        return 2;
    }
    const char* table = argv[check ? 2 : 1];
    const char* folder = argv[check ? 3 : 2];
    try {
        const auto rows = trophypictures::readTrophyTable(table);
        if (rows.empty()) {
            std::fprintf(stderr, "velmora_trophy_pictures: %s lists no trophy\n", table);
            return 2;
        }
        if (!check) {
            trophypictures::writePictures(rows, folder);
            return 0;
        }
        for (const auto& row : rows) std::printf("%s\n", row.id.c_str());
        const auto missing = trophypictures::missingPictures(rows, folder);
        for (const auto& id : missing) std::fprintf(stderr, "missing trophy picture: %s.svg\n", id.c_str());
        std::printf("%zu trophies, %zu missing\n", rows.size(), missing.size());
        return missing.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_trophy_pictures: %s\n", error.what());
        return 2;
    }
}
