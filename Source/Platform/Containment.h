#pragma once
// The one check that turns a name from outside (a package entry, a cloud record, a
// server answer, a file's contents) into a path: the name must stay inside the folder
// it is joined to. Every such name goes through `containedPath`; names the program
// writes itself (resource names, fixed file names) do not need it.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// `root` + "/" + `name` when the name is a relative path that stays inside `root`;
// nothing when the name is empty, absolute, holds a NUL or a ".." component, or
// resolves outside `root` through a symbolic link already on disk. Empty and "."
// components are dropped ("a//./b" gives root + "/a/b").
std::optional<std::string> containedPath(const std::string& root, std::string_view name);

} // namespace platform
