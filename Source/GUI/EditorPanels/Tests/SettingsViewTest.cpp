// The settings panel over a recording core that remembers what it is told: what the
// controls show when the panel is built, and what each click, drag and key writes.
#include "GUI/EditorPanels/SettingsView.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::tap;

// Doubles that keep the values they are given, so that the panel reads back what it wrote.
class KeptSettings : public bindings::testing::RecordingSettings {
public:
    using RecordingSettings::RecordingSettings;
    // The base call writes the line to the log and the assignment changes what later reads answer.
    // Without the second step the panel would still read metres after a click on the imperial
    // segment.
    void setInMeters(bool value) override {
        RecordingSettings::setInMeters(value);
        answers.inMeters = value;
    }
};

class KeptDayTime : public bindings::testing::RecordingDayTimeManager {
public:
    using RecordingDayTimeManager::RecordingDayTimeManager;
    // The speed alone is remembered here. Whether the simulation runs is left to the base class,
    // so tests check that through the recorded line.
    void setTimeSimulationSpeed(std::int32_t speed) override {
        RecordingDayTimeManager::setTimeSimulationSpeed(speed);
        answers.speed = speed;
    }
};

class KeptArchitecture : public bindings::testing::RecordingArchitecture {
public:
    using RecordingArchitecture::RecordingArchitecture;
    // The value is kept exactly as received, with no range applied, so a number found in range
    // here was limited by the panel.
    void setDefaultWallThickness(float value) override {
        RecordingArchitecture::setDefaultWallThickness(value);
        answers.wallThickness = value;
    }
    void setDefaultWallHeight(float value) override {
        RecordingArchitecture::setDefaultWallHeight(value);
        answers.wallHeight = value;
    }
};

// Lengths written and read as the core does: metres with two decimals ("2.70 m"), feet
// and inches ("8' 10''"); a typed length may end with its unit.
class KeepingCore : public bindings::testing::RecordingApplication {
public:
    // All the doubles write to the one log they are given, so a test can compare the order of
    // calls made on different objects, such as a speed change followed by an update.
    explicit KeepingCore(bindings::testing::CallLog& log)
        : RecordingApplication(log), kept(log), keptDayTime(log), keptArchitecture(log) {}
    // The panel is handed these doubles and not the ones the base class owns. A test must
    // therefore set its answers through kept, keptDayTime and keptArchitecture, as values set on
    // the base's own members would not reach the panel.
    bindings::Settings& getSettings() override { return kept; }
    bindings::DayTimeManager& getDayTimeManager() override { return keptDayTime; }
    bindings::Architecture& getArchitecture() override { return keptArchitecture; }
    std::string localizeDimensions(float meters, bool inMeters) override {
        char text[32];
        if (inMeters) {
            std::snprintf(text, sizeof text, "%.2f m", meters);
        } else {
            // Rounds to the nearest whole inch before splitting into feet. For 2.7 m that is
            // 106.3, so 106 inches, which gives 8 feet and 10 inches. For 0.3048 m it is 12, and
            // the inches are left out, giving 1'.
            const int inches = static_cast<int>(std::lround(meters / 0.0254f));
            if (inches % 12 == 0)
                std::snprintf(text, sizeof text, "%d'", inches / 12);
            else
                std::snprintf(text, sizeof text, "%d' %d''", inches / 12, inches % 12);
        }
        return text;
    }
    // Takes off a metre ending before the base class reads the number, so "25 m" is evaluated as
    // "25". Text without that ending, such as "3.456" or "abc", is passed on unchanged, and feet
    // and inches get no treatment here.
    float evaluateDimensions(const std::string& text, bool inMeters) override {
        std::string number = text;
        if (number.ends_with(" m")) number.resize(number.size() - 2);
        return RecordingApplication::evaluateDimensions(number, inMeters);
    }

    KeptSettings kept;
    KeptDayTime keptDayTime;
    KeptArchitecture keptArchitecture;
};

class SettingsViewTest : public testing::RecordingBridge {
protected:
    // Puts the remembering core in place of the fixture's usual one, on the fixture's own log, so
    // that calls() returns its lines together with those of the delegate.
    shell::CoreObjects makeCore() override {
        shell::CoreObjects core;
        core.app = std::make_unique<KeepingCore>(callLog);
        return core;
    }
    // The cast is not checked at run time. It holds because makeCore() creates a KeepingCore, and
    // the two must be changed together.
    KeepingCore& keeping() { return static_cast<KeepingCore&>(core()); }

