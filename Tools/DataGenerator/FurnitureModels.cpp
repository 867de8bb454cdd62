// Living room, dining room, kitchen and bathroom furniture.
#include <cmath>
#include <string>
#include <utility>

#include "DataGenerator/ModelShapes.h"
#include "DataGenerator/ObjectModels.h"

namespace tools {

namespace {

using namespace shapes;

// ---- Living room ----

void canape001(ModelBuilder& b) {
    // Sofas, chairs and cabinets here face -y: the backrest fills y from 0.25 to 0.45 and the seat
    // opens towards y = -0.45. Boxes meet on shared planes instead of overlapping, such as the
    // armrests that stand on the base at z = 0.42 and stop where the backrest begins.
    const std::string m = "canape_001";
    b.part(m, "structure", "tissu_lin");
    b.box({-1.05f, -0.45f, 0.12f}, {1.05f, 0.45f, 0.42f});
    b.box({-1.05f, 0.25f, 0.42f}, {1.05f, 0.45f, 0.85f});
    b.box({-1.05f, -0.45f, 0.42f}, {-0.88f, 0.25f, 0.62f});
    b.box({0.88f, -0.45f, 0.42f}, {1.05f, 0.25f, 0.62f});
    // Three seat cushions, then the two back cushions.
    for (int i = 0; i < 3; ++i) {
        // The space between the armrests, 1.76 wide, is shared by three cushions at a pitch of
        // 0.5867. Each box is 0.01 narrower than its pitch, which leaves a visible joint: the last
        // one runs from 0.2984 to 0.8751, just inside the armrest at 0.88.
        const float x0 = -0.88f + static_cast<float>(i) * 0.5867f;
        b.part(m, "tissu_coussin" + std::to_string(i + 1), "tissu_lin");
        b.box({x0 + 0.005f, -0.43f, 0.42f}, {x0 + 0.5817f, 0.25f, 0.55f});
    }
    for (int i = 0; i < 2; ++i) {
        const float x0 = -0.88f + static_cast<float>(i) * 0.88f;
        // Numbering goes on from the seat cushions, so the back cushions become tissu_coussin4 and
        // tissu_coussin5 and no part name is used twice.
        b.part(m, "tissu_coussin" + std::to_string(i + 4), "tissu_lin");
        b.box({x0 + 0.005f, 0.1f, 0.55f}, {x0 + 0.875f, 0.25f, 0.9f});
    }
    b.part(m, "pieds", "bois_fonce");
    // The leg height 0.12 equals the underside of the structure; change one with the other or the
    // sofa floats or sinks onto its feet.
    roundLegs(b, 0.98f, 0.38f, 0.12f, 0.025f);
}

void canape002(ModelBuilder& b) {
    const std::string m = "canape_002";
    b.part(m, "mat_leather_structure", "cuir_cognac");
    b.box({-0.95f, -0.45f, 0.2f}, {0.95f, 0.45f, 0.38f});
    b.box({-0.95f, 0.22f, 0.38f}, {0.95f, 0.45f, 0.82f});
    b.box({-0.95f, -0.45f, 0.38f}, {-0.8f, 0.22f, 0.6f});
    b.box({0.8f, -0.45f, 0.38f}, {0.95f, 0.22f, 0.6f});
    b.part(m, "mat_leather_assise", "cuir_cognac");
    // The seat cushions stop 0.01 behind the front of the base, so the two front faces do not lie
    // in one plane, and they leave a joint of 0.004 at x = 0.
    b.box({-0.8f, -0.44f, 0.38f}, {-0.002f, 0.22f, 0.5f});
    b.box({0.002f, -0.44f, 0.38f}, {0.8f, 0.22f, 0.5f});
    b.part(m, "mat_tissu_coussin1", "velours_vert");
    // The cushion is written around its own centre and then put in place. Its centre height is the
    // seat top plus half its height, 0.5 + 0.18 = 0.68, so it rests on the seat. The second
    // cushion mirrors both the x position and the angle.
    b.place({-0.55f, 0.12f, 0.68f}, 0.15f);
    b.box({-0.2f, -0.06f, -0.18f}, {0.2f, 0.06f, 0.18f});
    b.resetPlacement();
    b.part(m, "mat_tissu_coussin2", "velours_vert");
    b.place({0.55f, 0.12f, 0.68f}, -0.15f);
    b.box({-0.2f, -0.06f, -0.18f}, {0.2f, 0.06f, 0.18f});
    // The feet are given in the model's own coordinates, so the cushion's placement has to be
    // dropped before they are added.
    b.resetPlacement();
    b.part(m, "mat_metal_pieds", "fer_noir");
    squareLegs(b, 0.88f, 0.38f, 0.2f, 0.03f);
}

void canapeAngle001(ModelBuilder& b) {
    const std::string m = "canape_angle_001";
    b.part(m, "structure", "laine");
    // The long side along x and the return towards the front on the left.
    b.box({-1.3f, -0.1f, 0.1f}, {1.3f, 0.8f, 0.42f});
    // The return meets the long side at y = -0.1, which makes the L without overlapping volumes.
    // Its outer side carries a full-height back at x = -1.3, so only the right end needs a low
    // armrest.
    b.box({-1.3f, -0.8f, 0.1f}, {-0.4f, -0.1f, 0.42f});
    b.box({-1.3f, 0.6f, 0.42f}, {1.3f, 0.8f, 0.82f});
    b.box({-1.3f, -0.8f, 0.42f}, {-1.1f, 0.6f, 0.82f});
    b.box({1.15f, -0.1f, 0.42f}, {1.3f, 0.6f, 0.6f});
    b.part(m, "coussins", "laine");
    for (int i = 0; i < 3; ++i) {
        // Three cushions share the 2.25 between the left back at -1.1 and the armrest at 1.15, so
        // the pitch is 0.75. The last one ends at 0.4 + 0.745 = 1.145.
        const float x0 = -1.1f + static_cast<float>(i) * 0.75f;
        b.box({x0 + 0.005f, -0.08f, 0.42f}, {x0 + 0.745f, 0.6f, 0.54f});
    }
    // This cushion ends at y = -0.085 and the ones on the long side start at -0.08, which keeps a
    // joint of 0.005 in the corner.
    b.box({-1.1f, -0.78f, 0.42f}, {-0.42f, -0.085f, 0.54f});
    b.part(m, "pieds", "bois_fonce");
    // An L has six corners; the feet stand near the five outer ones and the inner corner at (-0.4,
    // -0.1) has none. Their height of 0.1 is the underside of the seat.
    for (const auto& [x, y] : {std::pair{-1.25f, -0.75f}, std::pair{-0.45f, -0.75f}, std::pair{1.25f, -0.05f},
                               std::pair{1.25f, 0.75f}, std::pair{-1.25f, 0.75f}})
        b.box({x - 0.025f, y - 0.025f, 0.0f}, {x + 0.025f, y + 0.025f, 0.1f});
}

void fauteuil001(ModelBuilder& b) {
    const std::string m = "fauteuil_001";
    b.part(m, "assise", "velours_vert");
    b.box({-0.32f, -0.38f, 0.25f}, {0.32f, 0.3f, 0.45f});
    b.part(m, "dossier", "velours_vert");
    // The backrest is written around a point level with the seat top, z = 0.45. Its box starts
    // 0.05 below that point, so the tilted lower edge stays down beside the seat and shows no gap.
    b.place({0.0f, 0.32f, 0.45f});
    b.turnX(-0.2f);
    b.box({-0.36f, -0.12f, -0.05f}, {0.36f, 0.04f, 0.5f});
    b.resetPlacement();
    b.part(m, "accoudoirs", "velours_vert");
    b.box({-0.42f, -0.38f, 0.25f}, {-0.32f, 0.32f, 0.62f});
    b.box({0.32f, -0.38f, 0.25f}, {0.42f, 0.32f, 0.62f});
    b.part(m, "pieds", "bois_fonce");
    roundLegs(b, 0.36f, 0.32f, 0.25f, 0.025f);
}

void pouf001(ModelBuilder& b) {
    b.part("pouf_001", "tricot", "laine");
    // Each profile pair is a radius and a height, from the bottom up. The widest ring, 0.28, is at
    // half the height of 0.4, which gives the rounded side.
    b.lathe({0.0f, 0.0f, 0.0f}, {{0.2f, 0.0f}, {0.26f, 0.08f}, {0.28f, 0.2f}, {0.26f, 0.33f}, {0.2f, 0.4f}},
            32);
}

void tableBasse001(ModelBuilder& b) {
    b.part("table_basse_001", "plateau", "bois_clair");
    b.box({-0.55f, -0.3f, 0.38f}, {0.55f, 0.3f, 0.42f});
    b.part("table_basse_001", "tablette", "bois_clair");
    // The shelf stops 0.02 short of the leg positions 0.5 and 0.25, so its corners meet the legs,
    // which are 0.045 thick.
    b.box({-0.48f, -0.23f, 0.12f}, {0.48f, 0.23f, 0.14f});
    b.part("table_basse_001", "pieds", "bois_clair");
    squareLegs(b, 0.5f, 0.25f, 0.38f, 0.045f);
}

void meubleTv001(ModelBuilder& b) {
    b.part("meuble_tv_001", "caisson", "bois_clair");
    b.box({-0.8f, -0.2f, 0.12f}, {0.8f, 0.2f, 0.45f});
    b.part("meuble_tv_001", "portes", "laque_blanche");
    // The doors are laid on the front of the cabinet, 0.015 thick, with a joint of 0.01 between
    // them. They stay 0.02 inside its outline on every side so that the cabinet shows as a border.
    b.box({-0.78f, -0.215f, 0.14f}, {-0.005f, -0.2f, 0.43f});
    b.box({0.005f, -0.215f, 0.14f}, {0.78f, -0.2f, 0.43f});
    b.part("meuble_tv_001", "pieds", "fer_noir");
    squareLegs(b, 0.72f, 0.15f, 0.12f, 0.025f);
}

void pianoDroit001(ModelBuilder& b) {
    const std::string m = "piano_droit_001";
    b.part(m, "caisse", "noir_mat");
    // The case takes the back half of the depth, y from 0 to 0.3. The cheeks, keyboard and front
    // legs all stand in the front half and end at y = 0 or before it.
    b.box({-0.74f, 0.0f, 0.0f}, {0.74f, 0.3f, 1.25f});
    b.box({-0.74f, -0.3f, 0.62f}, {-0.68f, 0.0f, 0.95f});
    b.box({0.68f, -0.3f, 0.62f}, {0.74f, 0.0f, 0.95f});
    b.box({-0.68f, -0.12f, 0.12f}, {0.68f, 0.0f, 0.6f});
    b.box({-0.74f, -0.3f, 0.0f}, {-0.68f, -0.24f, 0.62f});
    b.box({0.68f, -0.3f, 0.0f}, {0.74f, -0.24f, 0.62f});
    b.part(m, "clavier", "blanc");
    b.box({-0.68f, -0.3f, 0.68f}, {0.68f, 0.0f, 0.72f});
    b.part(m, "touches_noires", "plastique_noir");
    for (int i = 0; i < 36; ++i) {
        const int inOctave = i % 5;
        // The pitch is 0.0372, and the last three of every five keys are moved right by 0.01. Keys
        // 1 and 2 are therefore 0.0472 apart, which separates a pair from a group of three. Key 35
        // ends at 0.655, still on the keyboard, which ends at 0.68.
        const float x = -0.66f + static_cast<float>(i) * 0.0372f + (inOctave >= 2 ? 0.01f : 0.0f);
        b.box({x, -0.2f, 0.72f}, {x + 0.013f, 0.0f, 0.74f});
    }
    b.part(m, "pupitre", "noir_mat");
    // The music stand is written from its lower edge, so placing it at z = 0.95 puts that edge
    // level with the top of the cheeks.
    b.place({0.0f, -0.02f, 0.95f});
    b.turnX(0.25f);
    b.box({-0.6f, -0.02f, 0.0f}, {0.6f, 0.0f, 0.25f});
    b.resetPlacement();
}

void cheminee001(ModelBuilder& b) {
    const std::string m = "cheminee_001";
    b.part(m, "encadrement", "marbre");
    b.box({-0.7f, -0.2f, 0.0f}, {-0.45f, 0.2f, 1.0f});
    b.box({0.45f, -0.2f, 0.0f}, {0.7f, 0.2f, 1.0f});
    // The lintel fits between the jambs and leaves an opening 0.9 wide and 0.75 high, the same
    // size as the back of the hearth below.
    b.box({-0.45f, -0.2f, 0.75f}, {0.45f, 0.2f, 1.0f});
    b.part(m, "tablette", "marbre");
    // The shelf overhangs by 0.08 at the sides and 0.06 in front, but ends flush with the jambs at
    // y = 0.2 so that the back stays flat.
    b.box({-0.78f, -0.26f, 1.0f}, {0.78f, 0.2f, 1.06f});
    b.part(m, "foyer", "fer_noir");
    b.box({-0.45f, 0.0f, 0.0f}, {0.45f, 0.2f, 0.75f});
    b.box({-0.45f, -0.2f, 0.0f}, {0.45f, 0.0f, 0.02f});
}

// ---- Dining room ----

void tableManger001(ModelBuilder& b) {
    const std::string m = "table_manger_001";
    // The top is two fixed halves around the extension leaf in the middle.
    b.part(m, "plateau", "bois_fonce");
    b.box({-0.9f, -0.45f, 0.71f}, {-0.25f, 0.45f, 0.75f});
    b.box({0.25f, -0.45f, 0.71f}, {0.9f, 0.45f, 0.75f});
    b.part(m, "rallonge", "bois_fonce");
    // The leaf fills exactly the gap from -0.25 to 0.25 at the same height as the halves, so the
    // three boxes read as one top while the leaf stays a part of its own.
    b.box({-0.25f, -0.45f, 0.71f}, {0.25f, 0.45f, 0.75f});
    b.part(m, "ceinture", "bois_fonce");
    frameXY(b, -0.82f, -0.38f, 0.82f, 0.38f, 0.025f, 0.62f, 0.71f);
    int leg = 1;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            // Numbers follow the loops, x outside and y inside: pied1 is at (-0.8, -0.36), pied2
            // at (-0.8, 0.36), pied3 at (0.8, -0.36) and pied4 at (0.8, 0.36). Swapping the loops
            // would rename the legs.
            b.part(m, "pied" + std::to_string(leg++), "bois_fonce");
            // A leg reaches 0.83 in x and 0.39 in y, 0.01 beyond the apron each way, so its outer
            // faces do not coincide with the apron's.
            b.box({sx * 0.8f - 0.03f, sy * 0.36f - 0.03f, 0.0f},
                  {sx * 0.8f + 0.03f, sy * 0.36f + 0.03f, 0.71f});
        }
    }
}

