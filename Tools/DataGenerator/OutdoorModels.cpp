// Plants, garden furniture and structures, the pool, games, animals, the geometric
// shapes and the odds and ends.
#include <cmath>
#include <string>

#include "DataGenerator/ModelShapes.h"
#include "DataGenerator/ObjectModels.h"

namespace tools {

namespace {

using namespace shapes;

// ---- Plants ----

// A round plant pot, its rim at `height`, and the soil in it.
void pot(ModelBuilder& b, const std::string& mesh, float radius, float height, const char* material) {
    // The outline widens from 0.7 of the radius at the foot to 1.06 at the rim: a radius of 0.18
    // gives 0.126 and 0.191. The soil part is left current on return, so callers must start their
    // own part before drawing on.
    b.part(mesh, "pot", material);
    b.lathe({0.0f, 0.0f, 0.0f},
            {{radius * 0.7f, 0.0f},
             {radius, height * 0.9f},
             {radius * 1.06f, height * 0.92f},
             {radius * 1.06f, height}},
            24);
    b.part(mesh, "terre", "ecorce");
    b.cylinder({0.0f, 0.0f, height - 0.04f}, radius * 0.98f, 0.03f, 24);
}

// Seven leaves stand at equal angles, while the remainders vary reach and height without random
// numbers: reach cycles through 0.22, 0.27 and 0.32, and heights run 0.75, 0.99, 1.23, 0.87, 1.11,
// 0.75, 0.99.
void planteMonstera001(ModelBuilder& b) {
    const std::string m = "plante_monstera_001";
    pot(b, m, 0.18f, 0.35f, "ceramique");
    // Leaves on stems fanning out from the pot.
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 7 + 0.3f;
        const float reach = 0.22f + 0.05f * static_cast<float>(i % 3);
        const float height = 0.75f + 0.12f * static_cast<float>((i * 2) % 5);
        const Vec3 tip{reach * std::cos(a), reach * std::sin(a), height};
        // Going back to a sub-mesh continues it, so the loop fills two parts rather than fourteen.
        b.part(m, "tiges", "feuillage_clair");
        b.tube({0.0f, 0.0f, 0.32f}, tip, 0.008f, 6);
        b.part(m, "feuilles", "feuillage");
        // The tilt is applied before the placement, so the leaf turns about its own centre, then
        // swings to the stem's heading and moves to its tip. Its long axis, x, thus points away
        // from the pot.
        b.place(tip, a);
        b.turnY(0.6f);
        b.ellipsoid({0.0f, 0.0f, 0.0f}, {0.18f, 0.13f, 0.012f}, 6, 16);
        // Stems are given in model coordinates; without this reset the next one would start from
        // the last leaf.
        b.resetPlacement();
    }
}

void olivier001(ModelBuilder& b) {
    const std::string m = "olivier_001";
    pot(b, m, 0.3f, 0.5f, "terre_cuite");
    b.part(m, "tronc", "ecorce");
    // The trunk starts below the pot's rim, 0.45 against 0.5, and both branches start exactly at
    // its upper end. Move that shared point in all three calls together.
    b.tube({0.0f, 0.0f, 0.45f}, {0.05f, 0.02f, 1.2f}, 0.05f, 10);
    b.tube({0.05f, 0.02f, 1.2f}, {-0.15f, 0.1f, 1.6f}, 0.03f, 8);
    b.tube({0.05f, 0.02f, 1.2f}, {0.22f, -0.08f, 1.55f}, 0.03f, 8);
    b.part(m, "feuillage", "feuillage_olivier");
    // Each of the first two crowns is centred above a branch end and reaches below it (1.75 - 0.28
    // = 1.47, under the tip at 1.6), which hides where the branch stops.
    b.ellipsoid({-0.15f, 0.1f, 1.75f}, {0.35f, 0.35f, 0.28f});
    b.ellipsoid({0.22f, -0.08f, 1.7f}, {0.32f, 0.32f, 0.26f});
    b.ellipsoid({0.05f, 0.0f, 1.95f}, {0.3f, 0.3f, 0.24f});
}

void erable001(ModelBuilder& b) {
    const std::string m = "erable_001";
    b.part(m, "tronc", "ecorce");
    b.cone({0.0f, 0.0f, 0.0f}, 0.18f, 0.12f, 2.2f, 16);
    // Branches start at 2.0, inside the trunk that ends at 2.2, so no gap shows at the joint.
    b.tube({0.0f, 0.0f, 2.0f}, {0.7f, 0.2f, 3.0f}, 0.07f, 10);
    b.tube({0.0f, 0.0f, 2.0f}, {-0.6f, -0.3f, 3.1f}, 0.07f, 10);
    b.part(m, "feuillage", "feuillage");
    b.ellipsoid({0.0f, 0.0f, 3.4f}, {1.5f, 1.5f, 1.1f});
    b.ellipsoid({0.8f, 0.3f, 3.1f}, {0.9f, 0.9f, 0.8f});
    b.ellipsoid({-0.7f, -0.4f, 3.2f}, {0.9f, 0.9f, 0.8f});
}

void haie001(ModelBuilder& b) {
    b.part("haie_001", "feuillage", "feuillage");
    b.box({-1.0f, -0.3f, 0.0f}, {1.0f, 0.3f, 1.3f});
    // Centres lie 0.5 apart with a half-width of 0.3, so neighbours overlap by 0.1. Being centred
    // on the top of the box, they show only their upper halves there and bring the hedge to 1.5.
    for (int i = 0; i < 4; ++i)
        b.ellipsoid({-0.75f + static_cast<float>(i) * 0.5f, 0.0f, 1.3f}, {0.3f, 0.3f, 0.2f}, 6, 16);
}

// ---- Garden ----

// A garden seat of `seats` places, its front towards -y, centred on `centre`, turned by `angle`.
void gardenSeat(ModelBuilder& b, const std::string& mesh, const Vec3& centre, float angle, int seats) {
    // The armrests stand outside this width, 0.06 on each side: two places give 1.3 between them
    // and 1.42 overall. They also reach the floor and carry the seat, whose underside is at 0.15.
    const float w = 0.65f * static_cast<float>(seats);
    b.place(centre, angle);
    b.part(mesh, "structure", "bois_pin");
    b.box({-w / 2, -0.35f, 0.15f}, {w / 2, 0.35f, 0.3f});
    b.box({-w / 2, 0.25f, 0.3f}, {w / 2, 0.35f, 0.75f});
    b.box({-w / 2 - 0.06f, -0.35f, 0.0f}, {-w / 2, 0.35f, 0.6f});
    b.box({w / 2, -0.35f, 0.0f}, {w / 2 + 0.06f, 0.35f, 0.6f});
    b.part(mesh, "coussins", "tissu_rayure");
    b.box({-w / 2, -0.33f, 0.3f}, {w / 2, 0.25f, 0.4f});
    // Returns to the identity, not to a placement the caller had set, so call this function with
    // none in force.
    b.resetPlacement();
}

void salonJardin001(ModelBuilder& b) {
    const std::string m = "salon_jardin_001";
    // The seats share the sub-meshes "structure" and "coussins", since each call goes back to the
    // parts the first one started.
    gardenSeat(b, m, {0.0f, 0.75f, 0.0f}, 0.0f, 2);
    gardenSeat(b, m, {-1.1f, -0.2f, 0.0f}, -kPi / 2, 1);
    gardenSeat(b, m, {1.1f, -0.2f, 0.0f}, kPi / 2, 1);
    b.part(m, "table", "bois_pin");
    b.box({-0.5f, -0.55f, 0.35f}, {0.5f, 0.05f, 0.4f});
    squareLegs(b, 0.45f, 0.25f, 0.35f, 0.05f);
}

void tableJardin001(ModelBuilder& b) {
    b.part("table_jardin_001", "lattes", "bois_pin");
    for (int i = 0; i < 9; ++i) {
        // Slats are 0.09 wide at a pitch of 0.1, leaving gaps of 0.01; the nine run from -0.445 to
        // 0.445.
        const float y = -0.45f + static_cast<float>(i) * 0.1f;
        b.box({-0.8f, y + 0.005f, 0.72f}, {0.8f, y + 0.095f, 0.75f});
    }
    b.part("table_jardin_001", "structure", "anthracite");
    // The frame's top at 0.72 is the slats' underside, and the legs stop at that height too.
    // Change the three together.
    frameXY(b, -0.75f, -0.4f, 0.75f, 0.4f, 0.04f, 0.66f, 0.72f);
    squareLegs(b, 0.72f, 0.37f, 0.72f, 0.04f);
}

void transat001(ModelBuilder& b) {
    const std::string m = "transat_001";
    b.part(m, "chassis", "bois_pin");
    b.box({-0.3f, -0.95f, 0.25f}, {0.3f, 0.45f, 0.3f});
    squareLegs(b, 0.27f, 0.85f, 0.25f, 0.05f);
    b.part(m, "dossier", "bois_pin");
    // Puts the origin on the seat's rear edge, so the turn pivots the backrest about its foot. It
    // leans 0.9 radians, about 52 degrees, from upright.
    b.place({0.0f, 0.45f, 0.3f});
    b.turnX(-0.9f);
    b.box({-0.3f, 0.0f, 0.0f}, {0.3f, 0.04f, 0.7f});
    b.resetPlacement();
    b.part(m, "matelas", "tissu_rayure");
    b.box({-0.28f, -0.93f, 0.3f}, {0.28f, 0.43f, 0.36f});
}

void pergola001(ModelBuilder& b) {
    b.part("pergola_001", "poteaux", "bois_pin");
    squareLegs(b, 1.45f, 1.45f, 2.4f, 0.12f);
    b.part("pergola_001", "poutres", "bois_pin");
    // Beams start at 2.25 while the posts end at 2.4, so each post top is buried in a beam. The
    // rafters rest on the beams' upper face at 2.45.
    for (float y : {-1.45f, 1.45f}) b.box({-1.7f, y - 0.04f, 2.25f}, {1.7f, y + 0.04f, 2.45f});
    b.part("pergola_001", "chevrons", "bois_pin");
    for (int i = 0; i < 8; ++i) {
        const float x = -1.4f + static_cast<float>(i) * 0.4f;
        b.box({x - 0.03f, -1.7f, 2.45f}, {x + 0.03f, 1.7f, 2.6f});
    }
}

void abriJardin001(ModelBuilder& b) {
    const std::string m = "abri_jardin_001";
    b.part(m, "bardage", "bois_pin");
    b.box({-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.9f});
    b.prism({{-1.0f, -1.0f, 1.9f}, {1.0f, -1.0f, 1.9f}, {0.0f, -1.0f, 2.5f}}, {0.0f, 2.0f, 0.0f});
    b.part(m, "porte", "vert_sauge");
    // Stands 0.02 in front of the wall, because coplanar faces would flicker.
    b.box({-0.4f, -1.02f, 0.02f}, {0.4f, -1.0f, 1.8f});
    b.part(m, "toiture", "ardoise");
    // The slab is swept straight up, so 0.06 is its vertical thickness. Its underside stays above
    // the gable: about 1.94 against 1.9 at the wall, 2.55 against 2.5 at the ridge.
    b.prism({{-1.15f, -1.15f, 1.85f}, {0.0f, -1.15f, 2.55f}, {0.0f, 1.15f, 2.55f}, {-1.15f, 1.15f, 1.85f}},
            {0.0f, 0.0f, 0.06f});
    // Mirroring x alone would reverse the winding, so the points come in another order to keep
    // this ring facing up as well.
    b.prism({{1.15f, -1.15f, 1.85f}, {1.15f, 1.15f, 1.85f}, {0.0f, 1.15f, 2.55f}, {0.0f, -1.15f, 2.55f}},
            {0.0f, 0.0f, 0.06f});
}

void piscine001(ModelBuilder& b) {
    const std::string m = "piscine_001";
    const float x = 4.0f;
    const float y = 2.0f;
    const float depth = 1.5f;
    b.part(m, "margelle", "pierre");
    // The outer size exceeds the basin by 0.3, the same as the bar width, so the inner edge falls
    // exactly on the basin's walls.
    frameXY(b, -x - 0.3f, -y - 0.3f, x + 0.3f, y + 0.3f, 0.3f, 0.0f, 0.04f);
    b.part(m, "bassin", "mosaique");
    // The basin's walls and floor, seen from inside.
    b.polygon({{-x, -y, -depth}, {x, -y, -depth}, {x, y, -depth}, {-x, y, -depth}});
    // Wound so that the walls face the water; a box would turn its faces outwards. On this wall
    // the normal points towards +y.
    b.polygon({{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, -y, -depth}, {-x, -y, -depth}});
    b.polygon({{x, y, 0.0f}, {-x, y, 0.0f}, {-x, y, -depth}, {x, y, -depth}});
    b.polygon({{-x, y, 0.0f}, {-x, -y, 0.0f}, {-x, -y, -depth}, {-x, y, -depth}});
    b.polygon({{x, -y, 0.0f}, {x, y, 0.0f}, {x, y, -depth}, {x, -y, -depth}});
    b.part(m, "eau", "eau");
    b.polygon({{-x, -y, -0.15f}, {x, -y, -0.15f}, {x, y, -0.15f}, {-x, y, -0.15f}});
    b.part(m, "echelle", "chrome");
    for (float px : {x - 0.6f, x - 0.2f}) {
        b.tube({px, -y - 0.15f, 0.6f}, {px, -y + 0.05f, 0.6f}, 0.02f, 8);
        b.tube({px, -y + 0.05f, 0.6f}, {px, -y + 0.05f, -1.0f}, 0.02f, 8);
    }
    // A mesh of its own rather than part of the model's: the flat outline of the opening at floor
    // level, the same size as the basin, in the fully transparent "volume" material.
    b.part("b_piscine", "bassin", "volume");
    horizontalRectangle(b, -x, -y, x, y, 0.0f);
}

void trampoline001(ModelBuilder& b) {
    const std::string m = "trampoline_001";
    b.part(m, "toile", "plastique_noir");
    b.cylinder({0.0f, 0.0f, 0.8f}, 1.5f, 0.01f, 48);
    b.part(m, "cadre", "acier");
    b.torus({0.0f, 0.0f, 0.8f}, 1.7f, 0.03f, 48, 8);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * kPi / 3;
        const Vec3 top{1.7f * std::cos(a), 1.7f * std::sin(a), 0.8f};
        b.tube({top.x, top.y, 0.0f}, top, 0.025f, 8);
    }
    b.part(m, "protection", "bleu");
    // Covers radii 1.52 to 1.68, most of the band between the mat's edge at 1.5 and the frame at
    // 1.7.
    b.torus({0.0f, 0.0f, 0.83f}, 1.6f, 0.08f, 48, 8);
}

