// A pan on a view that its target moves along with the finger (a handle, a marker): the
// translation is the finger's travel, so the view ends where the finger let go.
#include <gtest/gtest.h>

#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

namespace {

using toolkit::GestureRecognizer;
using toolkit::PanRecognizer;

class PanDraggedView : public toolkit::testing::UiTestApp {};

TEST_F(PanDraggedView, TheViewFollowsTheFingerWhenItsTargetMovesIt) {
    auto* root = new toolkit_test::Screen(QStringLiteral("Root"));
    window(QSize(400, 400), root);
    auto* handle = new QWidget(root);
    handle->setGeometry(50, 50, 40, 40);
    handle->show();
    settle();
    auto* pan = new PanRecognizer(handle);
    pan->addTarget(handle, [pan, handle](GestureRecognizer&) {
        if (pan->state() != GestureRecognizer::State::Changed) return;
        handle->move(handle->pos() + pan->translation().toPoint());
        pan->setTranslation(QPointF());
    });
    const struct {
        QPoint by;
        int steps;
    } cases[] = {{QPoint(120, 0), 12}, {QPoint(-30, 90), 6}, {QPoint(0, -40), 20}};
    for (const auto& c : cases) {
        const QPoint before = handle->pos();
        toolkit::testing::drag(handle, QPoint(20, 20), QPoint(20, 20) + c.by, c.steps);
        // The travel before the pan began counts in its first change.
        EXPECT_EQ(handle->pos() - before, c.by) << c.by.x() << "," << c.by.y();
    }
}

} // namespace
