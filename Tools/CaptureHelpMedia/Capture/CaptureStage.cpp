/*
 * Drives the editor with synthetic mouse and wheel input and turns what its window shows into PNG
 * stills and GIF animations. tick() advances the fixture one step and, while a recording runs,
 * takes a shot whenever another 0.1 s has built up. The input helpers set pointer_ and pressed_
 * beside the events they send, and each shot copies both, so the pointer is drawn on the frames
 * only afterwards. An animation needs record(), then the actions, then finishRecording(), which
 * crops, shortens, scales and encodes the shots. A still needs a single grab. Catalogue drags
 * depend on openCatalogue() having opened the right list before dragCell() looks up an index in
 * it.
 */
#include "CaptureStage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GifFraming.h"
#include "HelpMediaCheck.h"
#include "Platform/AtomicFileWriter.h"

namespace helpmedia::capture {

namespace {

// kFrameInterval decides when a shot is taken and kFrameMs how long it is played. They state the
// same time in seconds and milliseconds and must change together, or the animation plays at the
// wrong speed.
constexpr double kFrameInterval = 0.1; // 10 frames a second
constexpr int kFrameMs = 100;
constexpr QSize kStillSize(640, 480);
// The colour counts a picture or an animation is tried with until it fits its size.
constexpr int kColourSteps[] = {255, 160, 96, 64, 40};
// The radius is in window points. kPointerSpan repeats the 13 by hand, so a change here needs the
// same change there.
constexpr double kPointerRadius = 13;
// 30 points: the circle's diameter of 26 and 2 more on either side, which covers the 1.25 that the
// pen of 2.5 reaches beyond the circle.
constexpr int kPointerSpan = 2 * 13 + 4;
// The widest an animation is written (the tutorial's card shows it smaller), and the
// scales tried below that until the file fits its size.
constexpr int kLargestGifWidth = 560;
// These factors apply on top of the scale that brings the animation to kLargestGifWidth, and each
// is tried with every colour count before the next smaller one.
constexpr double kGifScales[] = {1.0, 0.85, 0.72, 0.6, 0.5};

bool writeBytes(const QString& path, const QByteArray& bytes) {
    return platform::AtomicFileWriter::write(
        QFile::encodeName(path).toStdString(),
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), 0644);
}

// `part` given the ratio of `size`, about the same centre, grown where the window has the
// room, else shrunk, and kept inside `bounds`.
QRect withRatio(QRect part, QSize size, QRect bounds) {
    // For 640 × 480 the ratio is 4:3. A part of 300 × 300 is too narrow for it and grows to 400 ×
    // 300. The whole window of 960 × 600 is too wide: the height wanted is 720, more than the 600
    // there is, so the height stays 600 and the width shrinks to 800, which cuts 80 points from
    // each side.
    const double ratio = double(size.width()) / size.height();
    double width = part.width(), height = part.height();
    if (width / height > ratio) {
        height = width / ratio;
        if (height > bounds.height()) {
            height = bounds.height();
            width = height * ratio;
        }
    } else {
        width = height * ratio;
        if (width > bounds.width()) {
            width = bounds.width();
            height = width / ratio;
        }
    }
    QRect out(0, 0, static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    // Centring can push the result over an edge. For a part no larger than `bounds` the size fits
    // by now, so moving one edge in cannot move the opposite one out, and the order of the four
    // checks does not matter.
    out.moveCenter(part.center());
    if (out.left() < bounds.left()) out.moveLeft(bounds.left());
    if (out.top() < bounds.top()) out.moveTop(bounds.top());
    if (out.right() > bounds.right()) out.moveRight(bounds.right());
    if (out.bottom() > bounds.bottom()) out.moveBottom(bounds.bottom());
    return out;
}

// A round play badge on a video's thumbnail.
void drawPlayBadge(QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the lower right corner, clear of the scene's middle, where the topic's subject is.
    const double radius = image.height() * 0.085;
    // The centre lies 1.6 radii from both edges, which leaves 0.6 of a radius free. On a picture
    // 480 high the radius is 40.8, the centre (574.7, 414.7) and the gap about 24 pixels.
    const QPointF middle(image.width() - radius * 1.6, image.height() - radius * 1.6);
    painter.setPen(QPen(QColor(255, 255, 255, 235), 4));
    painter.setBrush(QColor(20, 20, 20, 150));
    painter.drawEllipse(middle, radius, radius);
    QPainterPath triangle;
    // The triangle reaches 0.35 of a radius to the left and 0.55 to the right, which puts its
    // centre of gravity close to the circle's middle.
    triangle.moveTo(middle + QPointF(-radius * 0.35, -radius * 0.5));
    triangle.lineTo(middle + QPointF(radius * 0.55, 0));
    triangle.lineTo(middle + QPointF(-radius * 0.35, radius * 0.5));
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 245));
    painter.drawPath(triangle);
}

