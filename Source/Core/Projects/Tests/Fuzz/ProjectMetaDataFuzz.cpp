// Feeds arbitrary bytes to the project record's meta data readers: as a message
// (readMetaData) and, for inputs that start with the zip signature, as a whole package
// file (loadMetaData: archive limits, archive, entry and message). A record that reads
// must write back a message that parses again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/core.pb.h"
#include "Platform/LogCapture.h"

namespace {

const std::string& packagePath() {
    static const std::string path = "/tmp/velmora-fuzz-package-" + std::to_string(::getpid()) + ".vmra";
    return path;
}

void checkWritesBack(core::Project& project) {
    std::ostringstream out;
    proto::core::ProjectMetaData again;
    if (!project.serializeMetaData(out) || !again.ParseFromString(out.str())) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScopedLogCapture quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        core::Project project;
        std::istringstream in(bytes);
        if (project.readMetaData(in)) checkWritesBack(project);
    }
    if (bytes.rfind("PK", 0) == 0) {
        {
            std::ofstream file(packagePath(), std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        core::Project project;
        if (project.loadMetaData(packagePath())) checkWritesBack(project);
        ::unlink(packagePath().c_str());
    }
    return 0;
}