void panierBasket001(ModelBuilder& b) {
    const std::string m = "panier_basket_001";
    b.part(m, "socle", "plastique_noir");
    b.box({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.15f});
    b.part(m, "mat", "acier");
    b.cylinder({0.0f, 0.3f, 0.15f}, 0.05f, 3.0f, 16);
    b.tube({0.0f, 0.3f, 3.0f}, {0.0f, 0.0f, 3.1f}, 0.04f, 8);
    b.part(m, "panneau", "laque_blanche");
    b.box({-0.6f, -0.02f, 2.9f}, {0.6f, 0.02f, 3.6f});
    b.part(m, "cercle", "orange");
    // 0.25 in front of the origin with a radius of 0.23, the ring meets the board's front face at
    // y = -0.02.
    b.torus({0.0f, -0.25f, 3.05f}, 0.23f, 0.01f, 32, 6);
}

void parasol001(ModelBuilder& b) {
    b.part("parasol_001", "pied", "beton");
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.25f, 0.08f, 32);
    b.part("parasol_001", "mat", "bois_clair");
    b.cylinder({0.0f, 0.0f, 0.08f}, 0.02f, 2.3f, 12);
    b.part("parasol_001", "toile", "tissu_rayure");
    // Eight segments give an octagonal canopy, and without caps it stays open underneath. Its
    // apex, 1.95 + 0.45 = 2.4, just covers the pole's end at 2.38.
    b.lathe({0.0f, 0.0f, 1.95f}, {{1.4f, 0.0f}, {0.0f, 0.45f}}, 8, false);
}

