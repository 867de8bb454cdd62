/*
 * Keeps the fixed table of model materials, looks entries up by name and formats an entry as .mtl
 * text. findModelMaterial returns a pointer into the table, and mtl() called on that entry reads
 * its fields without changing them. Table rows are filled by position, so they must follow the
 * field order of ModelMaterial: a field added or moved there shifts the values of each row here.
 * Textured rows keep the colour at 1, 1, 1 because the MTL format multiplies the texture by Kd,
 * and any other colour would tint it.
 */
#include "DataGenerator/ModelMaterials.h"

#include <cstdio>
#include <cstring>

namespace tools {

namespace {

// name, colour, texture, opacity, specular, shininess, illumination
const ModelMaterial kMaterials[] = {
    // Woods.
    {"bois_clair", 1, 1, 1, "erable_clair", 1, 0.2f, 0.5f, 1},
    {"bois_fonce", 1, 1, 1, "noyer_001", 1, 0.2f, 0.5f, 1},
    {"bois_pin", 1, 1, 1, "pin_naturel_001", 1, 0.2f, 0.5f, 1},
    {"bambou", 1, 1, 1, "bambou_001", 1, 0.2f, 0.5f, 1},
    {"bois_peint_blanc", 0.93f, 0.93f, 0.91f, nullptr, 1, 0.2f, 0.5f, 2},
    // Fabrics and leathers.
    {"tissu_lin", 1, 1, 1, "tissu_lin_001", 1, 0.05f, 0.2f, 1},
    {"velours_vert", 1, 1, 1, "velours_vert_001", 1, 0.1f, 0.3f, 1},
    {"laine", 1, 1, 1, "laine_chinee_001", 1, 0.05f, 0.2f, 1},
    {"cuir_cognac", 1, 1, 1, "cuir_cognac_001", 1, 0.35f, 0.6f, 2},
    {"cuir_noir", 1, 1, 1, "cuir_noir_002", 1, 0.35f, 0.6f, 2},
    {"linge_blanc", 0.95f, 0.95f, 0.93f, nullptr, 1, 0.05f, 0.2f, 1},
    {"tissu_bleu", 0.32f, 0.45f, 0.62f, nullptr, 1, 0.05f, 0.2f, 1},
    {"tissu_rayure", 0.86f, 0.82f, 0.7f, nullptr, 1, 0.05f, 0.2f, 1},
    // Metals.
    {"acier", 1, 1, 1, "acier_brosse_001", 1, 0.8f, 0.8f, 2},
    {"fer_noir", 1, 1, 1, "fer_noir_001", 1, 0.5f, 0.6f, 2},
    {"laiton", 1, 1, 1, "laiton_001", 1, 0.8f, 0.8f, 2},
    {"chrome", 0.82f, 0.83f, 0.85f, nullptr, 1, 1.0f, 0.95f, 2},
    {"aluminium", 0.78f, 0.79f, 0.8f, nullptr, 1, 0.6f, 0.7f, 2},
    // Glass and mirrors.
    {"verre", 1, 1, 1, "verre_clair_001", 0.3f, 1.0f, 0.95f, 2},
    {"verre_depoli", 1, 1, 1, "verre_depoli_002", 0.65f, 0.5f, 0.6f, 1},
    {"miroir", 0.9f, 0.92f, 0.95f, nullptr, 1, 1.0f, 1.0f, 3},
    // Stones, tiles and building materials.
    {"marbre", 1, 1, 1, "marbre_blanc_001", 1, 0.8f, 0.9f, 2},
    {"pierre", 1, 1, 1, "pierre_calcaire_001", 1, 0.1f, 0.3f, 1},
    {"beton", 1, 1, 1, "beton_cire_001", 1, 0.4f, 0.6f, 1},
    {"ardoise", 1, 1, 1, "ardoise_002", 1, 0.3f, 0.5f, 1},
    {"terre_cuite", 1, 1, 1, "terre_cuite_001", 1, 0.2f, 0.4f, 1},
    {"enduit", 1, 1, 1, "enduit_004", 1, 0.05f, 0.2f, 1},
    {"carrelage", 1, 1, 1, "carrelage_blanc_001", 1, 0.6f, 0.8f, 2},
    {"mosaique", 1, 1, 1, "mosaique_bleue_001", 1, 0.7f, 0.9f, 2},
    {"gravier", 1, 1, 1, "gravier_001", 1, 0.1f, 0.3f, 1},
    {"herbe", 1, 1, 1, "ground_herbe_1", 1, 0.05f, 0.2f, 1},
    {"grillage", 1, 1, 1, "grillage_soude_002", 1, 0.5f, 0.5f, 1},
    // Paints.
    {"peinture_blanche", 1, 1, 1, "blanc_001", 1, 0.1f, 0.3f, 1},
    {"peinture_grise", 1, 1, 1, "gris_001", 1, 0.1f, 0.3f, 1},
    {"anthracite", 1, 1, 1, "gris_anthracite_002", 1, 0.1f, 0.3f, 1},
    {"noir_mat", 1, 1, 1, "noir_mat_001", 1, 0.05f, 0.2f, 1},
    {"bleu_canard", 1, 1, 1, "bleu_canard_001", 1, 0.1f, 0.3f, 1},
    {"vert_sauge", 1, 1, 1, "vert_sauge_001", 1, 0.1f, 0.3f, 1},
    {"terracotta", 1, 1, 1, "terracotta_001", 1, 0.1f, 0.3f, 1},
    {"jaune_ocre", 1, 1, 1, "jaune_ocre_001", 1, 0.1f, 0.3f, 1},
    {"rose_poudre", 1, 1, 1, "rose_poudre_001", 1, 0.1f, 0.3f, 1},
    {"beige", 1, 1, 1, "beige_006", 1, 0.1f, 0.3f, 1},
    // Plain colours.
    {"blanc", 0.96f, 0.96f, 0.95f, nullptr, 1, 0.3f, 0.5f, 1},
    {"laque_blanche", 0.97f, 0.97f, 0.96f, nullptr, 1, 0.7f, 0.9f, 2},
    {"ceramique", 0.97f, 0.97f, 0.97f, nullptr, 1, 0.8f, 0.9f, 2},
    {"plastique_noir", 0.08f, 0.08f, 0.09f, nullptr, 1, 0.4f, 0.6f, 2},
    {"caoutchouc", 0.05f, 0.05f, 0.05f, nullptr, 1, 0.1f, 0.2f, 1},
    {"rouge", 0.78f, 0.1f, 0.08f, nullptr, 1, 0.6f, 0.8f, 2},
    {"rouge_voiture", 0.62f, 0.06f, 0.07f, nullptr, 1, 0.9f, 0.9f, 2},
    {"jaune", 0.95f, 0.78f, 0.15f, nullptr, 1, 0.3f, 0.5f, 1},
    {"bleu", 0.16f, 0.32f, 0.62f, nullptr, 1, 0.3f, 0.5f, 1},
    {"orange", 0.93f, 0.45f, 0.12f, nullptr, 1, 0.3f, 0.5f, 1},
    {"feuillage", 0.2f, 0.45f, 0.16f, nullptr, 1, 0.1f, 0.3f, 1},
    {"feuillage_clair", 0.38f, 0.58f, 0.22f, nullptr, 1, 0.1f, 0.3f, 1},
    {"feuillage_olivier", 0.45f, 0.52f, 0.36f, nullptr, 1, 0.1f, 0.3f, 1},
    {"ecorce", 0.36f, 0.27f, 0.18f, nullptr, 1, 0.05f, 0.2f, 1},
    {"eau", 0.24f, 0.56f, 0.78f, nullptr, 0.7f, 0.9f, 0.9f, 2},
    {"lumiere", 1.0f, 0.96f, 0.84f, nullptr, 1, 0.2f, 0.4f, 1},
    {"abat_jour", 0.94f, 0.9f, 0.8f, nullptr, 1, 0.05f, 0.2f, 1},
    {"toile", 0.36f, 0.52f, 0.66f, nullptr, 1, 0.05f, 0.2f, 1},
    {"pelage", 0.56f, 0.46f, 0.36f, nullptr, 1, 0.05f, 0.2f, 1},
    {"pneu", 0.06f, 0.06f, 0.06f, nullptr, 1, 0.1f, 0.2f, 1},
    // The invisible volumes and plan symbols (the application draws them itself).
    {"volume", 1, 1, 1, nullptr, 0.0f, 0.0f, 0.0f, 1},
    {"trait", 0, 0, 0, nullptr, 1, 0.0f, 0.0f, 1},
};

} // namespace

// Formats the numbers first, then appends the texture line if there is one. For example "chrome"
// gives Kd 0.8200 0.8300 0.8500, Ks 1.000 three times, Ns 0.950, d 1.000 and illum 2, with no
// map_Kd line.
std::string ModelMaterial::mtl() const {
    char text[512];
    // The fixed wording and numbers take under 100 characters beside the name, so table names fit
    // easily; snprintf would cut a longer text rather than overrun the buffer. The single specular
    // value is repeated for red, green and blue, which makes highlights grey. The decimal
    // separator follows the C locale, and the .mtl format needs a point.
    std::snprintf(text, sizeof text,
                  "newmtl %s\nKd %.4f %.4f %.4f\nKs %.3f %.3f %.3f\nNs %.3f\nd %.3f\nillum %d\n", name, red,
                  green, blue, specular, specular, specular, shininess, opacity, illumination);
    std::string entry = text;
    // Appended outside the fixed buffer, so the length of the path does not count against it.
    // "verre" ends with map_Kd Database/Textures/verre_clair_001.webp; a null texture adds
    // nothing.
    if (texture) entry += std::string("map_Kd Database/Textures/") + texture + ".webp\n";
    return entry;
}

// Scans the table in order, comparing whole names with case, so the first row wins if a name is
// ever repeated. The result points into static storage: it stays valid for the whole run and must
// not be freed.
const ModelMaterial* findModelMaterial(const std::string& name) {
    for (const ModelMaterial& material : kMaterials)
        if (name == material.name) return &material;
    // An unknown or empty name ends here, so callers must test the result before using it.
    return nullptr;
}

} // namespace tools