void tableRonde001(ModelBuilder& b) {
    b.part("table_ronde_001", "plateau", "bois_clair");
    b.cylinder({0.0f, 0.0f, 0.72f}, 0.55f, 0.035f, 48);
    b.part("table_ronde_001", "pied", "laque_blanche");
    // The profile starts as a flat disc of radius 0.28, narrows to a stem of 0.05 and ends at
    // 0.72, where the top begins.
    b.lathe({0.0f, 0.0f, 0.0f}, {{0.28f, 0.0f}, {0.28f, 0.02f}, {0.1f, 0.08f}, {0.05f, 0.2f}, {0.05f, 0.72f}},
            32);
}

void chaise001(ModelBuilder& b) {
    const std::string m = "chaise_001";
    b.part(m, "assise", "bois_pin");
    b.box({-0.22f, -0.22f, 0.42f}, {0.22f, 0.22f, 0.45f});
    b.part(m, "galette", "tissu_lin");
    b.box({-0.2f, -0.2f, 0.45f}, {0.2f, 0.19f, 0.48f});
    b.part(m, "pieds", "bois_pin");
    squareLegs(b, 0.19f, 0.19f, 0.42f, 0.035f);
    b.part(m, "dossier", "bois_pin");
    // The uprights start at the underside of the seat and stand 0.005 outside its edge, so the
    // side faces are not in one plane.
    b.box({-0.225f, 0.17f, 0.42f}, {-0.19f, 0.21f, 0.88f});
    b.box({0.19f, 0.17f, 0.42f}, {0.225f, 0.21f, 0.88f});
    b.box({-0.19f, 0.175f, 0.7f}, {0.19f, 0.205f, 0.86f});
}

