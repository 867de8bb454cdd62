#pragma once
// The text rules of the projects menu's lists: the filter's lower-casing and the folder
// names directly inside a folder. Pure functions over the core's data, so the menu's
// rules are tested without a core. Stateless; any thread.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bindings {

class ProjectListing {
public:
    // The text lower-cased by Unicode's full rules, the same in every locale ("ÉTÉ" gives
    // "été", "İ" gives "i̇"); ASCII is lowered without ICU. Bytes that are not UTF-8 become
    // U+FFFD.
    static std::string lowerCase(std::string_view text);
    // Whether the name, lower-cased, contains `loweredFilter` (already lower-cased); an
    // empty filter keeps every name.
    static bool matches(std::string_view name, std::string_view loweredFilter);
    // The names of the folders directly inside `folder` ("" the root, with or without a
    // trailing "/"), each once, among the core's relative folder paths; with a filter only
    // those containing it (both lower-cased); sorted without regard to case (Unicode case
    // folding), equal ones by their bytes.
    static std::vector<std::string> subFolderNames(const std::set<std::string>& folders, std::string folder,
                                                   const std::string& filter);
};

} // namespace bindings
