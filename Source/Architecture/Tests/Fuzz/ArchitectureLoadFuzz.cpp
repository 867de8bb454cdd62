// Feeds arbitrary bytes to the building's load path: the first byte picks the format
// version the file claims (0 to 11, so older, current and newer files), the rest is
// parsed as a stored building message (partially, so that a message missing required
// fields, as a truncated or hand-edited file gives, still reaches the loader), loaded
// into a building set up as the site sets it up, with the scene, catalogue, application
// and plan editor stood in for, and the result saved again. Nothing may crash, leak or
// trip the sanitizers. A refused file must leave the building as it was; a loaded one
// must have usable defaults and every element found again by its own id. Log lines are
// captured, so the fuzzer's own output stays readable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/Environment.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/StoreyLoadTestSupport.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

// Checks what a load must leave behind; traps otherwise.
void check(bool holds) {
    if (!holds) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size - 1 > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    const std::int32_t version = data[0] % 12;
    platform::ScopedLogCapture quiet;
    proto::arch::Architecture message;
    if (!message.ParsePartialFromArray(data + 1, static_cast<int>(size - 1))) return 0;

    // The history outlives the building: deleting a command touches no element.
    utilities::UndoStack history;
    arch::Architecture building(arch::Architecture::kCurrentProtoVersion);
    building.createStorey();
    building.createEnvironment();
    auto group = std::make_unique<utilities::UndoCommandGroup>();
    building.setCommandGroup(group.get());
    history.push(std::move(group));
    model_test::GroupingApplication application(building);
    model_test::FakeElementCreation creation;
    creation.missingModels = {"missing"};
    model_test::FakeCatalogue catalogue;
    catalogue.types = {{"chair", arch::eObjectConstraintTypeFloor},
                       {"window", arch::eObjectConstraintTypeInWall},
                       {"lamp", arch::eObjectConstraintTypeCeiling}};
    model_test::FakePlanEditor editor(building);

    arch::Environment* environment = building.environment();
    arch::Storey* storey = building.currentStorey();
    const arch::Id highest = building.maxId();
    const std::size_t elements = storey->elements().size();

    const arch::Architecture::LoadResult result = building.load(message, version);
    if (!result) {
        check(!result.error.empty());
        check(building.environment() == environment && building.currentStorey() == storey);
        check(building.maxId() == highest && storey->elements().size() == elements);
        check(building.findElement(arch::Architecture::kEnvironmentId) == environment);
    } else {
        const float height = building.defaultHeight();
        const float thickness = building.defaultWallThickness();
        check(std::isfinite(height) && height > 0.0f && std::isfinite(thickness) && thickness > 0.0f);
        check(building.currentStorey() != nullptr && building.environment() != nullptr);
        for (arch::Element* element : building.currentStorey()->elements()) {
            // Wall pieces carry no id and are never looked up by one.
            if (element->asWall() != nullptr) continue;
            check(element->id().isValid() && building.findElement(element->id()) == element);
        }
    }

    proto::arch::Architecture saved;
    building.save(&saved);
    check(saved.IsInitialized());
    building.setCommandGroup(nullptr);
    return 0;
}