// `at` is in the pixels of `image`, so a caller drawing on a cropped frame must first subtract the
// crop's corner. A press shows as a darker circle of radius 11.05 instead of 13.
void drawPointer(QImage& image, QPointF at, bool pressed) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 2.5));
    painter.setBrush(pressed ? QColor(30, 30, 30, 150) : QColor(30, 30, 30, 70));
    const double radius = pressed ? kPointerRadius * 0.85 : kPointerRadius;
    painter.drawEllipse(at, radius, radius);
}

} // namespace

// An unset variable gives an empty string, which SetUp() turns into a failed assertion before
// anything is captured.
QString CaptureStage::outputFolder() {
    return qEnvironmentVariable("VELMORA_HELP_MEDIA_OUT");
}

void CaptureStage::SetUp() {
    RealCoreEditorTest::SetUp();
    // A fatal failure or a skip in the base's SetUp() ends only that function, so it is looked for
    // here before the editor is used.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_FALSE(outputFolder().isEmpty()) << "VELMORA_HELP_MEDIA_OUT names no folder";
    ASSERT_TRUE(QDir().mkpath(outputFolder()));
    ASSERT_NO_FATAL_FAILURE(openProject());
    wait(1.5);
}

// The project takes the name of the running test case, so this works only while a case runs. An
// override must leave the editor open with a project, since SetUp() goes straight on to the case's
// steps.
void CaptureStage::openProject() {
    const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_NO_FATAL_FAILURE(openNewProject(name, QSize(kWindowWidth, kWindowHeight)));
}

// A recording that was never finished is dropped without writing a file. The follower's callback
// holds a pointer to this stage, while the application it listens on serves all cases, so it is
// removed before the base takes the editor down.
void CaptureStage::TearDown() {
    recording_.reset();
    if (pointerFollower_) qApp->removeEventFilter(pointerFollower_.get());
    pointerFollower_.reset();
    RealCoreEditorTest::TearDown();
}

void CaptureStage::tick() {
    step();
    if (!recording_) return;
    recording_->sinceFrame += kFrameStep;
    // Repeated addition of kFrameStep can end a hair below 0.1, and the small tolerance keeps the
    // shot from slipping to the next tick. Taking the interval off, rather than setting zero,
    // carries any remainder over, so the rate holds on average even if the step does not divide
    // 0.1 evenly.
    if (recording_->sinceFrame + 1e-9 >= kFrameInterval) {
        recording_->sinceFrame -= kFrameInterval;
        grabRecordedFrame();
    }
}

void CaptureStage::wait(double seconds) {
    // Rounded up to whole ticks, so the wait is not shorter than asked: two and a half steps take
    // three ticks. Zero or a negative time takes none.
    for (long i = std::lround(std::ceil(seconds / kFrameStep)); i > 0; --i) tick();
}

QPointF CaptureStage::centre() const {
    // Measured in the render view's own points and used as the screen's too, which holds as long
    // as the view starts at the screen's top left corner.
    return QPointF(screen->glkView()->width() / 2.0, screen->glkView()->height() / 2.0);
}

QPointF CaptureStage::onPlan(double x, double y) const {
    // The scale is asked for at each call. At 40 points a metre, (1, -2) lies 40 points right of
    // the centre and 80 above it; after a zoom the same metres give another point, so work points
    // out after zooming.
    const double unit = pointsPerMetre();
    return centre() + QPointF(x * unit, y * unit);
}

