#include "GUI/Editor/Testing/TutorialScenario.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/ObjectInformation.h"
#include "GUI/Bindings/Testing/ScaleGripsOnScreen.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/LongPressRecognizer.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/TutorialSteps.h"

namespace editor::testing {

namespace {

// The mask's fade, after which the step's action runs.
constexpr double kMaskFade = 0.6;
// The core's camera moves between the plan and the 3D view, with room to spare.
constexpr double kViewSwitch = 1.5;
// How long a step may take to come on screen after the action that leads to it.
constexpr double kStepWait = 3.0;
constexpr double kFrame = 0.016;
// The roof window's place among the roofs of the catalogue.
constexpr int kRoofWindowItem = 4;
// How far a scale grip is pulled (points).
constexpr double kGripPull = 24;
// The selection's ten scale grips: its four sides first, then its four corners.
constexpr int kFirstSideGrip = 0;
constexpr int kFirstCornerGrip = 4;
constexpr int kGripsPerKind = 4;
// A catalogue browser's opening (0.5 s) with room to spare.
constexpr double kBrowserOpening = 0.8;
// From the selection of the sofa to the next step (0.3 s) with room to spare.
constexpr double kSelectionDelay = 0.5;
// Where a record is dragged from outside the browser (the editor's points) and the side
// of its stand-in picture.
constexpr QPoint kElsewhere{180, 180};
constexpr int kElsewhereSide = 64;
// A long press that begins an in-app drag, with room to spare.
constexpr double kLongPress = toolkit::LongPressRecognizer::kDefaultMinimumPressDuration + 0.1;
// A pan starts once the pointer has moved this far from the press (points).
constexpr double kLeadIn = 48;
constexpr int kMovesPerDrag = 20;
// How far from a wall its editable label is looked for (points).
constexpr int kLabelSearch = 160;

} // namespace

TutorialScenario::TutorialScenario(TutorialStage& stage) : stage_(stage) {}

const std::vector<TutorialScenario::Step>& TutorialScenario::happyPath() {
    using S = TutorialScenario;
    static const std::vector<Step> steps{
        {"scene3d_welcome", &S::welcome},
        {"scene3d_go2d", &S::go2d},
        {"scene3d_draw_room", &S::drawRoom},
        {"scene3d_edit_room_dimensions", &S::editRoomDimensions},
        {"scene3d_draw_room_bravo", &S::tapOnly},
        {"scene3d_go3d", &S::go3d},
        {"scene3d_open_architecture_menu", &S::openBrowser},
        {"scene3d_open_door", &S::dropFirstItem},
        {"scene3d_perfect_door_drop", &S::tapOnly},
        {"scene3d_add_sofa", &S::openBrowser},
        {"scene3d_open_sofa", &S::dropFirstItem},
        {"scene3d_select_sofa", &S::selectDropped},
        {"scene3d_scale_sofa", &S::scaleSofa},
        {"scene3d_perfect_scale_sofa", &S::tapOnly},
        {"scene3d_add_texture", &S::openBrowser},
        {"scene3d_select_texture", &S::dropFirstItem},
        {"scene3d_good_choice", &S::tapOnly},
        {"scene3d_floor_up", &S::changeStorey},
        {"scene3d_draw_room_floor", &S::drawRoomUpstairs},
        {"scene3d_draw_room_floor_bravo", &S::tapOnly},
        {"scene3d_roof_floor_up", &S::changeStorey},
        {"scene3d_open_architecture_roof", &S::openBrowser},
        {"scene3d_open_roof", &S::dropRoof},
        {"scene3d_scale_roof", &S::scaleRoof},
        {"scene3d_drop_roof_bravo", &S::tapOnly},
        {"scene3d_create_loft", &S::lowerRoof},
        {"scene3d_open_roof_window", &S::openBrowser},
        {"scene3d_drop_roof_window", &S::dropRoofWindow},
        {"scene3d_floor_down", &S::changeStorey},
        {"scene3d_loft_bravo", &S::tapOnly},
        {"scene3d_share_project", &S::tapOnly},
        {"scene3d_end", &S::goHome},
    };
    return steps;
}

bool TutorialScenario::isDriven(int index) {
    return index >= 0 && index < static_cast<int>(happyPath().size()) &&
           happyPath()[static_cast<size_t>(index)].action != nullptr;
}

QString TutorialScenario::presentedKey() {
    return onboarding::TutorialManager::shared().reference().value_or(QString());
}

tutorial::TutorialMask* TutorialScenario::shownMask() {
    return onboarding::TutorialManager::shared().tutorial();
}

QWidget* TutorialScenario::window() const {
    return stage_.editor().window();
}

std::string TutorialScenario::awaitStep(const char* key, double seconds) {
    const QString wanted = QLatin1String(key);
    for (double waited = 0; waited <= seconds; waited += kFrame) {
        if (presentedKey() == wanted && shownMask()) return {};
        stage_.run(kFrame);
    }
    return "the step on screen is \"" + presentedKey().toStdString() + "\", not \"" + key + "\"";
}

std::string TutorialScenario::runStep(int index) {
    if (index < 0 || index >= static_cast<int>(happyPath().size())) return "no such step";
    const Step& step = happyPath()[static_cast<size_t>(index)];
    if (std::string wrong = awaitStep(step.key, kStepWait); !wrong.empty()) return wrong;
    if (!step.action) return "not driven";
    const QString key = QLatin1String(step.key);
    if (beforeAction) beforeAction(index, key);
    std::string wrong = (this->*step.action)();
    if (afterAction) afterAction(index, key);
    return wrong;
}

std::string TutorialScenario::runSteps(int count) {
    for (int i = 0; i < std::min(count, static_cast<int>(happyPath().size())); ++i)
        if (std::string wrong = runStep(i); !wrong.empty())
            return std::string(happyPath()[static_cast<size_t>(i)].key) + ": " + wrong;
    return {};
}

// --- Clicks on the mask --------------------------------------------------------------------

void TutorialScenario::clickWindow(QPoint at) {
    toolkit::testing::tap(window(), at);
    stage_.run(kMaskFade);
}

std::string TutorialScenario::clickDim() {
    tutorial::TutorialMask* mask = shownMask();
    if (!mask) return "no mask";
    // A corner of the window far from the bars, the card and the bot: the lower right of
    // the upper third.
    const QRect area = window()->rect();
    QPoint at(area.width() / 2, area.height() / 6);
    std::vector<QRect> pieces;
    for (QWidget* piece : std::initializer_list<QWidget*>{mask->botView(), mask->tutorialCard(),
                                                          mask->closeButton(), mask->homeButton()})
        if (piece && piece->isVisible())
            pieces.push_back(QRect(piece->mapTo(window(), QPoint(0, 0)), piece->size()));
    for (int y = area.height() / 6; y < area.height() - 20; y += 20) {
        at = QPoint(area.width() / 2, y);
        if (window()->childAt(at) != mask && !mask->isAncestorOf(window()->childAt(at))) continue;
        if (std::none_of(pieces.begin(), pieces.end(), [&](const QRect& r) { return r.contains(at); })) break;
    }
    clickWindow(at);
    return {};
}

std::optional<QPoint> TutorialScenario::holePoint(tutorial::TutorialMask& mask) const {
    QWidget* holder = mask.hiddenTargetHolderView();
    if (!holder || !mask.hasHole()) return std::nullopt;
    QWidget* top = window();
    const QPoint centre = holder->mapTo(top, holder->rect().center());
    std::vector<QRect> pieces;
    for (QWidget* piece : std::initializer_list<QWidget*>{mask.botView(), mask.tutorialCard(),
                                                          mask.closeButton(), mask.homeButton()})
        if (piece && piece->isVisible())
            pieces.push_back(QRect(piece->mapTo(top, QPoint(0, 0)), piece->size()));
    std::optional<QPoint> best;
    const QRect area = holder->rect();
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QPoint at = holder->mapTo(top, QPoint(x, y));
            if (top->childAt(at) != holder) continue;
            if (std::any_of(pieces.begin(), pieces.end(), [&](const QRect& r) { return r.contains(at); }))
                continue;
            if (!best || (at - centre).manhattanLength() < (*best - centre).manhattanLength()) best = at;
        }
    }
    return best;
}