    // Builds a fresh panel from the answers as they stand, so a test sets its answers first and
    // calls this again to have them read anew. The previous panel is deleted first, and on the
    // first call the pointer is null, which delete accepts.
    void build() {
        delete panel;
        panel = new SettingsView(host(QSize(420, 900)));
        panel->setGeometry(10, 10, 375, 880);
        panel->setDelegate(&settingsDelegate);
        panel->show();
        settle();
        // Reading the log empties it, so the next comparison in a test starts after the build.
        calls();
    }
    // A click in the middle of segment `index`.
    static void choose(toolkit::SegmentedControl* control, int index) {
        // This goes through a real mouse click, so the control reports the change itself, unlike
        // setSelectedIndex() in the mode test, which is followed by a call to the panel's handler.
        tap(control, control->segmentRect(index).center().toPoint());
    }
    // Replaces the field's text as typed, then Return.
    void type(toolkit::TextField* field, const QString& text) {
        // The tap gives the field the focus, and selecting everything makes the first key replace
        // the old text instead of adding to it.
        tap(field);
        field->selectAll();
        // An empty string sends no key at all and would leave the old text in place, so the
        // selection is removed with Backspace.
        if (text.isEmpty())
            toolkit::testing::key(field, Qt::Key_Backspace);
        else
            toolkit::testing::keyClicks(field, text);
        // Return is what commits the text. The tests look at the stored value and the rewritten
        // field after it.
        toolkit::testing::key(field, Qt::Key_Return);
    }
    // isVisible() is true only when the row and all its parents are shown, so the answers mean
    // something only after build() has shown the panel.
    std::vector<bool> shown(std::initializer_list<QWidget*> rows) const {
        std::vector<bool> visible;
        for (QWidget* row : rows) visible.push_back(row->isVisible());
        return visible;
    }
    // The rows of the 3D mode, in a fixed order, so a test can compare them with six equal values.
    // The VR and credits rows are left out because they show in both modes.
    std::vector<bool> rows3D() const {
        return shown({panel->lightView(), panel->thicknessView(), panel->heightView(), panel->animationView(),
                      panel->renderingView(), panel->padView()});
    }
    std::vector<bool> rows2D() const {
        return shown({panel->themesView(), panel->roomView(), panel->measureUnitsView(), panel->scaleView()});
    }

    // Turns null by itself if the panel is destroyed with its parent, so the delete in build()
    // cannot act on a panel that is already gone.
    QPointer<SettingsView> panel;
};

