/*
 * Pins the numeric order of the nine panel enumerations and checks how their values behave in
 * standard containers. One test compares each listed enumerator with a literal position. The other
 * two take only a type's last enumerator, rebuild the whole range from it through allCases(), and
 * try each value against an empty optional or as a key of an unordered set. Those two rest on the
 * first, since the rebuilt range is right only while the positions run from 0 without gaps.
 */
#include "GUI/EditorPanels/EditorEnumerations.h"

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>
#include <vector>

namespace editorpanels {
namespace {

template <typename E> int position(E value) {
    return static_cast<int>(value);
}

TEST(EditorEnumerations, CasesStandInTheirOrder) {
    struct Case {
        const char* name;
        int position;
        int expected;
    };
    // Each row spells its enumerator out as text because the comparison works on plain ints, and a
    // bare "2 versus 1" would not tell which enumerator moved. An enumerator added to a type needs
    // its own row here.
    const std::vector<Case> cases = {
        {"CotationEditionType::object", position(CotationEditionType::object), 0},
        {"CotationEditionType::wall", position(CotationEditionType::wall), 1},
        {"SceneStyle::project", position(SceneStyle::project), 0},
        {"SceneStyle::screenshot", position(SceneStyle::screenshot), 1},
        {"SceneStyle::visit", position(SceneStyle::visit), 2},
        {"ContentMode::collection", position(ContentMode::collection), 0},
        {"ContentMode::search", position(ContentMode::search), 1},
        {"ContentMode::detail", position(ContentMode::detail), 2},
        {"Category::architecture", position(Category::architecture), 0},
        {"Category::object", position(Category::object), 1},
        {"Category::texture", position(Category::texture), 2},
        {"Category::notSelected", position(Category::notSelected), 3},
        {"CollectionType::category", position(CollectionType::category), 0},
        {"CollectionType::object", position(CollectionType::object), 1},
        {"CollectionType::texture", position(CollectionType::texture), 2},
        {"MetreType::material", position(MetreType::material), 0},
        {"MetreType::room", position(MetreType::room), 1},
        {"MetreType::detail", position(MetreType::detail), 2},
        {"MenuState::small", position(MenuState::small), 0},
        {"MenuState::full", position(MenuState::full), 1},
        {"SliderMode::thickness", position(SliderMode::thickness), 0},
        {"SliderMode::height", position(SliderMode::height), 1},
        {"SliderMode::altitude", position(SliderMode::altitude), 2},
        {"SliderMode::opacity", position(SliderMode::opacity), 3},
        {"CameraMode::fps", position(CameraMode::fps), 0},
        {"CameraMode::orbital", position(CameraMode::orbital), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.position, c.expected) << c.name;
}

// Every case of E, from the first to `last`.
template <typename E> std::vector<E> allCases(E last) {
    std::vector<E> cases;
    // Counts up from 0 and casts back, so `last` must be the type's highest enumerator:
    // MenuState::full is 1 and gives two cases, SliderMode::opacity is 3 and gives four. Passing
    // an earlier enumerator would silently leave the later ones untested.
    for (int i = 0; i <= position(last); ++i) cases.push_back(static_cast<E>(i));
    return cases;
}

template <typename E> void expectAbsentUnequalToEveryCase(E last) {
    // Default construction leaves the optional empty. An empty optional differs from a bare value
    // and from an optional holding one, even for the enumerator at 0, so "no mode" can't be
    // mistaken for the first mode.
    const std::optional<E> absent;
    for (E value : allCases(last)) {
        EXPECT_NE(absent, value) << position(value);
        EXPECT_NE(absent, std::optional<E>(value)) << position(value);
    }
}

TEST(EditorEnumerations, AnAbsentOptionalModeEqualsNoCase) {
    expectAbsentUnequalToEveryCase(MenuState::full);
    expectAbsentUnequalToEveryCase(SliderMode::opacity);
    expectAbsentUnequalToEveryCase(CameraMode::orbital);
    expectAbsentUnequalToEveryCase(MetreType::detail);
}

template <typename E> void expectUsableAsSetKey(E last) {
    const std::vector<E> cases = allCases(last);
    std::unordered_set<E> set(cases.begin(), cases.end());
    set.insert(cases.front()); // a repeat adds nothing
    // The sizes match only if the cases are distinct and the repeated front was ignored: for
    // MetreType three cases go in, one is repeated, and three remain.
    EXPECT_EQ(set.size(), cases.size());
    for (E value : cases) EXPECT_EQ(set.count(value), 1u) << position(value);
}

TEST(EditorEnumerations, EveryTypeIsAKeyOfAnUnorderedSet) {
    expectUsableAsSetKey(CotationEditionType::wall);
    expectUsableAsSetKey(SceneStyle::visit);
    expectUsableAsSetKey(ContentMode::detail);
    expectUsableAsSetKey(Category::notSelected);
    expectUsableAsSetKey(CollectionType::texture);
    expectUsableAsSetKey(MetreType::detail);
    expectUsableAsSetKey(MenuState::full);
    expectUsableAsSetKey(SliderMode::opacity);
    expectUsableAsSetKey(CameraMode::orbital);
}

} // namespace
} // namespace editorpanels
