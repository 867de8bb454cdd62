// What the bar buttons show while pressed, read from their pixels: a push button (the
// storey buttons, the plan switch) turns to the main colour; a switch only dims its icon.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/EditorPanels/ToolButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/ImageStore.h"

namespace editorpanels {
namespace {

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

// The darkest lightness ((r + g + b) / 3) within the icon's square at the centre.
int darkestInIcon(const QImage& shot) {
    // The square is worked out in points and multiplied by the ratio only when pixels are read, so
    // shots of any pixel density measure the same part of the button. At a ratio of 2, a shot of
    // 88 by 88 pixels counts as 44 by 44 points. The shot must be at least as large as the icon,
    // or the square would start at a negative pixel.
    const double dpr = shot.devicePixelRatio();
    const QSizeF size = QSizeF(shot.size()) / dpr;
    const QRectF icon(
        QPointF((size.width() - BarStyle::kIconPoints) / 2, (size.height() - BarStyle::kIconPoints) / 2),
        QSizeF(BarStyle::kIconPoints, BarStyle::kIconPoints));
    int darkest = 255;
    for (int y = int(icon.top() * dpr); y < int(icon.bottom() * dpr); ++y)
        for (int x = int(icon.left() * dpr); x < int(icon.right() * dpr); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Whole-number division rounds down, so a pixel of 10, 20, 31 counts as 20. The
            // button's background inside the square is measured along with the artwork.
            darkest = std::min(darkest, (c.red() + c.green() + c.blue()) / 3);
        }
    return darkest;
}

// Builds both bars in one window over scripted answers of the core, afresh for each test, so a
// switch left selected by one test does not reach the next.
class BarButtonLooksTest : public testing::RecordingBridge {
protected:
    void SetUp() override {
        RecordingBridge::SetUp();
        // The answers must stand before the bars are built below. Storey 0 of 2 leaves another
        // storey for the up button, and with snap off the magnetism switch starts unselected,
        // which its test requires.
        core().answers.currentStoreyIndex = 0;
        core().answers.storeyCount = 2;
        core().answers.snap = false;
        viewBar = new ViewBar(host());
        viewBar->setGeometry(10, 10, 44, 133);
        toolEditBar = new ToolEditBar(host());
        toolEditBar->setGeometry(100, 10, 133, 44);
        viewBar->show();
        toolEditBar->show();
        settle();
    }
    static QPoint centre(QWidget* w) { return w->rect().center(); }

