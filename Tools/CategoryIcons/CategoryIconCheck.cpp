/*
 * Works in two steps that share no state: the categories table is filtered down to the visible
 * children of the roots, each paired with its icon name, and the resulting list is then compared
 * with the files of a folder. Several categories may take one icon.
 */
#include "CategoryIcons/CategoryIconCheck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "Core/Catalogue/DatabaseManager.h"
#include "GUI/EditorPanels/CategoryIcons.h"

namespace categoryicons {

namespace {

constexpr std::array<std::string_view, 4> kRoots = {"objects", "furnishings", "joineries", "materials"};

// Empty fields in the middle are kept ("a;;b" gives three), but a trailing one is dropped ("a;"
// gives one). Quotes have no special meaning.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ';')) out.push_back(field);
    return out;
}

} // namespace

std::vector<HomeCategory> homeCategories(const std::filesystem::path& categoriesCsv) {
    std::ifstream in(categoriesCsv);
    if (!in) throw std::runtime_error("cannot read " + categoriesCsv.string());
    std::string line;
    std::getline(in, line); // the header
    std::vector<HomeCategory> found;
    while (std::getline(in, line)) {
        // A table with CRLF line ends would otherwise leave '\r' on the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> row = fields(line);
        // Blank lines and rows without a parent column are skipped, which makes row[1] valid
        // below.
        if (row.size() < 2) continue;
        const bool underRoot = std::find(kRoots.begin(), kRoots.end(), row[1]) != kRoots.end();
        if (!underRoot || core::DatabaseManager::isHiddenCategory(row[0])) continue;
        found.push_back({row[0], editorpanels::categoryIconName(row[0])});
    }
    return found;
}

std::vector<std::string> missingIcons(const std::vector<HomeCategory>& categories,
                                      const std::filesystem::path& imageFolder) {
    // The set both removes repeats and sorts.
    std::set<std::string> missing;
    for (const HomeCategory& category : categories)
        if (!std::filesystem::exists(imageFolder / (category.icon + ".svg"))) missing.insert(category.icon);
    return {missing.begin(), missing.end()};
}

} // namespace categoryicons