std::string TutorialScenario::completeShownStep() {
    tutorial::TutorialMask* mask = shownMask();
    if (!mask) return "no mask";
    const tutorial::TutorialStepSpec* step = tutorial::findTutorialStep(presentedKey());
    if (!step) return "the step table lacks " + presentedKey().toStdString();
    if (!step->tap) return clickDim();
    const std::optional<QPoint> at = holePoint(*mask);
    if (!at) return "no point of the hole reaches the target";
    clickWindow(*at);
    return {};
}

// --- Input on the render view ----------------------------------------------------------------

namespace {

void sendMouse(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

} // namespace

void TutorialScenario::dragOnRenderView(QPointF from, QPointF to) {
    QWidget* view = stage_.editor().glkView();
    const QPointF along = to - from;
    const QPointF lead = along * (kLeadIn / std::hypot(along.x(), along.y()));
    sendMouse(view, QEvent::MouseButtonPress, from - lead, Qt::LeftButton);
    stage_.run(kFrame);
    sendMouse(view, QEvent::MouseMove, from, Qt::LeftButton);
    stage_.run(kFrame);
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        sendMouse(view, QEvent::MouseMove, from + along * i / kMovesPerDrag, Qt::LeftButton);
        stage_.run(kFrame);
    }
    sendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    stage_.run(2 * kFrame);
}

