// Typing a wall's length over the real core, under a virtual X server: a 4 m wall drawn in
// the plan and selected, the wall-dimension mode on as the selection's menu turns it on, a
// click on the wall's dimension label, then a length typed.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <cmath>
#include <optional>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"

namespace editor_dimension_real_core_test {

using bindings::EditionModeState;
using editor::BuildViewController;

// Colours this close are taken for one.
constexpr int kColourTolerance = 12;
// How far from the wall's middle a label is looked for, in points.
constexpr int kLabelSearch = 160;

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= kColourTolerance &&
           std::abs(a.green() - b.green()) <= kColourTolerance &&
           std::abs(a.blue() - b.blue()) <= kColourTolerance;
}

class EditorDimensionRealCore : public editor::testing::RealCoreEditorTest {
protected:
    QImage frame() { return screen->glkView()->grabFrame(); }

    void click(QPointF at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        step();
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        run(0.1);
    }

    // A point inside the frame of the wall's edited label, met stepping away from the
    // selected wall's `middle` along `normal`: the selected wall and the edited label's
    // frame both take the skin's accent, so the frame is the first stretch of the wall's
    // colour past the wall itself. None when there is none within reach.
    std::optional<QPointF> findLabel(QPointF middle, QPointF normal) {
        const QImage image = frame();
        const double ratio = double(image.width()) / screen->glkView()->width();
        const auto colourAt = [&](QPointF at) { return image.pixelColor((at * ratio).toPoint()); };
        const QColor accent = colourAt(middle);
        for (int side : {1, -1}) {
            bool leftTheWall = false;
            for (int distance = 1; distance <= kLabelSearch; ++distance) {
                const QPointF at = middle + normal * (distance * side);
                if (!image.rect().contains((at * ratio).toPoint())) break;
                const bool accented = near(colourAt(at), accent);
                if (!accented) leftTheWall = true;
                // A few points further on, so that the click lands well inside the frame.
                if (accented && leftTheWall) return middle + normal * ((distance + 4) * side);
            }
        }
        return std::nullopt;
    }

    // Undo steps the core holds: each taken back until none is left.
    int undoAll() {
        int steps = 0;
        while (app->isUndoable() && steps < 20) {
            app->undo();
            run(0.05);
            ++steps;
        }
        return steps;
    }
};

TEST_F(EditorDimensionRealCore, ALengthTypedOverAWallsLabelMovesTheWallAtOnceAndReturnKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Dimensions", kSmallRegularWindow));
    ASSERT_TRUE(switchViewAndArrive(2));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);

    const double unit = pointsPerMetre();
    const QPointF middle = QRectF(screen->glkView()->rect()).center();
    const QPointF from = middle - QPointF(2 * unit, 0);
    const QPointF to = middle + QPointF(2 * unit, 0);
    ASSERT_NO_FATAL_FAILURE(drawWall(from, to));
    run(0.2);
    click(middle);
    ASSERT_GT(app->getContextualMenuInterface().hasSelection(), 0) << "the wall is selected";

    ASSERT_TRUE(app->getContextualMenuInterface().activateWallDimensionChanging(true));
    app->update(BuildViewController::kUpdateElapsed);
    run(0.3);
    ASSERT_TRUE(app->getContextualMenuInterface().isWallDimensionChanging());
    const std::optional<QPointF> label = findLabel(middle, QPointF(0, 1));
    ASSERT_TRUE(label.has_value()) << "no label in the selected frame's colour near the wall";
    click(*label);

    toolkit::TextField* field = screen->outlets().editCotationTextField;
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->window()->focusWidget(), field);
    // Centred on the label within a point, from the field's true centre: QRect::center()
    // lies half a point short of it along an even side.
    const bindings::PointF core = app->editedWallCotationPosition();
    const QPointF centre = QRectF(field->geometry()).center();
    EXPECT_NEAR(centre.x(), core.x, 1.0);
    EXPECT_NEAR(centre.y(), core.y, 1.0);
    // The length drawn, to the centimetre the mouse gives.
    EXPECT_NEAR(app->evaluateDimensions(field->text().toStdString()), 4.0f, 0.05f)
        << field->text().toStdString();
    EXPECT_EQ(field->selectedText(), field->text());

    const QImage shown = frame();
    toolkit::testing::keyClicks(field, QStringLiteral("5"));
    run(0.1);
    EXPECT_NE(frame(), shown) << "the wall changes at once";

    toolkit::testing::key(field, Qt::Key_Return);
    run(0.2);
    EXPECT_TRUE(field->isHidden());
    EXPECT_NE(field->window()->focusWidget(), field);

    // The label opens again on the length kept; confirmed unchanged, it adds no step.
    click(*label);
    ASSERT_TRUE(field->isVisible());
    EXPECT_FLOAT_EQ(app->evaluateDimensions(field->text().toStdString()), 5.0f)
        << field->text().toStdString();
    toolkit::testing::key(field, Qt::Key_Return);
    run(0.2);

    // The wall, then its new length: one undo step more than the wall alone.
    EXPECT_EQ(undoAll(), 2);
}

} // namespace editor_dimension_real_core_test