QPointF CaptureStage::inWindow(QPointF inScreen) const {
    // mapTo() is given whole points, so the fraction is rounded away here.
    return QPointF(screen->mapTo(screen->window(), inScreen.toPoint()));
}

void CaptureStage::tapWidget(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    // The pointer is placed and time passes before the press, so that a recording shows it arrive,
    // then go down. pressed_ changes only the drawing; the tap itself is sent in one go by tap(),
    // after the 0.15 s of pressed frames.
    pointer_ = QPointF(widget->mapTo(widget->window(), widget->rect().center()));
    wait(0.3);
    pressed_ = true;
    wait(0.15);
    toolkit::testing::tap(widget);
    pressed_ = false;
    wait(0.6);
}

void CaptureStage::tapView(QPointF at) {
    pointer_ = inWindow(at);
    wait(0.3);
    pressed_ = true;
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    wait(0.15);
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    pressed_ = false;
    wait(0.5);
}

void CaptureStage::dragView(QPointF from, QPointF to, int moves, double rest) {
    const QPointF along = to - from;
    // The vector from `from` to `to`, brought to the length kLeadIn. For a drag from (100, 100) to
    // (400, 500) the length is 500 and the direction (0.6, 0.8), so the press falls kLeadIn ×
    // (0.6, 0.8) before `from`. The two points must differ, as the length is divided by.
    const QPointF lead = along * (kLeadIn / std::hypot(along.x(), along.y()));
    pointer_ = inWindow(from - lead);
    wait(0.2);
    pressed_ = true;
    mouse(QEvent::MouseButtonPress, from - lead, Qt::LeftButton);
    tick();
    mouse(QEvent::MouseMove, from, Qt::LeftButton);
    pointer_ = inWindow(from);
    tick();
    // Counting from 1 to `moves` makes the last move land exactly on `to`. Two ticks follow each
    // move, so the default of 20 moves takes 40 ticks; more moves make the drag slower as well as
    // smoother.
    for (int i = 1; i <= moves; ++i) {
        const QPointF at = from + along * i / moves;
        mouse(QEvent::MouseMove, at, Qt::LeftButton);
        pointer_ = inWindow(at);
        tick();
        tick();
    }
    wait(rest);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    pressed_ = false;
    wait(0.4);
}

void CaptureStage::traceRectangle(QWidget* button, QPointF from, QPointF to) {
    ASSERT_NO_FATAL_FAILURE(tapWidget(button));
    dragView(from, to, 30);
}

void CaptureStage::wallsAround(QPointF topLeft, QPointF bottomRight) {
    // Listed in order around the rectangle, so neighbours share a side. The remainder by 4 below
    // joins the last corner to the first, and each wall starts where the one before it ended.
    const QPointF corners[] = {topLeft, QPointF(bottomRight.x(), topLeft.y()), bottomRight,
                               QPointF(topLeft.x(), bottomRight.y())};
    for (int side = 0; side < 4; ++side) {
        // The tool is chosen again for every wall, so it does not matter which tool is current
        // once a drag has ended.
        app->switchCurrentTool(kWallTool);
        ASSERT_EQ(app->getCurrentTool(), kWallTool);
        dragView(corners[side], corners[(side + 1) % 4], 15);
    }
}

