// The material-slot alias table: which slot of an object's material map gives its
// material to a part of the object's model.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Catalogue/ModelMaterialAliasTable.h"

namespace {

using core::ModelMaterialAliasTable;

// The slot-name matching of the tests: exact names of a material map.
ModelMaterialAliasTable::SlotMatcher exactSlots(const std::map<std::string, std::string>& materials) {
    return [materials](const std::string& name) -> std::optional<std::string> {
        if (materials.count(name)) return name;
        return std::nullopt;
    };
}

TEST(ModelMaterialAliasTable, ResolvesAPartToItsOwnSlotOrTheLastRuleThatFindsOne) {
    const core::MaterialSlotAliases rules = {
        {"joined_#1", {"cushion1", "cushion2"}},
        {"frame", {"leg", "cushion2"}},
        {"absent", {"cushion1"}},
        {"unnamed", {""}},
    };
    struct Case {
        const char* what;
        std::map<std::string, std::string> materials;
        std::string part;
        std::optional<std::string> slot;
    };
    const std::vector<Case> cases = {
        {"rule", {{"joined_#1", "velvet"}}, "cushion1", "joined_#1"},
        {"own slot first", {{"joined_#1", "velvet"}, {"cushion1", "linen"}}, "cushion1", "cushion1"},
        {"later rule wins", {{"joined_#1", "velvet"}, {"frame", "oak"}}, "cushion2", "frame"},
        {"a later rule whose slot is absent keeps the answer",
         {{"joined_#1", "velvet"}},
         "cushion1",
         "joined_#1"},
        {"earlier rule when the later slot is absent", {{"joined_#1", "velvet"}}, "cushion2", "joined_#1"},
        {"no slot", {{"other", "oak"}}, "leg", std::nullopt},
        {"part not listed", {{"joined_#1", "velvet"}}, "armrest", std::nullopt},
        {"empty part name matches the empty name", {{"unnamed", "white"}}, "", "unnamed"},
        {"names are exact", {{"joined_#1", "velvet"}}, "Cushion1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelMaterialAliasTable::resolveSlot(rules, c.part, exactSlots(c.materials)), c.slot)
            << c.what;
}

TEST(ModelMaterialAliasTable, ResolvesOurModels) {
    const ModelMaterialAliasTable& table = ModelMaterialAliasTable::instance();
    EXPECT_EQ(&table, &ModelMaterialAliasTable::instance());

    // The four cushions of the first sofa take the joined slot's material.
    const auto sofa = exactSlots({{"canape_001_joinedmaterial_#7", "velours_vert"}});
    for (const char* part : {"canape_001_tissu_coussin2", "canape_001_tissu_coussin3",
                             "canape_001_tissu_coussin4", "canape_001_tissu_coussin5"})
        EXPECT_EQ(table.resolveSlot("canape_001", part, sofa), "canape_001_joinedmaterial_#7") << part;
    // The desk's top lost its accent in the model.
    EXPECT_EQ(
        table.resolveSlot("bureau_010", "stratifie_grisclair", exactSlots({{"stratifié_grisclair", "gris"}})),
        "stratifié_grisclair");
    // A model the table does not hold: only a part's own slot.
    EXPECT_EQ(table.resolveSlot("Canape_001", "canape_001_tissu_coussin2", sofa), std::nullopt);
    EXPECT_TRUE(table.findMaterialSlotAliases("unknown_model").empty());

    const core::MaterialSlotAliases& fridge = table.findMaterialSlotAliases("refrigerateur_005");
    ASSERT_EQ(fridge.size(), 2u);
    EXPECT_EQ(fridge[0].slotName, "poignee");
    EXPECT_EQ(fridge[1].partNames, (std::vector<std::string>{"refrigerateur5_refrigerateur"}));
}

} // namespace