void TutorialScenario::clickRenderView(QPointF at) {
    QWidget* view = stage_.editor().glkView();
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    stage_.run(kFrame);
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    stage_.run(0.1);
}

QRectF TutorialScenario::roomRect() const {
    bindings::Application& app = stage_.app();
    const double unit = double(app.getPixelsPerUnit()) * double(app.devicePixelRatio());
    const QSizeF size(kRoomWidth * unit, kRoomDepth * unit);
    const QPointF centre = QRectF(stage_.editor().glkView()->rect()).center();
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

std::optional<QPointF> TutorialScenario::findLabel(QPointF middle, QPointF normal) {
    // The editable length is written on a label of the skin's dark green, on the wall's
    // inner side: the first such pixel met going from the wall's middle along `normal`.
    toolkit::RenderView* view = stage_.editor().glkView();
    const QImage image = view->grabFrame();
    if (image.isNull()) return std::nullopt;
    const double ratio = double(image.width()) / view->width();
    const auto isLabel = [](const QColor& c) {
        return c.red() < 90 && c.green() > c.red() + 40 && c.blue() > c.red() + 30 && c.green() < 200;
    };
    for (int distance = 0; distance <= kLabelSearch; ++distance) {
        const QPointF at = middle + normal * distance;
        const QPoint pixel = (at * ratio).toPoint();
        if (!image.rect().contains(pixel)) break;
        if (isLabel(image.pixelColor(pixel))) return middle + normal * (distance + 15);
    }
    return std::nullopt;
}

std::string TutorialScenario::typeWallLength(QPointF wallMiddle, QPointF outward, const QString& length) {
    const std::optional<QPointF> label = findLabel(wallMiddle, outward);
    if (!label) return "no dimension label by the wall";
    clickRenderView(*label);
    toolkit::TextField* field = stage_.editor().outlets().editCotationTextField;
    if (!field || !field->isVisible()) return "the dimension field did not open";
    toolkit::testing::keyClicks(field, length);
    stage_.run(0.1);
    toolkit::testing::key(field, Qt::Key_Return);
    stage_.run(0.2);
    return {};
}

// --- The steps -----------------------------------------------------------------------------

std::string TutorialScenario::welcome() {
    return completeShownStep();
}

std::string TutorialScenario::tapOnly() {
    return completeShownStep();
}

std::string TutorialScenario::go2d() {
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(kViewSwitch);
    return {};
}

std::string TutorialScenario::drawRoom() {
    // The room button's hole selects the room tracer.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    const QRectF room = roomRect();
    dragOnRenderView(room.topLeft(), room.bottomRight());
    stage_.run(0.2);
    return {};
}

std::string TutorialScenario::editRoomDimensions() {
    // The wall-dimension button's hole turns the dimension editing on for the room.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(0.3);
    const QRectF room = roomRect();
    // A little left of the middle: the label's pen stands on its right.
    return typeWallLength(QPointF(room.center().x() - 20, room.top()), QPointF(0, 1),
                          QLatin1String(kTypedWallLength));
}

std::string TutorialScenario::openBrowser() {
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    // The browser's opening, then the next step.
    stage_.run(kBrowserOpening);
    return {};
}

std::string TutorialScenario::dropFirstItem() {
    // The cell's hole opens the step's category.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(kBrowserOpening);
    // The door and the texture go on the back wall, the sofa on the floor.
    const QString key = presentedKey();
    const bool onWall =
        key == QLatin1String("scene3d_open_door") || key == QLatin1String("scene3d_select_texture");
    return dragGridItem(0, dropPoint(onWall));
}

std::string TutorialScenario::selectDropped() {
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    // The sofa lands against the back wall, beside the door.
    const QRectF view(stage_.editor().glkView()->rect());
    clickRenderView(QPointF(view.width() * 0.5, view.height() * 0.48));
    stage_.run(kSelectionDelay);
    return {};
}

QPointF TutorialScenario::dropPoint(bool onWall) const {
    // The 3D view after the plan frames the room with its back wall above the view's
    // centre and its floor below.
    const QRectF view(stage_.editor().glkView()->rect());
    return onWall ? QPointF(view.width() * 0.5, view.height() * 0.45)
                  : QPointF(view.width() * 0.51, view.height() * 0.535);
}

std::string TutorialScenario::dragGridItem(int item, QPointF to) {
    BuildViewController& editor = stage_.editor();
    toolkit::CollectionView* grid = editor.outlets().browserCollectionView;
    QWidget* cell = grid ? grid->visibleCell(toolkit::IndexPath{0, item}) : nullptr;
    if (!cell) return "no cell " + std::to_string(item) + " in the browser";
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (!handle) return "the editor's window has no handle";
    const QPoint start = cell->mapTo(top, cell->rect().center());
    const QPoint end = editor.glkView()->mapTo(top, to.toPoint());
    // Across first, so that the cell's pan begins, then to the drop point.
    const QPoint across = start + QPoint(30, 0);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 3; ++i) {
        stage_.run(kFrame);
        QTest::mouseMove(handle, start + (across - start) * i / 3);
    }
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        stage_.run(kFrame);
        QTest::mouseMove(handle, across + (end - across) * i / kMovesPerDrag);
    }
    stage_.run(kFrame);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, end);
    stage_.run(0.5);
    return {};
}