void CaptureStage::openCatalogue(QWidget* button, const QStringList& path) {
    // Closed first, through the button that opened it, because browserButton_ is about to name
    // another one.
    closeBrowser();
    ASSERT_NO_FATAL_FAILURE(tapWidget(button));
    // A drop may have closed the browser and left its button on: the first tap turned it off.
    if (!screen->isBrowserOpen()) {
        ASSERT_NO_FATAL_FAILURE(tapWidget(button));
    }
    ASSERT_TRUE(screen->isBrowserOpen());
    // Remembered for closeBrowser(), which does nothing without it. The QPointer turns null if the
    // button is destroyed.
    browserButton_ = button;
    // The browser opens where it was left: back to its first level.
    if (screen->state.collectionType != editorpanels::CollectionType::category) {
        screen->resetBrowserToHome();
        wait(0.6);
    }
    toolkit::CollectionView& grid = *ui().browserCollectionView;
    for (const QString& id : path) {
        int index = -1;
        // Read anew for each id of the path, since choosing a category changes what the browser
        // lists. An id that is missing at its level stops the case; of several equal ids the last
        // is taken.
        const auto& categories = screen->state.categories;
        for (size_t i = 0; i < categories.size(); ++i)
            if (QString::fromStdString(categories[i].getId()) == id) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << "no category " << id.toStdString();
        grid.scrollToItem(toolkit::IndexPath{0, index},
                          toolkit::CollectionView::ScrollPosition::CenteredVertically, false);
        wait(0.3);
        if (QWidget* cell = grid.visibleCell(toolkit::IndexPath{0, index})) {
            ASSERT_NO_FATAL_FAILURE(tapWidget(cell));
        } else {
            // Below the browser's fold: chosen as a tap on its cell would.
            screen->didSelectBrowserItem(index);
            wait(0.6);
        }
    }
}

void CaptureStage::drop(QWidget* button, const QStringList& path, const QString& id, QPointF to) {
    ASSERT_NO_FATAL_FAILURE(openCatalogue(button, path));
    ASSERT_NO_FATAL_FAILURE(dragCell(id, to));
}

void CaptureStage::dropOnPlan(QWidget* button, const QStringList& path, const QString& id, double x,
                              double y) {
    // The drop point is worked out before the browser opens. For (0, 0) it is 1.8 m above the
    // view's middle: 3.3 up to the house's middle, less the 1.5 the item rides above the pointer.
    ASSERT_NO_FATAL_FAILURE(drop(button, path, id, dropPoint(x, y)));
    closeBrowser();
    app->clearSelection();
}

void CaptureStage::planAndRoom() {
    showPlan();
    // With the house's middle 3.3 m up, the room runs from 5.8 to 0.8 m above the view's middle.
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->roomButton(), house(-3, -2.5), house(3, 2.5)));
    app->clearSelection();
    wait(0.3);
}

QWidget* CaptureStage::architecture() const {
    return ui().toolBar->architectureButton();
}
QWidget* CaptureStage::furniture() const {
    return ui().toolBar->objectsButton();
}
QWidget* CaptureStage::paint() const {
    return ui().toolBar->texturesButton();
}

QRect CaptureStage::around(QPointF middle, int width, int height) {
    QRect out(0, 0, width, height);
    // QRect works in whole points, so an even size cannot be exactly centred: 30 wide about x =
    // 100 covers 86 to 115. Nothing is clipped to the window here.
    out.moveCenter(middle.toPoint());
    return out;
}

void CaptureStage::dragCell(const QString& id, QPointF to) {
    // The index serves as the cell's place in the grid, so the list open now must be the one the
    // id belongs to. Objects are searched first and materials only when no object matched, so an
    // object wins over a material of the same id.
    int index = id.isEmpty() ? 0 : -1;
    for (size_t i = 0; i < screen->state.objects.size(); ++i)
        if (QString::fromStdString(screen->state.objects[i].getId()) == id) index = static_cast<int>(i);
    for (size_t i = 0; index < 0 && i < screen->state.materials.size(); ++i)
        if (QString::fromStdString(screen->state.materials[i].getId()) == id) index = static_cast<int>(i);
    ASSERT_GE(index, 0) << "no cell " << id.toStdString();
    toolkit::CollectionView& grid = *ui().browserCollectionView;
    grid.scrollToItem(toolkit::IndexPath{0, index},
                      toolkit::CollectionView::ScrollPosition::CenteredVertically, false);
    wait(0.3);
    QWidget* cell = grid.visibleCell(toolkit::IndexPath{0, index});
    ASSERT_NE(cell, nullptr);
    QWindow* handle = screen->window()->windowHandle();
    // Taken after the scroll, which moves the cells. The way through global coordinates gives the
    // cell's centre in the screen's points, which inWindow() and toWindow() start from.
    const QPointF start = QPointF(screen->mapFromGlobal(cell->mapToGlobal(cell->rect().center())));
    pointer_ = inWindow(start);
    wait(0.3);
    pressed_ = true;
    // Given to the window rather than to one widget, because the drag starts on a cell in the
    // browser and ends over the render view; Qt finds the receivers itself.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, toWindow(start));
    // The drag first goes 30 points sideways in three moves of 10, wherever the target lies, and
    // then heads for it in 40.
    const QPointF across = start + QPointF(30, 0);
    moveAlong(start, across, 3);
    moveAlong(across, to, 40);
    releaseAt(to);
}

