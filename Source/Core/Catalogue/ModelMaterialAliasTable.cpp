/*
 * Maps the parts of a catalogue model to the material slots they borrow from, using a fixed list
 * of rules turned once into a map keyed by model name. A look-up first fetches the model's rules,
 * then asks the caller's matcher for the part's own slot, and goes through the rules only when
 * that fails. The matcher alone knows which slots the object really has, so a rule proposes a slot
 * name and the matcher confirms it.
 */
#include "Core/Catalogue/ModelMaterialAliasTable.h"

#include <algorithm>

namespace core {

namespace {

// The compact form in which the rules are written below. The pointers refer to string literals,
// which live as long as the program; the constructor copies them into strings.
struct Row {
    const char* model;
    // Given to the matcher as a name to look for, so it may be absent from a particular object.
    const char* slot;
    // Compared exactly with the part asked for, accents and case included.
    std::vector<const char*> parts;
};

// Our catalogue models whose part names differ from the slots that carry their
// materials. Part and slot names are those of the model files (French words, "#" for
// parts joined when the model was baked); rules of one model stay in this order.
const std::vector<Row>& rows() {
    // A model with several slots has one row for each, and the rows of one model are tried from
    // top to bottom. If two of them listed the same part, the lower one would win whenever its
    // slot is found, so their order carries meaning.
    static const std::vector<Row> kRows = {
        {"Velux_002", "Velux_002_cadre", {"Velux_002_ouvrant", "Velux_002_dormant"}},
        {"baie_vitree_002", "b_joinedmaterial_#2", {"b_d"}},
        {"baie_vitree_002", "d_joinedmaterial_#2", {"d_wood_dormant"}},
        {"bureau_010", "stratifié_grisclair", {"stratifie_grisclair"}},
        {"bureau_010", "bureau_010_metal_pieds", {"bureau_010_pied_gauche", "bureau_010_pied_droit"}},
        {"canape_001",
         "canape_001_joinedmaterial_#7",
         {"canape_001_tissu_coussin2", "canape_001_tissu_coussin3", "canape_001_tissu_coussin4",
          "canape_001_tissu_coussin5"}},
        {"canape_002",
         "canape_002_joinedmaterial_#4",
         {"canape_002_mat_tissu_coussin1", "canape_002_mat_tissu_coussin2"}},
        {"canape_002", "canape_002_leather_assise", {"canape_002_mat_leather_assise"}},
        {"canape_002", "canape_002_metal_pieds", {"canape_002_mat_metal_pieds"}},
        {"chaise_001", "chaise_001_bois", {"chaise_001_dossier", "chaise_001_pieds"}},
        {"chaise_001", "chaise_001_tissu", {"chaise_001_galette"}},
        {"escalier_droit_001",
         "escalier_droit_001_marches",
         {"escalier_droit_001_marche", "escalier_droit_001_contremarche"}},
        {"escalier_droit_001",
         "escalier_droit_001_rampe",
         {"escalier_droit_001_main_courante", "escalier_droit_001_balustres"}},
        {"fauteuil_001",
         "fauteuil_001_tissu",
         {"fauteuil_001_assise", "fauteuil_001_dossier", "fauteuil_001_accoudoirs"}},
        {"fenetre_004", "fenetre_004_cadre", {"fenetre_004_vantail_gauche", "fenetre_004_vantail_droit"}},
        {"fenetre_004", "fenetre_004_vitrage", {"fenetre_004_vitre_gauche", "fenetre_004_vitre_droite"}},
        {"lit_double_001",
         "lit_double_001_linge",
         {"lit_double_001_couette", "lit_double_001_oreiller1", "lit_double_001_oreiller2"}},
        {"lit_double_001", "lit_double_001_bois", {"lit_double_001_tete_de_lit", "lit_double_001_cadre"}},
        {"meuble_bas_cuisine_001",
         "meuble_bas_cuisine_001_facade",
         {"meuble_bas_cuisine_001_porte_gauche", "meuble_bas_cuisine_001_porte_droite",
          "meuble_bas_cuisine_001_tiroir"}},
        {"meuble_bas_cuisine_001", "meuble_bas_cuisine_001_plan_de_travail", {"meuble_bas_cuisine_001_plan"}},
        {"porte_001", "porte_001_panneau", {"porte_001_panneau_avant", "porte_001_panneau_arriere"}},
        {"porte_001", "porte_001_poignee", {"porte_001_poignee_avant", "porte_001_poignee_arriere"}},
        {"refrigerateur_005", "poignee", {"refrigerateur5_poignee"}},
        {"refrigerateur_005", "refrigerateur", {"refrigerateur5_refrigerateur"}},
        {"table_manger_001", "table_manger_001_plateau", {"table_manger_001_rallonge"}},
        {"table_manger_001",
         "table_manger_001_pieds",
         {"table_manger_001_pied1", "table_manger_001_pied2", "table_manger_001_pied3",
          "table_manger_001_pied4"}},
        {"volet_battant_001",
         "volet_battant_001_bois",
         {"volet_battant_001_battant_gauche", "volet_battant_001_battant_droit"}},
    };
    return kRows;
}

} // namespace

ModelMaterialAliasTable::ModelMaterialAliasTable() {
    // The map creates a model's list at its first row and later rows are appended, which preserves
    // the order written above: "canape_002" ends up with three rules, the joined cushions first.
    for (const Row& row : rows())
        models_[row.model].push_back(
            {row.slot, std::vector<std::string>(row.parts.begin(), row.parts.end())});
}

const ModelMaterialAliasTable& ModelMaterialAliasTable::instance() {
    // Built at the first call, and the language guarantees that this happens once even if threads
    // race for it.
    static const ModelMaterialAliasTable kTable;
    return kTable;
}

const MaterialSlotAliases&
ModelMaterialAliasTable::findMaterialSlotAliases(const std::string& modelName) const {
    // Static because a reference to it is returned. The look-up uses find, so asking for an
    // unknown model does not add an entry to the map.
    static const MaterialSlotAliases kNone;
    const auto found = models_.find(modelName);
    return found == models_.end() ? kNone : found->second;
}

std::optional<std::string> ModelMaterialAliasTable::resolveSlot(const std::string& modelName,
                                                                const std::string& partName,
                                                                const SlotMatcher& findSlot) const {
    // The type of the first argument selects the static overload, which works on any list of
    // rules.
    return resolveSlot(findMaterialSlotAliases(modelName), partName, findSlot);
}

std::optional<std::string> ModelMaterialAliasTable::resolveSlot(const MaterialSlotAliases& rules,
                                                                const std::string& partName,
                                                                const SlotMatcher& findSlot) {
    // `findSlot` must hold a callable, since calling an empty std::function throws
    // std::bad_function_call.
    if (std::optional<std::string> own = findSlot(partName)) return own;
    std::optional<std::string> answer;
    // For part "b_d" of "baie_vitree_002" without a slot of its own, the first rule lists it and
    // the matcher is asked for "b_joinedmaterial_#2"; the second rule does not list it and is
    // passed over. The loop runs to the end instead of stopping at the first hit, because a later
    // rule may override. A rule whose slot is not found leaves the earlier answer alone.
    for (const MaterialSlotAlias& rule : rules) {
        if (std::find(rule.partNames.begin(), rule.partNames.end(), partName) == rule.partNames.end())
            continue;
        // A later rule that finds its slot replaces an earlier answer.
        if (std::optional<std::string> slot = findSlot(rule.slotName)) answer = std::move(slot);
    }
    // Holds the key the matcher returned, which can differ in spelling from the rule's slotName;
    // it is empty when no listed slot was found.
    return answer;
}

} // namespace core
