// The contextual slider over the recording bridge: its bounds per mode, what a drag and
// a typed value send to the core, the texts it shows, and that every modification it
// opens is closed once, however the drag or the typing ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <functional>

#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/EditorPanels/TextField.h"
#include "GUI/Toolkit/TextField.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::FloatSlider;
using toolkit::testing::drag;
using toolkit::testing::key;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;

// The recording core, with dimensions written as the core writes metres: two decimals.
class MetricApplication : public bindings::testing::RecordingApplication {
public:
    using RecordingApplication::RecordingApplication;
    // Switched off by a test that needs to see digits the two-decimal format would hide, such as
    // the third one in 1.234.
    bool twoDecimals = true;
    std::string localizeDimensions(float meters, bool inMeters) override {
        // Lengths not in metres, and all lengths once the flag is off, take the recording
        // application's own text.
        if (!twoDecimals || !inMeters) return RecordingApplication::localizeDimensions(meters, inMeters);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f m", static_cast<double>(meters));
        return text;
    }
};

// Opens one slider panel at a time over a recording core. The answers set in SetUp are what the
// panel reads; what it sends back lands in the call log, which the tests compare line by line. A
// test opens a panel, drives it by mouse or keys, then takes the log.
class SliderViewTest : public testing::RecordingBridge {
protected:
    shell::CoreObjects makeCore() override {
        shell::CoreObjects objects = RecordingBridge::makeCore();
        // The replacement writes to the same callLog, so its lines and those of the rest of the
        // core stay in one sequence. metric() relies on this object being installed here.
        objects.app = std::make_unique<MetricApplication>(callLog);
        return objects;
    }
    void SetUp() override {
        RecordingBridge::SetUp();
        // The four values each lie strictly between their mode's bounds, for example a thickness
        // of 0.2 between 0.05 and 1, so a drag upwards has room to change them.
        menu().answers.maximumWallHeight = 10;
        menu().answers.maximumObjectAltitude = 2.7f;
        menu().answers.wallThickness = 0.2f;
        menu().answers.wallHeight = 2.5f;
        menu().answers.objectAltitude = 0.8f;
        menu().answers.opacity = 0.5f;
    }
    bindings::testing::RecordingContextualMenuInterface& menu() { return core().contextualMenu; }
    // The unchecked cast holds because makeCore() puts a MetricApplication in place of the default
    // application.
    MetricApplication& metric() { return static_cast<MetricApplication&>(core()); }

    // A panel opened for `mode` as the editor opens it, beside a second field that can take
    // the focus; the log emptied.
    SliderView* open(std::optional<SliderMode> mode) {
        // Null on the first call, where delete does nothing. On later calls the previous panel
        // goes first, so a loop over cases has a single panel under the host.
        delete slider_;
        slider_ = new SliderView(host(QSize(400, 400)));
        slider_->setGeometry(QRect(QPoint(300, 50), SliderView::kPanelSize));
        slider_->show();
        // The mode comes first, then the bounds that belong to it, then the value read for it.
        // With no mode the bounds are left alone, and a test that wants to drag has to set them
        // itself.
        slider_->setSliderMode(mode);
        if (mode) slider_->setRange(*mode);
        slider_->refreshValue();
        // Made once per test and kept when the panel is replaced.
        if (!elsewhere_) {
            elsewhere_ = new toolkit::TextField(host());
            elsewhere_->setGeometry(10, 10, 100, 30);
            elsewhere_->show();
        }
        settle();
        // Taking the log empties it, so the result is dropped on purpose: what opening the panel
        // recorded does not show up in a test's expected lines.
        calls();
        return slider_;
    }
    // In the slider's own coordinates, and worked out anew on each call because the thumb moves
    // with the value.
    QPoint thumb() const { return slider_->slider()->pointFor(slider_->slider()->value()).toPoint(); }
    QString text() const { return slider_->textField()->text(); }
    // Press on the thumb and move `moves` times upwards, without letting go.
    void hold(int moves) {
        // The events go to the native window, so the thumb's position has to be mapped from the
        // slider to the window first. The button stays down on return; the caller decides how the
        // drag ends.
        QWindow* handle = slider_->window()->windowHandle();
        const QPoint at = slider_->slider()->mapTo(slider_->window(), thumb());
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 1; i <= moves; ++i) QTest::mouseMove(handle, at - QPoint(0, 10 * i));
    }
    // The tap gives the field the focus, which opens the modification. The old text is removed
    // before typing, so an empty `typed` leaves an empty field rather than the old value.
    void type(const QString& typed) {
        tap(slider_->textField());
        slider_->textField()->selectAll();
        key(slider_->textField(), Qt::Key_Backspace);
        keyClicks(slider_->textField(), typed);
    }

    // Guarded pointers: if the host destroys the widgets first, these turn null instead of
    // dangling.
    QPointer<SliderView> slider_;
    QPointer<toolkit::TextField> elsewhere_;
};

