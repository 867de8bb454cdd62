#pragma once
// Reader of a single project file of the previous generation: a little-endian uint32
// length L, then L bytes of one serialised archi_pb::Project. This system never writes
// the format; it reads such files only to convert them.
//
// The length is checked against the bytes the file holds before anything is
// allocated, and the message must hold every required field. Each failure is one
// ERROR line "Can't parse project \"<path>\", ... error." and a false result; the
// project is then left empty. Stateless; any thread.

#include <iosfwd>
#include <string>

namespace archi_pb {
class Project;
}

namespace core {

class PreviousProjectFile {
public:
    // Opens `path` and reads the project from it.
    static bool read(const std::string& path, archi_pb::Project* project);
    // Reads the project from `in`, positioned at the start of the file's bytes; `path`
    // names the file in the error lines.
    static bool read(std::istream& in, const std::string& path, archi_pb::Project* project);
};

} // namespace core
