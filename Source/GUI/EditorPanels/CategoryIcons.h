#pragma once
// The image a category of the catalogue's home levels shows in its browser cell: a few
// categories share an icon or have one of another name (compared on the whole
// identifier), every other one has "browser_black_<identifier in lower case>_icon".
// Plain text in, plain text out: the shipped-data check under Tools/ uses it too.
// Any thread.

#include <string>

namespace editorpanels {

// The symbol a cell shows when the skin has no image of that name.
inline constexpr const char* kMissingCategoryIconSymbol = "snowflake";

std::string categoryIconName(const std::string& categoryId);

} // namespace editorpanels