void CaptureStage::showPlan() {
    switchView(2);
    wait(1.5);
}

void CaptureStage::show3D() {
    switchView(3);
    wait(1.8);
}

void CaptureStage::zoom(double notches) {
    const QPointF at = centre();
    QWidget* view = screen->glkView();
    // Qt counts wheel turns in eighths of a degree, and 120 is one notch of a common mouse.
    constexpr int kNotch = 120;
    // Only whole notches are sent: 2.5 becomes 3, and 0.4 sends none and merely waits. The sign is
    // used for the direction alone.
    const int steps = static_cast<int>(std::lround(std::abs(notches)));
    for (int i = 0; i < steps; ++i) {
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? kNotch : -kNotch),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
        wait(0.1);
    }
    wait(0.8);
}

void CaptureStage::closeBrowser() {
    if (!screen->isBrowserOpen() || !browserButton_) return;
    tapWidget(browserButton_);
    // The button is a toggle and may be out of step with the browser, in which case the tap leaves
    // the browser open and it is closed directly.
    if (screen->isBrowserOpen()) {
        screen->closeBrowser();
        wait(0.8);
    }
}

void CaptureStage::dragGrip(QPointF from, QPointF to, int moves) {
    pointer_ = inWindow(from);
    wait(0.2);
    pressed_ = true;
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    tick();
    for (int i = 1; i <= moves; ++i) {
        const QPointF at = from + (to - from) * i / moves;
        mouse(QEvent::MouseMove, at, Qt::LeftButton);
        pointer_ = inWindow(at);
        tick();
        tick();
    }
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    pressed_ = false;
    wait(0.4);
}

void CaptureStage::dragControl(QPointF from, QPointF to, int moves) {
    // Unlike dragGrip(), whose events go through mouse(), the input here is given to the window,
    // so that Qt passes it to whatever control lies over the view at that point.
    QWindow* handle = screen->window()->windowHandle();
    pointer_ = inWindow(from);
    wait(0.2);
    pressed_ = true;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, toWindow(from));
    moveAlong(from, to, moves, 2);
    releaseAt(to);
}

void CaptureStage::moveAlong(QPointF from, QPointF to, int moves, int ticks) {
    QWindow* handle = screen->window()->windowHandle();
    for (int i = 1; i <= moves; ++i) {
        // The ticks come before each move, so a recording can show the press before anything
        // moves. The last move has none after it; releaseAt() adds the tick that lets `to` be
        // handled before the button goes up.
        for (int t = 0; t < ticks; ++t) tick();
        const QPointF at = from + (to - from) * i / moves;
        pointer_ = inWindow(at);
        QTest::mouseMove(handle, toWindow(at));
    }
}

void CaptureStage::releaseAt(QPointF to) {
    tick();
    QTest::mouseRelease(screen->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, toWindow(to));
    pressed_ = false;
    wait(0.8);
}

// Returns each sampled point of the right colour, row by row from the top, so one grip gives many
// neighbouring points and the caller has to group them. It takes a picture of the window, which
// steps the fixture and runs the grab hooks.
std::vector<QPointF> CaptureStage::gripsIn(QRectF area) {
    const QImage shown = window();
    // A strong blue with little red: (40, 120, 230) counts, (90, 120, 230) does not. Recoloured
    // grips would need new limits.
    const auto isGrip = [](const QColor& c) { return c.red() < 80 && c.blue() > 180 && c.green() < 160; };
    std::vector<QPointF> grips;
    for (double y = area.top(); y <= area.bottom(); y += 2)
        for (double x = area.left(); x <= area.right(); x += 2) {
            const QPoint pixel = inWindow(QPointF(x, y)).toPoint();
            if (shown.rect().contains(pixel) && isGrip(shown.pixelColor(pixel))) grips.emplace_back(x, y);
        }
    return grips;
}