std::string TutorialScenario::dragRecordFromElsewhere(const bindings::ObjectInformation& record, QPointF to) {
    BuildViewController& editor = stage_.editor();
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (!handle) return "the editor's window has no handle";
    // The picture the record is dragged from: the editor drags the record it shows in
    // detail, which the tutorial never opens itself.
    QWidget source(&editor);
    source.setGeometry(QRect(kElsewhere, QSize(kElsewhereSide, kElsewhereSide)));
    source.show();
    source.raise();
    editor.state.detailObj = {record};
    editor.enableViewSystemDrag(&source);
    const QPoint start = source.mapTo(top, source.rect().center());
    const QPoint end = editor.glkView()->mapTo(top, to.toPoint());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    stage_.run(kLongPress);
    const bool began = editor.activeDragController() != nullptr;
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        QTest::mouseMove(handle, start + (end - start) * i / kMovesPerDrag);
        stage_.run(kFrame);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, end);
    stage_.run(0.5);
    editor.state.detailObj.clear();
    return began ? std::string() : "no drag began on the record's picture";
}

std::vector<bindings::testing::ScaleGripOnScreen> TutorialScenario::shownGrips(int firstSlot, int count) {
    std::vector<bindings::testing::ScaleGripOnScreen> shown;
    for (const bindings::testing::ScaleGripOnScreen& grip :
         bindings::testing::scaleGripsOnScreen(stage_.app(), toolkit::DeviceProfile::current().scale()))
        if (grip.slot >= firstSlot && grip.slot < firstSlot + count) shown.push_back(grip);
    return shown;
}

void TutorialScenario::pullGrip(const bindings::testing::ScaleGripOnScreen& grip, double distance) {
    const QPointF from(grip.at.x, grip.at.y);
    pressDragRelease(from, from + QPointF(grip.outwards.x, grip.outwards.y) * distance);
    stage_.run(0.3);
}

std::string TutorialScenario::scaleSofa() {
    // The dimensions button's hole shows the sofa's scale grips; the side grip that pulls
    // most to the right on screen is dragged outwards.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(0.3);
    const std::vector<bindings::testing::ScaleGripOnScreen> grips = shownGrips(kFirstSideGrip, kGripsPerKind);
    if (grips.empty()) return "no scale grip on the sofa's sides";
    const auto rightmost = std::max_element(
        grips.begin(), grips.end(), [](const auto& a, const auto& b) { return a.outwards.x < b.outwards.x; });
    pullGrip(*rightmost, kGripPull);
    return {};
}

