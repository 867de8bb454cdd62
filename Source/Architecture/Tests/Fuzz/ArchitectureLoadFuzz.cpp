// Feeds arbitrary bytes to the building's load path: the bytes are parsed as a stored
// building message (partially, so that a message missing required fields, as a
// truncated or hand-edited file gives, still reaches the loader), loaded into a building
// set up as the site sets it up, and the result saved again. Nothing may crash, leak or
// trip the sanitizers, and the loaded defaults must be usable lengths. Log lines are
// captured, so the fuzzer's own output stays readable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"
#include "Utilities/UndoCommandGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    platform::ScopedLogCapture quiet;
    proto::arch::Architecture message;
    if (!message.ParsePartialFromArray(data, static_cast<int>(size))) return 0;

    // The history outlives the building: deleting a command touches no element.
    utilities::UndoStack history;
    arch::Architecture building(arch::Architecture::kCurrentProtoVersion);
    building.createStorey();
    building.createEnvironment();
    auto group = std::make_unique<utilities::UndoCommandGroup>();
    building.setCommandGroup(group.get());
    history.push(std::move(group));

    building.load(message, arch::Architecture::kCurrentProtoVersion);
    const float height = building.defaultHeight();
    const float thickness = building.defaultWallThickness();
    if (!(std::isfinite(height) && height > 0.0f && std::isfinite(thickness) && thickness > 0.0f))
        __builtin_trap();
    if (building.currentStorey() == nullptr || building.environment() == nullptr) __builtin_trap();

    proto::arch::Architecture saved;
    building.save(&saved);
    if (!saved.IsInitialized()) __builtin_trap();
    building.setCommandGroup(nullptr);
    return 0;
}
