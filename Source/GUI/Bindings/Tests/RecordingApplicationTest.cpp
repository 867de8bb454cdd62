// The recording double that screen tests drive in place of the real bridge: what a screen
// asked and what it was told come out as one log, answers are scripted, and events reach
// the delegate of the moment, also from inside update.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/Testing/RecordingDelegates.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"

namespace {

using bindings::testing::CallLog;
using bindings::testing::RecordingApplication;
using bindings::testing::RecordingApplicationDelegate;

// Each test builds one CallLog and passes it to the application double and to the delegate double
// if there is one, so the order across both can be compared through take(). Answers are fields of
// app.answers, set before the getter that reads them. Events are lambdas that receive the
// delegate: raise runs them at once, raiseDuringUpdate holds them for the next update.
TEST(RecordingApplication, CallsAndEventsShareOneLogInTheirOrder) {
    CallLog log;
    RecordingApplication app(log);
    RecordingApplicationDelegate editor(log, "editor");
    bindings::DelegateRegistration registration = app.setDelegate(&editor);

    app.answers.undoable = true;
    // Held events run in the order they were queued and after the call itself is logged, so both
    // editor lines follow "update 100".
    app.raiseDuringUpdate([](bindings::ApplicationDelegate& d) { d.isUndoableChanged(); });
    app.raiseDuringUpdate([](bindings::ApplicationDelegate& d) { d.editWallCotationChangedWithValue(2.5f); });
    app.update(100.0f);
    app.setSnap(false);
    app.getSettings().setGraphicalQuality(1);
    app.getCameraManager().setAutoPanTopBorderSize(44.0f);
    // Needs no update: the line lands at once, between the border size and the second update.
    app.raise([](bindings::ApplicationDelegate& d) {
        // The delegate double logs the enumerator as its number, here 3.
        d.roomCotationEditedWithValidity(bindings::Validity::eRoomTooBig);
    });
    // The events raised during an update go once.
    app.update(100.0f);

    // Asked before the log is taken, so the expected lines also prove that isUndoable writes none.
    EXPECT_TRUE(app.isUndoable());
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "update 100",
                              "editor isUndoableChanged",
                              "editor editWallCotationChangedWithValue 2.5",
                              "setSnap false",
                              "setGraphicalQuality 1",
                              "setAutoPanTopBorderSize 44",
                              "editor roomCotationEditedWithValidity 3",
                              "update 100",
                          }));
}

TEST(RecordingApplication, EventsWithoutADelegateAreDroppedAndWrappersAreOneEach) {
    CallLog log;
    RecordingApplication app(log);
    app.raise([](bindings::ApplicationDelegate& d) { d.repaintRequested(); });
    EXPECT_TRUE(log.lines().empty());
    // Comparing addresses shows that the getter hands out one object, so a reference a screen
    // keeps stays the one the test scripts.
    EXPECT_EQ(&app.getOnlineDatabase(), &app.getOnlineDatabase());
    // Without a script the current tool is 1; kToolStopped then comes out as -1.
    EXPECT_EQ(app.getCurrentTool(), 1);
    app.answers.currentTool = bindings::kToolStopped;
    EXPECT_EQ(app.getCurrentTool(), -1);
    EXPECT_EQ(app.getProductName(), "Tervane");
}

TEST(RecordingApplication, TheServicesAreLoggedTheOverlayListFollowsAndTheUploadAnswersOnce) {
    CallLog log;
    RecordingApplication app(log);
    const bindings::Rgb orange{1.0f, 0.5f, 0.0f};
    app.setOverlayColor(orange);
    app.setOverlayColor(std::nullopt);
    app.addFavoriteMaterial("oak", std::nullopt, -1, -1);
    // Each parameter is written as key=value, with strings in quotes and numbers and booleans
    // bare.
    app.analyticsLogEvent("export", {{"count", std::int32_t{3}}, {"name", std::string("a")}, {"on", true}});
    app.analyticsLogEvent("plain");

    std::vector<std::string> ends;
    app.setSketchfabUploadCallback(
        [&ends](const std::string& uid, const std::string& uri) { ends.push_back(uid + "|" + uri); });
    // The upload only logs. The callback runs when the test calls finishUpload, which writes no
    // line itself.
    app.uploadCurrentProjectToSketchfab();
    app.finishUpload("m1", "u1");
    // The callback was used up by the first answer, so "m2|u2" never reaches ends.
    app.finishUpload("m2", "u2");

    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "setOverlayColor 1 0.5 0",
                              "setOverlayColor none",
                              "addFavoriteMaterial oak none -1 -1",
                              "analyticsLogEvent export count=3 name=\"a\" on=true",
                              "analyticsLogEvent plain",
                              "setSketchfabUploadCallback",
                              "uploadCurrentProjectToSketchfab",
                          }));
    // Orange goes ahead of a colour the list already held, and clearing the overlay with nullopt
    // does not take it out again.
    EXPECT_EQ(app.preferedOverlayColors(),
              (std::vector<bindings::Rgb>{orange, bindings::Rgb{0.0f, 1.0f, 1.0f}}));
    EXPECT_EQ(app.getOverlayColor(), std::nullopt);
    EXPECT_EQ(ends, std::vector<std::string>{"m1|u1"});
    EXPECT_EQ(app.localizeDimensions(2.5f), "2.5 m");
    // A comma is read as the decimal mark: "2,5" gives 2.5.
    EXPECT_FLOAT_EQ(app.evaluateDimensions("2,5"), 2.5f);
    // An image is null until its size is scripted under the same name.
    EXPECT_TRUE(app.loadImage("icon.png").isNull());
    app.answers.imageSizes["icon.png"] = {4, 2};
    EXPECT_EQ(app.loadImage("icon.png").width(), 4);
}

} // namespace
