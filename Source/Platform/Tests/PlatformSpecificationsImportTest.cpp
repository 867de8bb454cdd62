// The facade's two imports of the previous generation's data: handed to the registered
// importer, and a WARNING without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/PreviousGenerationImporter.h"
#include "PlatformTestSupport.h"

namespace {

// Calls are kept in order, so comparing one vector checks both that each import arrived and that
// projects came before textures.
class RecordingImporter : public platform::PreviousGenerationImporter {
public:
    void importV2Projects() override { calls.push_back("projects"); }
    void importV2UserTextures() override { calls.push_back("textures"); }
    std::vector<std::string> calls;
};

TEST(PlatformSpecificationsImport, TheImportsGoToTheRegisteredImporterAndWarnWithoutOne) {
    velmora_test::IsolatedEnvironment isolated;
    velmora_test::RecordingFacade facade;
    // Takes the facade by reference so the same pair of calls can run against it before, during
    // and after registration.
    const auto importBoth = [&facade] {
        facade.importV2Projects();
        facade.importV2UserTextures();
    };

    {
        // Each phase opens its own capture, so its warning count leaves out the phases before it.
        platform::ScopedLogCapture log;
        importBoth();
        // An ASSERT, because the next two lines index entries 0 and 1 and would read past the end
        // if fewer warnings came.
        ASSERT_EQ(log.at(platform::kLogWarning).size(), 2u);
        EXPECT_NE(log.at(platform::kLogWarning)[0].text.find("importV2Projects"), std::string::npos);
        EXPECT_NE(log.at(platform::kLogWarning)[1].text.find("importV2UserTextures"), std::string::npos);
    }

    RecordingImporter importer;
    facade.setPreviousGenerationImporter(&importer);
    {
        platform::ScopedLogCapture log;
        importBoth();
        EXPECT_EQ(importer.calls, (std::vector<std::string>{"projects", "textures"}));
        EXPECT_TRUE(log.at(platform::kLogWarning).empty());
    }

    // Unregistered, the importer is not reached again.
    facade.setPreviousGenerationImporter(nullptr);
    platform::ScopedLogCapture log;
    importBoth();
    // The count still stands at the two calls of the registered phase, while the new capture gets
    // two fresh warnings.
    EXPECT_EQ(importer.calls.size(), 2u);
    EXPECT_EQ(log.at(platform::kLogWarning).size(), 2u);
}

} // namespace
