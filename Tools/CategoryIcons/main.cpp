// velmora_category_icons <categories.csv> <image folder>: lists the categories of the
// catalogue's home levels with their icon names, and fails naming every icon that has
// no SVG in the folder.
#include <cstdio>
#include <exception>
#include <set>

#include "CategoryIcons/CategoryIconCheck.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <categories.csv> <image folder>\n", argv[0]);
        return 2;
    }
    try {
        const auto categories = categoryicons::homeCategories(argv[1]);
        std::set<std::string> names;
        for (const auto& category : categories) {
            std::printf("%s %s\n", category.id.c_str(), category.icon.c_str());
            names.insert(category.icon);
        }
        const auto missing = categoryicons::missingIcons(categories, argv[2]);
        for (const auto& icon : missing) std::fprintf(stderr, "missing icon: %s.svg\n", icon.c_str());
        std::printf("%zu categories, %zu icons, %zu missing\n", categories.size(), names.size(),
                    missing.size());
        return missing.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
