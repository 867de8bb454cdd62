// The home bar over the real core: an entry's analytics event reaches the facade's local
// analytics file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/HomeBarButton.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "Platform/Analytics.h"
#include "Platform/PlatformSpecifications.h"

namespace editorpanels {
namespace {

class HomeBarRealCore : public testing::PanelsRealCoreTest {
protected:
    HomeBarRealCore() : PanelsRealCoreTest(QSize(300, 800)) {}

    static std::vector<std::string> analyticsLines() {
        std::vector<std::string> lines;
        // Without a sink the result is empty, just as for an empty file, so the test asserts the
        // sink first to tell the two apart.
        const platform::Analytics* sink = platform::PlatformSpecifications::getInstance()->getAnalytics();
        if (!sink) return lines;
        // The file is opened afresh on each call, so a call sees only what has reached the disk by
        // then.
        std::ifstream file(sink->path());
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(HomeBarRealCore, ThePlanImportEntryWritesItsEventToTheAnalyticsFile) {
    ASSERT_NE(platform::PlatformSpecifications::getInstance()->getAnalytics(), nullptr);
    auto* bar = new HomeBar(host.get());
    bar->setGeometry(0, 0, 275, 760);
    bar->setMenuMode(MenuMode::home);
    bar->show();
    // Counted after the bar is set up and shown, so lines already in the file don't matter and
    // only the tap's own line is measured.
    const size_t before = analyticsLines().size();
    toolkit::testing::tap(bar->importPlanButton()->button());
    const std::vector<std::string> lines = analyticsLines();
    // Exactly one line may be added. Stopping here on a mismatch also keeps lines.back() from
    // being called on an empty vector.
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find(R"("event":"Import_plan_button_clicked")"), std::string::npos)
        << lines.back();
}

} // namespace
} // namespace editorpanels