// Most answers are picked so that a control which ignored the core would show something else, and
// they are all set before build() because the panel reads them while it is built.
TEST_F(SettingsViewTest, EveryControlShowsTheCoresValueWhenBuilt) {
    keeping().kept.answers.skin = "PallistoThemeMilli";
    keeping().kept.answers.inMeters = true;
    keeping().kept.answers.roomNameDisplayed = false;
    keeping().kept.answers.graphicalQuality = 0;
    // The shading level is a number while its switch is on or off. Level 2 must read as on, and
    // quality 0 as off.
    keeping().kept.answers.celShading = 2;
    keeping().kept.answers.cameraControl = "Stick";
    keeping().keptDayTime.answers.dayTimeFactor = 0.25f;
    keeping().keptDayTime.answers.speed = 2;
    keeping().keptArchitecture.answers.wallThickness = 0.3f;
    keeping().keptArchitecture.answers.wallHeight = 2.7f;
    defaults().setFlag(SettingsView::kScaleViewShownKey, true);
    build();

    EXPECT_FLOAT_EQ(panel->lightSlider()->value(), 0.25f);
    // The ranges are set before the values: 2.7 is not clamped to a first range of 0 to 1.
    EXPECT_FLOAT_EQ(panel->thicknessSlider()->minimum(), 0.05f);
    EXPECT_FLOAT_EQ(panel->thicknessSlider()->maximum(), 1.0f);
    EXPECT_FLOAT_EQ(panel->thicknessSlider()->value(), 0.3f);
    EXPECT_FLOAT_EQ(panel->heightSlider()->minimum(), 0.3f);
    EXPECT_FLOAT_EQ(panel->heightSlider()->maximum(), 10.0f);
    EXPECT_FLOAT_EQ(panel->heightSlider()->value(), 2.7f);
    // The fields show the text that localizeDimensions() gives for metres, so 0.3 appears with two
    // decimals and its unit.
    EXPECT_EQ(panel->thicknessTextField()->text(), "0.30 m");
    EXPECT_EQ(panel->heightTextField()->text(), "2.70 m");
    EXPECT_EQ(panel->themesSegmentedControl()->selectedIndex(), 1);
    EXPECT_EQ(panel->measureUnitsSegmentedControl()->selectedIndex(), 0);
    EXPECT_FALSE(panel->roomSwitch()->isOn());
    EXPECT_FALSE(panel->advancedRenderingSwitch()->isOn());
    EXPECT_TRUE(panel->cellShadingSwitch()->isOn());
    EXPECT_FALSE(panel->padSwitch()->isOn()) << "only the arrows are the pad";
    EXPECT_TRUE(panel->scaleSwitch()->isOn());
    EXPECT_FALSE(panel->vrSwitch()->isOn()) << "never written reads false";
    // Built on the plan's rows; the VR badges and the credits in every mode.
    EXPECT_EQ(rows3D(), std::vector<bool>(6, false));
    EXPECT_EQ(rows2D(), std::vector<bool>(4, true));
    EXPECT_TRUE(panel->vrView()->isVisible());
    EXPECT_TRUE(panel->creditsView()->isVisible());
    EXPECT_FALSE(panel->footerView()->isVisible());

    EXPECT_EQ(panel->titleButton()->titleFor(toolkit::Button::State::Normal), "Settings");
    EXPECT_EQ(panel->segmentedControl()->titleAt(0), "2D");
    EXPECT_EQ(panel->segmentedControl()->titleAt(1), "3D");
    EXPECT_EQ(panel->scaleLabel()->text(), "Scale bar 2D");
    EXPECT_EQ(panel->themesSegmentedControl()->titleAt(2), "Blueprint");
    EXPECT_EQ(panel->measureUnitsSegmentedControl()->titleAt(1), "Imperial");
    EXPECT_EQ(panel->speedTwoButton()->titleFor(toolkit::Button::State::Normal), "×4");
    EXPECT_EQ(panel->padSwitch()->offBackground(), toolkit::Palette::vmraThirdColor().toQColor());
    EXPECT_EQ(panel->padSwitch()->onTint(), toolkit::Palette::vmraMainColor().toQColor());
    // The size the panel reports has to match what its visible rows need, as it changes with the
    // mode.
    EXPECT_EQ(panel->stackViewSize(), QSizeF(panel->stackView()->compressedFittingSize()));
    EXPECT_TRUE(calls().empty()) << "building writes nothing";
}

TEST_F(SettingsViewTest, ThemesAreReadInBothFamiliesAndWrittenInOne) {
    struct Read {
        const char* skin;
        int index;
    };
    const Read reads[] = {
        {"TervaneThemeCanson", 0},
        {"PallistoThemeCanson", 0},
        {"TervaneThemeMilli", 1},
        {"PallistoThemeMilli", 1},
        {"TervaneThemeBluePrint", 2},
        {"PallistoThemeBluePrint", 2},
        {"TervaneDefault", toolkit::SegmentedControl::kNoSegment},
    };
    // The skin is read when the panel is built, so each name needs a new panel. A name outside the
    // three themes leaves no segment selected.
    for (const Read& r : reads) {
        keeping().kept.answers.skin = r.skin;
        build();
        EXPECT_EQ(panel->themesSegmentedControl()->selectedIndex(), r.index) << r.skin;
    }
    // Indexed by segment, so the line for segment 2 is the third one. Whichever family was read,
    // the Tervane name is the one written.
    const Lines written[] = {
        {"setSkin TervaneThemeCanson"}, {"setSkin TervaneThemeMilli"}, {"setSkin TervaneThemeBluePrint"}};
    // The last panel above was built with no segment selected, so the first tap is already a
    // change, and each later tap moves to another segment.
    for (int segment : {2, 1, 0}) {
        choose(panel->themesSegmentedControl(), segment);
        EXPECT_EQ(calls(), written[segment]) << segment;
    }
}