void borneEclairage001(ModelBuilder& b) {
    b.part("borne_eclairage_001", "corps", "anthracite");
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.08f, 0.5f, 24);
    // The lid leaves the height from 0.5 to 0.58 to the diffuser drawn below; it belongs to the
    // body's part because it shares its material.
    b.cylinder({0.0f, 0.0f, 0.58f}, 0.09f, 0.03f, 24);
    b.part("borne_eclairage_001", "diffuseur", "verre_depoli");
    b.cylinder({0.0f, 0.0f, 0.5f}, 0.075f, 0.08f, 24);
}

// ---- Animals ----

void niche001(ModelBuilder& b) {
    b.part("niche_001", "bardage", "bois_pin");
    b.box({-0.4f, -0.5f, 0.05f}, {0.4f, 0.5f, 0.6f});
    b.prism({{-0.4f, -0.5f, 0.6f}, {0.4f, -0.5f, 0.6f}, {0.0f, -0.5f, 0.85f}}, {0.0f, 1.0f, 0.0f});
    b.part("niche_001", "entree", "noir_mat");
    // A dark panel 5 mm proud of the wall, not a hole in it.
    b.box({-0.18f, -0.505f, 0.05f}, {0.18f, -0.5f, 0.45f});
    b.part("niche_001", "toiture", "bleu_canard");
    b.prism({{-0.48f, -0.56f, 0.55f}, {0.0f, -0.56f, 0.86f}, {0.0f, 0.56f, 0.86f}, {-0.48f, 0.56f, 0.55f}},
            {0.0f, 0.0f, 0.03f});
    b.prism({{0.48f, -0.56f, 0.55f}, {0.48f, 0.56f, 0.55f}, {0.0f, 0.56f, 0.86f}, {0.0f, -0.56f, 0.86f}},
            {0.0f, 0.0f, 0.03f});
    b.part("niche_001", "plancher", "bois_pin");
    b.box({-0.42f, -0.52f, 0.0f}, {0.42f, 0.52f, 0.05f});
}