TEST_F(SliderViewTest, EachModeTakesItsBoundsAndItsValueFromTheCore) {
    const struct {
        SliderMode mode;
        float minimum, maximum, value;
        const char* text;
    } cases[] = {
        {SliderMode::thickness, 0.05f, 1.0f, 0.2f, "0.20 m"},
        {SliderMode::height, 0.3f, 10.0f, 2.5f, "2.50 m"},
        {SliderMode::altitude, 0.0f, 2.7f, 0.8f, "0.80 m"},
        // The same dimension text, opacity included.
        {SliderMode::opacity, 0.0f, 1.0f, 0.5f, "0.50 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SliderView* view = open(c.mode);
        EXPECT_FLOAT_EQ(view->slider()->minimum(), c.minimum);
        EXPECT_FLOAT_EQ(view->slider()->maximum(), c.maximum);
        EXPECT_FLOAT_EQ(view->slider()->value(), c.value);
        EXPECT_EQ(text(), QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(calls().empty()) << "reads are not calls";

    // Standing under the field: 50 × 160, minimum at the bottom, on the panel's bottom edge.
    SliderView* view = open(SliderMode::thickness);
    EXPECT_EQ(view->slider()->orientation(), Qt::Vertical);
    EXPECT_EQ(view->slider()->size(), SliderView::kSliderSize);
    // QRect::bottom() is the last row inside the rectangle, hence height() - 1.
    EXPECT_EQ(view->slider()->geometry().bottom(), view->height() - 1);
    // The extra 1 is for the same reason: a field whose last row is 39 and a slider starting at
    // row 50 have 50 - 39 - 1 = 10 free rows between them.
    EXPECT_EQ(view->slider()->y() - view->textField()->geometry().bottom() - 1, SliderView::kSliderGap);
    // Widget y grows downwards, so the larger value must have the smaller y.
    EXPECT_LT(view->slider()->pointFor(1.0f).y(), view->slider()->pointFor(0.05f).y());
}

TEST_F(SliderViewTest, ADragOpensTheModificationSendsEachMoveAndClosesItOnRelease) {
    const struct {
        SliderMode mode;
        const char* begin;
        const char* set;
        const char* end;
    } cases[] = {
        {SliderMode::thickness, "beginWallThicknessModification", "setWallThickness ",
         "endWallThicknessModification"},
        {SliderMode::height, "beginWallHeightModification", "setWallHeight ", "endWallHeightModification"},
        {SliderMode::altitude, "beginObjectAltitudeModification", "setObjectAltitude ",
         "endObjectAltitudeModification"},
        {SliderMode::opacity, "beginOpacityModification", "setOpacity ", "endOpacityModification"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begin);
        SliderView* view = open(c.mode);
        drag(view->slider(), thumb(), thumb() - QPoint(0, 60), 3);
        const Lines lines = calls();
        // One begin, one set for each of the three moves and one end; the release adds no further
        // set. The assertion stops the test before the indexing below could run past the list.
        ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines.front(), c.begin);
        EXPECT_EQ(lines.back(), c.end);
        // rfind with position 0 can match only at the start, so this is a prefix test. The space
        // ending each prefix makes sure a value follows the name.
        for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(lines[i].rfind(c.set, 0), 0u) << lines[i];
        // The height always asks the core to snap; the last value sent is the slider's.
        if (c.mode == SliderMode::height) {
            // The last five characters, as in "setWallHeight 3.2 true".
            EXPECT_EQ(lines[3].substr(lines[3].size() - 5), " true");
        }
        const float last = view->slider()->value();
        // The value is formatted by the recorder's own function, so the comparison does not depend
        // on how floats are written in the log.
        EXPECT_NE(lines[3].find(bindings::testing::RecordingContextualMenuInterface::text(last)),
                  std::string::npos);
        EXPECT_GT(last, view->slider()->minimum());
    }
}

TEST_F(SliderViewTest, TheTextIsTheSlidersValueToTwoDecimalsAndTenMetresIsShortened) {
    // A wall height dragged to the top of a 10 m range.
    SliderView* view = open(SliderMode::height);
    // The target lies 40 pixels above the slider's top edge, so the value has to stop at the
    // maximum. The metric core would write "10.00 m"; the panel shows it shortened.
    drag(view->slider(), thumb(), QPoint(thumb().x(), -40), 2);
    EXPECT_FLOAT_EQ(view->slider()->value(), 10.0f);
    EXPECT_EQ(text(), QStringLiteral("10 m"));
    EXPECT_EQ(calls().back(), "endWallHeightModification");

    // Rounded half away from zero before the core formats it; the altitude the core
    // reports is shown as it is.
    metric().twoDecimals = false;
    view = open(SliderMode::altitude);
    // 1.235 × 100 is 123.5, which rounds to 124 and gives 1.24; cutting off the digits would give
    // 1.23.
    view->slider()->setValue(1.235f);
    view->updateTextFromSlider();
    EXPECT_EQ(text(), QStringLiteral("1.24 m"));
    // Had this path rounded too, the text would read "1.23 m".
    menu().answers.objectAltitude = 1.234f;
    view->refreshObjectAltitude();
    EXPECT_FLOAT_EQ(view->slider()->value(), 1.234f);
    EXPECT_EQ(text(), QStringLiteral("1.234 m"));
    // Setting the slider from code and refreshing from the core are not edits, so neither opens a
    // modification.
    EXPECT_TRUE(calls().empty());
}

// 25 is brought down to the maximum of 1, and the comma in "3,2" is read as a decimal point. Text
// that gives no number sends no set, yet its modification is still closed, and the field returns
// to the slider's value.
TEST_F(SliderViewTest, ATypedValueIsKeptWithinTheBoundsSentAndTheModificationClosed) {
    const struct {
        const char* name;
        SliderMode mode;
        QString typed;
        Lines expected;
        const char* shown;
    } cases[] = {
        {"beyond the maximum",
         SliderMode::thickness,
         QStringLiteral("25"),
         {"beginWallThicknessModification", "setWallThickness 1", "endWallThicknessModification"},
         "1.00 m"},
        {"a height in range",
         SliderMode::height,
         QStringLiteral("3,2"),
         {"beginWallHeightModification", "setWallHeight 3.2 true", "endWallHeightModification"},
         "3.20 m"},
        {"not a dimension",
         SliderMode::opacity,
         QStringLiteral("abc"),
         {"beginOpacityModification", "endOpacityModification"},
         "0.50 m"},
        {"nothing",
         SliderMode::altitude,
         QString(),
         {"beginObjectAltitudeModification", "endObjectAltitudeModification"},
         "0.80 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SliderView* view = open(c.mode);
        type(c.typed);
        key(view->textField(), Qt::Key_Return);
        // The whole log since the tap is compared, so a second begin or end would fail here as
        // well.
        EXPECT_EQ(calls(), c.expected);
        EXPECT_EQ(text(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(view->textField()->hasFocus());
    }
}

TEST_F(SliderViewTest, TypingPutsTheCaretAtTheEndOnTheNextTurn) {
    SliderView* view = open(SliderMode::thickness);
    view->textField()->setCursorPosition(0);
    // The focus is set directly, without a click, so nothing but the panel itself can move the
    // caret from 0.
    view->textField()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(calls(), Lines{"beginWallThicknessModification"});
    // A click that took the focus places the caret after the field began editing.
    EXPECT_EQ(view->textField()->cursorPosition(), 0);
    // Runs what was queued for the next turn of the event loop, with no time passing.
    advance(0);
    EXPECT_EQ(view->textField()->cursorPosition(), text().size());
    EXPECT_FALSE(view->textField()->hasSelectedText());
}

TEST_F(SliderViewTest, EveryModificationOpenedIsClosedOnceHoweverTheDragOrTheTypingEnds) {
    // Names only, since the values are stripped below. A held drag has already sent its one move,
    // while typing that is not confirmed with Return sends no value.
    const Lines held{"beginWallThicknessModification", "setWallThickness", "endWallThicknessModification"};
    const Lines typed{"beginWallThicknessModification", "endWallThicknessModification"};
    // The endings read slider_ when they run, not when the table is built, because open() replaces
    // the panel for each case.
    const struct {
        const char* name;
        bool typing;
        std::function<void()> end;
    } cases[] = {
        {"Esc", false, [this] { QTest::keyClick(slider_->slider(), Qt::Key_Escape); }},
        {"the panel hidden", false, [this] { slider_->hide(); }},
        {"another window taking the input", false, [this] { window(QSize(100, 100)); }},
        {"the focus moved to another field", true, [this] { elsewhere_->setFocus(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SliderView* view = open(SliderMode::thickness);
        if (c.typing)
            type(QStringLiteral("0.7"));
        else
            hold(1);
        c.end();
        // Whatever comes after does not end it again.
        QTest::mouseRelease(view->window()->windowHandle(), Qt::LeftButton);
        settle();
        Lines lines = calls();
        // "setWallThickness 0.25" becomes "setWallThickness". A line without a space is kept
        // whole, as find then returns npos.
        for (std::string& line : lines) line = line.substr(0, line.find(' '));
        EXPECT_EQ(lines, c.typing ? typed : held);
        // The typed text gave way to the slider's value.
        if (c.typing) {
            EXPECT_EQ(text(), QStringLiteral("0.20 m"));
        }
        // Undoes what an ending may have left behind, a hidden panel or another active window, so
        // that the next case can receive input again.
        host()->window()->activateWindow();
        view->show();
        settle();
    }
}

TEST_F(SliderViewTest, WithoutAModeNothingReachesTheCore) {
    SliderView* view = open(std::nullopt);
    // open() sets no bounds without a mode, so the slider is given a range to be dragged in.
    view->slider()->setRange(0, 1);
    drag(view->slider(), thumb(), thumb() - QPoint(0, 60), 3);
    type(QStringLiteral("0.5"));
    key(view->textField(), Qt::Key_Return);
    view->refreshValue();
    EXPECT_TRUE(calls().empty());
    // The text still follows the slider.
    EXPECT_EQ(text(), QString::fromStdString(metric().localizeDimensions(
                          std::round(view->slider()->value() * 100.0f) / 100.0f, true)));
}

TEST_F(SliderViewTest, TheValueFieldDrawsItsTextFivePointsLower) {
    auto* plain = new toolkit::TextField(host());
    auto* moved = new TextField(host());
    EXPECT_DOUBLE_EQ(moved->insetX(), 0);
    EXPECT_DOUBLE_EQ(moved->insetY(), 5);
    // The highest row with ink, as painted.
    const auto topInk = [](QWidget* field) {
        // At scale 1 an image row is one point, so a difference in rows is a distance in points.
        const QImage image = toolkit::testing::picture(field, 1.0, Qt::white);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) return y;
        // No ink at all; the assertion on plainTop keeps two blank pictures from passing as a
        // comparison.
        return -1;
    };
    for (toolkit::TextField* field : {plain, static_cast<toolkit::TextField*>(moved)}) {
        // A frame would be found as the highest ink instead of the text. The flat bars of "TTT"
        // give a clear top row.
        field->setFrame(false);
        field->setGeometry(10, 200, 120, 40);
        field->setText(QStringLiteral("TTT"));
        field->show();
    }
    settle();
    const int plainTop = topInk(plain);
    ASSERT_GE(plainTop, 0);
    EXPECT_EQ(topInk(moved) - plainTop, 5);
    // The placeholder too.
    plain->clear();
    moved->clear();
    plain->setPlaceholder(QStringLiteral("TTT"), Qt::black);
    moved->setPlaceholder(QStringLiteral("TTT"), Qt::black);
    // Without the focus there is no caret to be painted and mistaken for the placeholder's ink.
    plain->clearFocus();
    moved->clearFocus();
    EXPECT_EQ(topInk(moved) - topInk(plain), 5);
}

} // namespace
} // namespace editorpanels
