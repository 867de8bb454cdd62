/*
 * Checks that making the module sets the process-wide instance and that its end clears it again,
 * which requires that no other module is alive when the test begins.
 */
#include "Core/Application/DeveloperModule.h"

#include <gtest/gtest.h>

namespace {

TEST(DeveloperModule, ExistsOnlyWhileMadeAndEverySwitchIsOff) {
    EXPECT_EQ(core::DeveloperModule::getInstance(), nullptr);
    EXPECT_FALSE(core::DeveloperModule::exists());
    {
        core::DeveloperModule options;
        EXPECT_EQ(core::DeveloperModule::getInstance(), &options);
        EXPECT_TRUE(core::DeveloperModule::exists());
        EXPECT_FALSE(options.isFreeCamera());
        EXPECT_FALSE(options.isSelectionDebugTextEnabled());
        // Both notifications are sent with a null first argument, and neither may turn on a switch
        // read above.
        options.onLightScatteringActiveChanged(nullptr, true);
        options.onSSAOActiveChanged(nullptr, true);
        EXPECT_FALSE(options.isFreeCamera());
        EXPECT_FALSE(options.isSelectionDebugTextEnabled());
    }
    EXPECT_EQ(core::DeveloperModule::getInstance(), nullptr);
    EXPECT_FALSE(core::DeveloperModule::exists());
}

} // namespace