TEST_F(SettingsViewTest, TheModeSwitchShowsTheModesRowsOnTheNextQueueTurn) {
    build();
    // Kept to show later that going to the 3D rows changes the size and that coming back restores
    // it exactly.
    const QSizeF plan = panel->stackViewSize();
    // As the editor opens the panel on the 3D view: nothing before the queue runs.
    panel->segmentedControl()->setSelectedIndex(1);
    // The segment was set by code, so the handler is called here by hand, as a click would do. The
    // rows and the delegate must both wait for the queue.
    panel->segmentedControlTouched();
    EXPECT_EQ(rows3D(), std::vector<bool>(6, false));
    EXPECT_TRUE(calls().empty());

    // Runs the queued turn without letting any time pass.
    advance(0);
    EXPECT_EQ(rows3D(), std::vector<bool>(6, true));
    EXPECT_EQ(rows2D(), std::vector<bool>(4, false));
    EXPECT_TRUE(panel->vrView()->isVisible());
    EXPECT_TRUE(panel->creditsView()->isVisible());
    EXPECT_NE(panel->stackViewSize(), plan);
    EXPECT_EQ(panel->stackViewSize(), QSizeF(panel->stackView()->compressedFittingSize()));
    EXPECT_EQ(calls(), Lines{"settings didTapStateSegmentedControl segmentedControl"});

    // The user's click on the 2D segment.
    choose(panel->segmentedControl(), 0);
    advance(0);
    EXPECT_EQ(rows2D(), std::vector<bool>(4, true));
    EXPECT_EQ(rows3D(), std::vector<bool>(6, false));
    // The size is measured again for the plan's rows, and nothing of the 3D layout may remain in
    // it.
    EXPECT_EQ(panel->stackViewSize(), plan);
    EXPECT_EQ(calls(), Lines{"settings didTapStateSegmentedControl segmentedControl"});

    // Any other segment changes no row; the delegate is still told.
    panel->segmentedControl()->setSelectedIndex(toolkit::SegmentedControl::kNoSegment);
    panel->segmentedControlTouched();
    advance(0);
    EXPECT_EQ(rows2D(), std::vector<bool>(4, true));
    EXPECT_EQ(calls(), Lines{"settings didTapStateSegmentedControl segmentedControl"});
}

TEST_F(SettingsViewTest, ALightPresetStopsTheDayAndNightAndMovesTheSliderThere) {
    keeping().keptDayTime.answers.speed = 4;
    keeping().keptDayTime.answers.dayTimeFactor = 0.1f;
    build();
    // Brings the speed buttons in line with the core's speed of 4, so the second button is
    // selected before the preset clears it.
    panel->updateSpeedButtons();
    ASSERT_TRUE(panel->speedTwoButton()->isSelected());
    // Ties animations to the test's scheduler, so that advance() decides how far the slider has
    // moved.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    panel->showSettingsGroups(false, true);
    settle();

    tap(panel->dayLightButton());
    // The simulation is stopped before the time is set, so a running day cannot move the time on
    // from the preset.
    EXPECT_EQ(calls(),
              (Lines{"setTimeSimulationSpeed 0", "setTimeSimulationRunning false", "setDayTimeFactor 0.5"}));
    EXPECT_TRUE(panel->speedZeroButton()->isSelected());
    EXPECT_FALSE(panel->speedOneButton()->isSelected());
    EXPECT_FALSE(panel->speedTwoButton()->isSelected());
    // After a quarter of a second the slider is half way from 0.1 to 0.5, at about 0.3. The
    // further 0.26 seconds take it just past the end of the animation, where it must rest on 0.5
    // exactly.
    advance(0.25);
    EXPECT_NEAR(panel->lightSlider()->value(), 0.3f, 0.02f);
    advance(0.26);
    EXPECT_FLOAT_EQ(panel->lightSlider()->value(), 0.5f);
    // The animation moves the slider without a change of the user's.
    EXPECT_TRUE(calls().empty());
}