    ViewBar* viewBar = nullptr;
    ToolEditBar* toolEditBar = nullptr;
};

TEST_F(BarButtonLooksTest, APressedPushButtonTurnsToTheMainColourAndBackOnRelease) {
    const QColor main = BarStyle::activeBackground();
    const int mainLightness = (main.red() + main.green() + main.blue()) / 3;
    // The casts give both elements one type, which a braced list in a range loop needs.
    for (toolkit::Button* button : {static_cast<toolkit::Button*>(viewBar->upButton()),
                                    static_cast<toolkit::Button*>(viewBar->planButton())}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // A corner of the button, seen in the bar (an idle button shows the white box).
        const QPointF corner = button->mapTo(viewBar, QPointF(3, 3));
        EXPECT_TRUE(colorNear(colorAt(picture(viewBar), corner), Qt::white));
        // A press without its release holds the button down while the pictures are taken.
        QTest::mousePress(button, Qt::LeftButton, {}, centre(button));
        EXPECT_TRUE(colorNear(colorAt(picture(viewBar), corner), main));
        // The artwork turns white: nothing in the icon darker than the main colour.
        EXPECT_GE(darkestInIcon(picture(button, 2)), mainLightness - 8);
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre(button));
        EXPECT_TRUE(colorNear(colorAt(picture(viewBar), corner), Qt::white));
        EXPECT_LT(darkestInIcon(picture(button, 2)), 60);
        // Reading the log empties it, so what the first button sent is not carried into the second
        // one's turn.
        calls();
    }
}

TEST_F(BarButtonLooksTest, APressedSwitchOnlyDimsItsIcon) {
    BarButton* magnetism = toolEditBar->magnetismButton();
    // An assertion that ends the test, because the release below must turn the switch on, not off.
    ASSERT_FALSE(magnetism->isSelected());
    // In the button's own coordinates this time, since the button is pictured by itself and not
    // within its bar.
    const QPointF corner(3, 3);
    EXPECT_LT(darkestInIcon(picture(magnetism, 2)), 60);

    QTest::mousePress(magnetism, Qt::LeftButton, {}, centre(magnetism));
    EXPECT_DOUBLE_EQ(magnetism->iconAlpha(), BarButton::kPressedIconAlpha);
    EXPECT_TRUE(colorNear(colorAt(picture(magnetism), corner), Qt::white)) << "the background stays";
    // Black at 0.3 over white.
    const int dimmed = darkestInIcon(picture(magnetism, 2));
    // At 0.3 this is 255 * 0.7 = 178.5, so a darkest lightness from 159 to 198 passes.
    EXPECT_NEAR(dimmed, 255 * (1 - BarButton::kPressedIconAlpha), 20);

    // The release falls inside the button, so it both ends the dimming and completes the click
    // that selects the switch.
    QTest::mouseRelease(magnetism, Qt::LeftButton, {}, centre(magnetism));
    EXPECT_DOUBLE_EQ(magnetism->iconAlpha(), 1.0);
    EXPECT_TRUE(magnetism->isSelected());
    // Selected: white artwork on the main colour.
    EXPECT_TRUE(colorNear(colorAt(picture(magnetism), corner), BarStyle::activeBackground()));
    // Black artwork reads under 60 in these tests, so a value over 100 rules it out.
    EXPECT_GT(darkestInIcon(picture(magnetism, 2)), 100);
}

TEST(BarIcons, EveryIconOfTheBarsIsAmongTheApplicationsImages) {
    // The names are spelled out because they do not pair up evenly: white "object" goes with black
    // "objects", white "texture" with black "textures", and the 2D and 3D icons are listed in
    // black only.
    const char* const names[] = {
        "toolbar_white_land_icon",
        "toolbar_black_land_icon",
        "toolbar_white_room_icon",
        "toolbar_black_room_icon",
        "toolbar_white_wall_icon",
        "toolbar_black_wall_icon",
        "toolbar_white_architecture_icon",
        "toolbar_black_architecture_icon",
        "toolbar_white_object_icon",
        "toolbar_black_objects_icon",
        "toolbar_white_texture_icon",
        "toolbar_black_textures_icon",
        "editbar_white_undo_icon",
        "editbar_black_undo_icon",
        "editbar_white_redo_icon",
        "editbar_black_redo_icon",
        "editbar_white_magnetism_icon",
        "editbar_black_magnetism_icon",
        "editbar_white_quotations_icon",
        "editbar_black_quotations_icon",
        "editbar_white_multiselection_icon",
        "editbar_black_multiselection_icon",
        "viewbar_black_2D_icon",
        "viewbar_black_3D_icon",
        "viewbar_white_up_icon",
        "viewbar_black_up_icon",
        "viewbar_white_down_icon",
        "viewbar_black_down_icon",
    };
    for (const char* name : names) {
        // Being known by name is not enough: the image must also come out non-null when drawn at
        // 24 points.
        EXPECT_TRUE(toolkit::ImageStore::shared().hasImage(QString::fromLatin1(name))) << name;
        const QImage drawn =
            toolkit::ImageStore::shared().image(QString::fromLatin1(name), QSizeF(24, 24), 1.0);
        EXPECT_FALSE(drawn.isNull()) << name;
    }
}

TEST(BarIconsDeathTest, AMissingIconEndsTheProgramNamingIt) {
    // The statement runs in a child process, so the test program itself survives. The child must
    // die and its error output must match the name.
    EXPECT_DEATH(requireIcon(QStringLiteral("toolbar_missing_icon")), "toolbar_missing_icon");
}

} // namespace
} // namespace editorpanels
