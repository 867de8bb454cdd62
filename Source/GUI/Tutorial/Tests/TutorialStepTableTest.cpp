// The step table: the rules every row keeps, the re-show order, the control each started
// action leaves enabled, and a row-by-row run of every presenter against a transcription
// of the steps' tables (Data/guided_tutorial_steps.csv): core number, flag writes and
// preparations in order, and what the mask was given.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "GUI/Tutorial/Tests/GuidedTutorialFixture.h"
#include "GUI/Tutorial/TutorialSteps.h"
#include "Platform/BuildTree.h"

namespace tutorial_step_table_test {

using guided_tutorial_fixture::GuidedTutorialFixture;
using onboarding::BotSide;
using onboarding::BotType;
using onboarding::CardType;
using tutorial::GuidedTutorial;
using tutorial::TutorialControl;
using tutorial::TutorialStepSpec;
using Kind = tutorial::TutorialStepTarget::Kind;

// Both strings are wrapped in QLatin1String so the ending is compared as text; the step keys are
// plain C strings, where a bare comparison would look at pointers.
bool endsWith(const char* key, const char* ending) {
    return QLatin1String(key).endsWith(QLatin1String(ending));
}

// Walks the step table once and derives what each row must look like from its key: a "_gif" or
// "_error" ending selects one group of expectations, and membership in the praise set selects
// another. SCOPED_TRACE names the step in a failure, since the same assertions run for all the
// rows.
TEST(TutorialStepTable, EveryKindOfStepLooksAlike) {
    // The praise steps share no single ending (bravo, perfect, good choice), so they are listed by
    // key. A new congratulation step has to be added here, or the praise rules below are not
    // applied to it.
    const QSet<QString> praise{
        "scene3d_draw_room_bravo", "scene3d_perfect_door_drop",     "scene3d_perfect_scale_sofa",
        "scene3d_good_choice",     "scene3d_draw_room_floor_bravo", "scene3d_drop_roof_bravo",
        "scene3d_loft_bravo"};
    // Works together with the check on keys.size() after the loop: 58 rows that yield 58 distinct
    // keys means no key is repeated. One duplicate would still pass here but leave 57 in the set.
    ASSERT_EQ(tutorial::tutorialSteps().size(), 58u);
    // Collects the keys while the rows are checked, for the uniqueness check and for the reverse
    // lookup from the content table.
    QSet<QString> keys;
    for (const TutorialStepSpec& step : tutorial::tutorialSteps()) {
        SCOPED_TRACE(step.key);
        keys.insert(QLatin1String(step.key));
        // This is one half of a two-way match: each row needs content here, and the loop over the
        // content keys further down requires a row for each content entry. Adding a step therefore
        // means changing both tables.
        EXPECT_TRUE(tutorial::scene3dTutorialContents().find(QLatin1String(step.key)).has_value());
        // An animation card must offer the close button, while the error and praise cards below
        // must not.
        if (endsWith(step.key, "_gif")) {
            EXPECT_EQ(step.card, CardType::Gif);
            EXPECT_EQ(step.bot, BotType::Info);
            EXPECT_TRUE(step.close);
        }
        if (endsWith(step.key, "_error")) {
            EXPECT_EQ(step.card, CardType::Error);
            EXPECT_EQ(step.bot, BotType::Error);
            EXPECT_FALSE(step.close);
        }
        if (praise.contains(QLatin1String(step.key))) {
            // Praise may come on either of two cards, so only the bot, the blank target and the
            // missing close button are fixed for the whole group.
            EXPECT_TRUE(step.card == CardType::Okay || step.card == CardType::Comment);
            EXPECT_EQ(step.bot, BotType::StepOut);
            EXPECT_EQ(step.target.kind, Kind::Blank);
            EXPECT_FALSE(step.close);
        }
        // A presenter never clears its own flag.
        for (const char* key : step.disarms) EXPECT_NE(QLatin1String(key), QLatin1String(step.key));
    }
    // The set drops repeats, so a size below 58 here means two rows share a key.
    EXPECT_EQ(keys.size(), 58);
    // Every step of the content table has its presenter.
    for (const QString& key : tutorial::scene3dTutorialContents().keys())
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    // The welcome's disarms are the editor's welcome reset.
    const TutorialStepSpec* welcome = tutorial::findTutorialStep(QStringLiteral("scene3d_welcome"));
    // Ends the test before the pointer is dereferenced on the next line, in case the lookup finds
    // no welcome step.
    ASSERT_NE(welcome, nullptr);
    // Comparing whole vectors requires this to be the welcome step's one and only preparation; a
    // second one added to the row would fail here.
    EXPECT_EQ(welcome->preparations, std::vector{tutorial::TutorialPreparation::ResetWelcomeFlags});
}

// Spells the order out in full instead of deriving it from the step table. In the room, door and
// sofa groups the animation comes before the errors, but for the roof the order is open_roof, its
// two errors, then open_roof_gif.
TEST(TutorialStepTable, ReshowOrderIsTheTutorialOrderWithTheRoofGifAfterItsErrors) {
    const char* const expected[] = {"scene3d_welcome",
                                    "scene3d_go2d",
                                    "scene3d_draw_room",
                                    "scene3d_draw_room_gif",
                                    "scene3d_draw_room_too_small_error",
                                    "scene3d_draw_room_too_big_error",
                                    "scene3d_draw_room_invalid_error",
                                    "scene3d_edit_room_dimensions",
                                    "scene3d_edit_room_dimensions_gif",
                                    "scene3d_edit_room_dimensions_too_small_error",
                                    "scene3d_edit_room_dimensions_too_big_error",
                                    "scene3d_edit_room_dimensions_invalid_error",
                                    "scene3d_draw_room_bravo",
                                    "scene3d_go3d",
                                    "scene3d_open_architecture_menu",
                                    "scene3d_open_door",
                                    "scene3d_open_door_gif",
                                    "scene3d_open_door_error",
                                    "scene3d_perfect_door_drop",
                                    "scene3d_add_sofa",
                                    "scene3d_open_sofa",
                                    "scene3d_open_sofa_error",
                                    "scene3d_select_sofa",
                                    "scene3d_select_sofa_gif",
                                    "scene3d_select_sofa_error",
                                    "scene3d_scale_sofa",
                                    "scene3d_scale_sofa_gif",
                                    "scene3d_perfect_scale_sofa",
                                    "scene3d_add_texture",
                                    "scene3d_select_texture",
                                    "scene3d_select_texture_gif",
                                    "scene3d_good_choice",
                                    "scene3d_floor_up",
                                    "scene3d_draw_room_floor",
                                    "scene3d_draw_room_floor_gif",
                                    "scene3d_draw_room_floor_error",
                                    "scene3d_draw_room_floor_bravo",
                                    "scene3d_roof_floor_up",
                                    "scene3d_open_architecture_roof",
                                    "scene3d_open_architecture_roof_gif",
                                    "scene3d_open_roof",
                                    "scene3d_open_roof_error",
                                    "scene3d_open_roof_wrong_object_error",
                                    "scene3d_open_roof_gif",
                                    "scene3d_scale_roof",
                                    "scene3d_scale_roof_gif",
                                    "scene3d_drop_roof_bravo",
                                    "scene3d_create_loft",
                                    "scene3d_create_loft_gif",
                                    "scene3d_create_loft_error",
                                    "scene3d_open_roof_window",
                                    "scene3d_drop_roof_window",
                                    "scene3d_drop_roof_window_error",
                                    "scene3d_drop_roof_window_wrong_object_error",
                                    "scene3d_floor_down",
                                    "scene3d_loft_bravo",
                                    "scene3d_share_project",
                                    "scene3d_end"};
    const std::vector<const char*>& order = tutorial::tutorialReshowOrder();
    // Must stop the test on a mismatch, because the loop below indexes expected by the length of
    // order and could otherwise read past the end of the array.
    ASSERT_EQ(order.size(), std::size(expected));
    // EXPECT_STREQ compares the characters and not the pointers, and the streamed index tells
    // which position is out of order.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_STREQ(order[i], expected[i]) << i;
}

// Adds the table side to the shared fixture: readRows loads the CSV, expectedLog turns one row
// into the log lines its presenter should leave, and expectTarget compares the row's target with
// the widget the mask was given.
class TutorialStepRows : public GuidedTutorialFixture {
protected:
    // One CSV line plus its own copy of the header, so cells are looked up by column name and the
    // columns can be reordered in the file without touching the tests.
    struct Row {
        QStringList cells;
        // An unknown column name gives index -1, and value() answers an out-of-range index with an
        // empty string, as it does for a row with too few cells. A misspelt name therefore reads
        // as an empty cell and does not crash.
        QString column(const char* name) const { return cells.value(header.indexOf(QLatin1String(name))); }
        // Stays second, after cells: readRows fills the struct by position, with the split line
        // first and the header after it.
        QStringList header;
    };