void buffet001(ModelBuilder& b) {
    b.part("buffet_001", "caisson", "bois_fonce");
    b.box({-0.8f, -0.22f, 0.15f}, {0.8f, 0.22f, 0.85f});
    b.part("buffet_001", "portes", "bois_fonce");
    for (int i = 0; i < 3; ++i) {
        // Three doors at a pitch of 0.52 cover -0.78 to 0.78. The knobs below use the same pitch
        // from -0.52, which is the middle of the first door, -0.78 + 0.26.
        const float x0 = -0.78f + static_cast<float>(i) * 0.52f;
        b.box({x0 + 0.005f, -0.235f, 0.17f}, {x0 + 0.515f, -0.22f, 0.83f});
    }
    b.part("buffet_001", "poignees", "laiton");
    for (int i = 0; i < 3; ++i)
        b.cylinder({-0.52f + static_cast<float>(i) * 0.52f, -0.25f, 0.7f}, 0.015f, 0.02f, 12);
    b.part("buffet_001", "pieds", "bois_fonce");
    squareLegs(b, 0.74f, 0.17f, 0.15f, 0.04f);
}

// ---- Kitchen ----

void refrigerateur005(ModelBuilder& b) {
    // Our oldest naming again: the body is mesh "refrigerateur5".
    b.part("refrigerateur5", "refrigerateur", "acier");
    // The two doors are separate slabs in front of this box, with a joint of 0.01 at x = 0 that
    // the handles flank at 0.03.
    b.box({-0.45f, -0.3f, 0.0f}, {0.45f, 0.35f, 1.8f});
    b.box({-0.45f, -0.36f, 0.02f}, {-0.005f, -0.3f, 1.78f});
    b.box({0.005f, -0.36f, 0.02f}, {0.45f, -0.3f, 1.78f});
    b.part("refrigerateur5", "poignee", "aluminium");
    b.box({-0.05f, -0.4f, 0.8f}, {-0.03f, -0.36f, 1.4f});
    b.box({0.03f, -0.4f, 0.8f}, {0.05f, -0.36f, 1.4f});
    b.part("refrigerateur5", "distributeur", "plastique_noir");
    b.box({-0.35f, -0.365f, 1.0f}, {-0.15f, -0.36f, 1.3f});
}

