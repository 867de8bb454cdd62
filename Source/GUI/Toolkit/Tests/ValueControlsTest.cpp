/*
 * Drives the segmented control, switch, slider and colour well with simulated input and checks
 * their values, signals and drawn pixels. Each test hosts its control in a window through
 * hosting(), connects a listener that appends to a list, acts as the user or by code, and compares
 * the list. The rule shared by the tests is that the user's changes are announced and changes by
 * code are silent. Colours are checked by drawing the control to an image and sampling points
 * chosen to miss the thumb or the title.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <functional>
#include <string>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/ColorWell.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::Color;
using toolkit::ColorWell;
using toolkit::FloatSlider;
using toolkit::SegmentedControl;
using toolkit::Switch;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::drag;
using toolkit::testing::key;
using toolkit::testing::picture;
using toolkit::testing::tap;
using toolkit_test::Screen;

namespace {

class ValueControlsInWindow : public toolkit::testing::UiTestApp {
protected:
    // A window whose screen holds `widgets` in a column.
    Screen* hosting(const QList<QWidget*>& widgets) {
        auto* screen = new Screen(QStringLiteral("Controls"));
        auto* column = new QVBoxLayout(screen);
        // The layout makes the screen the parent of each widget, so the tests never delete their
        // controls.
        for (QWidget* widget : widgets) column->addWidget(widget);
        // The stretch takes the spare height, so the controls are not pulled to fill the window.
        column->addStretch();
        window(QSize(375, 667), screen);
        return screen;
    }
};

class SegmentedControlInWindow : public ValueControlsInWindow {};
class SwitchInWindow : public ValueControlsInWindow {};
class FloatSliderInWindow : public ValueControlsInWindow {
protected:
    // Both slider signals write to this one list, so a comparison checks their order relative to
    // each other as well as their values.
    QStringList phases;

    // The owner is the context of both connections, which end when it is destroyed. Call this
    // after the slider is set up if the setup should stay out of the list.
    void listen(FloatSlider* slider, QObject* owner) {
        QObject::connect(slider, &FloatSlider::userChanged, owner,
                         [this](FloatSlider::Phase phase, float value) {
                             phases << QStringLiteral("%1 %2")
                                           .arg(QLatin1String(FloatSlider::phaseName(phase)))
                                           .arg(value, 0, 'f', 2);
                         });
        QObject::connect(slider, &FloatSlider::valueChanged, owner,
                         [this](float value) { phases << QStringLiteral("value %1").arg(value, 0, 'f', 2); });
    }
};
class ColorWellInWindow : public ValueControlsInWindow {};

} // namespace

TEST_F(SegmentedControlInWindow, ClicksAndArrowKeysSelectAndOnlyTheUsersChoiceIsAnnounced) {
    auto* control = new SegmentedControl(QStringList{"Date", "Name", "Size"});
    control->setSelectedIndex(0);
    Screen* screen = hosting({control});
    QList<int> heard;
    QObject::connect(control, &SegmentedControl::selectionChanged, screen,
                     [&](int index) { heard << index; });

    // Segments count from 0, so this picks the third, "Size".
    tap(control, control->segmentRect(2).center().toPoint());
    EXPECT_EQ(control->selectedIndex(), 2);
    control->setFocus();
    key(control, Qt::Key_Left);
    key(control, Qt::Key_Left);
    key(control, Qt::Key_Left); // at the first segment already: nothing
    // The tap gives 2, the arrow keys 1 and 0, and the third key press adds no repeated 0.
    EXPECT_EQ(heard, (QList<int>{2, 1, 0}));
    // Pressed on one segment and released on another: no choice.
    drag(control, control->segmentRect(1).center().toPoint(), control->segmentRect(2).center().toPoint(), 2);
    // By code: nothing announced.
    control->setSelectedIndex(1);
    control->setSelectedIndex(7);
    // An index beyond the three segments clears the selection; it is neither clamped to 2 nor
    // ignored.
    EXPECT_EQ(control->selectedIndex(), SegmentedControl::kNoSegment);
    // Still the same three entries: neither the broken-off drag nor the two calls by code have
    // added one.
    EXPECT_EQ(heard, (QList<int>{2, 1, 0}));

    // The selected segment is filled with the tint, on the control's background.
    const QColor tint(0, 122, 255);
    const QColor background(229, 229, 234);
    control->setSelectedTint(tint);
    control->setBackgroundColor(background);
    control->setSelectedIndex(1);
    const QImage image = picture(control, 2.0);
    // Four points inside the segment's inset at half height: within the fill, but near the edge
    // and so clear of the centred title.
    const QPointF nearEdge(SegmentedControl::kInset + 4, control->height() / 2.0);
    EXPECT_TRUE(colorNear(colorAt(image, control->segmentRect(1).topLeft() + nearEdge), tint));
    EXPECT_TRUE(colorNear(colorAt(image, control->segmentRect(0).topLeft() + nearEdge), background));
    control->addImageSegment(QStringLiteral("magnifyingglass"));
    // An image segment is appended, so it gets index 3 and leaves the earlier ones where they
    // were.
    EXPECT_EQ(control->count(), 4);
    EXPECT_EQ(control->imageAt(3), "magnifyingglass");
}

TEST_F(SegmentedControlInWindow, APictureSegmentIsATemplateInTheSegmentsTextColourUntilCleared) {
    auto* control = new SegmentedControl(QStringList{"One", "Two"});
    hosting({control});
    // Two segments share 240 points, about 120 each. settle() lets the new width take effect
    // before segment positions are used.
    control->setFixedWidth(240);
    settle();
    const QColor selectedText(250, 200, 0);
    const QColor text(20, 20, 160);
    control->setSelectedTextColor(selectedText);
    control->setTextColor(text);
    control->setSelectedIndex(0);
    // A black square, 10 points on a side at ratio 2: its shape takes the colour of the
    // segment that shows it, whatever colour it was drawn in.
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::black);
    square.setDevicePixelRatio(2);
    control->setSegmentPicture(0, square);
    control->setSegmentPicture(1, square);
    control->setSegmentPicture(5, square); // out of range: nothing
    // The size is in image pixels, not points: the picture is kept at 20 × 20, whatever its ratio.
    EXPECT_EQ(control->pictureAt(0).size(), QSize(20, 20));
    EXPECT_TRUE(control->pictureAt(5).isNull());
    QImage image = picture(control, 2.0);
    // Segment 0 is selected and segment 1 is not, so the same black square has to appear in two
    // different colours.
    EXPECT_TRUE(colorNear(colorAt(image, control->segmentRect(0).center()), selectedText));
    EXPECT_TRUE(colorNear(colorAt(image, control->segmentRect(1).center()), text));
    // 10 points wide: 8 points off the centre is the segment, not the picture.
    EXPECT_FALSE(colorNear(colorAt(image, control->segmentRect(1).center() + QPointF(8, 0)), text));

    // A picture wider than its segment is scaled down to fit, keeping its shape.
    QImage wide(800, 20, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::black);
    control->setSegmentPicture(1, wide);
    // The hint asks for room for every segment at the width of the widest: 800 points at ratio 1,
    // twice. The fixed width of 240 still holds, which forces the scaling checked next.
    EXPECT_GE(control->sizeHint().width(), 2 * 800);
    image = picture(control, 2.0);
    const QRectF second = control->segmentRect(1);
    // Scaled to at most 120 points wide, the picture is at most 120 * 20 / 800 = 3 points high, so
    // the sample has to lie on the middle line. The picture covers the point 6 from the edge but
    // leaves a margin at 2.
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(second.left() + 6, second.center().y())), text));
    EXPECT_FALSE(colorNear(colorAt(image, QPointF(second.left() + 2, second.center().y())), text));

    // A null picture gives the title back.
    control->setSegmentPicture(1, QImage());
    EXPECT_TRUE(control->pictureAt(1).isNull());
    // The title is kept while a picture covers it, so clearing the picture needs no new title.
    EXPECT_EQ(control->titleAt(1), "Two");
}

TEST_F(SwitchInWindow, AClickOrTheSpaceBarFlipsItAndCodeAnnouncesNothing) {
    auto* toggle = new Switch();
    Screen* screen = hosting({toggle});
    QList<bool> heard;
    QObject::connect(toggle, &Switch::valueChanged, screen, [&](bool on) { heard << on; });
    const QColor onTint(52, 199, 89);
    const QColor off(120, 120, 128);
    toggle->setOnTint(onTint);
    toggle->setOffBackground(off);
    // Sample points near the two ends of the track. The thumb covers the left end when off and the
    // right end when on, so the track's colour is read at the opposite end.
    const QPointF left(6, Switch::kHeight / 2);
    const QPointF right(Switch::kWidth - 6, Switch::kHeight / 2);

    EXPECT_TRUE(colorNear(colorAt(picture(toggle), right), off));
    tap(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->thumbPosition(), 1.0); // animations end at once in tests
    // On, the track shows the tint where the thumb no longer is.
    EXPECT_TRUE(colorNear(colorAt(picture(toggle), left), onTint));
    toggle->setFocus();
    key(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isOn());
    // One entry from the click and one from the space bar, each with the new state.
    EXPECT_EQ(heard, (QList<bool>{true, false}));

    toggle->setOn(true);
    // Setting the state it already has is silent too and leaves the thumb at the end.
    toggle->setOn(true, true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, (QList<bool>{true, false}));
    EXPECT_EQ(toggle->thumbPosition(), 1.0);
}

TEST_F(FloatSliderInWindow, ADragGoesThroughPressMovesAndReleaseWithTheValuesUnderThePointer) {
    auto* slider = new FloatSlider(Qt::Horizontal);
    slider->setRange(0, 2);
    slider->setFixedWidth(228); // 200 points of travel
    Screen* screen = hosting({slider});
    listen(slider, screen);
    // With 200 points for a range of 2, one point of travel is 0.01. The other 28 points of the
    // width lie beyond the ends of the travel.
    const QPoint thumb = slider->pointFor(0).toPoint();
    // Four steps of 50 points: a quarter of the range each.
    drag(slider, thumb, thumb + QPoint(200, 0), 4);
    // Each move is reported before its value, and the press carries the value from before any
    // movement.
    EXPECT_EQ(phases, (QStringList{"press 0.00", "move 0.50", "value 0.50", "move 1.00", "value 1.00",
                                   "move 1.50", "value 1.50", "move 2.00", "value 2.00", "release 2.00"}));
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);

    // Not continuous: one value, at the end; beyond the end the value stays at the minimum.
    phases.clear();
    slider->setContinuous(false);
    // From 200 points to 30 below zero is 230, in two steps of 115: 200 - 115 = 85 gives 0.85, and
    // -30 is held at 0.
    drag(slider, slider->pointFor(2).toPoint(), slider->pointFor(0).toPoint() - QPoint(30, 0), 2);
    // The phases still follow the pointer; valueChanged alone waits, and comes after the release.
    EXPECT_EQ(phases, (QStringList{"press 2.00", "move 0.85", "move 0.00", "release 0.00", "value 0.00"}));

    // A press on the track brings the thumb there; an arrow key is one whole step.
    phases.clear();
    slider->setContinuous(true);
    tap(slider, slider->pointFor(1).toPoint());
    slider->setFocus();
    key(slider, Qt::Key_Right);
    // The press reports the old value, 0.00, and the move the new one. The arrow key adds 0.02, a
    // hundredth of the range, and goes through the same phases as a drag, so a listener needs no
    // special case for keys.
    EXPECT_EQ(phases, (QStringList{"press 0.00", "move 1.00", "value 1.00", "release 1.00", "press 1.00",
                                   "move 1.02", "value 1.02", "release 1.02"}));
}

TEST_F(FloatSliderInWindow, EscBreaksADragOffWithCancel) {
    auto* slider = new FloatSlider(Qt::Horizontal);
    Screen* screen = hosting({slider});
    listen(slider, screen);
    // Events go to the native window's handle and not to the slider, so Qt routes them as it does
    // real input, mouse grab included. Positions are therefore in window coordinates.
    QWindow* handle = slider->window()->windowHandle();
    const QPoint thumb = slider->mapTo(slider->window(), slider->pointFor(0).toPoint());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(handle, thumb + QPoint(40, 0));
    key(slider, Qt::Key_Escape);
    // The button is still held after Esc, so this move and the release below do reach the window,
    // but must add nothing.
    QTest::mouseMove(handle, thumb + QPoint(80, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(80, 0));
    // Press, move, value and cancel: the drag had one step before Esc.
    ASSERT_EQ(phases.size(), 4);
    EXPECT_TRUE(phases[0].startsWith("press"));
    EXPECT_TRUE(phases[3].startsWith("cancel"));
    EXPECT_EQ(phases.filter("release").size(), 0);
}

TEST_F(FloatSliderInWindow, ADragWhoseGrabIsLostEndsWithOneCancel) {
    auto* slider = new FloatSlider(Qt::Horizontal);
    Screen* screen = hosting({slider});
    listen(slider, screen);
    QWindow* handle = slider->window()->windowHandle();
    const QPoint thumb = slider->mapTo(slider->window(), slider->pointFor(0).toPoint());
    // Each case takes the pointer away from the slider in the middle of a drag, in its own way.
    const struct {
        const char* name;
        std::function<void()> lose;
    } cases[] = {
        {"another window took the input", [&] { window(QSize(100, 100)); }},
        {"disabled", [&] { slider->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        phases.clear();
        // The thumb position was computed once, for value 0, so the slider has to return there
        // before each press.
        slider->setValue(0);
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, thumb);
        QTest::mouseMove(handle, thumb + QPoint(40, 0));
        c.lose();
        // Tracking has to end with the loss itself, not with the release that comes later.
        EXPECT_FALSE(slider->isTracking());
        // This late release must bring neither a release phase nor a second cancel.
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(80, 0));
        // Makes sure that the drag did begin; without a press, the checks for a cancel would say
        // nothing about a lost grab.
        ASSERT_EQ(phases.filter("press").size(), 1);
        EXPECT_EQ(phases.filter("cancel").size(), 1) << phases.join(", ").toStdString();
        EXPECT_EQ(phases.filter("release").size(), 0);
        EXPECT_TRUE(phases.last().startsWith("cancel"));
        // Undoes both ways of losing the grab, so the next case starts with an enabled slider in
        // the active window.
        slider->setEnabled(true);
        screen->window()->activateWindow();
        settle();
    }
}

TEST_F(FloatSliderInWindow, AStandingSliderHasItsMinimumAtTheBottomAndCodeOrTheAnimatorChangeItSilently) {
    auto* slider = new FloatSlider(Qt::Vertical);
    slider->setFixedHeight(160);
    slider->setRange(0, 10);
    Screen* screen = hosting({slider});
    listen(slider, screen);
    // Widget y grows downward, so the larger value has the smaller y.
    EXPECT_LT(slider->pointFor(10).y(), slider->pointFor(0).y());
    // The first and last pixel rows lie beyond the ends of the travel and give exactly the minimum
    // and maximum.
    EXPECT_FLOAT_EQ(slider->valueAt(QPointF(14, 159)), 0.0f);
    EXPECT_FLOAT_EQ(slider->valueAt(QPointF(14, 0)), 10.0f);

    slider->setValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    toolkit::Animator::Timing timing;
    // The animator sets the property by its name, "value". As animations end at once in tests, the
    // result can be read on the next line.
    environment().animator().animate(slider, "value", QVariant(2.5f), timing);
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    slider->setRange(5, 8);
    // The new range starts above 2.5, so the value is lifted to 5.
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    // Clamping, the animator and the change of range have all altered the value by now, and none
    // of them was announced.
    EXPECT_TRUE(phases.isEmpty());

    // The two sides of the track in their colours: the minimum's below the thumb.
    slider->setMinimumTrackColor(QColor(255, 0, 0));
    slider->setMaximumTrackColor(QColor(0, 0, 255));
    // 6.5 is halfway from 5 to 8, so the thumb stands in the middle and leaves the track free at
    // both sample points, 16 points from either end.
    slider->setValue(6.5f);
    const QImage image = picture(slider);
    const double x = slider->width() / 2.0;
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(x, slider->height() - 16)), QColor(255, 0, 0)));
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(x, 16)), QColor(0, 0, 255)));
}

TEST_F(ColorWellInWindow, TheDialogPicksAnOpaqueColourAndTheSelectionClearsSilently) {
    auto* well = new ColorWell();
    well->setTitle(QStringLiteral("Colours"));
    well->setSupportsAlpha(false);
    Screen* screen = hosting({well});
    QList<Color> heard;
    QObject::connect(well, &ColorWell::colorSelected, screen, [&](const Color& color) { heard << color; });

    tap(well);
    // The tap returns with the dialog open, so the well does not block while the user chooses.
    QColorDialog* dialog = well->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Colours");
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    dialog->setCurrentColor(QColor(255, 0, 0, 128));
    // The OK button is looked up among the dialog's child widgets, which works with Qt's own
    // dialog but not with a platform's native one.
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    tap(ok);
    settle();
    ASSERT_EQ(heard.size(), 1);
    // The half-transparent red comes back with alpha 1, as the well does not support alpha.
    EXPECT_EQ(heard.front(), Color(1, 0, 0, 1));
    EXPECT_EQ(well->selectedColor(), Color(1, 0, 0, 1));
    // The dialog is gone once settle() has run; each opening gets a new one.
    EXPECT_EQ(well->dialog(), nullptr);
    EXPECT_TRUE(colorNear(colorAt(picture(well), QPointF(ColorWell::kDiameter / 2, ColorWell::kDiameter / 2)),
                          QColor(255, 0, 0)));

    well->clearSelection();
    // No selection is an empty optional, distinct from any colour, black and transparent included.
    EXPECT_FALSE(well->selectedColor().has_value());
    well->setSelectedColor(Color(0, 0, 1));
    // Clearing and setting by code add nothing; the one entry is still the user's red.
    EXPECT_EQ(heard.size(), 1);
    // The dialog starts from the selection; closed without OK, it picks nothing.
    well->open();
    EXPECT_EQ(well->dialog()->currentColor(), QColor(0, 0, 255));
    well->dialog()->reject();
    settle();
    EXPECT_EQ(heard.size(), 1);
    // Rejecting keeps the blue set by code and does not bring back the earlier red.
    EXPECT_EQ(well->selectedColor(), Color(0, 0, 1));
}
