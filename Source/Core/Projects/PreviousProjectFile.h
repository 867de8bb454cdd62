#pragma once
// Reader of a single project file of the previous generation: a little-endian uint32
// length L, then L bytes of one serialised archi_pb::Project. This system never writes
// the format; it reads such files only to convert them.
//
// The length is checked against the bytes the file holds before anything is
// allocated, what the parse would build is counted against kMaxElements before it is
// parsed, and the message must hold every required field. Each failure is one ERROR
// line "Can't parse project \"<path>\", ... error." and a false result; the project is
// then left empty. Stateless; any thread.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace archi_pb {
class Project;
}

namespace core {

class PreviousProjectFile {
public:
    // The most the parse may build (ParseBudget's count: every message and element of a
    // repeated field). An old element takes one to five (a wall one, a control point two,
    // a piece of furniture its position, scale and materials), so a project at the
    // conversion's cap of 100,000 elements stays within it; the largest benchmark house
    // counts some 45,000. A file of a million walls (10 MB) goes past it.
    static constexpr std::size_t kMaxElements = std::size_t(1) << 20;

    // Opens `path` and reads the project from it.
    static bool read(const std::string& path, archi_pb::Project* project);
    // Reads the project from `in`, positioned at the start of the file's bytes; `path`
    // names the file in the error lines.
    static bool read(std::istream& in, const std::string& path, archi_pb::Project* project);
};

} // namespace core
