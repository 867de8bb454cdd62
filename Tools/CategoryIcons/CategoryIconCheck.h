#pragma once
// The check that every category the catalogue browser lists at a home level (the
// children of the four roots in the shipped categories table, the hidden ones left out)
// has its icon among the skin's images: the icon names those categories take, and those
// of them without "<name>.svg" in the image folder. Any thread.

#include <filesystem>
#include <string>
#include <vector>

namespace categoryicons {

struct HomeCategory {
    std::string id;
    std::string icon;
};

// The listed categories of `categoriesCsv` (';'-separated, with a header row) whose parent
// is a root, in the table's order. Throws std::runtime_error when the file cannot be read.
std::vector<HomeCategory> homeCategories(const std::filesystem::path& categoriesCsv);

// The distinct icon names of `categories` that have no SVG in `imageFolder`, sorted.
std::vector<std::string> missingIcons(const std::vector<HomeCategory>& categories,
                                      const std::filesystem::path& imageFolder);

} // namespace categoryicons
