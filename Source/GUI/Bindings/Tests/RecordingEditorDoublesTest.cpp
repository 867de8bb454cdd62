// The recording doubles of the editor's wrappers, as a screen test drives them: frames,
// touches and drags with their records, the contextual menu's edits and messages, and the
// catalogue's scripted answers over records built from plain fields.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/RecordingContextualMenuDelegate.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"

namespace {

using bindings::testing::CallLog;
using bindings::testing::CatalogueRecords;
using bindings::testing::RecordingApplication;
using Lines = std::vector<std::string>;

// The doubles hang off one RecordingApplication and write to its CallLog, while scripts and kept
// records are reached through its public fields. A test drives a wrapper through the bridge's
// getters, as a screen would, then compares the log and looks at the fields for what a line cannot
// hold. CatalogueRecords builds the objects, materials and categories that are passed in or
// scripted as answers.
TEST(RecordingEditorDoubles, AFrameAndADragAreRecordedInOrderWithTheirRecords) {
    CallLog log;
    RecordingApplication app(log);
    CatalogueRecords records;
    const bindings::ObjectInformation sofa = records.object({.id = "canape_001", .title = "Sofa"});
    // The id loses its colour suffix: "chene_001_ovcol12" is logged, and answered by getId, as
    // "chene_001".
    const bindings::MaterialInformation oak = CatalogueRecords::material({.id = "chene_001_ovcol12"});

    app.update(100.0f);
    // Rectangle values are logged without trailing zeros: 320.5 stays as it is and 480.0 becomes
    // 480.
    app.getArchitectureScene().setRect({0.0, 0.0, 320.5, 480.0});
    app.getArchitectureScene().render({0.0, 0.0, 320.5, 480.0});
    app.getArchitectureScene().blit({0.0, 0.0, 320.5, 480.0});
    app.onFrameSwapped();
    bindings::GUILayer& layer = app.getGUILayer();
    layer.dispatchTouchBegan(7, 1, 10, 20);
    layer.dispatchDragEntered("Object", sofa, 1, 2);
    layer.dispatchDragMoved("Material", oak, 3, 4);
    // An empty DragRecord holds std::monostate, and the log writes "none" where the id would be.
    layer.dispatchDragDroped("Object", bindings::DragRecord{}, 5, 6);
    layer.dispatchWheel(120, 7, 8);
    // Key codes are logged in decimal, so 0x42 appears as 66.
    layer.dispatchKeyPressed(0x42, 0, 1);

    EXPECT_EQ(
        log.take(),
        (Lines{"update 100", "setRect 0 0 320.5 480", "render 0 0 320.5 480", "blit 0 0 320.5 480",
               "onFrameSwapped", "dispatchTouchBegan 7 1 10 20", "dispatchDragEntered Object canape_001 1 2",
               "dispatchDragMoved Material chene_001 3 4", "dispatchDragDroped Object none 5 6",
               "dispatchWheel 120 7 8", "dispatchKeyPressed 66 0 1"}));
    // The log shows a record's id alone; drags keeps the whole record, its step and its position.
    // Touches, the wheel and keys add nothing to it, hence three entries.
    const auto& drags = app.guiLayer.drags;
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_EQ(drags[0].step, "entered");
    EXPECT_EQ(std::get<bindings::ObjectInformation>(drags[0].record), sofa);
    EXPECT_EQ(std::get<bindings::MaterialInformation>(drags[1].record).getId(), "chene_001");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(drags[2].record));
    EXPECT_EQ(drags[2].x, 5);
}

