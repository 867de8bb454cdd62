// Typing a dimension over the recording doubles, with real keys: the field the core's show
// events place and fill, what each keystroke, Return and the done item send, the limits,
// the characters the field takes in each unit, and the trace lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <memory>

#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/KeyboardTracker.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Toolbar.h"

namespace build_view_dimension_editing_test {

using bindings::ApplicationDelegate;
using editor::BuildViewController;
using toolkit::TextField;
using toolkit::testing::key;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;

// The recording application, which also notes the text it is asked to read as a length:
// its own reading takes a comma for a full stop, so only the text shows whether the
// editor normalised it.
class ReadingApplication : public bindings::testing::RecordingApplication {
public:
    using RecordingApplication::RecordingApplication;
    // The note goes in before the base class reads the text, so in the shared log the reading
    // stands ahead of the length it leads to.
    float evaluateDimensions(const std::string& text) override {
        note("evaluateDimensions " + text);
        return RecordingApplication::evaluateDimensions(text);
    }
};

// The helpers set the core's answers, raise the show event and clear the log, so a test starts
// with the field open and reads back just what its own keys cause. The editor is opened by the
// first show helper and reused by the later ones.
class EditorDimensionField : public editor::testing::BuildViewFixture {
protected:
    // Supplies the core doubles the editor is built on. The application and the preview scene
    // write to the one callLog, which is what lets a test compare the order of their calls.
    shell::CoreObjects makeCore() override {
        shell::CoreObjects core;
        core.platformSpecifications = std::make_unique<bindings::testing::RecordingPlatformSpecifications>();
        core.app = std::make_unique<ReadingApplication>(callLog);
        core.objectPreviewScene = std::make_unique<bindings::testing::RecordingObjectPreviewScene>(callLog);
        return core;
    }
    // The tracker is released before the base fixture takes its own objects down, so it does not
    // outlive what it was listening to. Resetting an empty pointer does nothing, so tests that
    // never started a tracker pass through here too.
    void TearDown() override {
        tracker.reset();
        BuildViewFixture::TearDown();
    }

    TextField* field() const { return ui().editCotationTextField; }