void cuisiniere001(ModelBuilder& b) {
    const std::string m = "cuisiniere_001";
    b.part(m, "corps", "laque_blanche");
    b.box({-0.45f, -0.3f, 0.0f}, {0.45f, 0.3f, 0.88f});
    b.box({-0.45f, 0.25f, 0.9f}, {0.45f, 0.3f, 1.0f});
    b.part(m, "table_de_cuisson", "plastique_noir");
    b.box({-0.45f, -0.3f, 0.88f}, {0.45f, 0.25f, 0.9f});
    b.part(m, "bruleurs", "fer_noir");
    for (float x : {-0.2f, 0.2f})
        for (float y : {-0.15f, 0.1f}) b.cylinder({x, y, 0.9f}, 0.06f, 0.02f, 16);
    b.part(m, "porte_four", "verre");
    b.box({-0.38f, -0.31f, 0.12f}, {0.38f, -0.3f, 0.62f});
    b.part(m, "boutons", "chrome");
    for (int i = 0; i < 5; ++i) {
        const float x = -0.3f + static_cast<float>(i) * 0.15f;
        // A cylinder stands upright, so the knobs are drawn as short tubes from the front face
        // towards -y.
        b.tube({x, -0.3f, 0.76f}, {x, -0.33f, 0.76f}, 0.018f, 12);
    }
    // The bar is added while the knobs' part is still current, so it shares their name and their
    // chrome.
    b.box({-0.3f, -0.36f, 0.66f}, {0.3f, -0.34f, 0.68f});
}