TEST_F(SettingsViewTest, DraggingTheLightSliderSetsTheTimeOfDayAsItMoves) {
    keeping().keptDayTime.answers.speed = 2;
    keeping().keptDayTime.answers.dayTimeFactor = 0.2f;
    build();
    panel->showSettingsGroups(false, true);
    panel->updateSpeedButtons();
    settle();
    toolkit::FloatSlider* slider = panel->lightSlider();
    // The number of changes depends on how many moves the drag sends, so the checks below look at
    // groups of three lines and not at a fixed count.
    toolkit::testing::drag(slider, slider->pointFor(0.2f).toPoint(), slider->pointFor(0.8f).toPoint());
    const Lines lines = calls();
    // An assertion that ends the test, because the lines below are read by index and need at least
    // one whole group.
    ASSERT_GE(lines.size(), 3u);
    ASSERT_EQ(lines.size() % 3, 0u) << "each change stops the day and night, then sets the time";
    EXPECT_EQ(lines[0], "setTimeSimulationSpeed 0");
    EXPECT_EQ(lines[1], "setTimeSimulationRunning false");
    // The expected number is written by the recorder's own text function, so both sides format the
    // float in the same way.
    EXPECT_EQ(lines.back(),
              "setDayTimeFactor " + bindings::testing::RecordingCameraManager::text(slider->value()));
    // A loose bound, since the drag ends on a whole point and the value need not be exactly 0.8.
    EXPECT_GT(slider->value(), 0.7f);
    EXPECT_TRUE(panel->speedZeroButton()->isSelected());
    // A value set by code is not the user's.
    slider->setValue(0.1f);
    EXPECT_TRUE(calls().empty());
}

TEST_F(SettingsViewTest, TheSpeedButtonsAreExclusiveAndRunTheSimulation) {
    struct Case {
        // A pointer to the getter and not to the button, because the table is filled before
        // build() has created the panel.
        SpeedButton* (SettingsView::*button)() const;
        Lines expected;
    };
    // The stop button comes last, so it is pressed while the fastest speed is selected and has
    // something to stop. Speed 0 goes with running false, the other two with running true.
    const Case cases[] = {
        {&SettingsView::speedOneButton,
         {"setTimeSimulationSpeed 2", "setTimeSimulationRunning true", "update 100"}},
        {&SettingsView::speedTwoButton,
         {"setTimeSimulationSpeed 4", "setTimeSimulationRunning true", "update 100"}},
        {&SettingsView::speedZeroButton,
         {"setTimeSimulationSpeed 0", "setTimeSimulationRunning false", "update 100"}},
    };
    build();
    panel->showSettingsGroups(false, true);
    settle();
    for (const Case& c : cases) {
        SpeedButton* chosen = (panel->*c.button)();
        tap(chosen);
        EXPECT_EQ(calls(), c.expected) << chosen->objectName().toStdString();
        // All three buttons are looked at after every tap, so one that stayed selected beside the
        // new choice would be caught.
        for (SpeedButton* button :
             {panel->speedZeroButton(), panel->speedOneButton(), panel->speedTwoButton()})
            EXPECT_EQ(button->isSelected(), button == chosen) << button->objectName().toStdString();
    }
}