    // The editor open, the core editing a wall of `length` whose label is at `at`.
    BuildViewController& showWall(float length = 4, QPointF at = {200, 300}) {
        // Opens the editor on the first call alone. A second call in the same test raises another
        // show event on the same screen and field, which tests rely on to see what survives
        // between events, such as the field's size.
        BuildViewController& screen = editorScreen ? *editorScreen : open(QSize(390, 844));
        // The answers have to be in place before the event is raised, because the editor takes the
        // visibility and the position from them while it handles it.
        app->answers.editedWallCotationVisible = true;
        app->answers.editedWallCotationPosition = {at.x(), at.y()};
        // A wall's length travels with the event itself, unlike an object's dimension, which
        // showObject() has to leave in the answers.
        app->raise([length](ApplicationDelegate& d) { d.editWallCotationChangedWithValue(length); });
        settle();
        // Drops whatever opening and showing logged, so the next sent() begins with the test's
        // first key.
        callLog.clear();
        return screen;
    }
    // The editor open, the core editing an object's dimension of `value`, at most `maximum`.
    BuildViewController& showObject(float value = 1, float maximum = 3, QPointF at = {200, 300}) {
        BuildViewController& screen = editorScreen ? *editorScreen : open(QSize(390, 844));
        app->answers.editCotationVisible = true;
        app->answers.editCotationPosition = {at.x(), at.y()};
        // The object's event carries no argument, so both the value to show and the maximum used
        // at confirmation come from these answers.
        app->answers.editCotationValue = value;
        app->answers.editCotationRangeMax = maximum;
        app->raise([](ApplicationDelegate& d) { d.editCotationChanged(); });
        settle();
        callLog.clear();
        return screen;
    }
    // What the editor sent the core about the dimension since the last look.
    Lines sent() {
        // Taking also removes the lines, so a bare call to sent() serves to discard what came
        // before the step under test.
        return take({"editWallCotation", "finishWallCotationEdition", "editCotation", "update",
                     "evaluateDimensions"});
    }
    // For tests about what reaches the core as a length. The readings of the text are left out so
    // that the expected lists hold sends and updates alone.
    Lines sentWithoutReading() {
        return take({"editWallCotation", "finishWallCotationEdition", "editCotation", "update"});
    }
    // Not part of the set-up: the one test that follows the keyboard's hide calls it, and does so
    // before the field is shown so that the tracker is already listening.
    void startTracker() {
        tracker = std::make_unique<toolkit::KeyboardTracker>(toolkit::NotificationCenter::defaultCenter(),
                                                             toolkit::DeviceProfile::current());
    }
    // The done item of the bar over the keyboard.
    toolkit::BarButtonItem* doneItem() const {
        // The cast gives null both when the field has no accessory and when the accessory is not a
        // toolbar. Either way the caller gets null, so tests assert on the result before using it.
        auto* bar = qobject_cast<toolkit::Toolbar*>(field()->inputAccessory());
        if (!bar) return nullptr;
        for (toolkit::BarButtonItem* item : bar->items())
            if (item->objectName() == QLatin1String("dimensionDoneItem")) return item;
        return nullptr;
    }
    std::unique_ptr<toolkit::KeyboardTracker> tracker;
};

// --- Showing -----------------------------------------------------------------------------

TEST_F(EditorDimensionField, AShowEventCentresTheFieldOnTheCoresPointWithTheValueSelected) {
    // Two sizes, so that a field which fell back to one fixed size on showing would fail at least
    // one pass.
    for (const QSize size : {QSize(120, 36), QSize(200, 50)}) {
        SCOPED_TRACE(size.width());
        // This first call is there to have a field to resize. The event under test is the second
        // one, with another value at the same point.
        showWall(4, {150, 420});
        field()->resize(size);
        showWall(4.5f, {150, 420});
        ASSERT_TRUE(field()->isVisible());
        // The expected centre goes through a QRect because QRect::center() rounds down on even
        // sizes. For 120 by 36 at (150, 420) the rectangle spans x 90 to 209 and y 402 to 437, so
        // its centre reads (149, 419) and not (150, 420).
        EXPECT_EQ(field()->geometry().center(),
                  QRect(QPoint(150 - size.width() / 2, 420 - size.height() / 2), size).center());
        EXPECT_EQ(field()->size(), size) << "the size is kept";
        EXPECT_EQ(field()->text(), "4.5 m");
        EXPECT_EQ(field()->selectedText(), field()->text());
        EXPECT_TRUE(field()->hasFocus());
        EXPECT_EQ(editorScreen->state.cotationEditionType, editorpanels::CotationEditionType::wall);
    }

    showObject(1.25f, 3, {80, 90});
    // The field still has the 200 by 50 of the last pass, hence the halves 100 and 25. Its left
    // edge comes to 80 - 100 = -20, so the test also shows that the field is not pushed back
    // inside to stay whole.
    EXPECT_EQ(field()->geometry().center(), QRect(QPoint(80 - 100, 90 - 25), QSize(200, 50)).center());
    EXPECT_EQ(field()->text(), "1.25 m");
    EXPECT_EQ(field()->selectedText(), "1.25 m");
    EXPECT_EQ(editorScreen->state.cotationEditionType, editorpanels::CotationEditionType::object);
}

TEST_F(EditorDimensionField, AShowEventTheCoreSaysIsNotEditableHidesTheField) {
    // The event is a plain function pointer, which lambdas without captures convert to, so both
    // kinds of event run through the same body.
    struct Case {
        const char* name;
        void (*raise)(ApplicationDelegate&);
        editorpanels::CotationEditionType type;
    };
    const Case cases[] = {
        {"a wall", [](ApplicationDelegate& d) { d.editWallCotationChangedWithValue(2); },
         editorpanels::CotationEditionType::wall},
        {"an object", [](ApplicationDelegate& d) { d.editCotationChanged(); },
         editorpanels::CotationEditionType::object},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases start from a visible wall field. The object case therefore also covers an
        // event of the other kind hiding it and still changing the recorded kind.
        showWall();
        ASSERT_TRUE(field()->isVisible());
        // Both flags go off, so neither event can find the field editable, whichever kind it asks
        // about.
        app->answers.editedWallCotationVisible = false;
        app->answers.editCotationVisible = false;
        app->raise(c.raise);
        settle();
        EXPECT_TRUE(field()->isHidden());
        EXPECT_FALSE(field()->hasFocus());
        EXPECT_EQ(editorScreen->state.cotationEditionType, c.type) << "the kind of the last event";
        // Hiding on the core's word is not a confirmation: neither a length nor a finish goes
        // back.
        EXPECT_EQ(sent(), Lines{});
    }
}

// --- What is sent --------------------------------------------------------------------------

TEST_F(EditorDimensionField, EachKeystrokeOfAWallSendsItsLengthWithinTheLimits) {
    struct Case {
        const char* name;
        QString typed;
        Lines sent;
    };
    // The bounds are 0.21 and 150. Typing 500 passes through 5 and 50, both sent as they are, and
    // the third key reads as 500 and is sent as 150. An update follows each length, so the wall is
    // redrawn while typing.
    const Case cases[] = {
        {"0: the shortest wall", "0", {"editWallCotation 0.21", "update 100"}},
        {"500: the longest",
         "500",
         {"editWallCotation 5", "update 100", "editWallCotation 50", "update 100", "editWallCotation 150",
          "update 100"}},
        {"within the limits", "3", {"editWallCotation 3", "update 100"}},
        {"a blank alone reads as nothing", " ", {"editWallCotation 0.21", "update 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showWall();
        // The show event left the value selected, so the first key replaces all of it and the
        // later ones append.
        keyClicks(field(), c.typed);
        EXPECT_EQ(sentWithoutReading(), c.sent);
    }
    // Emptied: read as nothing, the shortest wall.
    showWall();
    // One Backspace empties the field because the whole value is still selected.
    key(field(), Qt::Key_Backspace);
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(sentWithoutReading(), (Lines{"editWallCotation 0.21", "update 100"}));
}

TEST_F(EditorDimensionField, AMetricCommaAndAnImperialTypographicApostropheReadAsTheCoreWrites) {
    for (const char* typed : {"2,5", "2.5"}) {
        SCOPED_TRACE(typed);
        showWall();
        keyClicks(field(), QString::fromLatin1(typed));
        key(field(), Qt::Key_Return);
        const Lines lines = sent();
        ASSERT_GE(lines.size(), 2u);
        // Return ends the log with four lines: the reading, the length, the finish and the update.
        // Counting from the end skips the lines the single keystrokes left before them, such as
        // the reading of a lone 2.
        EXPECT_EQ(lines[lines.size() - 4], "evaluateDimensions 2.5");
        EXPECT_EQ(lines[lines.size() - 3], "editWallCotation 2.5");
    }

    // Feet and inches: the field refuses the typographic apostrophe, but text can reach
    // it otherwise; a comma is not the metric decimal there.
    app->settings.answers.inMeters = false;
    showObject();
    // setText() goes round the filter on typed and pasted characters, which is how this text gets
    // in. Both apostrophes must come out straight and the comma must stay a comma.
    field()->setText(QString::fromUtf8("5\u2019 3, 1\u2019"));
    key(field(), Qt::Key_Return);
    EXPECT_EQ(sent().front(), "evaluateDimensions 5' 3, 1'");
}

TEST_F(EditorDimensionField, AnObjectSendsNothingUntilConfirmedThenItsDimensionWithinTheLimits) {
    struct Case {
        const char* name;
        QString typed;
        std::string sent;
    };
    // The range here ends at 3, so 7 is cut to 3. There is no lower bound like the wall's 0.21:
    // text the field accepts but that cannot be read, such as "1 5", ends as 0 and is still sent.
    const Case cases[] = {
        {"within the range", "2,5", "editCotation 2.5"},
        {"above the range: its maximum", "7", "editCotation 3"},
        {"read as nothing: 0", "1 5", "editCotation 0"},
        {"a lone separator: 0", ".", "editCotation 0"},
        {"zero", "0", "editCotation 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showObject(1, 3);
        keyClicks(field(), c.typed);
        EXPECT_EQ(sentWithoutReading(), Lines{}) << "nothing before the confirmation";
        key(field(), Qt::Key_Return);
        // The list is exact, so it also shows that an object gets no finish line.
        EXPECT_EQ(sentWithoutReading(), (Lines{c.sent, "update 100"}));
        EXPECT_TRUE(field()->isHidden());
    }
}

TEST_F(EditorDimensionField, ConfirmingAWallFinishesItsEditAndAnObjectsDoesNotBothCloseTheField) {
    showWall();
    keyClicks(field(), QStringLiteral("6"));
    // Discards the length and update of the keystroke, so that what follows comes from Return
    // alone.
    sent();
    key(field(), Qt::Key_Return);
    // Return sends the length again although the keystroke had already sent the same 6, then
    // finishes, and updates once for both.
    EXPECT_EQ(sentWithoutReading(), (Lines{"editWallCotation 6", "finishWallCotationEdition", "update 100"}));
    EXPECT_TRUE(field()->isHidden());
    EXPECT_FALSE(field()->hasFocus());

    showObject(1, 3);
    keyClicks(field(), QStringLiteral("2"));
    key(field(), Qt::Key_Return);
    EXPECT_EQ(sentWithoutReading(), (Lines{"editCotation 2", "update 100"}));
    EXPECT_TRUE(field()->isHidden());
    EXPECT_FALSE(field()->hasFocus());

    // The core ends the editing itself.
    showWall();
    // The state is checked without settling, so the field has to be hidden by the time the event
    // returns. Nothing goes back to the core, not even the finish of a confirmed wall.
    app->raise([](ApplicationDelegate& d) { d.hideCotationEdition(); });
    EXPECT_TRUE(field()->isHidden());
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_EQ(sent(), Lines{});
}

// --- The characters ------------------------------------------------------------------------

TEST_F(EditorDimensionField, TheFieldTakesOnlyTheCharactersOfTheUnitsTypedOrPasted) {
    struct Case {
        bool inMeters;
        QString given;
        QString kept;
    };
    // Characters are refused one by one, not the text as a whole: in feet "2.5" loses its full
    // stop and leaves "25". A blank passes in both units, even where the text then reads as
    // nothing.
    const Case cases[] = {
        {true, "2,5", "2,5"},    {true, "2.5", "2.5"}, {true, "1 5", "1 5"},
        {true, "5'", "5"},       {true, "m", ""},      {true, "-1", "1"},
        {false, "5' 3", "5' 3"}, {false, "2.5", "25"}, {false, "2,5", "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.inMeters ? "metres: " : "feet: ") + c.given.toStdString());
        // The unit is set before the show event, so that the field opens in it.
        app->settings.answers.inMeters = c.inMeters;
        showObject();
        // The value is selected when typing starts. The lone "m" shows that a refused character
        // still clears the selection: the field ends empty and does not keep the old value.
        keyClicks(field(), c.given);
        EXPECT_EQ(field()->text(), c.kept) << "typed";

        // Selecting what was typed makes the paste replace it. Otherwise the pasted text would be
        // added to the typed one.
        field()->selectAll();
        QApplication::clipboard()->setText(c.given);
        key(field(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field()->text(), c.kept) << "pasted";

        // A deletion always passes.
        field()->setText(QStringLiteral("12"));
        // Moves the cursor to the end without selecting, so Backspace takes just the 2 of "12".
        field()->end(false);
        key(field(), Qt::Key_Backspace);
        EXPECT_EQ(field()->text(), "1");
    }
    // The typographic apostrophe, which no key of the test's keyboard types, pasted.
    app->settings.answers.inMeters = false;
    showObject();
    QApplication::clipboard()->setText(QString::fromUtf8("5\u2019"));
    key(field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field()->text(), "5");
}

// --- Editing state and traces --------------------------------------------------------------

TEST_F(EditorDimensionField, EditingIsActiveFromItsBeginningToTheKeyboardsHide) {
    BuildViewController& screen = open(QSize(390, 844));
    // Started before the field is shown, so the tracker is there for the whole of the editing
    // whose end is checked below.
    startTracker();
    EXPECT_FALSE(screen.state.isCotationEditionActive);
    showWall();
    EXPECT_TRUE(screen.state.isCotationEditionActive);
    // The desktop's keyboard has no height, yet its hide ends the editing.
    screen.glkView()->setFocus();
    settle();
    EXPECT_FALSE(screen.state.isCotationEditionActive);
    EXPECT_EQ(screen.activeField, nullptr);
}

TEST_F(EditorDimensionField, EachOperationWritesItsLineInOrder) {
    // Opened before the capture starts, so lines written while opening stay out of the comparison.
    open(QSize(390, 844));
    ::testing::internal::CaptureStdout();
    showWall();
    keyClicks(field(), QStringLiteral("5"));
    key(field(), Qt::Key_Return);
    showObject();
    keyClicks(field(), QStringLiteral("2"));
    ASSERT_NE(doneItem(), nullptr);
    // Triggered directly, because on the fixture's default desktop device the bar stays hidden and
    // cannot be tapped.
    doneItem()->trigger();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The two ways to confirm differ here. Return writes validateCotationEdition() twice before
    // the field is hidden, while the done item writes its own line and then that one once. The
    // second show begins editing afresh because the first confirmation had closed the field.
    EXPECT_EQ(out, "editWallCotationChanged()\n"
                   "textFieldShouldBeginEditing()\n"
                   "editCotationTextDidChange()\n"
                   "validateCotationEdition()\n"
                   "validateCotationEdition()\n"
                   "hideCotationEdition()\n"
                   "editCotationChanged()\n"
                   "textFieldShouldBeginEditing()\n"
                   "editCotationTextDidChange()\n"
                   "editCotationButtonOkTouched()\n"
                   "validateCotationEdition()\n"
                   "hideCotationEdition()\n");
}

// --- The done item over the keyboard ------------------------------------------------------

TEST_F(EditorDimensionField, ThePhonesDoneItemStandsOnTheKeyboardAndActsAsReturn) {
    useDevice(Idiom::Phone, 1334);
    const double keyboard = toolkit::DeviceProfile::current().keyboardHeight();
    // With a height of zero the bar would stand at the window's bottom, and the position check
    // below would say nothing about the keyboard.
    ASSERT_GT(keyboard, 0);
    BuildViewController& screen = open(QSize(375, 667));
    showWall(4, {180, 200});
    auto* bar = qobject_cast<toolkit::Toolbar*>(field()->inputAccessory());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QRect frame = bar->geometry();
    // QRect::bottom() is the last row inside, so one is added to get the edge. With a window 667
    // high and a keyboard of 260, the bar's bottom() would be 406 and its edge 407. The keyboard's
    // height is a double, hence the rounding.
    EXPECT_EQ(frame.bottom() + 1, screen.window()->height() - qRound(keyboard));
    EXPECT_EQ(frame.width(), screen.window()->width());

    toolkit::BarButtonItem* done = doneItem();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title(), toolkit::Texts::get(BuildViewController::kDimensionDoneTitle));
    EXPECT_EQ(done->tint(), toolkit::Palette::vmraMainColor().toQColor());
    ASSERT_NE(done->view(), nullptr);

    keyClicks(field(), QStringLiteral("7"));
    // Drops what typing the 7 sent, so the lines below come from the tap. They are the same three
    // that Return gives for a wall.
    sent();
    tap(done->view());
    settle();
    EXPECT_EQ(sentWithoutReading(), (Lines{"editWallCotation 7", "finishWallCotationEdition", "update 100"}));
    EXPECT_TRUE(field()->isHidden());
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(EditorDimensionField, OnTheDesktopTheDoneItemNeverShows) {
    showWall();
    // Focus is asserted first: without editing under way, a hidden bar would prove nothing.
    ASSERT_TRUE(field()->hasFocus());
    // The accessory exists on the desktop as well and is merely kept hidden, so a missing bar must
    // not pass for a hidden one.
    ASSERT_NE(field()->inputAccessory(), nullptr);
    EXPECT_TRUE(field()->inputAccessory()->isHidden());
}

} // namespace build_view_dimension_editing_test