void laveVaisselle001(ModelBuilder& b) {
    b.part("lave_vaisselle_001", "corps", "acier");
    b.box({-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 0.85f});
    b.part("lave_vaisselle_001", "bandeau", "plastique_noir");
    b.box({-0.3f, -0.31f, 0.75f}, {0.3f, -0.3f, 0.85f});
    b.part("lave_vaisselle_001", "poignee", "aluminium");
    b.box({-0.15f, -0.34f, 0.7f}, {0.15f, -0.31f, 0.72f});
}

void hotte001(ModelBuilder& b) {
    b.part("hotte_001", "hotte", "acier");
    b.prism({{-0.45f, -0.25f, 0.0f}, {0.45f, -0.25f, 0.0f}, {0.15f, -0.1f, 0.3f}, {-0.15f, -0.1f, 0.3f}},
            {0.0f, 0.5f, 0.0f});
    b.box({-0.45f, -0.25f, 0.0f}, {0.45f, 0.25f, 0.06f});
    b.part("hotte_001", "conduit", "acier");
    // The duct begins at the top of the hood, z = 0.3, and is narrower than the 0.3 wide top edge
    // it rises from.
    b.box({-0.13f, -0.08f, 0.3f}, {0.13f, 0.18f, 1.0f});
    b.part("hotte_001", "filtre", "aluminium");
    b.box({-0.4f, -0.2f, -0.005f}, {0.4f, 0.2f, 0.0f});
}

// A kitchen unit's carcass and worktop.
void kitchenCarcass(ModelBuilder& b, const std::string& mesh, float w, float d, float h) {
    // Callers pass the finished outside size and add fronts and worktop themselves. The box stays
    // 0.02 behind the front and 0.04 below h to make room for both: with d = 0.6 and h = 0.9 it
    // starts at y = -0.28 and ends at z = 0.86.
    b.part(mesh, "caisson", "peinture_blanche");
    b.box({-w / 2, -d / 2 + 0.02f, 0.1f}, {w / 2, d / 2, h - 0.04f});
    b.part(mesh, "socle", "anthracite");
    // The plinth stands 0.04 further back than the carcass, as a toe space.
    b.box({-w / 2, -d / 2 + 0.06f, 0.0f}, {w / 2, d / 2, 0.1f});
}

