// The contextual panels' samples are in the screenshot harness, and the menu's icons and
// titles are among the application's images and texts.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/BuildTree.h"

namespace editorpanels {
namespace {

// Each expected line is the sample's name, a space, the devices in this order, a space and
// "plain". The list is searched for whole lines, so the entry of the full menu can't stand in for
// the plain one, and another order of devices fails too.
TEST(ContextualPanelsSamples, TheHarnessListsTheSmallAndTheFullMenuWithTheSliderAndTheRenameField) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* name : {"EditorPanels.ContextualMenu", "EditorPanels.ContextualMenuFull"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(name) + QStringLiteral(" phone,tablet,desktop plain")))
            << lines.join('\n').toStdString();
}

class ContextualMenuResources : public testing::RecordingBridge {};

// The icon names are a list of their own, not read from the menu, so a new button needs an entry
// here as well as in the joined titles below.
TEST_F(ContextualMenuResources, EveryIconIsDrawnAndEveryTitleIsTranslated) {
    for (const char* name :
         {"contextbar_black_altitude_icon", "contextbar_black_dimensions_icon",
          "contextbar_black_mirror_icon", "contextbar_black_copy_icon",
          "contextbar_black_walldimensions_icon", "contextbar_black_thickness_icon",
          "contextbar_black_height_icon", "contextbar_black_angle_icon", "contextbar_black_show_icon",
          "contextbar_black_ceiling_icon", "contextbar_black_opacity_icon", "contextbar_black_rename_icon",
          "contextbar_black_resetdimensions_icon", "contextbar_black_resetcolor_icon",
          "contextbar_red_delete_icon"}) {
        SCOPED_TRACE(name);
        const QImage icon =
            toolkit::ImageStore::shared().image(QString::fromLatin1(name), QSizeF(24, 24), 2.0);
        // A null image has no pixels to count, so the test ends here, with the icon's name in the
        // trace.
        ASSERT_FALSE(icon.isNull());
        // Only pixels more than half opaque count as ink. If the icon comes back at 48 by 48
        // pixels, 40 of them are under two percent, so thin line art passes while an empty picture
        // doesn't.
        int ink = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) ink += icon.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        EXPECT_GT(ink, 40);
    }
    auto* menu = new ContextualMenu(host());
    QStringList titles;
    for (ContextualButton* button : menu->buttons()) {
        EXPECT_FALSE(button->title().isEmpty());
        // A raw text key would pass the check for emptiness, so its prefix is ruled out
        // separately.
        EXPECT_FALSE(button->title().startsWith(QStringLiteral("CONTEXT_BAR_")))
            << button->title().toStdString();
        titles << button->title();
    }
    // Comparing one joined string checks the number of buttons and their order along with the
    // wording.
    EXPECT_EQ(titles.join(','),
              QStringLiteral("Altitude,Size,Mirror,Copy,Lengths,Thickness,Height,Add a corner,"
                             "Show,Ceiling,Opacity,Rename,Reset size,Reset materials,Delete"));
}

} // namespace
} // namespace editorpanels