    // Splits on bare commas with no quoting, so a cell must not contain one. Lists inside a cell
    // use other separators: a space between keys and '|' between preparations.
    std::vector<Row> readRows() {
        // The path is built from the source directory, so the file is found whatever directory the
        // test is started from.
        QFile file(QString::fromUtf8(VELMORA_SOURCE_DIR) +
                   QStringLiteral("/Source/GUI/Tutorial/Tests/Data/guided_tutorial_steps.csv"));
        // An ASSERT cannot be used in a function that returns a value. If the file does not open,
        // the text is empty, no rows are built, and the caller's check for 58 rows ends the test.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        std::vector<Row> rows;
        // value(0) gives an empty string when there are no lines, so an empty file yields an empty
        // header and no out-of-range access. Data rows start at index 1.
        const QStringList header = lines.value(0).split(QLatin1Char(','));
        for (int i = 1; i < lines.size(); ++i) rows.push_back({lines[i].split(QLatin1Char(',')), header});
        return rows;
    }

    // Expands the short keys of a cell: "go2d draw_room" becomes scene3d_go2d and
    // scene3d_draw_room, in that order. A lone "-" stands for an empty list.
    static QStringList keysOf(const QString& list) {
        QStringList keys;
        if (list == QLatin1String("-")) return keys;
        for (const QString& name : list.split(QLatin1Char(' '))) keys << QStringLiteral("scene3d_") + name;
        return keys;
    }