namespace {

// The topmost widget drawn at `at` (in `parent`'s points) among `parent`'s descendants,
// `skip` left out, and the layers that take no clicks and cover most of `whole` (a drag's
// picture layer), which show little of themselves; none for `parent` itself.
QWidget* shownAt(QWidget* parent, QPoint at, const QWidget* skip, QSize whole) {
    const QObjectList& children = parent->children();
    // Qt keeps children in stacking order with the topmost last, so going backwards meets the
    // widget on top first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child == skip || child->isWindow() || !child->isVisible() ||
            !child->geometry().contains(at))
            continue;
        // A layer must both let clicks through and cover over half of `whole`. In a window of 960
        // × 600 a click-through widget of 960 × 400 is passed over with all it contains, while a
        // label of 200 × 40 still counts as hiding the scene.
        const bool layer = child->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                           2 * child->width() * child->height() > whole.width() * whole.height();
        if (layer) continue;
        // Positions are relative to the parent, so the child's own offset is taken off before
        // looking deeper. Where no grandchild is hit, the child itself is the answer.
        QWidget* deeper = shownAt(child, at - child->pos(), skip, whole);
        return deeper ? deeper : child;
    }
    return nullptr;
}

} // namespace

QImage CaptureStage::sceneArea() const {
    // Looked at in squares of a few points: the bars' edges need no more.
    constexpr int kSquare = 8;
    QWidget* top = screen->window();
    QWidget* view = screen->glkView();
    QImage area(top->size(), QImage::Format_Grayscale8);
    area.fill(0);
    for (int y = 0; y < area.height(); y += kSquare)
        for (int x = 0; x < area.width(); x += kSquare) {
            // One look at the square's middle decides for all of its 64 pixels. The view and its
            // descendants count as scene; anything else, or no widget at all, leaves the square
            // black.
            QWidget* hit =
                shownAt(top, QPoint(x + kSquare / 2, y + kSquare / 2), leftOutOfPictures(), top->size());
            if (hit != view && !view->isAncestorOf(hit)) continue;
            for (int row = y; row < std::min(y + kSquare, area.height()); ++row)
                std::fill_n(area.scanLine(row) + x, std::min(kSquare, area.width() - x), uchar(255));
        }
    return area;
}

QImage CaptureStage::window(QImage* sceneArea) {
    screen->glkView()->requestRedraw();
    // step() and not tick(): a recorded frame is itself taken from tick(), which would otherwise
    // count time towards the next frame from within a grab.
    step();
    beforeGrab();
    QWidget* top = screen->window();
    // grab() gives device pixels, which are scaled back further down if they differ from the
    // window's size. Callers rely on one pixel for each point, as they use window points to index
    // the image.
    QImage image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Worked out before afterGrab(), so that the mask describes the window in the same state as
    // the picture.
    if (sceneArea) *sceneArea = this->sceneArea();
    afterGrab();
    // The render view's surface as last drawn, under the widgets that float over it.
    if (image.size() != top->size()) image = image.scaled(top->size());
    return image;
}

void CaptureStage::still(const QString& name, std::optional<QRect> part, bool playBadge) {
    const QImage shown = window();
    ASSERT_NO_FATAL_FAILURE(writeStill(shown, part.value_or(shown.rect()), name, playBadge));
}

void writeStill(const QImage& shown, QRect part, const QString& name, bool playBadge) {
    const QRect area = withRatio(part, kStillSize, shown.rect());
    QImage picture = shown.copy(area).scaled(kStillSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture = picture.convertToFormat(QImage::Format_RGB32);
    if (playBadge) drawPlayBadge(picture);
    QByteArray bytes;
    // Starts with the most colours and stops at the first file that fits. If even the fewest give
    // too large a file, the loop ends with that one and the size check below fails the case before
    // anything is written.
    for (int colours : kColourSteps) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // For PNG a quality of 0 asks Qt for the strongest compression; the pixels stay the same.
        ASSERT_TRUE(GifWriter::withPalette(picture, colours).save(&buffer, "PNG", 0));
        if (bytes.size() <= MediaLimits{}.stillBytes) break;
    }
    ASSERT_LE(bytes.size(), MediaLimits{}.stillBytes) << name.toStdString();
    ASSERT_TRUE(writeBytes(stillPath(CaptureStage::outputFolder(), name), bytes));
    std::printf("%s.png: %lld bytes\n", qPrintable(name), static_cast<long long>(bytes.size()));
}

