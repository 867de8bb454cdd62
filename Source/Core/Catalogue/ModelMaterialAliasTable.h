#pragma once
// Which material slot of a placed object gives its material to which parts of the
// object's catalogue model. An object keeps the materials the user chose in a map from
// slot names to material names; a model's part names do not always match those slots
// (several cushions take the material of one joined slot, a part name lacks an accent
// its slot has). The table lists, per model (the object's catalogue id), rules naming a
// slot and the parts that take its material when they have none of their own.
//
// One constant table, built on first use and never changed; read from the main thread by
// the object entities, which own the slot-name matching and pass it in.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace core {

// One rule: the parts that take the material held under `slotName`.
struct MaterialSlotAlias {
    std::string slotName;
    // Part names of the model, compared exactly (an empty name matches only "").
    std::vector<std::string> partNames;
};

using MaterialSlotAliases = std::vector<MaterialSlotAlias>;

class ModelMaterialAliasTable {
public:
    // Finds a slot of the object's material map by name, with the entities' matching;
    // returns the key of the slot found, or nothing.
    using SlotMatcher = std::function<std::optional<std::string>(const std::string& name)>;

    // The process-wide table.
    static const ModelMaterialAliasTable& instance();

    // The rules of a model (exact, case-sensitive name) in table order; an empty list for
    // a model the table does not hold.
    const MaterialSlotAliases& findMaterialSlotAliases(const std::string& modelName) const;
    const std::map<std::string, MaterialSlotAliases, std::less<>>& models() const { return models_; }

    // The slot whose material part `partName` of model `modelName` takes (resolveSlot
    // with the model's rules).
    std::optional<std::string> resolveSlot(const std::string& modelName, const std::string& partName,
                                           const SlotMatcher& findSlot) const;
    // The part's own slot when `findSlot` finds one (the rules are not read then);
    // otherwise the slot of the last rule that lists the part and whose slot `findSlot`
    // finds; otherwise nothing.
    static std::optional<std::string> resolveSlot(const MaterialSlotAliases& rules,
                                                  const std::string& partName, const SlotMatcher& findSlot);

private:
    ModelMaterialAliasTable();

    std::map<std::string, MaterialSlotAliases, std::less<>> models_;
};

} // namespace core
