/*
 * Holds the catalogue's materials as one constant table and derives from each row what the engine
 * stores. A caller walks the table or looks up a row by id, then asks that row for its
 * description. The row's colours and pattern stand for the look of the texture; the description
 * carries only the texture's name, the shading values and a transparency type chosen from opacity
 * and pattern. The table is never changed after it is built, so references and pointers to its
 * rows stay valid.
 */
#include "DataGenerator/CatalogueMaterials.h"

namespace tools {

namespace {

using P = TexturePattern;

// Lets the table state colours as bytes: rgb(204, 194, 172) becomes about (0.8, 0.761, 0.675).
// Nothing is clamped, so the arguments have to lie in 0 to 255 for a result in 0 to 1.
math::Vector3<float> rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}

} // namespace

// Builds a new value on each call and leaves the row untouched. Fields not set here, such as the
// ambient colour, keep the defaults of MaterialDescription.
MaterialDescription CatalogueMaterial::description() const {
    MaterialDescription material;
    // The id serves as the material's name, so renaming a row also renames the stored material.
    material.name = id;
    material.diffuseTexture = textureName();
    // White leaves the texture's colours untinted; `base` and `accent` do not enter here. Opacity
    // travels as the alpha component.
    material.diffuse = {1.0f, 1.0f, 1.0f, opacity};
    // One strength for all three channels gives a neutral highlight, without a tint of its own.
    material.specular = {specular, specular, specular};
    material.shininess = shininess;
    material.renderType = renderType;
    // Opacity is tested before the pattern, so a translucent row is blended whatever its pattern.
    // verre_clair_001 with 0.3 and verre_depoli_002 with 0.65 come this way. An opaque row that is
    // not a mesh takes neither branch and keeps the default, transparency decided by content.
    if (opacity < 1.0f) {
        material.transparencyType = MaterialDescription::kTransparencyBlended;
    } else if (pattern == P::DiamondMesh || pattern == P::WeldedMesh) {
        // Wire mesh: the holes of the texture are cut out, not blended, and both sides show.
        material.transparencyType = MaterialDescription::kTransparencyAllOrNothing;
        // Seen through the holes, the far side of a fence shows its back faces, which would vanish
        // if the material were single-sided.
        material.doubleSided = true;
    }
    return material;
}

