// A text field's input accessory: the bar over the on-screen keyboard while the field
// edits, on a device that has such a keyboard, and never on the desktop.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

namespace text_field_accessory_test {

using toolkit::DeviceProfile;
using toolkit::TextField;
using toolkit::testing::tap;

class TextFieldAccessory : public toolkit::testing::UiTestApp {
protected:
    // A screen holding the field and another field that can take the focus from it.
    toolkit::Window& hosting() {
        auto* screen = new toolkit_test::Screen(QStringLiteral("Accessory"));
        auto* column = new QVBoxLayout(screen);
        field = new TextField();
        other = new TextField();
        column->addWidget(field);
        column->addWidget(other);
        column->addStretch();
        return window(QSize(375, 667), screen);
    }
    // A bar with one button that counts its clicks.
    QWidget* makeBar() {
        auto* bar = new QWidget;
        bar->setMinimumHeight(44);
        auto* row = new QVBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        button = new QPushButton(QStringLiteral("Done"), bar);
        row->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, bar, [this] { ++clicks; });
        return bar;
    }
    void useKeyboard(double height) {
        DeviceProfile::Values values = *DeviceProfile::device(DeviceProfile::Idiom::Phone, 1334);
        values.keyboardHeight = height;
        DeviceProfile::current().set(values);
    }

    TextField* field = nullptr;
    TextField* other = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;
};

TEST_F(TextFieldAccessory, StandsOnTheKeyboardWhileTheFieldEditsAndItsClickKeepsTheFocus) {
    useKeyboard(260);
    toolkit::Window& w = hosting();
    tap(other);
    QWidget* bar = makeBar();
    field->setInputAccessory(bar);
    EXPECT_TRUE(bar->isHidden()) << "not before the field edits";

    tap(field);
    settle();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->window(), &w);
    EXPECT_EQ(bar->geometry(), QRect(0, 667 - 260 - bar->height(), 375, bar->height()));
    EXPECT_GE(bar->height(), 44);

    tap(button);
    settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(field->hasFocus()) << "the bar takes no focus";
    EXPECT_TRUE(bar->isVisible());

    tap(other);
    settle();
    EXPECT_TRUE(bar->isHidden()) << "editing ended";
    tap(field);
    settle();
    EXPECT_TRUE(bar->isVisible()) << "and comes back with the next editing";
}

TEST_F(TextFieldAccessory, NeverShowsWithoutAnOnScreenKeyboard) {
    useKeyboard(0);
    hosting();
    QWidget* bar = makeBar();
    field->setInputAccessory(bar);
    tap(field);
    settle();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(TextFieldAccessory, GoesWithTheFieldOrWhenReplaced) {
    useKeyboard(260);
    hosting();
    QPointer<QWidget> first = makeBar();
    field->setInputAccessory(first);
    tap(field);
    settle();
    ASSERT_TRUE(first->isVisible());

    // Replaced while the field edits: the new bar shows at once, the old one is gone.
    QPointer<QWidget> second = makeBar();
    field->setInputAccessory(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second->isVisible());

    // Shown, it stands in the window, yet it goes with the field.
    delete field;
    EXPECT_TRUE(second.isNull());
}

} // namespace text_field_accessory_test