TEST(RecordingEditorDoubles, TheMenuRecordsItsEditsAndSendsItsMessagesToTheDelegateOfTheMoment) {
    CallLog log;
    RecordingApplication app(log);
    bindings::testing::RecordingContextualMenuDelegate editor(log, "editor");
    auto& menu = app.contextualMenu;
    // The field and the interface are the same object, so what is scripted on the field is what a
    // screen is answered.
    EXPECT_EQ(&app.getContextualMenuInterface(), &menu);
    EXPECT_FLOAT_EQ(menu.maximumObjectAltitude(), 2.7f);
    // Raised before a delegate is set, this message is dropped: no nameChanged line is expected
    // below.
    menu.raise([](bindings::ContextualMenuInterfaceDelegate& d) { d.nameChanged(); });
    bindings::DelegateRegistration registration = menu.setDelegate(&editor);
    menu.answers.selection = 3;
    // A scripted failure changes the returned value only. setWallHeight answers false and is still
    // logged with its arguments.
    menu.answers.actionsSucceed = false;
    // The answer is the scripted number, 3, and not a plain yes or no.
    EXPECT_EQ(menu.hasSelection(), 3);
    menu.beginWallHeightModification();
    EXPECT_FALSE(menu.setWallHeight(2.5f, true));
    menu.endWallHeightModification();
    // An empty name still leaves the separating space, so the expected line is "rename " with a
    // blank at its end.
    menu.rename("");
    menu.raise([](bindings::ContextualMenuInterfaceDelegate& d) { d.wallHeightChanged(); });
    EXPECT_EQ(log.take(), (Lines{"beginWallHeightModification", "setWallHeight 2.5 true",
                                 "endWallHeightModification", "rename ", "editor wallHeightChanged"}));
}

TEST(RecordingEditorDoubles, TheCatalogueAnswersFromItsScriptAndTheRecordsKeepTheirMarks) {
    CallLog log;
    RecordingApplication app(log);
    CatalogueRecords records;
    const bindings::CategoryInformation bathroom = records.category({.id = "Bathroom", .title = "Bathroom"});
    const bindings::ObjectInformation bath = records.object(
        {.id = "baignoire_001", .title = "Bath", .tags = {"salle", "bain"}, .dimensions = "1.70 m x 0.75 m"});
    auto& catalogue = app.databaseManager;
    // Scripts are keyed by the first argument of the call that reads them.
    catalogue.answers.subCategories["objects"] = {bathroom};
    catalogue.answers.objectsByCategory["Bathroom"] = {bath};
    catalogue.answers.materialsById.emplace("chene_001", CatalogueRecords::material({.id = "chene_001"}));

    bindings::DatabaseManager& asked = app.getDatabaseManager();
    ASSERT_EQ(asked.getSubCategories("objects", true).size(), 1u);
    // The log leaves out the second argument of this call, whereas getSubCategories writes its
    // own.
    EXPECT_EQ(asked.getObjectsFromCategory("Bathroom", true), std::vector<bindings::ObjectInformation>{bath});
    // A key without a script gives an empty list, and an unknown material id below gives no value.
    // Both calls are logged all the same.
    EXPECT_TRUE(asked.getObjectsFromFurnishing("Baignoires").empty());
    EXPECT_TRUE(asked.getMaterialById("chene_001").has_value());
    EXPECT_FALSE(asked.getMaterialById("hetre_001").has_value());
    EXPECT_EQ(log.take(), (Lines{"getSubCategories objects true", "getObjectsFromCategory Bathroom",
                                 "getObjectsFromFurnishing Baignoires", "getMaterialById chene_001",
                                 "getMaterialById hetre_001"}));

    // This name was not given as a field: "Bathroom" yields it with its first letter in lower
    // case.
    EXPECT_EQ(bathroom.getImageThumbnail(), "browser_bathroomButton.svg");
    EXPECT_EQ(bath.getTitle(), "Bath");
    // The tags come out sorted and joined by a space, so {"salle", "bain"} reads "bain salle".
    EXPECT_EQ(bath.getTagId(), "bain salle");
    EXPECT_EQ(bath.getLocatedDimensions(), "1.70 m x 0.75 m");
    EXPECT_TRUE(bath.isNew());
    // Allowed on a const record, yet it changes what isNew answers. The mark belongs to this
    // record alone: the bathroom stays new.
    bath.setIsOld();
    EXPECT_FALSE(bath.isNew());
    EXPECT_TRUE(bathroom.isNew());
}

} // namespace