void chat001(ModelBuilder& b) {
    const std::string m = "chat_001";
    b.part(m, "corps", "pelage");
    // Sitting, facing the front.
    b.ellipsoid({0.0f, 0.04f, 0.14f}, {0.1f, 0.13f, 0.14f});
    // Spans 0.235 to 0.385 in height and so sinks into the body, which ends at 0.28.
    b.sphere({0.0f, -0.05f, 0.31f}, 0.075f);
    b.cone({-0.045f, -0.05f, 0.36f}, 0.025f, 0.0f, 0.05f, 8);
    b.cone({0.045f, -0.05f, 0.36f}, 0.025f, 0.0f, 0.05f, 8);
    for (float x : {-0.04f, 0.04f}) b.tube({x, -0.06f, 0.0f}, {x, -0.04f, 0.16f}, 0.02f, 8);
    b.tube({0.0f, 0.16f, 0.03f}, {0.12f, 0.12f, 0.02f}, 0.015f, 8);
    b.tube({0.12f, 0.12f, 0.02f}, {0.15f, -0.02f, 0.02f}, 0.015f, 8);
    b.part(m, "yeux", "jaune");
    // The centres lie about 0.072 from the head's centre, just inside its radius of 0.075, so each
    // eye bulges out by roughly 0.01.
    for (float x : {-0.025f, 0.025f}) b.sphere({x, -0.115f, 0.33f}, 0.012f, 6, 10);
}

