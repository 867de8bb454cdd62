// Feeds arbitrary bytes, read as a previous-generation project, to the conversion: every
// identifier is outside data (negative, past the lists, repeated). The scene state must be
// complete enough to parse back, and the whole import must write a package that does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"

namespace {

const std::string& packagePath() {
    static const std::string path = "/tmp/velmora-fuzz-v2-" + std::to_string(::getpid()) + ".vmra";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScopedLogCapture quiet;
    archi_pb::Project message;
    if (!message.ParsePartialFromArray(data, static_cast<int>(size))) return 0;

    proto::core::SceneManager scene;
    V2ProjectImporter::convert(message, scene);
    proto::core::SceneManager again;
    if (!scene.IsInitialized() || !again.ParseFromString(scene.SerializeAsString())) __builtin_trap();

    // One import in ten into a real package: the writes are slow next to the conversion.
    if (size % 10 != 0) return 0;
    static core::ProjectManager* manager = new core::ProjectManager();
    ::unlink(packagePath().c_str());
    auto record = std::make_unique<core::Project>();
    core::Project* held = record.get();
    // Replaces the record of the previous input.
    manager->addProjectEntry(packagePath(), std::move(record));
    if (V2ProjectImporter::import(message, held)) {
        std::string bytes;
        if (!platform::FileHelper::readFileFromArchive(packagePath(), core::Project::kSceneEntry, bytes,
                                                       false) ||
            !again.ParseFromString(bytes))
            __builtin_trap();
    }
    ::unlink(packagePath().c_str());
    return 0;
}