// The table is a function-local static: built on the first call, with C++ making that thread-safe,
// and shared by all later calls. Rows are filled by position, so the order of values must follow
// the order of CatalogueMaterial's members; a new member in the middle would shift the values
// after it. Rows that stop before the opacity take that member's default. Ids should stay unique,
// since the lookup by id stops at the first match.
const std::vector<CatalogueMaterial>& catalogueMaterials() {
    // id, pattern, base, accent, texture size, normal map, specular, shininess, render type, opacity
    static const std::vector<CatalogueMaterial> kMaterials = {
        {"blanc_001", P::Paint, rgb(244, 242, 236), rgb(230, 228, 222), 128, false, 0.1f, 0.3f, 0},
        {"beige_006", P::Paint, rgb(222, 206, 180), rgb(208, 192, 166), 128, false, 0.1f, 0.3f, 0},
        {"gris_001", P::Paint, rgb(176, 176, 172), rgb(164, 164, 160), 128, false, 0.1f, 0.3f, 0},
        {"gris_anthracite_002", P::Paint, rgb(62, 64, 68), rgb(54, 56, 60), 128, false, 0.1f, 0.3f, 0},
        {"bleu_canard_001", P::Paint, rgb(28, 92, 104), rgb(24, 84, 96), 128, false, 0.1f, 0.3f, 0},
        {"vert_sauge_001", P::Paint, rgb(156, 172, 146), rgb(146, 162, 136), 128, false, 0.1f, 0.3f, 0},
        {"terracotta_001", P::Paint, rgb(196, 104, 72), rgb(184, 96, 66), 128, false, 0.1f, 0.3f, 0},
        {"jaune_ocre_001", P::Paint, rgb(214, 164, 64), rgb(202, 154, 58), 128, false, 0.1f, 0.3f, 0},
        {"rose_poudre_001", P::Paint, rgb(226, 188, 184), rgb(214, 176, 172), 128, false, 0.1f, 0.3f, 0},
        {"noir_mat_001", P::Paint, rgb(30, 30, 32), rgb(24, 24, 26), 128, false, 0.05f, 0.2f, 0},
        {"parquet_022", P::Planks, rgb(184, 138, 92), rgb(142, 98, 60), 256, true, 0.25f, 0.6f, 1},
        {"parquet_chevron_003", P::Chevron, rgb(170, 122, 78), rgb(124, 84, 50), 256, true, 0.25f, 0.6f, 1},
        {"erable_clair", P::Wood, rgb(226, 198, 156), rgb(196, 164, 120), 256, false, 0.2f, 0.5f, 0},
        {"noyer_001", P::Wood, rgb(112, 74, 46), rgb(76, 48, 30), 256, false, 0.2f, 0.5f, 0},
        {"pin_naturel_001", P::Wood, rgb(222, 184, 124), rgb(178, 130, 74), 256, false, 0.2f, 0.5f, 0},
        {"bambou_001", P::Planks, rgb(214, 186, 124), rgb(170, 140, 84), 256, true, 0.25f, 0.6f, 1},
        {"carrelage_blanc_001", P::Tiles, rgb(238, 238, 234), rgb(190, 190, 186), 256, true, 0.6f, 0.8f, 1},
        {"carrelage_metro_002", P::MetroTiles, rgb(232, 236, 234), rgb(150, 152, 150), 256, true, 0.7f, 0.9f,
         1},
        {"carreau_ciment_003", P::CementTiles, rgb(228, 222, 206), rgb(44, 74, 98), 256, true, 0.3f, 0.5f, 0},
        {"terre_cuite_001", P::Terracotta, rgb(186, 96, 58), rgb(150, 130, 110), 256, true, 0.2f, 0.4f, 0},
        {"mosaique_bleue_001", P::Mosaic, rgb(56, 120, 176), rgb(210, 214, 214), 256, true, 0.7f, 0.9f, 1},
        {"tissu_lin_001", P::Linen, rgb(204, 194, 172), rgb(178, 166, 144), 256, true, 0.05f, 0.2f, 0},
        {"velours_vert_001", P::Velvet, rgb(46, 92, 66), rgb(70, 126, 94), 256, false, 0.1f, 0.3f, 0},
        {"laine_chinee_001", P::Wool, rgb(150, 146, 140), rgb(96, 92, 90), 256, true, 0.05f, 0.2f, 0},
        {"cuir_cognac_001", P::Leather, rgb(150, 84, 40), rgb(112, 58, 26), 256, true, 0.35f, 0.6f, 0},
        {"cuir_noir_002", P::Leather, rgb(38, 34, 32), rgb(20, 18, 18), 256, true, 0.35f, 0.6f, 0},
        // Wallpapers: matt sheets with a fine weave or a plain tint under the paint's sheen.
        {"papier_peint_rayure_001", P::Linen, rgb(232, 222, 200), rgb(200, 184, 156), 256, false, 0.05f, 0.2f,
         0},
        {"papier_peint_lin_002", P::Linen, rgb(214, 206, 190), rgb(186, 176, 158), 256, false, 0.05f, 0.2f,
         0},
        {"papier_peint_vert_003", P::Paint, rgb(126, 150, 122), rgb(112, 136, 108), 128, false, 0.05f, 0.2f,
         0},
        // Upholstery fabrics.
        {"toile_lin_beige_001", P::Linen, rgb(210, 194, 164), rgb(182, 164, 132), 256, true, 0.05f, 0.2f, 0},
        {"toile_velours_bleu_002", P::Velvet, rgb(40, 64, 112), rgb(64, 92, 146), 256, false, 0.1f, 0.3f, 0},
        {"toile_laine_grise_003", P::Wool, rgb(128, 128, 130), rgb(86, 86, 90), 256, true, 0.05f, 0.2f, 0},
        {"pierre_calcaire_001", P::Ashlar, rgb(214, 202, 176), rgb(170, 160, 140), 256, true, 0.1f, 0.3f, 0},
        {"ardoise_002", P::Slate, rgb(70, 76, 86), rgb(44, 48, 56), 256, true, 0.3f, 0.5f, 0},
        {"marbre_blanc_001", P::Marble, rgb(236, 236, 232), rgb(150, 150, 156), 256, false, 0.8f, 0.9f, 1},
        {"beton_cire_001", P::Concrete, rgb(170, 168, 162), rgb(140, 138, 132), 256, false, 0.4f, 0.6f, 1},
        {"enduit_004", P::Plaster, rgb(232, 224, 208), rgb(212, 204, 186), 256, true, 0.05f, 0.2f, 0},
        {"enduit_chaux_001", P::Plaster, rgb(226, 214, 190), rgb(200, 186, 160), 256, true, 0.05f, 0.2f, 0},
        {"acier_brosse_001", P::BrushedMetal, rgb(186, 188, 190), rgb(150, 152, 156), 256, false, 0.8f, 0.8f,
         1},
        {"laiton_001", P::BrushedMetal, rgb(206, 168, 92), rgb(170, 132, 64), 256, false, 0.8f, 0.8f, 1},
        {"fer_noir_001", P::Iron, rgb(52, 52, 54), rgb(96, 64, 44), 256, false, 0.5f, 0.6f, 1},
        {"verre_clair_001", P::Glass, rgb(226, 240, 244), rgb(210, 230, 236), 128, false, 1.0f, 0.95f, 1,
         0.3f},
        {"verre_depoli_002", P::FrostedGlass, rgb(236, 242, 244), rgb(214, 222, 226), 128, false, 0.5f, 0.6f,
         0, 0.65f},
        {"grillage_001", P::DiamondMesh, rgb(120, 140, 120), rgb(90, 110, 92), 128, false, 0.4f, 0.5f, 0},
        {"grillage_soude_002", P::WeldedMesh, rgb(150, 154, 156), rgb(118, 122, 126), 128, false, 0.5f, 0.5f,
         0},
        {"ground_herbe_2", P::Grass, rgb(88, 138, 58), rgb(54, 98, 38), 256, false, 0.05f, 0.2f, 0},
        {"ground_herbe_1", P::Grass, rgb(112, 150, 64), rgb(78, 112, 46), 256, false, 0.05f, 0.2f, 0},
        {"gravier_001", P::Gravel, rgb(196, 186, 168), rgb(140, 130, 116), 256, true, 0.1f, 0.3f, 0},
    };
    // Returned by reference, so callers share the one table and copy nothing.
    return kMaterials;
}

// Searches the rows from the top and compares ids exactly, case included: "laiton_001" finds its
// row, "Laiton_001" gives null. The pointer leads into the static table, so the caller must not
// delete it and may keep it while the program runs.
const CatalogueMaterial* findCatalogueMaterial(const std::string& id) {
    for (const CatalogueMaterial& material : catalogueMaterials())
        if (material.id == id) return &material;
    // An unknown id is an ordinary result and not an error; callers have to test for null before
    // using the row.
    return nullptr;
}

} // namespace tools