// ---- Shapes and odds and ends ----

void cube001(ModelBuilder& b) {
    b.part("cube_001", "cube", "blanc");
    b.box({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
}

void cylindre001(ModelBuilder& b) {
    b.part("cylindre_001", "cylindre", "blanc");
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.5f, 1.0f, 48);
}

void sphere001(ModelBuilder& b) {
    b.part("sphere_001", "sphere", "blanc");
    // Centre height equals the radius, so the sphere touches the floor; both subdivisions are
    // twice the defaults.
    b.sphere({0.0f, 0.0f, 0.5f}, 0.5f, 24, 48);
}

void extincteur001(ModelBuilder& b) {
    b.part("extincteur_001", "bouteille", "rouge");
    b.lathe({0.0f, 0.0f, 0.0f}, {{0.08f, 0.0f}, {0.08f, 0.5f}, {0.06f, 0.56f}, {0.025f, 0.59f}}, 24);
    b.part("extincteur_001", "tete", "plastique_noir");
    b.cylinder({0.0f, 0.0f, 0.59f}, 0.025f, 0.05f, 12);
    b.box({-0.015f, -0.1f, 0.63f}, {0.015f, 0.03f, 0.645f});
    b.part("extincteur_001", "tuyau", "caoutchouc");
    b.tube({0.0f, 0.02f, 0.62f}, {0.0f, 0.1f, 0.45f}, 0.01f, 8);
    // Ends at y = 0.09 with a radius of 0.01, which brings the hose against the bottle's side at
    // 0.08.
    b.tube({0.0f, 0.1f, 0.45f}, {0.0f, 0.09f, 0.2f}, 0.01f, 8);
}

} // namespace

// The models have internal linkage, so an entry here is what makes one reachable. Each key is also
// the mesh name its function uses, and the two must change together. Assigning through the index
// replaces an entry already held under the same id without any error.
void addOutdoorModels(std::map<std::string, ModelFunction>& models) {
    models["plante_monstera_001"] = planteMonstera001;
    models["olivier_001"] = olivier001;
    models["erable_001"] = erable001;
    models["haie_001"] = haie001;
    models["salon_jardin_001"] = salonJardin001;
    models["table_jardin_001"] = tableJardin001;
    models["transat_001"] = transat001;
    models["pergola_001"] = pergola001;
    models["abri_jardin_001"] = abriJardin001;
    models["piscine_001"] = piscine001;
    models["trampoline_001"] = trampoline001;
    models["panier_basket_001"] = panierBasket001;
    models["parasol_001"] = parasol001;
    models["borne_eclairage_001"] = borneEclairage001;
    models["niche_001"] = niche001;
    models["chat_001"] = chat001;
    models["cube_001"] = cube001;
    models["cylindre_001"] = cylindre001;
    models["sphere_001"] = sphere001;
    models["extincteur_001"] = extincteur001;
}

} // namespace tools