void CaptureStage::record() {
    // Starts afresh, dropping the shots of any recording still running. The first shot is taken at
    // once, so the animation opens on the state before the action.
    recording_ = Recording{};
    // The pointer shows from the recorded action's first move on.
    pointer_.reset();
    grabRecordedFrame();
}

void CaptureStage::grabRecordedFrame() {
    QImage area;
    QImage shown = window(&area);
    recording_->shots.push_back(Shot{shown, area, pointer_, pressed_ || pressedSinceFrame_});
    pressedSinceFrame_ = false;
}

void CaptureStage::finishRecording(const QString& name, QRect target, double holdSeconds) {
    ASSERT_TRUE(recording_);
    // The shots are moved out and the recording ended before any further check, so a failure below
    // does not leave the stage recording.
    std::vector<Shot> shots = std::move(recording_->shots);
    recording_.reset();
    ASSERT_FALSE(shots.empty());

    // What the animation shows: the target, the pointer's path, and what changed in the
    // scene from each frame to the next, where the scene shows in both (not under a bar
    // or a menu that comes or goes).
    QRect subject = target;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        if (shot.pointer) subject = subject.united(around(*shot.pointer, kPointerSpan, kPointerSpan));
        if (i == 0) continue;
        // The copy shares its pixels until scanLine() asks to write, which detaches it. The shot's
        // own mask stays whole for the comparison with the next shot.
        QImage scene = shot.sceneArea;
        const QImage& before = shots[i - 1].sceneArea;
        // Masks of different sizes mean the window was resized in between; there is nothing to
        // compare point by point, so this pair adds nothing to the subject.
        if (before.size() != scene.size()) continue;
        for (int y = 0; y < scene.height(); ++y) {
            uchar* row = scene.scanLine(y);
            const uchar* other = before.constScanLine(y);
            // With masks of 0 and 255 the smaller value is a logical AND: a pixel stays white only
            // if the scene showed there in both shots.
            for (int x = 0; x < scene.width(); ++x) row[x] = std::min(row[x], other[x]);
        }
        subject = subject.united(changedArea({shots[i - 1].shown, shot.shown}, scene));
    }
    const QRect part = framing(subject, shots.front().shown.rect());
    std::vector<GifFrame> frames;
    for (const Shot& shot : shots) {
        QImage frame = shot.shown.copy(part);
        // Drawn only now, on the cropped copy, so the moving pointer is not itself taken for a
        // change in the scene. With the crop's corner at (420, 200), a pointer at (500, 300) is
        // drawn at (80, 100).
        if (shot.pointer) drawPointer(frame, *shot.pointer - QPointF(part.topLeft()), shot.pressed);
        frames.push_back(GifFrame{frame, kFrameMs});
    }
    // The hold lengthens the last frame instead of repeating it: one second makes its 100 ms into
    // 1100. It is added before shortened() runs, so it counts towards the length allowed.
    frames.back().delayMs += static_cast<int>(holdSeconds * 1000);
    const MediaLimits limits;
    frames = shortened(std::move(frames), static_cast<int>(limits.gifSeconds * 1000));
    int total = 0;
    for (const GifFrame& frame : frames) total += frame.delayMs;
    ASSERT_LE(total, limits.gifSeconds * 1000) << name.toStdString() << " runs too long";

    // As large as the card shows it, smaller only as far as the file's size asks.
    const double largest = std::min(1.0, double(kLargestGifWidth) / part.width());
    QByteArray bytes;
    QSize size;
    for (double scale : kGifScales) {
        // A part 800 wide gets 560 / 800 = 0.7 and starts at 560, then 476 at the next scale. A
        // part narrower than 560 is not enlarged, since `largest` stops at 1.
        size = (QSizeF(part.size()) * largest * scale).toSize();
        std::vector<GifFrame> scaled;
        for (const GifFrame& frame : frames)
            scaled.push_back(GifFrame{
                frame.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), frame.delayMs});
        // Colours are given up before size: all counts are tried at one scale before the picture
        // shrinks, up to 25 encodings in all.
        for (int colours : kColourSteps) {
            QString whyNot;
            bytes = GifWriter::encode(scaled, colours, &whyNot);
            ASSERT_FALSE(bytes.isEmpty()) << whyNot.toStdString();
            if (bytes.size() <= limits.gifBytes) break;
        }
        // The break above leaves only the loop over colours, so the size is tested again to leave
        // the loop over scales.
        if (bytes.size() <= limits.gifBytes) break;
    }
    ASSERT_LE(bytes.size(), limits.gifBytes) << name.toStdString();
    ASSERT_TRUE(writeBytes(gifPath(outputFolder(), name), bytes));
    std::printf("%s.gif: %zu frames, %.1f s, %d × %d of the window's %d,%d %d × %d, %lld bytes\n",
                qPrintable(name), frames.size(), total / 1000.0, size.width(), size.height(), part.x(),
                part.y(), part.width(), part.height(), static_cast<long long>(bytes.size()));
}

