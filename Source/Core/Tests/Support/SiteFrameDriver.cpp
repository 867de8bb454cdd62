/*
 * Runs one frame in three passes: wall entities first, then the updates of the individual
 * entities, then the site's own update.
 */
#include "Core/Tests/Support/SiteFrameDriver.h"

#include <cstddef>
#include <vector>

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"

namespace velmora_test {

namespace {

// By index: an update may register entities behind the one it runs on.
template <typename E>
void updateAll(const std::vector<E*>& entities, core::EEditionModeState mode, float elapsed) {
    // The size is read again on each pass, so an entity appended to this vector during the loop is
    // still updated in the same frame.
    for (std::size_t i = 0; i < entities.size(); ++i)
        entities[i]->updateApplicationEditionModeState(mode, elapsed, 0.0f);
}

} // namespace

void SiteFrameDriver::frame(core::EEditionModeState mode, float elapsed) {
    // A pass of its own, so that the walls of every storey are current before the first entity
    // update of any storey. The value is dropped.
    for (auto it = mSite.storeyNodesBegin(); it != mSite.storeyNodesEnd(); ++it)
        it->second->wallEntities.get();
    for (auto it = mSite.storeyNodesBegin(); it != mSite.storeyNodesEnd(); ++it) {
        core::StoreyNode& node = *it->second;
        updateAll(node.entities(), mode, elapsed);
        updateAll(node.wallEntityPool(), mode, elapsed);
        updateAll(node.controlPointEntityPool(), mode, elapsed);
    }
    // A site may have no ground entity.
    if (core::GroundEntity* ground = mSite.groundEntity())
        ground->updateApplicationEditionModeState(mode, elapsed, 0.0f);
    mSite.update(elapsed);
    ++frames;
}

} // namespace velmora_test
