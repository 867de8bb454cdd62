/*
 * Checks the material number table from both sides: sampled lookups, missing numbers included,
 * then a walk over the whole table that verifies its order, its gaps, its unique names and its
 * agreement with the lookup.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Core/Application/V2MaterialNames.h"

namespace {

TEST(V2MaterialNames, TranslatesKnownNumbersAndGivesEmptyForOthers) {
    struct Case {
        std::int32_t id;
        std::string name;
    };
    const std::vector<Case> cases = {
        {697, "carrelage_054"},
        {1550, "fibre_de_verre_gris"},
        {773, "brennic_e9"},
        {786, "seater_quistal"},
        {1257, "tex_flag_UK"},
        {1546, "eau_piscine"},
        {1545, "orange_006"},
        {710, "bois_004"},
        // Holes in the run and numbers outside it.
        {709, ""},
        {1544, ""},
        {0, ""},
        {696, ""},
        {1551, ""},
        {-1, ""},
        {923, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::v2MaterialName(c.id), c.name) << c.id;
}

TEST(V2MaterialNames, RunsFrom697To1550WithExactlyThirteenHolesAndUniqueNames) {
    const auto table = core::v2MaterialNames();
    // 697 to 1550 spans 854 numbers, and 854 less the 13 holes leaves 841 entries. A wrong size
    // ends the test here, before front() and back() could touch an empty table.
    ASSERT_EQ(table.size(), 841u);
    EXPECT_EQ(table.front().id, 697);
    EXPECT_EQ(table.back().id, 1550);
    std::vector<std::int32_t> holes;
    std::set<std::string> names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        names.insert(table[i].name);
        if (i == 0) continue;
        // Strictly rising numbers rule out duplicates and make the first and last entries the true
        // bounds. The loop below then collects what each step skips: 746 followed by 749 adds 747
        // and 748.
        ASSERT_GT(table[i].id, table[i - 1].id) << i;
        for (std::int32_t missing = table[i - 1].id + 1; missing < table[i].id; ++missing)
            holes.push_back(missing);
    }
    EXPECT_EQ(holes,
              (std::vector<std::int32_t>{709, 747, 748, 850, 855, 858, 859, 860, 923, 924, 925, 926, 1544}));
    EXPECT_EQ(names.size(), table.size());
    // Every entry is found by its own number.
    for (const core::V2MaterialName& entry : table) EXPECT_EQ(core::v2MaterialName(entry.id), entry.name);
    EXPECT_EQ(core::v2MaterialNames().size(), 841u);
}

} // namespace
