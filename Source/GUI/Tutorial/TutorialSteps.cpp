/*
 * Joins the two halves of the step table and answers questions about it: the row of a key, the
 * order of a re-show and the control a key leaves enabled. Each structure is built on first use
 * and kept until the program ends, so spans and row pointers stay valid. The re-show order is
 * derived from the table, but the control map is a separate list whose keys must be kept matching
 * by hand.
 */
#include "GUI/Tutorial/TutorialSteps.h"

#include <QString>
#include <algorithm>
#include <map>

#include "GUI/Tutorial/TutorialStepRows.h"

namespace tutorial {

std::span<const TutorialStepSpec> tutorialSteps() {
    static const std::vector<TutorialStepSpec> steps = [] {
        std::vector<TutorialStepSpec> rows = step_rows::groundFloorSteps();
        std::vector<TutorialStepSpec> upper = step_rows::upperFloorSteps();
        rows.insert(rows.end(), upper.begin(), upper.end());
        return rows;
    }();
    return steps;
}

const TutorialStepSpec* findTutorialStep(const QString& key) {
    // Scans in table order, so the first row would win if two had the same key.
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
        // The wrong-object key must be in the table, since after + 1 needs a found element. A,
        // gif, B, wrong object, C becomes A, B, wrong object, gif, C.
        keys.insert(after + 1, "scene3d_open_roof_gif");
        return keys;
    }();
    return order;
}

std::optional<TutorialControl> tutorialTargetControl(const QString& tutorialKey) {
    static const std::map<QString, TutorialControl> controls{
        {QStringLiteral("scene3d_draw_room"), TutorialControl::Room},
        {QStringLiteral("scene3d_draw_room_floor"), TutorialControl::Room},
        {QStringLiteral("scene3d_open_door"), TutorialControl::Architecture},
        {QStringLiteral("scene3d_open_roof"), TutorialControl::Architecture},
        {QStringLiteral("scene3d_drop_roof_window"), TutorialControl::Architecture},
        {QStringLiteral("scene3d_open_sofa"), TutorialControl::Objects},
        {QStringLiteral("scene3d_select_texture"), TutorialControl::Textures},
        {QStringLiteral("scene3d_edit_room_dimensions"), TutorialControl::WallDimension},
        {QStringLiteral("scene3d_scale_sofa"), TutorialControl::Dimensions},
        {QStringLiteral("scene3d_scale_roof"), TutorialControl::Dimensions},
        {QStringLiteral("scene3d_create_loft"), TutorialControl::Altitude},
    };
    auto found = controls.find(tutorialKey);
    // Error variants have no entry of their own: "scene3d_open_door" gives Architecture,
    // "scene3d_open_door_error" gives none.
    if (found == controls.end()) return std::nullopt;
    return found->second;
}

} // namespace tutorial
