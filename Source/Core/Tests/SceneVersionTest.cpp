/*
 * Pins in one table three decisions taken from a scene's version number: whether it can be read,
 * whether it needs the old project upgrade, and which camera convention it uses.
 */
#include "Core/Projects/SceneVersion.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

using core::SceneVersion;

TEST(SceneVersion, DecidesRefusalUpgradeAndCameraConventionByVersion) {
    // Rows sit on both sides of each limit: upgrading ends after 2, the old camera after 3,
    // reading after 9. Absent and stored 0 differ only in the upgrade.
    const struct {
        const char* name;
        bool present;
        std::uint32_t version;
        bool readable, upgrade, oldCamera;
    } cases[] = {
        {"absent", false, 0, true, false, true},
        {"stored 0", true, 0, true, true, true},
        {"converted from the previous generation", true, 2, true, true, true},
        {"3", true, 3, true, false, true},
        {"4", true, 4, true, false, false},
        {"current", true, 9, true, false, false},
        {"newer", true, 10, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneVersion::isReadable(c.version), c.readable);
        EXPECT_EQ(SceneVersion::needsOldProjectUpgrade(c.present, c.version), c.upgrade);
        EXPECT_EQ(SceneVersion::usesOldCameraConvention(c.version), c.oldCamera);
    }
}

} // namespace
