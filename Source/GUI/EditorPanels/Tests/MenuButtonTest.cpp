/*
 * Checks a menu button on which two actions meet: the one connected from outside and the one the
 * button runs itself when clicked. The fixture builds a button with a flat grey icon and a
 * counting action, and the tests judge the result from rendered pixels as well as from the labels.
 * A first click runs both actions and marks the button in the main colour; after that the button
 * stays enabled but no longer reacts. Titles and tinting are checked apart from clicks.
 */
#include "GUI/EditorPanels/MenuButton.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {
namespace {

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;

// A menu bar with one button, given a grey icon and its own action as the bar gives them.
class MenuButtonTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit::ViewController();
        window(QSize(300, 200), root);
        button = new MenuButton(root->view());
        button->setGeometry(20, 20, 72, 50);
        QImage icon(MenuButton::kIconSize, MenuButton::kIconSize, QImage::Format_ARGB32_Premultiplied);
        icon.fill(kGrey);
        button->setImage(icon);
        button->setTitle(QStringLiteral("Home"));
        // Stands in for the menu bar's action, connected beside the button's own, so the count
        // tells whether a click got through.
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { ++barActions; });
        button->show();
        settle();
    }

    // Reads the colour actually drawn at the icon's centre, so the grey fill shows as grey until
    // the button is marked.
    QColor iconColour() {
        const QImage shot = picture(button);
        const QLabel* icon = button->iconImageView();
        return colorAt(shot, icon->mapTo(button, QPointF(icon->rect().center())));
    }

    static constexpr QColor kGrey = QColor(128, 128, 128);
    MenuButton* button = nullptr;
    int barActions = 0;
};

TEST_F(MenuButtonTest, TheTitleGoesToTheNameLabelOnly) {
    EXPECT_EQ(button->nameLabel()->text(), QStringLiteral("Home"));
    // The base button's own title stays empty for both states tried, so the text lives in the name
    // label alone.
    EXPECT_EQ(button->titleFor(toolkit::Button::State::Normal), QString());
    button->setTitle(QStringLiteral("News"), toolkit::Button::State::Selected);
    EXPECT_EQ(button->nameLabel()->text(), QStringLiteral("News"));
    EXPECT_EQ(button->titleFor(toolkit::Button::State::Selected), QString());
    button->setTitle(std::nullopt);
    EXPECT_EQ(button->nameLabel()->text(), QString());
}

TEST_F(MenuButtonTest, TheFirstClickRunsBothActionsAndMarksTheButton) {
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    EXPECT_TRUE(colorNear(iconColour(), kGrey));

    tap(button);

    EXPECT_EQ(barActions, 1);
    EXPECT_TRUE(colorNear(iconColour(), main));
    EXPECT_EQ(button->nameLabel()->textColor(), main);
    EXPECT_TRUE(button->isEnabled()); // marked, not greyed
}

TEST_F(MenuButtonTest, ASecondClickRunsNeitherAction) {
    tap(button);
    ASSERT_EQ(barActions, 1);
    int ownActions = 0;
    // Counts whether the button still reacts at all, the button's own action included.
    QObject::connect(button, &QAbstractButton::pressed, button, [&ownActions] { ++ownActions; });
    tap(button);
    EXPECT_EQ(barActions, 1);
    EXPECT_EQ(ownActions, 0);
}

TEST_F(MenuButtonTest, ApplyColorTintsTheIconKeepingItsShape) {
    QImage icon(MenuButton::kIconSize, MenuButton::kIconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    // Colours the left half only; the transparent right half is what shows whether tinting keeps
    // each pixel's alpha.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width() / 2; ++x) icon.setPixelColor(x, y, kGrey);
    button->setImage(icon);
    button->applyColor(Qt::red);
    const QImage tinted = button->iconImageView()->pixmap().toImage();
    EXPECT_TRUE(colorNear(tinted.pixelColor(2, 12), Qt::red));
    EXPECT_EQ(tinted.pixelColor(20, 12).alpha(), 0);
}

} // namespace
} // namespace editorpanels
