// A view told of its size class: at its first showing, once per change when its window is
// resized (never for a resize within the class), when shown in another window, and for a
// new device profile.
#include "GUI/Toolkit/SizeClassWatcher.h"

#include <QWidget>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {
namespace {

using SizeClassWatcherTest = testing::UiTestApp;

TEST_F(SizeClassWatcherTest, TellsAtShowingAndOncePerChangeOfTheWindowsClass) {
    Window& window = UiTestApp::window(QSize(375, 667)); // compact, regular
    auto* view = new QWidget();
    std::vector<SizeClass::Case> told;
    new SizeClassWatcher(view, [&] { told.push_back(SizeClass::caseOf(view)); });
    EXPECT_TRUE(told.empty()) << "nothing before the view shows";

    view->setParent(&window);
    view->show();
    settle();
    ASSERT_EQ(told, std::vector{SizeClass::Case::CR});

    window.resize(380, 700); // the same class
    settle();
    EXPECT_EQ(told.size(), 1u);
    window.resize(1024, 768);
    settle();
    window.resize(1100, 800);
    settle();
    EXPECT_EQ(told, (std::vector{SizeClass::Case::CR, SizeClass::Case::RR}));

    Window& other = UiTestApp::window(QSize(667, 375)); // compact, compact
    view->setParent(&other);
    view->show();
    settle();
    EXPECT_EQ(told.back(), SizeClass::Case::CC) << "shown in another window";
    window.resize(375, 667);
    settle();
    EXPECT_EQ(told.back(), SizeClass::Case::CC) << "the former window is no longer watched";

    const size_t before = told.size();
    DeviceProfile::current().set(testing::UiEnvironment::tablet());
    EXPECT_EQ(told.size(), before + 1) << "a new device always tells";
}

} // namespace
} // namespace toolkit