void meubleBasCuisine001(ModelBuilder& b) {
    const std::string m = "meuble_bas_cuisine_001";
    kitchenCarcass(b, m, 0.8f, 0.6f, 0.9f);
    b.part(m, "tiroir", "vert_sauge");
    // Drawer and doors fill the 0.02 left by kitchenCarcass. The drawer ends 0.005 under the
    // worktop and starts 0.005 above the doors, which end at 0.685.
    b.box({-0.398f, -0.3f, 0.69f}, {0.398f, -0.28f, 0.855f});
    b.part(m, "porte_gauche", "vert_sauge");
    b.box({-0.398f, -0.3f, 0.1f}, {-0.002f, -0.28f, 0.685f});
    b.part(m, "porte_droite", "vert_sauge");
    b.box({0.002f, -0.3f, 0.1f}, {0.398f, -0.28f, 0.685f});
    b.part(m, "poignees", "laiton");
    b.box({-0.1f, -0.32f, 0.76f}, {0.1f, -0.3f, 0.78f});
    b.box({-0.05f, -0.32f, 0.5f}, {-0.03f, -0.3f, 0.62f});
    b.box({0.03f, -0.32f, 0.5f}, {0.05f, -0.3f, 0.62f});
    b.part(m, "plan", "bois_clair");
    b.box({-0.4f, -0.31f, 0.86f}, {0.4f, 0.3f, 0.9f});
}

void meubleHautCuisine001(ModelBuilder& b) {
    const std::string m = "meuble_haut_cuisine_001";
    b.part(m, "caisson", "peinture_blanche");
    // Height 0 is the bottom of the cabinet; the height at which it hangs is not part of the
    // model. Carcass and doors together span y from -0.175 to 0.175.
    b.box({-0.4f, -0.155f, 0.0f}, {0.4f, 0.175f, 0.7f});
    b.part(m, "portes", "vert_sauge");
    b.box({-0.398f, -0.175f, 0.002f}, {-0.002f, -0.155f, 0.698f});
    b.box({0.002f, -0.175f, 0.002f}, {0.398f, -0.155f, 0.698f});
    b.part(m, "poignees", "laiton");
    b.box({-0.05f, -0.195f, 0.04f}, {-0.03f, -0.175f, 0.16f});
    b.box({0.03f, -0.195f, 0.04f}, {0.05f, -0.175f, 0.16f});
}

void evier001(ModelBuilder& b) {
    const std::string m = "evier_001";
    kitchenCarcass(b, m, 1.2f, 0.6f, 0.9f);
    b.part(m, "portes", "vert_sauge");
    b.box({-0.598f, -0.3f, 0.1f}, {-0.002f, -0.28f, 0.855f});
    b.box({0.002f, -0.3f, 0.1f}, {0.598f, -0.28f, 0.855f});
    b.part(m, "plan", "bois_clair");
    b.box({-0.6f, -0.31f, 0.86f}, {0.6f, 0.3f, 0.9f});
    b.part(m, "cuve", "acier");
    // The worktop has no hole, so the basin is laid on it: a rim 0.01 high around a thin steel
    // plate. The rim's outer edge at 0.42 less its width of 0.02 gives the plate's edge at 0.4.
    frameXY(b, -0.42f, -0.22f, 0.42f, 0.2f, 0.02f, 0.9f, 0.91f);
    b.box({-0.4f, -0.2f, 0.9f}, {0.4f, 0.18f, 0.902f});
    b.part(m, "robinet", "chrome");
    b.cylinder({0.0f, 0.22f, 0.9f}, 0.025f, 0.25f, 16);
    // Each piece of the tap starts where the last one ends: the column reaches 0.9 + 0.25 = 1.15,
    // the spout runs forward at that height and then turns down to 1.08.
    b.tube({0.0f, 0.22f, 1.15f}, {0.0f, 0.0f, 1.15f}, 0.015f, 12);
    b.tube({0.0f, 0.0f, 1.15f}, {0.0f, 0.0f, 1.08f}, 0.015f, 12);
}

void ilotCentral001(ModelBuilder& b) {
    const std::string m = "ilot_central_001";
    kitchenCarcass(b, m, 1.6f, 0.7f, 0.9f);
    b.part(m, "facades", "bleu_canard");
    for (int i = 0; i < 4; ++i) {
        // Four fronts of 0.4 cover the width of 1.6 passed to kitchenCarcass; the count and the
        // pitch must follow that width.
        const float x0 = -0.8f + static_cast<float>(i) * 0.4f;
        b.box({x0 + 0.002f, -0.35f, 0.1f}, {x0 + 0.398f, -0.33f, 0.855f});
    }
    b.part(m, "plan", "marbre");
    // The worktop extends 0.2 past the carcass at the back, so the model runs from y = -0.37 to
    // 0.55 and is not centred as built here.
    b.box({-0.9f, -0.37f, 0.86f}, {0.9f, 0.55f, 0.9f});
}