    // The log lines the row's preparations, in order, give (effects seen elsewhere give none).
    static std::vector<std::string> expectedLog(const Row& row) {
        std::vector<std::string> lines;
        const QStringList preparations = row.column("preparations").split(QLatin1Char('|'));
        // This one is emitted ahead of the core line, wherever it stands in the cell, because the
        // selection is cleared before the step's flag is looked at. A plain "clearSelection" is
        // handled in the loop and keeps its place among the other preparations.
        if (preparations.contains(QStringLiteral("clearSelection before check")))
            lines.push_back("clearSelection");
        // A "-" in the core column means the step makes no beginTutorialStep call, so no line is
        // expected for it.
        if (row.column("core") != QLatin1String("-"))
            lines.push_back("beginTutorialStep " + row.column("core").toStdString());
        // The order of the entries in the cell is the expected order of the log lines, so swapping
        // two entries in the CSV changes the result.
        for (const QString& preparation : preparations) {
            // The word only marks when the flags are written; which flags is taken from the column
            // of the same name. With "disarms" here and "go2d draw_room" in that column, the lines
            // are "flag scene3d_go2d=0" and then "flag scene3d_draw_room=0".
            if (preparation == QLatin1String("disarms") || preparation == QLatin1String("arms")) {
                const bool arming = preparation == QLatin1String("arms");
                for (const QString& key : keysOf(row.column(arming ? "arms" : "disarms")))
                    lines.push_back("flag " + key.toStdString() + (arming ? "=1" : "=0"));
            } else if (preparation.startsWith(QLatin1String("restrict "))) {
                // "restrict " is nine characters long, so mid(9) leaves the control's name.
                // "restrict nothing" gives "editor disableAllButtons true none"; any other name is
                // passed through unchanged.
                const QString control = preparation.mid(9);
                lines.push_back("editor disableAllButtons true " + (control == QLatin1String("nothing")
                                                                        ? std::string("none")
                                                                        : control.toStdString()));
            } else if (preparation == QLatin1String("empty key")) {
                lines.push_back("editor disableAllButtons false none");
            } else if (preparation == QLatin1String("close browser")) {
                lines.push_back("editor closeBrowser");
            } else if (preparation == QLatin1String("clearSelection") ||
                       preparation == QLatin1String("activateWallDimensionChanging false")) {
                // These two are logged under the same words the CSV uses, so the cell text is the
                // expected line.
                lines.push_back(preparation.toStdString());
            } else if (preparation == QLatin1String("resetWelcomeStepFlags")) {
                lines.push_back("editor resetWelcomeStepFlags");
            }
        }
        // Preparations without a branch above, such as "deselect altitude" or "browser to top",
        // add no line; the test checks them through the state of the controls. A new preparation
        // that writes to the log needs its own branch in the loop.
        return lines;
    }

