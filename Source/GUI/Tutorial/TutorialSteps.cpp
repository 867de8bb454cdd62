#include "GUI/Tutorial/TutorialSteps.h"

#include <QString>
#include <algorithm>
#include <map>

namespace tutorial {

namespace {

using onboarding::BotSide;
using onboarding::BotType;
using onboarding::CardType;
using StepPrep = TutorialPreparation;
using StepRole = TutorialControl;
using StepKind = TutorialStepTarget::Kind;

constexpr double kDimmedHighlight = 0.9;

TutorialStepTarget controlTarget(StepRole role) {
    return {StepKind::Control, role, 0};
}
TutorialStepTarget cellTarget(int item) {
    return {StepKind::Cell, StepRole::Plan, item};
}
TutorialStepTarget blankStepTarget() {
    return {StepKind::Blank, StepRole::Plan, 0};
}

// Most presenters only write their flags: the disarms, then the arms.
const std::vector<StepPrep> kStepFlagsOnly{StepPrep::WriteDisarms, StepPrep::WriteArms};

std::vector<TutorialStepSpec> makeTutorialSteps() {
    // The three errors of the room drawing and of the dimension editing.
    const char* const roomErrors[] = {"scene3d_draw_room_too_small_error", "scene3d_draw_room_too_big_error",
                                      "scene3d_draw_room_invalid_error"};
    const char* const dimensionErrors[] = {"scene3d_edit_room_dimensions_too_small_error",
                                           "scene3d_edit_room_dimensions_too_big_error",
                                           "scene3d_edit_room_dimensions_invalid_error"};
    const std::vector<StepPrep> dimensionError{StepPrep::StopWallDimensionChanging, StepPrep::WriteDisarms, StepPrep::RestrictToWallDimension};
    return {
        {.key = "scene3d_welcome", .target = blankStepTarget(), .card = CardType::Main, .bot = BotType::Normal,
         .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_go3d", "scene3d_scale_sofa", "scene3d_perfect_scale_sofa",
                     "scene3d_open_architecture_roof", "scene3d_draw_room_floor_bravo", "scene3d_end"},
         .preparations = {StepPrep::ResetWelcomeFlags}},
        {.key = "scene3d_go2d", .coreStep = 1, .target = controlTarget(StepRole::Plan), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_welcome"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_draw_room", .coreStep = 2, .target = controlTarget(StepRole::Room), .tap = true, .card = CardType::Full,
         .bot = BotType::Play, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_go2d", "scene3d_draw_room_gif", roomErrors[0], roomErrors[1], roomErrors[2]},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_draw_room_gif", .coreStep = 2, .target = controlTarget(StepRole::Room), .tap = true, .card = CardType::Gif,
         .bot = BotType::Info, .side = BotSide::Right, .close = true, .disarms = {"scene3d_draw_room"},
         .preparations = kStepFlagsOnly},
        {.key = roomErrors[0], .coreStep = 2, .target = controlTarget(StepRole::Room), .tap = true, .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_draw_room", "scene3d_draw_room_gif", roomErrors[1], roomErrors[2]},
         .preparations = kStepFlagsOnly, .traceLine = "presentTutorialDrawRoomTooSmallError()"},
        {.key = roomErrors[1], .coreStep = 2, .target = controlTarget(StepRole::Room), .tap = true, .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_draw_room", "scene3d_draw_room_gif", roomErrors[0], roomErrors[2]},
         .preparations = kStepFlagsOnly, .traceLine = "presentTutorialDrawRoomTooBigError()"},
        {.key = roomErrors[2], .coreStep = 2, .target = controlTarget(StepRole::Room), .tap = true, .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_draw_room", "scene3d_draw_room_gif", roomErrors[0], roomErrors[1]},
         .preparations = kStepFlagsOnly, .traceLine = "presentTutorialDrawRoomInvalidError()"},
        {.key = "scene3d_edit_room_dimensions", .target = controlTarget(StepRole::WallDimension), .tap = true,
         .card = CardType::Full, .bot = BotType::Play, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_draw_room", "scene3d_draw_room_gif", roomErrors[0], roomErrors[1], roomErrors[2],
                     "scene3d_edit_room_dimensions_gif", dimensionErrors[0], dimensionErrors[1],
                     dimensionErrors[2]},
         .preparations = {StepPrep::WriteDisarms, StepPrep::RestrictToWallDimension}},
        {.key = "scene3d_edit_room_dimensions_gif", .target = controlTarget(StepRole::WallDimension), .tap = true,
         .card = CardType::Gif, .bot = BotType::Info, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_edit_room_dimensions"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::RestrictToWallDimension}},
        {.key = dimensionErrors[0], .target = controlTarget(StepRole::WallDimension), .tap = true, .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_edit_room_dimensions", "scene3d_edit_room_dimensions_gif", dimensionErrors[1],
                     dimensionErrors[2]},
         .preparations = dimensionError},
        {.key = dimensionErrors[1], .target = controlTarget(StepRole::WallDimension), .tap = true, .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_edit_room_dimensions", "scene3d_edit_room_dimensions_gif", dimensionErrors[0],
                     dimensionErrors[2]},
         .preparations = dimensionError},
        {.key = dimensionErrors[2], .target = controlTarget(StepRole::WallDimension), .tap = true, .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_edit_room_dimensions", "scene3d_edit_room_dimensions_gif", dimensionErrors[0],
                     dimensionErrors[1]},
         .preparations = dimensionError},
        {.key = "scene3d_draw_room_bravo", .target = blankStepTarget(), .card = CardType::Okay, .bot = BotType::StepOut,
         .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_edit_room_dimensions", "scene3d_edit_room_dimensions_gif", dimensionErrors[0],
                     dimensionErrors[1], dimensionErrors[2]},
         .arms = {"scene3d_go3d"}, .preparations = {StepPrep::WriteDisarms, StepPrep::EmptyKey, StepPrep::WriteArms},
         .clearsSelectionFirst = true},
        {.key = "scene3d_go3d", .coreStep = 3, .target = controlTarget(StepRole::Plan), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_draw_room_bravo"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_architecture_menu", .target = controlTarget(StepRole::Architecture), .highlightAlpha = kDimmedHighlight,
         .tap = true, .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_go3d"}, .preparations = {StepPrep::WriteDisarms, StepPrep::BrowserToTop}},
        {.key = "scene3d_open_door", .coreStep = 4, .target = cellTarget(0), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Full, .bot = BotType::Play, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_open_architecture_menu", "scene3d_open_door_gif", "scene3d_open_door_error"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_door_gif", .coreStep = 4, .target = cellTarget(0), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Gif, .bot = BotType::Info, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_open_door"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_door_error", .coreStep = 4, .target = cellTarget(0), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Error, .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_open_door", "scene3d_open_door_gif"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_perfect_door_drop", .target = blankStepTarget(), .card = CardType::Comment, .bot = BotType::StepOut,
         .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_open_door", "scene3d_open_door_gif", "scene3d_open_door_error"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::BrowserToTop, StepPrep::CloseBrowser, StepPrep::EmptyKey}},
        {.key = "scene3d_add_sofa", .target = controlTarget(StepRole::Objects), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_perfect_door_drop"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_sofa", .coreStep = 5, .target = cellTarget(0), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Bot, .bot = BotType::Normal, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_add_sofa", "scene3d_open_sofa_error"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_sofa_error", .coreStep = 5, .target = cellTarget(0), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Error, .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_open_sofa"}, .preparations = {StepPrep::EndUserAction, StepPrep::WriteDisarms}},
        {.key = "scene3d_select_sofa", .coreStep = 6, .target = blankStepTarget(), .card = CardType::Full,
         .bot = BotType::Play, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_open_sofa", "scene3d_select_sofa_gif", "scene3d_open_sofa_error",
                     "scene3d_select_sofa_error"},
         .arms = {"scene3d_scale_sofa"}, .preparations = {StepPrep::EndUserAction, StepPrep::WriteDisarms, StepPrep::WriteArms}},
        {.key = "scene3d_select_sofa_gif", .coreStep = 6, .target = blankStepTarget(), .card = CardType::Gif,
         .bot = BotType::Info, .side = BotSide::Left, .close = true, .disarms = {"scene3d_select_sofa"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_select_sofa_error", .coreStep = 6, .target = blankStepTarget(), .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_select_sofa", "scene3d_select_sofa_gif"},
         .preparations = {StepPrep::EndUserAction, StepPrep::RestrictToNothing, StepPrep::WriteDisarms}},
        {.key = "scene3d_scale_sofa", .target = controlTarget(StepRole::Dimensions), .tap = true, .card = CardType::Full,
         .bot = BotType::Play, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_select_sofa", "scene3d_select_sofa_gif", "scene3d_select_sofa_error",
                     "scene3d_scale_sofa_gif"},
         .arms = {"scene3d_perfect_scale_sofa"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::WriteArms, StepPrep::RestrictToDimensions}},
        {.key = "scene3d_scale_sofa_gif", .target = controlTarget(StepRole::DimensionsImage), .tap = true, .card = CardType::Gif,
         .bot = BotType::Info, .side = BotSide::Left, .close = true, .disarms = {"scene3d_scale_sofa"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_perfect_scale_sofa", .target = blankStepTarget(), .card = CardType::Okay, .bot = BotType::StepOut,
         .side = BotSide::Left, .close = false, .disarms = {"scene3d_scale_sofa", "scene3d_scale_sofa_gif"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::CloseBrowser, StepPrep::ClearSelection, StepPrep::EmptyKey}},
        {.key = "scene3d_add_texture", .target = controlTarget(StepRole::Textures), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_perfect_scale_sofa"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_select_texture", .target = cellTarget(6), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Full, .bot = BotType::Play, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_add_texture", "scene3d_select_texture_gif"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_select_texture_gif", .target = cellTarget(6), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Gif, .bot = BotType::Info, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_select_texture"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_good_choice", .target = blankStepTarget(), .card = CardType::Comment, .bot = BotType::StepOut,
         .side = BotSide::Left, .close = false, .disarms = {"scene3d_select_texture", "scene3d_select_texture_gif"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::BrowserToTop, StepPrep::CloseBrowser, StepPrep::EmptyKey}},
        {.key = "scene3d_floor_up", .target = controlTarget(StepRole::Up), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_good_choice"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_draw_room_floor", .coreStep = 7, .target = controlTarget(StepRole::Room), .tap = true,
         .card = CardType::Full, .bot = BotType::Play, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_floor_up", "scene3d_draw_room_floor_gif", "scene3d_draw_room_floor_error"},
         .arms = {"scene3d_draw_room_floor_bravo"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_draw_room_floor_gif", .coreStep = 7, .target = controlTarget(StepRole::Room), .tap = true,
         .card = CardType::Gif, .bot = BotType::Info, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_draw_room_floor"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_draw_room_floor_error", .coreStep = 7, .target = controlTarget(StepRole::Room), .tap = true,
         .card = CardType::Error, .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_draw_room_floor", "scene3d_draw_room_floor_gif"}, .preparations = kStepFlagsOnly,
         .traceLine = "presentTutorialDrawRoomFloorError()"},
        {.key = "scene3d_draw_room_floor_bravo", .target = blankStepTarget(), .card = CardType::Okay, .bot = BotType::StepOut,
         .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_draw_room_floor", "scene3d_draw_room_floor_gif", "scene3d_draw_room_floor_error"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::ClearSelection, StepPrep::EmptyKey}},
        {.key = "scene3d_roof_floor_up", .target = controlTarget(StepRole::Up), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_draw_room_floor_bravo"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_architecture_roof", .target = controlTarget(StepRole::Architecture), .highlightAlpha = kDimmedHighlight,
         .tap = true, .card = CardType::Full, .bot = BotType::Play, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_roof_floor_up", "scene3d_open_architecture_roof_gif"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_architecture_roof_gif", .target = controlTarget(StepRole::Architecture), .tap = true,
         .card = CardType::Gif, .bot = BotType::Info, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_open_architecture_roof"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_roof", .coreStep = 8, .target = cellTarget(5), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Full, .bot = BotType::Play, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_open_architecture_roof", "scene3d_open_architecture_roof_gif", "scene3d_open_roof_gif",
                     "scene3d_open_roof_error", "scene3d_open_roof_wrong_object_error"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_roof_gif", .coreStep = 8, .target = cellTarget(5), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Gif, .bot = BotType::Info, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_open_roof"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_roof_error", .coreStep = 8, .target = cellTarget(5), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Error, .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_open_roof", "scene3d_open_roof_gif", "scene3d_open_roof_wrong_object_error"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_open_roof_wrong_object_error", .coreStep = 8, .target = cellTarget(5), .highlightAlpha = kDimmedHighlight,
         .tap = true, .card = CardType::Error, .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_open_roof", "scene3d_open_roof_gif", "scene3d_open_roof_error"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_scale_roof", .target = blankStepTarget(), .card = CardType::Full, .bot = BotType::Play,
         .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_open_roof", "scene3d_open_roof_gif", "scene3d_open_roof_error",
                     "scene3d_open_roof_wrong_object_error", "scene3d_scale_roof_gif"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::CloseBrowser}},
        {.key = "scene3d_scale_roof_gif", .target = blankStepTarget(), .card = CardType::Gif, .bot = BotType::Info,
         .side = BotSide::Left, .close = true, .disarms = {"scene3d_scale_roof"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_drop_roof_bravo", .target = blankStepTarget(), .card = CardType::Okay, .bot = BotType::StepOut,
         .side = BotSide::Left, .close = false, .disarms = {"scene3d_scale_roof", "scene3d_scale_roof_gif"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::EmptyKey}},
        {.key = "scene3d_create_loft", .target = controlTarget(StepRole::Altitude), .tap = true, .card = CardType::Full,
         .bot = BotType::Play, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_drop_roof_bravo", "scene3d_create_loft_gif"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_create_loft_gif", .target = controlTarget(StepRole::Altitude), .tap = true, .card = CardType::Gif,
         .bot = BotType::Info, .side = BotSide::Left, .close = true, .disarms = {"scene3d_create_loft"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_create_loft_error", .target = controlTarget(StepRole::Altitude), .tap = true, .card = CardType::Error,
         .bot = BotType::Error, .side = BotSide::Left, .close = false,
         .disarms = {"scene3d_create_loft", "scene3d_create_loft_gif"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::HideAltitudeSlider}},
        {.key = "scene3d_open_roof_window", .target = controlTarget(StepRole::Architecture), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_create_loft", "scene3d_create_loft_gif", "scene3d_create_loft_error"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::ClearSelection, StepPrep::EmptyKey, StepPrep::EndUserAction}},
        {.key = "scene3d_drop_roof_window", .coreStep = 9, .target = cellTarget(5), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Right, .close = true,
         .disarms = {"scene3d_open_roof_window", "scene3d_drop_roof_window_error",
                     "scene3d_drop_roof_window_wrong_object_error"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_drop_roof_window_error", .coreStep = 9, .target = cellTarget(5), .highlightAlpha = kDimmedHighlight,
         .tap = true, .card = CardType::Error, .bot = BotType::Error, .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_drop_roof_window", "scene3d_drop_roof_window_wrong_object_error"},
         .preparations = kStepFlagsOnly},
        {.key = "scene3d_drop_roof_window_wrong_object_error", .coreStep = 9, .target = cellTarget(5),
         .highlightAlpha = kDimmedHighlight, .tap = true, .card = CardType::Error, .bot = BotType::Error,
         .side = BotSide::Right, .close = false,
         .disarms = {"scene3d_drop_roof_window", "scene3d_drop_roof_window_error"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_floor_down", .target = controlTarget(StepRole::Down), .highlightAlpha = kDimmedHighlight, .tap = true,
         .card = CardType::Main, .bot = BotType::Normal, .side = BotSide::Left, .close = true,
         .disarms = {"scene3d_drop_roof_window", "scene3d_drop_roof_window_error",
                     "scene3d_drop_roof_window_wrong_object_error"},
         .preparations = {StepPrep::WriteDisarms, StepPrep::CloseBrowser}},
        {.key = "scene3d_loft_bravo", .target = blankStepTarget(), .card = CardType::Okay, .bot = BotType::StepOut,
         .side = BotSide::Left, .close = false, .disarms = {"scene3d_floor_down"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_share_project", .target = blankStepTarget(), .highlightAlpha = kDimmedHighlight, .card = CardType::Main,
         .bot = BotType::Normal, .side = BotSide::Left, .close = true, .disarms = {"scene3d_loft_bravo"},
         .arms = {"scene3d_end"}, .preparations = kStepFlagsOnly},
        {.key = "scene3d_end", .target = blankStepTarget(), .tap = true, .card = CardType::End, .close = false,
         .disarms = {"scene3d_share_project"}, .preparations = {StepPrep::EmptyKey, StepPrep::WriteDisarms}, .isEnd = true},
    };
}

} // namespace

std::span<const TutorialStepSpec> tutorialSteps() {
    static const std::vector<TutorialStepSpec> steps = makeTutorialSteps();
    return steps;
}

const TutorialStepSpec* findTutorialStep(const QString& key) {
    for (const TutorialStepSpec& step : tutorialSteps())
        if (key == QLatin1String(step.key)) return &step;
    return nullptr;
}

const std::vector<const char*>& tutorialReshowOrder() {
    // The tutorial order, except that the open-roof gif comes after the open-roof errors.
    static const std::vector<const char*> order = [] {
        std::vector<const char*> keys;
        for (const TutorialStepSpec& step : tutorialSteps())
            if (QLatin1String(step.key) != QLatin1String("scene3d_open_roof_gif")) keys.push_back(step.key);
        auto after = std::find_if(keys.begin(), keys.end(), [](const char* key) {
            return QLatin1String(key) == QLatin1String("scene3d_open_roof_wrong_object_error");
        });
        keys.insert(after + 1, "scene3d_open_roof_gif");
        return keys;
    }();
    return order;
}

std::optional<TutorialControl> tutorialTargetControl(const QString& tutorialKey) {
    static const std::map<QString, TutorialControl> controls{
        {QStringLiteral("scene3d_draw_room"), StepRole::Room},
        {QStringLiteral("scene3d_draw_room_floor"), StepRole::Room},
        {QStringLiteral("scene3d_open_door"), StepRole::Architecture},
        {QStringLiteral("scene3d_open_roof"), StepRole::Architecture},
        {QStringLiteral("scene3d_drop_roof_window"), StepRole::Architecture},
        {QStringLiteral("scene3d_open_sofa"), StepRole::Objects},
        {QStringLiteral("scene3d_select_texture"), StepRole::Textures},
        {QStringLiteral("scene3d_edit_room_dimensions"), StepRole::WallDimension},
        {QStringLiteral("scene3d_scale_sofa"), StepRole::Dimensions},
        {QStringLiteral("scene3d_scale_roof"), StepRole::Dimensions},
        {QStringLiteral("scene3d_create_loft"), StepRole::Altitude},
    };
    auto found = controls.find(tutorialKey);
    if (found == controls.end()) return std::nullopt;
    return found->second;
}

} // namespace tutorial