TEST_F(SettingsViewTest, ATypedWallLengthIsKeptInRangeAndShownToTwoDecimals) {
    struct Case {
        const char* name;
        toolkit::TextField* (SettingsView::*field)() const;
        QString typed;
        Lines expected;
        QString shown;
    };
    // A typed length is limited to the slider's range before it is stored: 25 becomes 10 and 0.01
    // becomes 0.05. Rounding applies to the text alone, so 3.456 is stored whole and shown as
    // 3.46. The last two cases store nothing, but the empty field stays empty while "abc" is
    // replaced.
    const Case cases[] = {
        {"above the height's range",
         &SettingsView::heightTextField,
         "25 m",
         {"setDefaultWallHeight 10"},
         "10.00 m"},
        {"below the thickness's range",
         &SettingsView::thicknessTextField,
         "0.01 m",
         {"setDefaultWallThickness 0.05"},
         "0.05 m"},
        {"within the range",
         &SettingsView::heightTextField,
         "3.456",
         {"setDefaultWallHeight 3.456"},
         "3.46 m"},
        // Not a length: nothing stored, the field shows the default again.
        {"not a length", &SettingsView::heightTextField, "abc", {}, "2.70 m"},
        {"empty", &SettingsView::heightTextField, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The core remembers what earlier cases wrote. Without this line the case "abc" would find
        // 3.456 from the case before it and show 3.46 m instead of 2.70 m.
        keeping().keptArchitecture.answers.wallHeight = 2.7f;
        build();
        // The wall fields belong to the 3D rows and are hidden after build(), so they must be
        // shown before they can be tapped.
        panel->showSettingsGroups(false, true);
        settle();
        toolkit::TextField* field = (panel->*c.field)();
        type(field, c.typed);
        EXPECT_EQ(calls(), c.expected);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_FALSE(field->hasFocus()) << "Return gives the focus up";
    }
}

TEST_F(SettingsViewTest, EditingAWallFieldPutsTheCaretAtTheEndOnTheNextTurn) {
    build();
    panel->showSettingsGroups(false, true);
    settle();
    toolkit::TextField* field = panel->heightTextField();
    // The click puts the caret at the start; the next turn moves it to the end.
    tap(field, QPoint(4, field->height() / 2));
    // The caret is moved because editing began, so without the focus the checks below would prove
    // nothing.
    ASSERT_TRUE(field->hasFocus());
    advance(0);
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_FALSE(field->hasSelectedText());
}

TEST_F(SettingsViewTest, AWallSliderActsOnlyWhileItsThumbMoves) {
    build();
    panel->showSettingsGroups(false, true);
    settle();
    SettingsWallSlider* slider = panel->heightSlider();
    const QPoint thumb = slider->pointFor(slider->value()).toPoint();
    // A point well away from the thumb, used first for a plain click and then as the end of the
    // drag.
    const QPoint track = slider->pointFor(8.0f).toPoint();

    // A click on the track, without a move: nothing changes, the thumb stays.
    tap(slider, track);
    EXPECT_TRUE(calls().empty());
    // The test sets no height of its own, so this is the value the panel was built with.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);

    // Pressing on the thumb and moving is what makes the slider act. It ends at the same point
    // where the click had no effect.
    toolkit::testing::drag(slider, thumb, track);
    const Lines moved = calls();
    ASSERT_FALSE(moved.empty());
    // Every recorded line must be a height, so the drag changes neither the thickness nor anything
    // else in the core.
    for (const std::string& line : moved) EXPECT_TRUE(line.starts_with("setDefaultWallHeight ")) << line;
    EXPECT_GT(slider->value(), 6.0f);
    EXPECT_FLOAT_EQ(keeping().keptArchitecture.answers.wallHeight, slider->value());
    char text[32];
    // The field shows the slider's value rounded to hundredths, while the core holds the unrounded
    // value checked above.
    std::snprintf(text, sizeof text, "%.2f m", std::round(slider->value() * 100.0f) / 100.0f);
    EXPECT_EQ(panel->heightTextField()->text(), QString::fromLatin1(text));
}

TEST_F(SettingsViewTest, TheResetButtonsPutTheStandardWallBack) {
    // Both start away from the standard sizes, so the reset has a visible effect on the core, the
    // fields and the sliders.
    keeping().keptArchitecture.answers.wallThickness = 0.5f;
    keeping().keptArchitecture.answers.wallHeight = 4.0f;
    build();
    panel->showSettingsGroups(false, true);
    settle();
    tap(panel->thicknessButton());
    tap(panel->heightButton());
    // One write for each button, so resetting the thickness leaves the height alone and the other
    // way round.
    EXPECT_EQ(calls(), (Lines{"setDefaultWallThickness 0.2", "setDefaultWallHeight 2.7"}));
    EXPECT_EQ(panel->thicknessTextField()->text(), "0.20 m");
    EXPECT_EQ(panel->heightTextField()->text(), "2.70 m");
    EXPECT_FLOAT_EQ(panel->thicknessSlider()->value(), 0.2f);
    EXPECT_FLOAT_EQ(panel->heightSlider()->value(), 2.7f);
}

TEST_F(SettingsViewTest, ImperialUnitsRewriteBothWallFieldsThenTellTheDelegate) {
    // Exactly one foot, to cover the text without inches. The height covers the text with both.
    keeping().keptArchitecture.answers.wallThickness = 0.3048f;
    keeping().keptArchitecture.answers.wallHeight = 2.7f;
    build();
    choose(panel->measureUnitsSegmentedControl(), 1);
    // The defaults stay as they are: only the unit is written.
    EXPECT_EQ(calls(), (Lines{"setInMeters false",
                              "settings didTapMeasureUnitsSegmentedControl measureUnitsSegmentedControl"}));
    EXPECT_EQ(panel->thicknessTextField()->text(), "1'");
    EXPECT_EQ(panel->heightTextField()->text(), "8' 10''");
    choose(panel->measureUnitsSegmentedControl(), 0);
    EXPECT_EQ(calls(), (Lines{"setInMeters true",
                              "settings didTapMeasureUnitsSegmentedControl measureUnitsSegmentedControl"}));
    // The metres come back unchanged because the core's value was never replaced by the rounded
    // inches. From 106 inches it would have been 2.69 m.
    EXPECT_EQ(panel->heightTextField()->text(), "2.70 m");
}

// Records whether the scale bar's default was written when the delegate heard of it.
class ScaleWatcher : public SettingsDelegate {
public:
    void didChangeScaleView(toolkit::Switch* sender) override {
        // Compares the stored flag with the switch at the moment of the call. The result starts as
        // false, so the test also fails if the delegate is never told.
        written = toolkit::Defaults::standard().flag(SettingsView::kScaleViewShownKey) == sender->isOn();
    }
    bool written = false;
};

TEST_F(SettingsViewTest, EachSwitchWritesItsSettingAndTellsTheDelegateOnlyWhereTheEditorActs) {
    // These answers fix where each switch starts, and so which value its first tap must write:
    // quality 1 goes to 0, shading 0 to 1, and the room names go off.
    keeping().kept.answers.cameraControl = "Arrow";
    keeping().kept.answers.graphicalQuality = 1;
    keeping().kept.answers.celShading = 0;
    keeping().kept.answers.roomNameDisplayed = true;
    build();
    struct Case {
        toolkit::Switch* (SettingsView::*control)() const;
        bool mode3D;
        Lines expected;
    };
    // The order matters for the pad, whose first tap turns it off and whose second turns it on
    // again on the same panel. The scale and VR switches leave no line from the core, as their
    // state goes to the defaults checked after the loop.
    const Case cases[] = {
        {&SettingsView::padSwitch, true, {"setCameraControl ", "settings didChangeDirectionalPad padSwitch"}},
        {&SettingsView::padSwitch,
         true,
         {"setCameraControl Arrow", "settings didChangeDirectionalPad padSwitch"}},
        {&SettingsView::advancedRenderingSwitch, true, {"setGraphicalQuality 0"}},
        {&SettingsView::cellShadingSwitch, true, {"setCELShading 1"}},
        {&SettingsView::roomSwitch, false, {"setRoomNameDisplayed false"}},
        {&SettingsView::scaleSwitch, false, {"settings didChangeScaleView scaleSwitch"}},
        {&SettingsView::vrSwitch, false, {}},
    };
    for (const Case& c : cases) {
        // Shows the group that holds the switch, since a hidden row cannot be tapped.
        panel->showSettingsGroups(!c.mode3D, c.mode3D);
        settle();
        toolkit::Switch* control = (panel->*c.control)();
        tap(control);
        EXPECT_EQ(calls(), c.expected) << control->objectName().toStdString();
    }
    EXPECT_TRUE(defaults().flag(SettingsView::kScaleViewShownKey));
    EXPECT_TRUE(defaults().flag(SettingsView::kVrIndicatorShownKey));

    // The scale bar's default is written before the delegate hears of it.
    ScaleWatcher watcher;
    panel->setDelegate(&watcher);
    // This is the second tap on the scale switch, so it goes from on to off and the flag ends as
    // false.
    tap(panel->scaleSwitch());
    EXPECT_TRUE(watcher.written);
    EXPECT_FALSE(defaults().flag(SettingsView::kScaleViewShownKey));
}

TEST_F(SettingsViewTest, TheCreditsButtonTellsTheDelegate) {
    build();
    // The credits row is visible in both modes, so the button can be tapped without choosing a
    // group first.
    tap(panel->creditsButton());
    EXPECT_EQ(calls(), Lines{"settings didTapCreditsButton creditsButton"});
}

} // namespace
} // namespace editorpanels
