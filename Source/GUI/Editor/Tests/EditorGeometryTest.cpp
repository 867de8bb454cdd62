// Whether the device stands upright, and where a touch fell in its button.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include "GUI/Editor/EditorGeometry.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace {

using EditorGeometry = toolkit::testing::UiTestApp;

TEST_F(EditorGeometry, PortraitFollowsTheOrientationElseTheScreensShape) {
    struct Case {
        int orientation;
        QSizeF screen;
        bool portrait;
    };
    // In the first four rows the screen's shape contradicts the orientation, so they pass only if
    // the orientation wins: 1024 by 768 held upright is still portrait. The other rows fall back
    // on the shape, where portrait means higher than wide, so 800 by 800 is not portrait.
    const Case cases[] = {
        {toolkit::DeviceProfile::kOrientationPortrait, {1024, 768}, true},
        {toolkit::DeviceProfile::kOrientationPortraitUpsideDown, {1024, 768}, true},
        {toolkit::DeviceProfile::kOrientationLandscapeLeft, {768, 1024}, false},
        {toolkit::DeviceProfile::kOrientationLandscapeRight, {768, 1024}, false},
        {toolkit::DeviceProfile::kOrientationUnknown, {768, 1024}, true},
        {toolkit::DeviceProfile::kOrientationUnknown, {1024, 768}, false},
        {toolkit::DeviceProfile::kOrientationUnknown, {800, 800}, false},
        {5 /* face up */, {375, 667}, true},
        {6 /* face down */, {667, 375}, false},
    };
    for (const Case& c : cases) {
        // Copying the current profile and replacing two fields leaves its other values as they
        // were.
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.orientation = c.orientation;
        values.screenSize = c.screen;
        toolkit::DeviceProfile::current().set(values);
        EXPECT_EQ(editor::isPortraitOrientation(), c.portrait)
            << "orientation " << c.orientation << ", " << c.screen.width() << " x " << c.screen.height();
    }
}

TEST_F(EditorGeometry, ATouchIsLocatedInItsButtonsCoordinates) {
    // The host owns the button as its Qt child, so the single delete at the end frees both. The
    // checks are EXPECTs, which don't return early, so that delete is reached.
    QWidget& host = *new QWidget;
    host.resize(300, 200);
    QWidget& button = *new QWidget(&host);
    button.setGeometry(40, 30, 60, 40);
    host.show();
    const QPointF inButton(12.5, 7.25);
    // The global position is what the two presses share. The button sits at (40, 30), so the same
    // point is (52.5, 37.25) in the host.
    const QPointF global = button.mapToGlobal(inButton);
    QMouseEvent press(QEvent::MouseButtonPress, inButton, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_EQ(editor::touchLocationInButton(&button, &press), inButton);
    // Delivered with the host's coordinates, still answered in the button's.
    QMouseEvent hostPress(QEvent::MouseButtonPress, host.mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
    // Handing back the event's local position unchanged would give (52.5, 37.25) here instead of
    // (12.5, 7.25).
    EXPECT_EQ(editor::touchLocationInButton(&button, &hostPress), inButton);
    // An event that carries no position is answered with the origin.
    QEvent plain(QEvent::User);
    EXPECT_EQ(editor::touchLocationInButton(&button, &plain), QPointF());
    delete &host;
}

} // namespace