namespace {

// Tells the stage where each mouse event its window's widgets receive points, whether the
// button is down, and the widget under the pointer.
class PointerFollower : public QObject {
public:
    using Seen = std::function<void(QPointF, std::optional<bool>, const QWidget*)>;
    PointerFollower(QWidget* window, Seen seen) : window_(window), seen_(std::move(seen)) {}

    // Only watches: every path returns false, so the event goes on to its receiver. Positions are
    // passed on in the window's points, whichever object the event was sent to.
    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick)
            return false;
        if (!window_) return false;
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        QPointF inWindow;
        const QWidget* under = nullptr;
        if (target->isWidgetType()) {
            // Sent to a widget (the render view's own input), once: what the window was
            // given, it passes on to its widgets, and was seen there. A widget kept off
            // screen (a target the tutorial holds for its mask) does not tell where the
            // pointer is.
            if (event->spontaneous()) return false;
            auto* widget = static_cast<QWidget*>(target);
            if (widget->window() != window_) return false;
            inWindow = QPointF(widget->mapTo(window_, at.toPoint()));
            if (!window_->rect().contains(inWindow.toPoint())) return false;
            under = widget;
        } else if (target == window_->windowHandle()) {
            // Input given to the window, in its points.
            inWindow = at;
            // childAt() gives null where no child lies under the point, so an override of
            // showsPointer() must accept a null widget.
            under = window_->childAt(at.toPoint());
        } else {
            return false;
        }
        std::optional<bool> down;
        // Qt sends a double click in place of the second press, so it has to count as one, or the
        // second click of a pair would not show.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) down = true;
        if (type == QEvent::MouseButtonRelease) down = false;
        seen_(inWindow, down, under);
        return false;
    }

private:
    QPointer<QWidget> window_;
    Seen seen_;
};

} // namespace

void CaptureStage::followPointer() {
    // A second call changes nothing; the one follower stays until TearDown().
    if (pointerFollower_) return;
    pointerFollower_ = std::make_unique<PointerFollower>(
        screen->window(), [this](QPointF at, std::optional<bool> down, const QWidget* under) {
            // A refused event leaves everything as it was, the button's state included, so an
            // override that accepts a press should accept its release as well.
            if (!showsPointer(under, down)) return;
            pointer_ = at;
            // A move carries no button state, so pressed_ keeps its value throughout a drag.
            if (!down) return;
            pressed_ = *down;
            if (*down) pressedSinceFrame_ = true;
        });
    // A filter on the application sees the events of every object in its thread before they are
    // delivered, including those a scenario sends by itself.
    qApp->installEventFilter(pointerFollower_.get());
}

} // namespace helpmedia::capture