std::string TutorialScenario::scaleRoof() {
    // The dim's click shows the roof's scale grips; its corner grips (which, on a roof,
    // stretch both ways freely) are pulled outwards, one after the other, until the roof
    // covers the room below and the next step shows.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(0.3);
    toolkit::RenderView* view = stage_.editor().glkView();
    // The drop let the roof go: a tap on its middle selects it, and the contextual menu's
    // dimensions button shows its scale grips.
    clickRenderView(QPointF(view->width() * 0.484, view->height() * 0.556));
    stage_.run(kSelectionDelay);
    editorpanels::ContextualMenu* menu = stage_.editor().outlets().contextualMenu;
    if (!menu || !menu->dimensionsButton() || !menu->dimensionsButton()->isVisible())
        return "the roof's contextual menu shows no dimensions button";
    toolkit::testing::tap(menu->dimensionsButton());
    stage_.run(0.3);
    if (shownGrips(kFirstCornerGrip, kGripsPerKind).empty()) return "no scale grip on the roof's corners";
    for (int slot = kFirstCornerGrip; slot < kFirstCornerGrip + kGripsPerKind; ++slot) {
        // Read again before each pull: the grips follow the roof as it grows.
        for (const bindings::testing::ScaleGripOnScreen& grip : shownGrips(slot, 1))
            pullGrip(grip, 2 * kGripPull);
        if (presentedKey() != QLatin1String("scene3d_scale_roof")) return {};
    }
    return {};
}

void TutorialScenario::pressDragRelease(QPointF from, QPointF to) {
    QWidget* view = stage_.editor().glkView();
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    stage_.run(kFrame);
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        sendMouse(view, QEvent::MouseMove, from + (to - from) * i / kMovesPerDrag, Qt::LeftButton);
        stage_.run(kFrame);
    }
    sendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    stage_.run(2 * kFrame);
}

std::string TutorialScenario::drawRoomUpstairs() {
    // The room tool's hole; then a drag across the slab over the room below, from its far
    // corner to its near one as the 3D view shows them.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    const QRectF view(stage_.editor().glkView()->rect());
    dragOnRenderView(QPointF(view.width() * 0.484, view.height() * 0.479),
                     QPointF(view.width() * 0.523, view.height() * 0.704));
    stage_.run(0.2);
    return {};
}

std::string TutorialScenario::dropRoof() {
    // The roofs' cell opens their category; the first roof is dropped on the top slab of
    // the room upstairs. The finger holds the roof by its move grip, which stands off the
    // roof's front corner: it is let go in front of the house, below and right of the
    // slab's centre, so that the roof's middle comes over the slab.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(kBrowserOpening);
    const QRectF view(stage_.editor().glkView()->rect());
    return dragGridItem(0, QPointF(view.width() * 0.521, view.height() * 0.749));
}

std::string TutorialScenario::lowerRoof() {
    // The altitude button's hole shows the altitude slider of the selected roof; its thumb
    // is dragged to the bottom, which lowers the roof onto the walls: a loft.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(0.3);
    return dragSliderToMinimum();
}

std::string TutorialScenario::dragSliderToMinimum() {
    editorpanels::SliderView* sliderView = stage_.editor().contextualSlider();
    toolkit::FloatSlider* slider = sliderView ? sliderView->slider() : nullptr;
    if (!slider || !slider->isVisible()) return "the altitude slider did not show";
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (!handle) return "the editor's window has no handle";
    const QPoint from = slider->mapTo(top, slider->pointFor(slider->value()).toPoint());
    const QPoint to = slider->mapTo(top, slider->pointFor(slider->minimum()).toPoint());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        stage_.run(kFrame);
        QTest::mouseMove(handle, from + (to - from) * i / kMovesPerDrag);
    }
    stage_.run(kFrame);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
    stage_.run(0.5);
    return {};
}

std::string TutorialScenario::dropRoofWindow() {
    // The roofs' cell opens their category; the roof window, its fifth item, is dropped on
    // the roof's near pan. As the roof was, it is held by its move grip, off its corner: the
    // finger lets go right of the pan's middle.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(kBrowserOpening);
    const QRectF view(stage_.editor().glkView()->rect());
    return dragGridItem(kRoofWindowItem, QPointF(view.width() * 0.551, view.height() * 0.572));
}

std::string TutorialScenario::goHome() {
    // The closing card's home button opens the projects.
    tutorial::TutorialMask* mask = shownMask();
    if (!mask || !mask->homeButton() || !mask->homeButton()->isVisible()) return "no home button on the end";
    toolkit::testing::tap(mask->homeButton());
    stage_.run(kMaskFade);
    return {};
}

std::string TutorialScenario::changeStorey() {
    // The view bar's storey button; the camera moves to the storey.
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(kViewSwitch);
    return {};
}

std::string TutorialScenario::go3d() {
    if (std::string wrong = completeShownStep(); !wrong.empty()) return wrong;
    stage_.run(kViewSwitch);
    return {};
}

} // namespace editor::testing