void tabouretBar001(ModelBuilder& b) {
    const std::string m = "tabouret_bar_001";
    b.part(m, "assise", "bois_fonce");
    b.cylinder({0.0f, 0.0f, 0.72f}, 0.18f, 0.04f, 32);
    b.part(m, "structure", "fer_noir");
    for (int i = 0; i < 4; ++i) {
        // Legs stand on the diagonals, at 45 degrees and every 90 degrees after that. They lean
        // inwards from radius 0.2 at the floor to 0.12 under the seat, whose radius is 0.18.
        const float a = kPi / 4 + static_cast<float>(i) * kPi / 2;
        b.tube({0.2f * std::cos(a), 0.2f * std::sin(a), 0.0f},
               {0.12f * std::cos(a), 0.12f * std::sin(a), 0.72f}, 0.015f, 8);
    }
    // At height 0.28 a leg's axis is at radius 0.2 - 0.08 * 0.28 / 0.72 = 0.169, so a ring of
    // 0.175 runs through the legs. Change it if their slope or its height changes.
    b.torus({0.0f, 0.0f, 0.28f}, 0.175f, 0.01f, 24, 6);
}

// ---- Bathroom ----

void baignoire001(ModelBuilder& b) {
    const std::string m = "baignoire_001";
    b.part(m, "coque", "ceramique");
    // An open tub: its floor and four walls.
    b.box({-0.85f, -0.375f, 0.0f}, {0.85f, 0.375f, 0.1f});
    // The long walls take the full length and the end walls fit between them, so the corners are
    // not filled twice.
    b.box({-0.85f, -0.375f, 0.1f}, {0.85f, -0.3f, 0.56f});
    b.box({-0.85f, 0.3f, 0.1f}, {0.85f, 0.375f, 0.56f});
    b.box({-0.85f, -0.3f, 0.1f}, {-0.75f, 0.3f, 0.56f});
    b.box({0.75f, -0.3f, 0.1f}, {0.85f, 0.3f, 0.56f});
    b.part(m, "robinet", "chrome");
    // The tap stands on the middle of the right end wall, and its spout ends at x = 0.68, past the
    // wall's inner face at 0.75, so it is over the basin.
    b.cylinder({0.8f, 0.0f, 0.56f}, 0.025f, 0.12f, 12);
    b.tube({0.8f, 0.0f, 0.66f}, {0.68f, 0.0f, 0.66f}, 0.015f, 12);
}

void doucheItalienne001(ModelBuilder& b) {
    const std::string m = "douche_italienne_001";
    b.part(m, "receveur", "carrelage");
    b.box({-0.6f, -0.45f, 0.0f}, {0.6f, 0.45f, 0.02f});
    b.part(m, "paroi", "verre");
    // The glass stops at x = 0.3, which leaves the way in open up to 0.6. The bar above holds its
    // free end, running from there to the back edge.
    b.box({-0.6f, -0.45f, 0.02f}, {0.3f, -0.44f, 2.0f});
    b.part(m, "barre", "chrome");
    b.tube({0.3f, -0.445f, 2.0f}, {0.3f, 0.45f, 2.0f}, 0.012f, 8);
    b.part(m, "colonne", "chrome");
    b.cylinder({0.0f, 0.42f, 0.02f}, 0.015f, 1.98f, 12);
    b.tube({0.0f, 0.42f, 2.0f}, {0.0f, 0.1f, 2.0f}, 0.012f, 8);
    // The shower head hangs at the end of the arm: its top at 1.99 reaches just into the arm,
    // whose underside is at 1.988.
    b.cylinder({0.0f, 0.1f, 1.97f}, 0.12f, 0.02f, 24);
}

void meubleVasque001(ModelBuilder& b) {
    const std::string m = "meuble_vasque_001";
    b.part(m, "caisson", "bois_clair");
    b.box({-0.4f, -0.23f, 0.0f}, {0.4f, 0.23f, 0.45f});
    b.part(m, "tiroir", "bois_clair");
    b.box({-0.39f, -0.245f, 0.02f}, {0.39f, -0.23f, 0.43f});
    b.part(m, "vasque", "ceramique");
    // Profile heights count from the base point at 0.45, the top of the cabinet, so the rim is at
    // 0.59. The spout at 0.74 passes 0.15 above it.
    b.lathe({0.0f, 0.0f, 0.45f}, {{0.12f, 0.0f}, {0.2f, 0.04f}, {0.21f, 0.14f}}, 32);
    b.part(m, "robinet", "chrome");
    b.cylinder({0.0f, 0.17f, 0.45f}, 0.02f, 0.3f, 12);
    b.tube({0.0f, 0.17f, 0.74f}, {0.0f, 0.04f, 0.74f}, 0.012f, 8);
}

