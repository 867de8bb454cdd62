// What each step's mask runs when the user completes it (target) or asks the bot for the
// other variant (bot). The home action is the presentation's own: the skip question for
// the steps on a control or without target, the finish for the end, and none for the
// catalogue cells, which keep the one of the step before.
#include <QPointer>
#include <functional>
#include <map>
#include <string>

#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialSteps.h"

namespace tutorial {

namespace {

using Action = std::function<void(GuidedTutorial&)>;
using Mode = GuidedTutorial::EditionMode;
using Message = GuidedTutorial::ContextualMessage;

// One row of the completion table: the action for a completed target and the one for the bot.
// Either may be left empty, as {} in the rows, and bound() turns an empty one into an empty
// callback rather than a wrapper round nothing.
struct CompletionRow {
    Action target;
    Action bot;
};

// Puts the prefix back that the table leaves out, so "draw_room" becomes "scene3d_draw_room", the
// form that presentStep() looks up. The text is read as Latin-1, so keys have to stay plain ASCII
// to match.
QString fullKey(const char* shortKey) {
    return QStringLiteral("scene3d_") + QLatin1String(shortKey);
}

// Only the pointer is captured, not the text, and the lambda outlives this call. The argument must
// therefore be a string literal or something else that lives as long as the table; the same holds
// for the other action makers below.
Action present(const char* shortKey) {
    return [shortKey](GuidedTutorial& t) { t.presentStep(fullKey(shortKey)); };
}

// The variant armed again, then presented.
Action arm(const char* shortKey) {
    // Arming has to come before presenting, because present() returns without showing a step whose
    // key is not armed. The full key is captured by value in the inner callback, so it stays valid
    // if armTutorialStep() runs that callback after this lambda has returned.
    return [shortKey](GuidedTutorial& t) {
        const QString key = fullKey(shortKey);
        t.armTutorialStep(key, [&t, key] { t.presentStep(key); });
    };
}

// The key goes along because two families use this action: "draw_room" and "draw_room_floor".
Action drawRoom(const char* shortKey) {
    return [shortKey](GuidedTutorial& t) { t.performDrawRoomAction(fullKey(shortKey)); };
}

// The key, the control and the message travel together into one call, so a new contextual step
// needs only another row and no method of its own.
Action contextual(const char* shortKey, TutorialControl button, Message message) {
    return [shortKey, button, message](GuidedTutorial& t) {
        t.performContextualTutorialAction(fullKey(shortKey), button, message);
    };
}

// The opening is a pointer to a member function of GuidedTutorial, so the caller chooses how the
// category opens without binding a tutorial object into the static table.
Action cell(const char* shortKey, TutorialControl toolButton, GuidedTutorial::CategoryOpening opening) {
    return [shortKey, toolButton, opening](GuidedTutorial& t) {
        t.performTutorialCellAction(fullKey(shortKey), toolButton, opening);
    };
}

// The flag is what separates the two uses: false for "open_roof" and true for "drop_roof_window".
Action roofCategory(const char* shortKey, bool scrollToRoofWindow) {
    return [shortKey, scrollToRoofWindow](GuidedTutorial& t) {
        t.performRoofCategoryAction(fullKey(shortKey), scrollToRoofWindow);
    };
}

// Presents the step from the callback handed to the joinery browser's opening instead of right
// after the call, so the step waits until that callback is run.
Action joineryBrowserThen(const char* shortKey) {
    return [shortKey](GuidedTutorial& t) {
        t.openJoineryBrowserForTutorial([&t, shortKey] { t.presentStep(fullKey(shortKey)); });
    };
}

// Every step with a completion, by its key without the "scene3d_" prefix.
const std::map<std::string, CompletionRow>& completionRows() {
    using C = TutorialControl;
    // Built once, on the first call, and constant afterwards. No row holds a tutorial: each action
    // receives it as an argument, so the same table serves whichever instance asks.
    static const std::map<std::string, CompletionRow> rows = [] {
        // Actions used by several rows are made once here and copied into them. An error step thus
        // repeats the action of the step it belongs to, under that step's key: completing
        // "draw_room_too_small_error" runs the drawing action for "draw_room".
        const Action drawRoomAction = drawRoom("draw_room");
        const Action editDimensions =
            contextual("edit_room_dimensions", C::WallDimension, Message::WallDimensionChanging);
        const Action openDoor =
            cell("open_door", C::Architecture, &GuidedTutorial::openJoineryCategoryForTutorial);
        const Action openSofa =
            cell("open_sofa", C::Objects, &GuidedTutorial::openFurnishingCategoryForTutorial);
        const Action selectSofa = [](GuidedTutorial& t) { t.performSelectSofaAction(); };
        const Action selectTexture = [](GuidedTutorial& t) { t.performSelectTextureAction(); };
        const Action drawRoomFloor = drawRoom("draw_room_floor");
        const Action architectureRoof = [](GuidedTutorial& t) { t.openArchitectureMenuForTutorial(); };
        const Action openRoof = roofCategory("open_roof", false);
        const Action scaleRoof = [](GuidedTutorial& t) { t.performScaleRoofAction(); };
        const Action createLoft = [](GuidedTutorial& t) { t.performCreateLoftAction(); };
        const Action dropRoofWindow = roofCategory("drop_roof_window", true);
        // A plain step and its gif variant usually name each other as bot action, so asking the
        // bot repeatedly alternates: "draw_room" arms "draw_room_gif", which arms "draw_room"
        // again. "open_door" differs, as its bot calls openDoorBotTouched(). Keys must be unique,
        // since a map keeps one row for a repeated key and reports nothing.
        return std::map<std::string, CompletionRow>{
            {"welcome", {present("go2d"), {}}},
            {"go2d", {[](GuidedTutorial& t) { t.switchEditionModeForTutorial(Mode::Plan); }, {}}},
            {"draw_room", {drawRoomAction, arm("draw_room_gif")}},
            {"draw_room_gif", {drawRoomAction, arm("draw_room")}},
            {"draw_room_too_small_error", {drawRoomAction, {}}},
            {"draw_room_too_big_error", {drawRoomAction, {}}},
            {"draw_room_invalid_error", {drawRoomAction, {}}},
            {"edit_room_dimensions", {editDimensions, arm("edit_room_dimensions_gif")}},
            {"edit_room_dimensions_gif", {editDimensions, arm("edit_room_dimensions")}},
            {"edit_room_dimensions_too_small_error", {editDimensions, {}}},
            {"edit_room_dimensions_too_big_error", {editDimensions, {}}},
            {"edit_room_dimensions_invalid_error", {editDimensions, {}}},
            {"draw_room_bravo", {present("go3d"), {}}},
            {"go3d", {[](GuidedTutorial& t) { t.switchEditionModeForTutorial(Mode::ThreeD); }, {}}},
            {"open_architecture_menu", {joineryBrowserThen("open_door"), {}}},
            {"open_door", {openDoor, [](GuidedTutorial& t) { t.openDoorBotTouched(); }}},
            {"open_door_gif", {openDoor, arm("open_door")}},
            {"open_door_error", {openDoor, {}}},
            {"perfect_door_drop", {present("add_sofa"), {}}},
            {"add_sofa", {[](GuidedTutorial& t) { t.openObjectsBrowserForTutorial(); }, {}}},
            {"open_sofa", {openSofa, {}}},
            {"open_sofa_error", {openSofa, {}}},
            {"select_sofa", {selectSofa, arm("select_sofa_gif")}},
            {"select_sofa_gif", {selectSofa, arm("select_sofa")}},
            {"select_sofa_error", {[](GuidedTutorial& t) { t.retrySofaSelection(); }, {}}},
            {"scale_sofa",
             {contextual("scale_sofa", C::Dimensions, Message::Scaling), arm("scale_sofa_gif")}},
            {"scale_sofa_gif", {[](GuidedTutorial& t) { t.performScaleSofaAction(); }, arm("scale_sofa")}},
            {"perfect_scale_sofa", {present("add_texture"), {}}},
            {"add_texture", {[](GuidedTutorial& t) { t.openTexturesBrowserForTutorial(); }, {}}},
            {"select_texture", {selectTexture, arm("select_texture_gif")}},
            {"select_texture_gif", {selectTexture, arm("select_texture")}},
            {"good_choice", {present("floor_up"), {}}},
            {"floor_up", {[](GuidedTutorial& t) { t.goUpOneStoreyForTutorial(); }, {}}},
            {"draw_room_floor", {drawRoomFloor, arm("draw_room_floor_gif")}},
            {"draw_room_floor_gif", {drawRoomFloor, arm("draw_room_floor")}},
            {"draw_room_floor_error", {drawRoomFloor, {}}},
            {"draw_room_floor_bravo", {present("roof_floor_up"), {}}},
            {"roof_floor_up", {[](GuidedTutorial& t) { t.goUpToRoofForTutorial(); }, {}}},
            {"open_architecture_roof", {architectureRoof, arm("open_architecture_roof_gif")}},
            {"open_architecture_roof_gif", {architectureRoof, arm("open_architecture_roof")}},
            {"open_roof", {openRoof, arm("open_roof_gif")}},
            {"open_roof_gif", {openRoof, arm("open_roof")}},
            {"open_roof_error", {openRoof, {}}},
            {"open_roof_wrong_object_error", {openRoof, {}}},
            {"scale_roof", {scaleRoof, arm("scale_roof_gif")}},
            {"scale_roof_gif", {scaleRoof, arm("scale_roof")}},
            {"drop_roof_bravo", {present("create_loft"), {}}},
            {"create_loft", {createLoft, arm("create_loft_gif")}},
            {"create_loft_gif", {createLoft, arm("create_loft")}},
            {"create_loft_error", {createLoft, {}}},
            {"open_roof_window", {joineryBrowserThen("drop_roof_window"), {}}},
            {"drop_roof_window", {dropRoofWindow, {}}},
            {"drop_roof_window_error", {dropRoofWindow, {}}},
            {"drop_roof_window_wrong_object_error", {dropRoofWindow, {}}},
            {"floor_down", {[](GuidedTutorial& t) { t.goDownOneStoreyForTutorial(); }, {}}},
            {"loft_bravo", {present("share_project"), {}}},
            {"share_project", {present("end"), {}}},
        };
    }();
    return rows;
}

// The action run on the tutorial while it lives; none for an empty action.
std::function<void()> bound(GuidedTutorial& tutorial, const Action& action) {
    // Returning an empty function lets the receiver test for the absence of an action. Wrapping
    // the empty one would look callable and throw std::bad_function_call when run.
    if (!action) return {};
    // The callback is handed on to the mask and may be run after the tutorial is destroyed. The
    // weak pointer then reads null and the callback does nothing.
    QPointer<GuidedTutorial> self(&tutorial);
    return [self, action] {
        if (self) action(*self);
    };
}

} // namespace

// Finds the step's row and ties its two actions to this tutorial. A key without the prefix or
// without a row gives two empty callbacks, so such a step can still be shown but completing it
// runs nothing.
GuidedTutorial::StepCompletions GuidedTutorial::stepCompletions(const TutorialStepSpec& step) {
    const std::string key(step.key);
    const std::string prefix = "scene3d_";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. For "scene3d_go2d" the 8 characters of the prefix are then cut off and "go2d"
    // is looked up.
    if (key.rfind(prefix, 0) != 0) return {};
    const auto& rows = completionRows();
    const auto found = rows.find(key.substr(prefix.size()));
    if (found == rows.end()) return {};
    return {bound(*this, found->second.target), bound(*this, found->second.bot)};
}

} // namespace tutorial
