// Feeds arbitrary bytes to the previous-generation project reader as a whole file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Core/Projects/PreviousProjectFile.h"
#include "Core/projectV2.pb.h"
#include "Platform/LogCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScopedLogCapture quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    archi_pb::Project project;
    if (core::PreviousProjectFile::read(in, "fuzz", &project) && !project.IsInitialized()) __builtin_trap();
    return 0;
}