void wcSuspendu001(ModelBuilder& b) {
    const std::string m = "wc_suspendu_001";
    b.part(m, "cuvette", "ceramique");
    // The bowl's lowest point is 0.22 - 0.18 = 0.04, clear of the floor. The box behind carries it
    // back to the wall plane at y = 0.26, which the flush plate also touches.
    b.ellipsoid({0.0f, -0.05f, 0.22f}, {0.18f, 0.27f, 0.18f}, 10, 24);
    b.box({-0.17f, 0.05f, 0.05f}, {0.17f, 0.26f, 0.4f});
    b.part(m, "abattant", "blanc");
    b.ellipsoid({0.0f, -0.05f, 0.4f}, {0.19f, 0.28f, 0.02f}, 6, 24);
    b.part(m, "plaque", "chrome");
    b.box({-0.12f, 0.24f, 0.8f}, {0.12f, 0.26f, 0.95f});
}

void miroir001(ModelBuilder& b) {
    b.part("miroir_001", "cadre", "bois_fonce");
    frameXZ(b, -0.3f, 0.0f, 0.3f, 0.8f, 0.04f, -0.01f, 0.02f);
    b.part("miroir_001", "glace", "miroir");
    // The glass fills the frame's inner edge, 0.3 - 0.04 = 0.26, and lies 0.005 behind its front.
    b.box({-0.26f, -0.005f, 0.04f}, {0.26f, 0.01f, 0.76f});
}

void secheServiettes001(ModelBuilder& b) {
    b.part("seche_serviettes_001", "radiateur", "chrome");
    b.cylinder({-0.24f, 0.0f, 0.0f}, 0.015f, 1.2f, 12);
    b.cylinder({0.24f, 0.0f, 0.0f}, 0.015f, 1.2f, 12);
    for (int i = 0; i < 12; ++i) {
        // Twelve bars at a pitch of 0.095 go from 0.08 to 1.125, inside the uprights, which are
        // 1.2 high.
        const float z = 0.08f + static_cast<float>(i) * 0.095f;
        b.tube({-0.24f, 0.0f, z}, {0.24f, 0.0f, z}, 0.01f, 8);
    }
    b.part("seche_serviettes_001", "fixations", "chrome");
    for (float x : {-0.24f, 0.24f})
        for (float z : {0.2f, 1.0f}) b.tube({x, 0.0f, z}, {x, 0.06f, z}, 0.008f, 8);
}

} // namespace

// Enters each drawing function under its object id without running it. The ids must match the
// catalogue's, because an id without an entry cannot be built. Assignment through the index
// replaces an entry that already has the same id.
void addFurnitureModels(std::map<std::string, ModelFunction>& models) {
    models["canape_001"] = canape001;
    models["canape_002"] = canape002;
    models["canape_angle_001"] = canapeAngle001;
    models["fauteuil_001"] = fauteuil001;
    models["pouf_001"] = pouf001;
    models["table_basse_001"] = tableBasse001;
    models["meuble_tv_001"] = meubleTv001;
    models["piano_droit_001"] = pianoDroit001;
    models["cheminee_001"] = cheminee001;
    models["table_manger_001"] = tableManger001;
    models["table_ronde_001"] = tableRonde001;
    models["chaise_001"] = chaise001;
    models["buffet_001"] = buffet001;
    // The key is the catalogue id; the mesh inside the model keeps its different name.
    models["refrigerateur_005"] = refrigerateur005;
    models["cuisiniere_001"] = cuisiniere001;
    models["lave_vaisselle_001"] = laveVaisselle001;
    models["hotte_001"] = hotte001;
    models["meuble_bas_cuisine_001"] = meubleBasCuisine001;
    models["meuble_haut_cuisine_001"] = meubleHautCuisine001;
    models["evier_001"] = evier001;
    models["ilot_central_001"] = ilotCentral001;
    models["tabouret_bar_001"] = tabouretBar001;
    models["baignoire_001"] = baignoire001;
    models["douche_italienne_001"] = doucheItalienne001;
    models["meuble_vasque_001"] = meubleVasque001;
    models["wc_suspendu_001"] = wcSuspendu001;
    models["miroir_001"] = miroir001;
    models["seche_serviettes_001"] = secheServiettes001;
}

} // namespace tools