    // The target cell takes three forms: "cell N" for an item of the collection, "blank", or the
    // object name of a widget. A failed ASSERT in here leaves only this helper, and the calling
    // test goes on with the row.
    void expectTarget(const Row& row) {
        const QString target = row.column("target");
        QWidget* presented = mask()->targetView();
        if (target.startsWith(QLatin1String("cell "))) {
            // "cell " is five characters, so "cell 3" asks for the widget at index 3. The widget
            // itself is compared here, not its name.
            EXPECT_EQ(presented, cellAt(target.mid(5).toInt()));
            EXPECT_EQ(mask()->targetHolderMultiplier, 2.0);
        } else if (target == QLatin1String("blank")) {
            ASSERT_NE(presented, nullptr);
            // A blank target is a real widget with zero size and no name, not a null pointer,
            // hence the null check before its geometry is read.
            EXPECT_EQ(presented->geometry(), QRect(0, 0, 0, 0));
            EXPECT_EQ(presented->objectName(), QString());
        } else {
            ASSERT_NE(presented, nullptr);
            EXPECT_EQ(presented->objectName(), target);
        }
    }
};

using Presenter = void (GuidedTutorial::*)();

// Maps the method names written in the CSV to pointers to members, so a row can choose its
// presenter at run time. The macro makes the text and the pointer from the same token, so they
// cannot disagree, and renaming a method stops this from compiling until the entry is changed.
std::map<QString, Presenter> presenters() {
    return {
#define VELMORA_PRESENTER(name) {QStringLiteral(#name), &GuidedTutorial::name}
        VELMORA_PRESENTER(presentTutorialWelcome),
        VELMORA_PRESENTER(presentTutorialGo2d),
        VELMORA_PRESENTER(presentTutorialDrawRoom),
        VELMORA_PRESENTER(presentTutorialDrawRoomGif),
        VELMORA_PRESENTER(presentTutorialDrawRoomTooSmallError),
        VELMORA_PRESENTER(presentTutorialDrawRoomTooBigError),
        VELMORA_PRESENTER(presentTutorialDrawRoomInvalidError),
        VELMORA_PRESENTER(presentTutorialEditRoomDimensions),
        VELMORA_PRESENTER(presentTutorialEditRoomDimensionsGif),
        VELMORA_PRESENTER(presentTutorialEditRoomDimensionsTooSmallError),
        VELMORA_PRESENTER(presentTutorialEditRoomDimensionsTooBigError),
        VELMORA_PRESENTER(presentTutorialEditRoomDimensionsInvalidError),
        VELMORA_PRESENTER(presentTutorialDrawRoomBravo),
        VELMORA_PRESENTER(presentTutorialGo3d),
        VELMORA_PRESENTER(presentTutorialOpenArchitectureMenu),
        VELMORA_PRESENTER(presentTutorialOpenDoor),
        VELMORA_PRESENTER(presentTutorialOpenDoorGif),
        VELMORA_PRESENTER(presentTutorialOpenDoorError),
        VELMORA_PRESENTER(presentTutorialPerfectDoorDrop),
        VELMORA_PRESENTER(presentTutorialAddSofa),
        VELMORA_PRESENTER(presentTutorialOpenSofa),
        VELMORA_PRESENTER(presentTutorialOpenSofaError),
        VELMORA_PRESENTER(presentTutorialSelectSofa),
        VELMORA_PRESENTER(presentTutorialSelectSofaGif),
        VELMORA_PRESENTER(presentTutorialSelectSofaError),
        VELMORA_PRESENTER(presentTutorialScaleSofa),
        VELMORA_PRESENTER(presentTutorialScaleSofaGif),
        VELMORA_PRESENTER(presentTutorialPerfectScaleSofa),
        VELMORA_PRESENTER(presentTutorialAddTexture),
        VELMORA_PRESENTER(presentTutorialSelectTexture),
        VELMORA_PRESENTER(presentTutorialSelectTextureGif),
        VELMORA_PRESENTER(presentTutorialGoodChoice),
        VELMORA_PRESENTER(presentTutorialFloorUp),
        VELMORA_PRESENTER(presentTutorialDrawRoomFloor),
        VELMORA_PRESENTER(presentTutorialDrawRoomFloorGif),
        VELMORA_PRESENTER(presentTutorialDrawRoomFloorError),
        VELMORA_PRESENTER(presentTutorialDrawRoomFloorBravo),
        VELMORA_PRESENTER(presentTutorialRoofFloorUp),
        VELMORA_PRESENTER(presentTutorialOpenArchitectureRoof),
        VELMORA_PRESENTER(presentTutorialOpenArchitectureRoofGif),
        VELMORA_PRESENTER(presentTutorialOpenRoof),
        VELMORA_PRESENTER(presentTutorialOpenRoofGif),
        VELMORA_PRESENTER(presentTutorialOpenRoofError),
        VELMORA_PRESENTER(presentTutorialOpenRoofWrongObjectError),
        VELMORA_PRESENTER(presentTutorialScaleRoof),
        VELMORA_PRESENTER(presentTutorialScaleRoofGif),
        VELMORA_PRESENTER(presentTutorialDropRoofBravo),
        VELMORA_PRESENTER(presentTutorialCreateLoft),
        VELMORA_PRESENTER(presentTutorialCreateLoftGif),
        VELMORA_PRESENTER(presentTutorialCreateLoftError),
        VELMORA_PRESENTER(presentTutorialOpenRoofWindow),
        VELMORA_PRESENTER(presentTutorialDropRoofWindow),
        VELMORA_PRESENTER(presentTutorialDropRoofWindowError),
        VELMORA_PRESENTER(presentTutorialDropRoofWindowWrongObjectError),
        VELMORA_PRESENTER(presentTutorialFloorDown),
        VELMORA_PRESENTER(presentTutorialLoftBravo),
        VELMORA_PRESENTER(presentTutorialShareProject),
        VELMORA_PRESENTER(presentTutorialEnd),
#undef VELMORA_PRESENTER
    };
}

// at() throws for a word that is not in the map, so a typo in the card column fails the test and
// is not taken for some default card.
CardType cardOf(const QString& name) {
    static const std::map<QString, CardType> cards{{"main", CardType::Main},       {"full", CardType::Full},
                                                   {"gif", CardType::Gif},         {"okay", CardType::Okay},
                                                   {"comment", CardType::Comment}, {"bot", CardType::Bot},
                                                   {"error", CardType::Error},     {"end", CardType::End}};
    return cards.at(name);
}

// Throws on an unknown word just as cardOf does. The test reaches it only for rows that are not
// the end step, so that row's bot cell is never looked up.
BotType botOf(const QString& name) {
    static const std::map<QString, BotType> bots{{"normal", BotType::Normal},
                                                 {"play", BotType::Play},
                                                 {"info", BotType::Info},
                                                 {"stepOut", BotType::StepOut},
                                                 {"error", BotType::Error}};
    return bots.at(name);
}

// For each row: put the controls into a known state, clear the log, call the presenter named in
// the row, then compare the log, the controls and the mask with the row's cells. All rows share
// one fixture, so the setup at the top of the loop has to undo what the previous row changed.
TEST_F(TutorialStepRows, EveryPresenterDoesWhatItsRowSays) {
    const std::vector<Row> rows = readRows();
    ASSERT_EQ(rows.size(), 58u);
    const std::map<QString, Presenter> byName = presenters();
    setRunning(true);
    for (const Row& row : rows) {
        const QString key = QStringLiteral("scene3d_") + row.column("key");
        SCOPED_TRACE(key.toStdString());
        // Stops the test with the row's key in the trace if the name is unknown; byName.at()
        // further down would throw instead.
        ASSERT_EQ(byName.count(row.column("presenter")), 1u);
        // Every step armed, the controls the preparations change in the other state.
        flags().setAllTutorialStepsShown(true);
        // Starts as true so that a row with "isTutoUserAction false" shows a visible change, and a
        // row without it shows that the value was left alone.
        tutorial_->isTutoUserAction = true;
        button(TutorialControl::WallDimension)->setSelected(true);
        button(TutorialControl::Altitude)->setSelected(true);
        editor_->control(TutorialControl::ContextualSlider)->show();
        // A browser scrolled down, unless the step points into it.
        const bool cellStep = row.column("target").startsWith(QLatin1String("cell "));
        // An offset of 100 makes the two outcomes distinct: "browser to top" must bring it to 0,
        // and other steps must leave it at 100. Steps that target a cell start at 0, so the check
        // on the offset is skipped for them.
        editor_->browserCollectionView()->setContentOffset(QPointF(0, cellStep ? 0 : 100));
        settle();
        // Comes after the setup so that anything the setup itself logged is not counted against
        // the presenter.
        log_.clear();

        (tutorial_.get()->*byName.at(row.column("presenter")))();
        settle();

        // Compares the complete lists, so an extra, missing or misplaced line fails, not just a
        // wrong one.
        EXPECT_EQ(log_.lines(), expectedLog(row));
        const QStringList preparations = row.column("preparations").split(QLatin1Char('|'));
        // The setup left this true, so the expectation is inverted: it stays true unless the row
        // lists the preparation. The two selected buttons below follow the same pattern.
        EXPECT_EQ(tutorial_->isTutoUserAction,
                  !preparations.contains(QStringLiteral("isTutoUserAction false")));
        EXPECT_EQ(button(TutorialControl::WallDimension)->isSelected(),
                  !preparations.contains(QStringLiteral("deselect wallDimension")));
        EXPECT_EQ(button(TutorialControl::Altitude)->isSelected(),
                  !preparations.contains(QStringLiteral("deselect altitude")));
        if (!cellStep) {
            EXPECT_EQ(editor_->browserCollectionView()->contentOffset().y(),
                      preparations.contains(QStringLiteral("browser to top")) ? 0.0 : 100.0);
        }
        // isHidden() reports whether the widget itself was hidden, whereas isVisible() would also
        // depend on its parents being shown.
        EXPECT_EQ(editor_->control(TutorialControl::ContextualSlider)->isHidden(),
                  preparations.contains(QStringLiteral("hide contextualSlider")));

        // The key and the mask are asserted, not just expected, because the lines below
        // dereference the mask.
        ASSERT_EQ(presentedKey(), key);
        ASSERT_NE(mask(), nullptr);
        expectTarget(row);
        EXPECT_EQ(mask()->cardType, cardOf(row.column("card")));
        EXPECT_EQ(mask()->isTapRecognizerForTargetView, row.column("tap") == QLatin1String("yes"));
        EXPECT_EQ(mask()->isShowingClose, row.column("close") == QLatin1String("yes"));
        EXPECT_FALSE(mask()->isWelcomeStep);
        // "end" in the highlight column marks the closing card and is not a colour. The remaining
        // checks on bot, side, colour and home action do not apply to that row, so it moves on to
        // the next.
        if (row.column("highlight") == QLatin1String("end")) {
            EXPECT_TRUE(mask()->isEndedStep);
            continue;
        }
        EXPECT_FALSE(mask()->isEndedStep);
        EXPECT_EQ(mask()->botType, botOf(row.column("bot")));
        EXPECT_EQ(mask()->botSide,
                  row.column("side") == QLatin1String("left") ? BotSide::Left : BotSide::Right);
        // Opaque white is expected unless the cell says "white 0.9". QColor's equality includes
        // alpha, so the two cases cannot pass for each other.
        QColor highlight(Qt::white);
        if (row.column("highlight") == QLatin1String("white 0.9")) highlight.setAlphaF(0.9f);
        EXPECT_EQ(mask()->targetHolderColor, highlight);
        // Only the collection-cell presentation leaves the home action as it was.
        if (!cellStep) {
            // Checks only that a home action is set. What the closing card's action does is run in
            // the last test.
            EXPECT_TRUE(manager_.homeCompletion);
        }
    }
}

// With all the flags off, calls presentStep for each key and expects no mask, no log lines apart
// from the one exception below, and exactly the step's trace on standard output.
TEST_F(TutorialStepRows, AnUnarmedStepDoesNothingButItsTrace) {
    setRunning(true);
    flags().setAllTutorialStepsShown(false);
    for (const TutorialStepSpec& step : tutorial::tutorialSteps()) {
        SCOPED_TRACE(step.key);
        // Cleared for each step, so the clearSelection line left by the room's congratulation is
        // not counted against the step after it.
        log_.clear();
        // The capture surrounds the presentStep call alone and is ended on each pass by
        // GetCapturedStdout, since googletest does not allow a second capture while one is open.
        testing::internal::CaptureStdout();
        tutorial_->presentStep(QLatin1String(step.key));
        const std::string output = testing::internal::GetCapturedStdout();
        // traceLine may be null, in which case the step must print nothing. Otherwise the expected
        // text is the line plus its newline.
        std::string trace = step.traceLine ? std::string(step.traceLine) + "\n" : std::string();
        if (QLatin1String(step.key) == QLatin1String("scene3d_open_door_gif"))
            trace = "shouldPresentTutorial scene3d_open_door_gif: false\n";
        EXPECT_EQ(output, trace);
        // The room's congratulation clears the selection whatever its flag.
        if (QLatin1String(step.key) == QLatin1String("scene3d_draw_room_bravo")) {
            EXPECT_EQ(log_.lines(), std::vector<std::string>{"clearSelection"});
        } else {
            EXPECT_TRUE(log_.lines().empty());
        }
        // Checked inside the loop, so the first step to put up a mask is the one named in the
        // trace.
        EXPECT_EQ(mask(), nullptr);
    }
}

// Starts with the share step as the current key, presents the end card, and then calls the stored
// home action by hand to see what leaving from that card does.
TEST_F(TutorialStepRows, TheClosingCardsHomeLeavesForTheProjectsMenuAndDisarmsIt) {
    setRunning(true);
    armOnly({"scene3d_end", "scene3d_share_project"});
    tutorial_->setTutorialKey(QStringLiteral("scene3d_share_project"));
    tutorial_->presentTutorialEnd();
    settle();
    // Presenting the end card must empty the current key that was set just above and hide both the
    // tutorial button and the home button.
    EXPECT_TRUE(tutorial_->tutorialKey().isEmpty());
    EXPECT_TRUE(button(TutorialControl::TutorialButton)->isHidden());
    EXPECT_TRUE(button(TutorialControl::HomeButton)->isHidden());
    // Guards the direct call below, which needs an action to be set.
    ASSERT_TRUE(manager_.homeCompletion);
    // Drops what presenting the card logged, so the final comparison covers the home action alone.
    log_.clear();
    manager_.homeCompletion();
    EXPECT_FALSE(armed("scene3d_end"));
    // The order matters: the end flag is cleared before the projects menu is opened. The extra
    // parentheses keep the comma inside the braces from being read as a separator between macro
    // arguments.
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"flag scene3d_end=0", "editor presentProjectsMenu"}));
}

} // namespace tutorial_step_table_test
