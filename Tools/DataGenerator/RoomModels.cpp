// Bedrooms, the office, lights, decoration, rugs and curtains, storage, garage and
// workshop.
#include <cmath>
#include <string>

#include "DataGenerator/ModelShapes.h"
#include "DataGenerator/ObjectModels.h"

namespace tools {

namespace {

using namespace shapes;

// ---- Bedrooms ----

void litDouble001(ModelBuilder& b) {
    const std::string m = "lit_double_001";
    // The head of the bed against the wall behind (+y), the foot towards the front.
    b.part(m, "cadre", "bois_clair");
    // The frame's underside at 0.12 is also the height given to the legs below; change the two
    // together.
    b.box({-0.82f, -1.02f, 0.12f}, {0.82f, 1.0f, 0.32f});
    b.part(m, "pieds", "bois_clair");
    squareLegs(b, 0.76f, 0.94f, 0.12f, 0.06f);
    b.part(m, "tete_de_lit", "bois_clair");
    b.box({-0.85f, 1.0f, 0.0f}, {0.85f, 1.06f, 1.05f});
    b.part(m, "matelas", "linge_blanc");
    // The mattress rests on the frame's top at 0.32 and stays 0.02 inside it on all sides.
    b.box({-0.8f, -1.0f, 0.32f}, {0.8f, 0.98f, 0.52f});
    b.part(m, "couette", "tissu_bleu");
    // The duvet starts below the mattress top (0.44 against 0.52) and is wider than the frame, so
    // it hangs over the sides. It ends at y = 0.45, clear of the pillows, which begin at 0.55.
    b.box({-0.84f, -1.04f, 0.44f}, {0.84f, 0.45f, 0.57f});
    b.part(m, "oreiller1", "linge_blanc");
    b.box({-0.72f, 0.55f, 0.52f}, {-0.06f, 0.95f, 0.64f});
    b.part(m, "oreiller2", "linge_blanc");
    b.box({0.06f, 0.55f, 0.52f}, {0.72f, 0.95f, 0.64f});
}

void tableChevet001(ModelBuilder& b) {
    b.part("table_chevet_001", "caisson", "bois_fonce");
    b.box({-0.225f, -0.2f, 0.15f}, {0.225f, 0.2f, 0.5f});
    b.part("table_chevet_001", "tiroir", "bois_clair");
    // The drawer front touches the casing's face at y = -0.2 and stands out by 0.015.
    b.box({-0.21f, -0.215f, 0.32f}, {0.21f, -0.2f, 0.48f});
    b.part("table_chevet_001", "pieds", "bois_fonce");
    squareLegs(b, 0.19f, 0.165f, 0.15f, 0.03f);
}

void commode001(ModelBuilder& b) {
    b.part("commode_001", "caisson", "laque_blanche");
    b.box({-0.5f, -0.25f, 0.1f}, {0.5f, 0.25f, 0.85f});
    b.part("commode_001", "tiroirs", "bois_clair");
    for (int i = 0; i < 3; ++i) {
        // A pitch of 0.24 with fronts 0.23 high leaves a gap of 0.01. The fronts start at 0.12,
        // 0.36 and 0.6, and the last ends at 0.83, below the casing's top of 0.85.
        const float z0 = 0.12f + static_cast<float>(i) * 0.24f;
        b.box({-0.48f, -0.265f, z0}, {0.48f, -0.25f, z0 + 0.23f});
    }
    b.part("commode_001", "boutons", "laiton");
    for (int i = 0; i < 3; ++i) {
        // 0.235 is the first front's start plus half its height (0.12 + 0.115). The pitch must
        // stay that of the fronts for the knobs to remain centred.
        const float z = 0.235f + static_cast<float>(i) * 0.24f;
        for (float x : {-0.25f, 0.25f}) b.tube({x, -0.265f, z}, {x, -0.285f, z}, 0.012f, 10);
    }
    b.part("commode_001", "socle", "laque_blanche");
    b.box({-0.48f, -0.23f, 0.0f}, {0.48f, 0.23f, 0.1f});
}

void armoire001(ModelBuilder& b) {
    b.part("armoire_001", "caisson", "bois_pin");
    b.box({-0.5f, -0.28f, 0.0f}, {0.5f, 0.3f, 2.0f});
    b.part("armoire_001", "portes", "bois_pin");
    // The casing stops at y = -0.28 so that the doors fill the remaining 0.02 of depth. The two
    // leaves leave a slit of 0.006 between them at the centre.
    b.box({-0.49f, -0.3f, 0.08f}, {-0.003f, -0.28f, 1.95f});
    b.box({0.003f, -0.3f, 0.08f}, {0.49f, -0.28f, 1.95f});
    b.part("armoire_001", "poignees", "fer_noir");
    b.box({-0.05f, -0.33f, 0.9f}, {-0.035f, -0.3f, 1.2f});
    b.box({0.035f, -0.33f, 0.9f}, {0.05f, -0.3f, 1.2f});
}

void miroirPsyche001(ModelBuilder& b) {
    b.part("miroir_psyche_001", "pied", "bois_fonce");
    b.box({-0.3f, -0.25f, 0.0f}, {-0.26f, 0.2f, 0.04f});
    b.box({0.26f, -0.25f, 0.0f}, {0.3f, 0.2f, 0.04f});
    b.box({-0.3f, -0.02f, 0.04f}, {-0.26f, 0.02f, 1.0f});
    b.box({0.26f, -0.02f, 0.04f}, {0.3f, 0.02f, 1.0f});
    b.part("miroir_psyche_001", "cadre", "bois_fonce");
    // The placement moves the origin to the mirror's bottom edge, 0.2 above the floor, so the tilt
    // of 0.08 radians turns about that edge. It stays in force across the next part() call, which
    // keeps the glass in the plane of its frame until resetPlacement().
    b.place({0.0f, 0.0f, 0.2f});
    b.turnX(0.08f);
    frameXZ(b, -0.26f, 0.0f, 0.26f, 1.4f, 0.04f, -0.015f, 0.015f);
    b.part("miroir_psyche_001", "glace", "miroir");
    // The glass fills the frame's opening: the frame is 0.04 wide, hence 0.26 - 0.04 = 0.22 and
    // 1.4 - 0.04 = 1.36.
    b.box({-0.22f, -0.005f, 0.04f}, {0.22f, 0.005f, 1.36f});
    b.resetPlacement();
}

void litSuperpose001(ModelBuilder& b) {
    const std::string m = "lit_superpose_001";
    b.part(m, "montants", "bois_pin");
    squareLegs(b, 0.46f, 1.0f, 1.65f, 0.07f);
    b.part(m, "cadres", "bois_pin");
    // The two heights are the undersides of the lower and upper beds.
    for (float z : {0.25f, 1.1f}) {
        frameXY(b, -0.46f, -1.0f, 0.46f, 1.0f, 0.05f, z, z + 0.12f);
        // The base reaches 0.42 while the rim's inner edge is at 0.41, so they overlap by 0.01 and
        // no slit shows.
        b.box({-0.42f, -0.96f, z}, {0.42f, 0.96f, z + 0.02f});
    }
    b.part(m, "garde_corps", "bois_pin");
    // The rail starts at y = -0.7, which leaves the foot end open for the ladder between -0.98 and
    // -0.7.
    b.box({-0.49f, -0.7f, 1.35f}, {-0.46f, 1.0f, 1.45f});
    b.part(m, "echelle", "bois_pin");
    b.box({-0.51f, -0.98f, 0.0f}, {-0.48f, -0.94f, 1.45f});
    b.box({-0.51f, -0.74f, 0.0f}, {-0.48f, -0.7f, 1.45f});
    for (int i = 0; i < 5; ++i) {
        // Five rungs from 0.3 to 1.34, the last one ending below the top of the uprights at 1.45.
        const float z = 0.3f + static_cast<float>(i) * 0.26f;
        b.box({-0.5f, -0.94f, z}, {-0.49f, -0.74f, z + 0.03f});
    }
    b.part(m, "matelas", "tissu_rayure");
    // These are the bed heights above plus the frame's 0.12: 0.25 gives 0.37 and 1.1 gives 1.22.
    // Moving a bed means changing both lists.
    for (float z : {0.37f, 1.22f}) b.box({-0.42f, -0.96f, z}, {0.42f, 0.96f, z + 0.14f});
}

void litBebe001(ModelBuilder& b) {
    const std::string m = "lit_bebe_001";
    b.part(m, "montants", "laque_blanche");
    squareLegs(b, 0.33f, 0.63f, 0.9f, 0.05f);
    b.part(m, "barreaux", "laque_blanche");
    for (float x : {-0.33f, 0.33f}) {
        b.box({x - 0.02f, -0.6f, 0.25f}, {x + 0.02f, 0.6f, 0.3f});
        b.box({x - 0.02f, -0.6f, 0.82f}, {x + 0.02f, 0.6f, 0.86f});
        for (int i = 0; i < 12; ++i) {
            // Twelve bars 0.1 apart run from -0.55 to 0.55, symmetrical about the middle. They
            // span exactly from the lower rail's top (0.3) to the upper rail's underside (0.82).
            const float y = -0.55f + static_cast<float>(i) * 0.1f;
            b.tube({x, y, 0.3f}, {x, y, 0.82f}, 0.012f, 8);
        }
    }
    // The head and foot are solid panels, fitted between the two barred sides.
    for (float y : {-0.63f, 0.63f}) b.box({-0.31f, y - 0.02f, 0.25f}, {0.31f, y + 0.02f, 0.86f});
    b.part(m, "matelas", "linge_blanc");
    b.box({-0.31f, -0.6f, 0.3f}, {0.31f, 0.6f, 0.4f});
}

void coffreJouets001(ModelBuilder& b) {
    b.part("coffre_jouets_001", "coffre", "jaune");
    b.box({-0.4f, -0.225f, 0.0f}, {0.4f, 0.225f, 0.42f});
    b.part("coffre_jouets_001", "couvercle", "bleu");
    b.box({-0.41f, -0.235f, 0.42f}, {0.41f, 0.235f, 0.46f});
    b.part("coffre_jouets_001", "poignees", "rouge");
    // The handles are centred just outside the chest's sides at 0.4, so their inner part sinks
    // into the wood (0.395) and the outer part projects to 0.425.
    for (float x : {-0.41f, 0.41f}) b.box({x - 0.015f, -0.06f, 0.3f}, {x + 0.015f, 0.06f, 0.34f});
}

void guitare001(ModelBuilder& b) {
    const std::string m = "guitare_001";
    // Standing on its body, the sound hole to the front.
    b.part(m, "caisse", "bois_clair");
    b.place({0.0f, 0.0f, 0.0f});
    // After this quarter turn local y is the height and local z points to the front (-y), so the
    // discs of the body stand upright. Until the reset, the coordinates below are read that way.
    b.turnX(kPi / 2);
    // The lower disc has its centre at height 0.2 and radius 0.18. The upper one, centre 0.47 and
    // radius 0.14, begins at 0.33, below the lower one's top at 0.38, so the two merge into one
    // body. It ends at 0.61, just over the neck's start at 0.6.
    b.lathe({0.0f, 0.2f, -0.05f}, {{0.18f, 0.0f}, {0.18f, 0.1f}}, 32);
    b.lathe({0.0f, 0.47f, -0.05f}, {{0.14f, 0.0f}, {0.14f, 0.1f}}, 32);
    b.part(m, "rosace", "plastique_noir");
    b.cylinder({0.0f, 0.42f, 0.05f}, 0.045f, 0.003f, 24);
    b.resetPlacement();
    b.part(m, "manche", "bois_fonce");
    b.box({-0.025f, -0.02f, 0.6f}, {0.025f, 0.02f, 1.0f});
    b.box({-0.04f, -0.015f, 1.0f}, {0.04f, 0.02f, 1.18f});
    b.part(m, "cordes", "chrome");
    for (int i = 0; i < 6; ++i) {
        // Six strings 0.008 apart, from -0.02 to 0.02, within the neck's half width of 0.025. They
        // run just in front of the body's face at y = -0.05.
        const float x = -0.02f + static_cast<float>(i) * 0.008f;
        b.box({x, -0.051f, 0.14f}, {x + 0.001f, -0.05f, 1.0f});
    }
}

// ---- Office ----

void bureau010(ModelBuilder& b) {
    // The top is its own mesh, named after its laminate.
    b.part("stratifie", "grisclair", "peinture_grise");
    // The underside at 0.72 is where both legs end.
    b.box({-0.7f, -0.35f, 0.72f}, {0.7f, 0.35f, 0.75f});
    b.part("bureau_010", "pied_gauche", "acier");
    b.box({-0.68f, -0.32f, 0.0f}, {-0.64f, 0.32f, 0.72f});
    b.part("bureau_010", "pied_droit", "acier");
    b.box({0.64f, -0.32f, 0.0f}, {0.68f, 0.32f, 0.72f});
    b.part("bureau_010", "voile", "peinture_grise");
    // The screen spans the space between the legs near the back edge and stops 0.02 below the top.
    b.box({-0.64f, 0.28f, 0.35f}, {0.64f, 0.3f, 0.7f});
}

void chaiseBureau001(ModelBuilder& b) {
    const std::string m = "chaise_bureau_001";
    b.part(m, "pietement", "plastique_noir");
    for (int i = 0; i < 5; ++i) {
        // Five arms 72 degrees apart, the first pointing to the back (+y).
        const float a = kPi / 2 + static_cast<float>(i) * 2.0f * kPi / 5;
        const Vec3 end{0.3f * std::cos(a), 0.3f * std::sin(a), 0.06f};
        b.tube({0.0f, 0.0f, 0.08f}, end, 0.02f, 8);
        // The castor's centre lies 0.03 below the arm's end, at 0.03, which equals its radius, so
        // it just touches the floor.
        b.sphere(end - Vec3{0.0f, 0.0f, 0.03f}, 0.03f, 6, 12);
    }
    b.part(m, "verin", "chrome");
    // From the hub at 0.08, a length of 0.35 reaches the seat's underside at 0.43.
    b.cylinder({0.0f, 0.0f, 0.08f}, 0.025f, 0.35f, 16);
    b.part(m, "assise", "tissu_bleu");
    b.box({-0.25f, -0.25f, 0.43f}, {0.25f, 0.22f, 0.5f});
    b.part(m, "dossier", "tissu_bleu");
    b.place({0.0f, 0.25f, 0.55f});
    // The back turns about its own foot, set at y = 0.25 and z = 0.55. The negative angle leans
    // its top away from the sitter, by about 0.07 over its height of 0.55.
    b.turnX(-0.12f);
    b.box({-0.23f, -0.03f, 0.0f}, {0.23f, 0.03f, 0.55f});
    b.resetPlacement();
    b.part(m, "accoudoirs", "plastique_noir");
    for (float x : {-0.27f, 0.27f}) {
        b.box({x - 0.02f, 0.0f, 0.5f}, {x + 0.02f, 0.04f, 0.65f});
        b.box({x - 0.03f, -0.15f, 0.65f}, {x + 0.03f, 0.1f, 0.68f});
    }
}

// ---- Lights ----

void suspension001(ModelBuilder& b) {
    // Hung from the ceiling: the shade at the bottom, the rose at the top.
    b.part("suspension_001", "abat_jour", "laiton");
    // Each profile pair is a radius and a height above the base point. The pieces are stacked from
    // here: shade to 0.24, cable of 0.72 to 0.96, rose of 0.04 to 1. A change in one height moves
    // those above it.
    b.lathe({0.0f, 0.0f, 0.0f}, {{0.2f, 0.0f}, {0.18f, 0.04f}, {0.1f, 0.18f}, {0.03f, 0.24f}}, 32);
    b.part("suspension_001", "ampoule", "lumiere");
    b.sphere({0.0f, 0.0f, 0.07f}, 0.05f, 8, 16);
    b.part("suspension_001", "cable", "plastique_noir");
    b.cylinder({0.0f, 0.0f, 0.24f}, 0.004f, 0.72f, 8);
    b.part("suspension_001", "rosace", "laiton");
    b.cylinder({0.0f, 0.0f, 0.96f}, 0.06f, 0.04f, 24);
}

void plafonnier001(ModelBuilder& b) {
    b.part("plafonnier_001", "embase", "laque_blanche");
    b.cylinder({0.0f, 0.0f, 0.06f}, 0.2f, 0.02f, 32);
    b.part("plafonnier_001", "diffuseur", "verre_depoli");
    // The profile starts at radius 0, which closes the bowl at its lowest point. It meets the base
    // at 0.06 with radius 0.19, just inside the base's 0.2.
    b.lathe({0.0f, 0.0f, 0.0f}, {{0.0f, 0.0f}, {0.1f, 0.01f}, {0.17f, 0.04f}, {0.19f, 0.06f}}, 32);
}

void lampadaire001(ModelBuilder& b) {
    b.part("lampadaire_001", "pied", "fer_noir");
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.15f, 0.025f, 32);
    // The stem starts on top of the foot and ends at 1.425, inside the bulb, which spans 1.4 to
    // 1.48.
    b.cylinder({0.0f, 0.0f, 0.025f}, 0.012f, 1.4f, 12);
    b.part("lampadaire_001", "abat_jour", "abat_jour");
    b.lathe({0.0f, 0.0f, 1.3f}, {{0.22f, 0.0f}, {0.16f, 0.28f}}, 32, false);
    b.part("lampadaire_001", "ampoule", "lumiere");
    b.sphere({0.0f, 0.0f, 1.44f}, 0.04f, 8, 16);
}

void lampeChevet001(ModelBuilder& b) {
    b.part("lampe_chevet_001", "pied", "ceramique");
    b.lathe({0.0f, 0.0f, 0.0f},
            {{0.05f, 0.0f}, {0.09f, 0.06f}, {0.08f, 0.16f}, {0.02f, 0.22f}, {0.01f, 0.28f}}, 24);
    b.part("lampe_chevet_001", "abat_jour", "abat_jour");
    // The shade begins at 0.24 while the foot ends at 0.28, so the foot's tip is hidden inside it.
    b.lathe({0.0f, 0.0f, 0.24f}, {{0.14f, 0.0f}, {0.1f, 0.2f}}, 32, false);
}

void applique001(ModelBuilder& b) {
    // Fixed on the wall behind it (+y).
    b.part("applique_001", "platine", "laiton");
    b.place({0.0f, 0.14f, 0.12f});
    // The negative quarter turn sends local z towards the wall (+y), so the plate fills y from
    // 0.14 to 0.16.
    b.turnX(-kPi / 2);
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.06f, 0.02f, 24);
    // Reset first: the arm's two ends are given in the model's own coordinates.
    b.resetPlacement();
    b.tube({0.0f, 0.12f, 0.12f}, {0.0f, 0.0f, 0.18f}, 0.008f, 8);
    b.part("applique_001", "abat_jour", "abat_jour");
    b.lathe({0.0f, 0.0f, 0.15f}, {{0.1f, 0.0f}, {0.07f, 0.14f}}, 24, false);
}

// ---- Decoration ----

void tableau001(ModelBuilder& b) {
    b.part("tableau_001", "cadre", "bois_fonce");
    frameXZ(b, -0.3f, 0.0f, 0.3f, 0.8f, 0.04f, -0.02f, 0.01f);
    b.part("tableau_001", "toile", "toile");
    // The canvas is flush with the frame at the back (0.01) and set back by 0.015 at the front.
    b.box({-0.26f, -0.005f, 0.04f}, {0.26f, 0.01f, 0.76f});
}

void vase001(ModelBuilder& b) {
    b.part("vase_001", "vase", "terracotta");
    b.lathe({0.0f, 0.0f, 0.0f},
            {{0.05f, 0.0f}, {0.09f, 0.06f}, {0.1f, 0.14f}, {0.07f, 0.24f}, {0.045f, 0.3f}, {0.055f, 0.34f}},
            32);
}

void horloge001(ModelBuilder& b) {
    b.part("horloge_001", "boitier", "bois_clair");
    // The centre's height equals the radius, so the clock's lowest point is at z = 0. Once turned,
    // the case fills y from -0.02 to 0.02.
    b.place({0.0f, -0.02f, 0.15f});
    b.turnX(-kPi / 2);
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.15f, 0.04f, 40);
    b.resetPlacement();
    b.part("horloge_001", "cadran", "blanc");
    // The dial starts on the front of the case, at y = -0.02, and comes forward by its own 0.002;
    // the hands start from there. Coplanar visible faces would flicker.
    b.place({0.0f, -0.022f, 0.15f});
    b.turnX(-kPi / 2);
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.13f, 0.002f, 40);
    b.resetPlacement();
    b.part("horloge_001", "aiguilles", "noir_mat");
    b.box({-0.004f, -0.026f, 0.15f}, {0.004f, -0.022f, 0.26f});
    // The short hand points to +x, the right as seen from the front, and the long one straight up:
    // three o'clock. Its front face lies 0.002 ahead of the long hand's.
    b.box({0.0f, -0.028f, 0.146f}, {0.08f, -0.024f, 0.154f});
}

void tapis001(ModelBuilder& b) {
    b.part("tapis_001", "tapis", "laine");
    b.box({-1.0f, -0.7f, 0.0f}, {1.0f, 0.7f, 0.01f});
}

void tapisRond001(ModelBuilder& b) {
    b.part("tapis_rond_001", "tapis", "tissu_lin");
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.8f, 0.01f, 48);
}

void rideaux001(ModelBuilder& b) {
    b.part("rideaux_001", "tringle", "fer_noir");
    b.tube({-1.4f, 0.0f, 2.4f}, {1.4f, 0.0f, 2.4f}, 0.012f, 8);
    // Each end ball has its centre one radius beyond the rod's end, so it touches the rod there.
    for (float x : {-1.43f, 1.43f}) b.sphere({x, 0.0f, 2.4f}, 0.03f, 6, 12);
    b.part("rideaux_001", "voilages", "tissu_lin");
    // Each curtain falls in folds: narrow strips, every other one forward.
    for (float start : {-1.35f, 0.55f}) {
        // Eight strips of 0.1 make each curtain 0.8 wide: from -1.35 to -0.55 and from 0.55 to
        // 1.35, open in between.
        for (int i = 0; i < 8; ++i) {
            const float x0 = start + static_cast<float>(i) * 0.1f;
            // Even strips fill y from -0.03 to 0 and odd ones from -0.06 to -0.03, so neighbours
            // meet at -0.03 without overlapping.
            const float y = (i % 2) ? -0.03f : 0.0f;
            b.box({x0, y - 0.03f, 0.0f}, {x0 + 0.1f, y, 2.38f});
        }
    }
}

// ---- Storage ----

void bibliotheque001(ModelBuilder& b) {
    const std::string m = "bibliotheque_001";
    b.part(m, "structure", "bois_clair");
    b.box({-0.4f, -0.15f, 0.0f}, {-0.38f, 0.15f, 2.0f});
    b.box({0.38f, -0.15f, 0.0f}, {0.4f, 0.15f, 2.0f});
    b.box({-0.38f, 0.13f, 0.0f}, {0.38f, 0.15f, 2.0f});
    for (int i = 0; i < 6; ++i) {
        // Six boards 0.39 apart. The last one lies at 1.95 and closes the top just below the
        // sides' 2.0.
        const float z = static_cast<float>(i) * 0.39f;
        b.box({-0.38f, -0.15f, z}, {0.38f, 0.13f, z + 0.02f});
    }
    b.part(m, "livres", "toile");
    for (int shelf = 0; shelf < 4; ++shelf) {
        // The books stand on the first four boards only, each row starting at the board's upper
        // face, 0.02 above its underside.
        const float z = 0.02f + static_cast<float>(shelf) * 0.39f;
        float x = -0.37f;
        // The row ends by position, not by count. A last book starting just under 0.3 is at most
        // 0.055 thick, so it ends before 0.355 and clears the side panel at 0.38.
        for (int i = 0; x < 0.3f; ++i) {
            // The remainders stand in for random sizes and give the same books on each run.
            // Thickness cycles through 0.025, 0.04 and 0.055 in the same order on each shelf.
            const float thickness = 0.025f + 0.015f * static_cast<float>((i * 7 + shelf * 3) % 3);
            // The shelf number shifts the cycle of four heights, so rows differ. The tallest,
            // 0.29, fits in the 0.37 between two boards.
            const float height = 0.2f + 0.03f * static_cast<float>((i * 5 + shelf) % 4);
            b.box({x, -0.1f, z}, {x + thickness, 0.12f, z + height});
            x += thickness + 0.002f;
        }
    }
}

void etagere001(ModelBuilder& b) {
    b.part("etagere_001", "montants", "acier");
    squareLegs(b, 0.43f, 0.18f, 1.8f, 0.03f);
    b.part("etagere_001", "tablettes", "bois_pin");
    for (int i = 0; i < 5; ++i) {
        // The boards lie at 0.1, 0.52, 0.94, 1.36 and 1.78. The last one ends at 1.805 and so
        // covers the tops of the uprights at 1.8.
        const float z = 0.1f + static_cast<float>(i) * 0.42f;
        b.box({-0.45f, -0.2f, z}, {0.45f, 0.2f, z + 0.025f});
    }
}

void etagereMurale007Bis(ModelBuilder& b) {
    b.part("etagere_murale_007_bis", "planche", "bois_clair");
    b.box({-0.4f, -0.11f, 0.0f}, {0.4f, 0.11f, 0.035f});
}

// ---- Garage and workshop ----

void etabli001(ModelBuilder& b) {
    b.part("etabli_001", "plateau", "bois_pin");
    b.box({-0.75f, -0.35f, 0.85f}, {0.75f, 0.35f, 0.9f});
    b.part("etabli_001", "pieds", "bois_pin");
    squareLegs(b, 0.7f, 0.3f, 0.85f, 0.07f);
    b.part("etabli_001", "tablette", "bois_pin");
    b.box({-0.66f, -0.3f, 0.15f}, {0.66f, 0.3f, 0.17f});
    b.part("etabli_001", "etau", "bleu");
    // The vice stands on the bench top and overhangs its front edge, at y = -0.35, by 0.07.
    b.box({0.5f, -0.42f, 0.9f}, {0.7f, -0.3f, 0.98f});
}

// A bicycle wheel standing in the x-z plane.
void wheel(ModelBuilder& b, const Vec3& centre, float radius, float tyre) {
    // The caller chooses the part beforehand. The placement is cleared at the end, so the caller's
    // next shapes are in model coordinates again.
    b.place(centre);
    b.turnX(kPi / 2);
    // The ring's own radius is reduced by the tyre's thickness, so the outer edge lies at exactly
    // `radius`. With a centre at that height, the wheel touches the floor.
    b.torus({0.0f, 0.0f, 0.0f}, radius - tyre, tyre, 32, 8);
    b.resetPlacement();
}

void velo001(ModelBuilder& b) {
    const std::string m = "velo_001";
    b.part(m, "pneus", "pneu");
    // Along x, as it stands against a wall.
    wheel(b, {-0.52f, 0.0f, 0.34f}, 0.34f, 0.02f);
    wheel(b, {0.52f, 0.0f, 0.34f}, 0.34f, 0.02f);
    b.part(m, "cadre", "rouge");
    // The hubs repeat the centres given to the two wheels; move them together. The joints are
    // named once so that tubes meeting at one share the same point.
    const Vec3 rear{-0.52f, 0.0f, 0.34f};
    const Vec3 front{0.52f, 0.0f, 0.34f};
    const Vec3 crank{-0.05f, 0.0f, 0.3f};
    const Vec3 seat{-0.2f, 0.0f, 0.8f};
    const Vec3 head{0.4f, 0.0f, 0.82f};
    b.tube(rear, crank, 0.014f, 8);
    b.tube(rear, seat, 0.012f, 8);
    b.tube(crank, seat, 0.018f, 8);
    b.tube(seat, head, 0.018f, 8);
    b.tube(crank, head, 0.02f, 8);
    b.tube(head, front, 0.016f, 8);
    b.part(m, "selle", "cuir_noir");
    b.box({-0.3f, -0.07f, 0.86f}, {-0.1f, 0.07f, 0.9f});
    b.part(m, "guidon", "chrome");
    // The stem ends at (0.35, 0, 1.0), the middle of the handlebar on the next line.
    b.tube(head, head + Vec3{-0.05f, 0.0f, 0.18f}, 0.012f, 8);
    b.tube({0.35f, -0.28f, 1.0f}, {0.35f, 0.28f, 1.0f}, 0.012f, 8);
    // The post raises the seat joint from 0.8 to 0.86, the saddle's underside. It belongs to the
    // chrome part because that one is still current.
    b.tube(seat, seat + Vec3{0.0f, 0.0f, 0.06f}, 0.012f, 8);
}

void voiture001(ModelBuilder& b) {
    const std::string m = "voiture_001";
    b.part(m, "carrosserie", "rouge_voiture");
    b.box({-2.1f, -0.88f, 0.25f}, {2.1f, 0.88f, 0.8f});
    // The cabin's side outline in x and z, swept 1.6 along y to the other side. The longer slope
    // is at +x, the rear.
    b.prism({{-1.3f, -0.8f, 0.8f}, {1.0f, -0.8f, 0.8f}, {0.4f, -0.8f, 1.42f}, {-1.1f, -0.8f, 1.42f}},
            {0.0f, 1.6f, 0.0f});
    b.part(m, "vitres", "verre");
    // The outline is smaller than the cabin's but swept 0.01 further on both sides. The glass
    // therefore shows only on the sides, with the bodywork as its surround.
    b.prism({{-1.2f, -0.81f, 0.84f}, {0.9f, -0.81f, 0.84f}, {0.38f, -0.81f, 1.38f}, {-1.05f, -0.81f, 1.38f}},
            {0.0f, 1.62f, 0.0f});
    b.part(m, "roues", "pneu");
    for (float x : {-1.35f, 1.3f}) {
        for (float y : {-0.78f, 0.78f}) {
            b.place({x, y, 0.32f});
            b.turnX(kPi / 2);
            // The turn lays the axle along y, and starting at -0.1 centres the width of 0.2 on the
            // placed point. The outer face is then flush with the body at 0.88, and the radius of
            // 0.32 reaches the floor.
            b.cylinder({0.0f, 0.0f, -0.1f}, 0.32f, 0.2f, 24);
            b.resetPlacement();
        }
    }
    b.part(m, "phares", "lumiere");
    // The values are the lower edges, not the centres: -0.65 to -0.45 mirrors 0.45 to 0.65. The
    // headlights at -x make that end the front.
    for (float y : {-0.65f, 0.45f}) b.box({-2.11f, y, 0.6f}, {-2.1f, y + 0.2f, 0.7f});
    b.part(m, "feux", "rouge");
    for (float y : {-0.65f, 0.45f}) b.box({2.1f, y, 0.6f}, {2.11f, y + 0.2f, 0.7f});
}

void rameur001(ModelBuilder& b) {
    const std::string m = "rameur_001";
    b.part(m, "rail", "aluminium");
    b.box({-0.9f, -0.04f, 0.2f}, {0.8f, 0.04f, 0.25f});
    b.box({-1.0f, -0.25f, 0.0f}, {-0.95f, 0.25f, 0.05f});
    b.box({0.75f, -0.2f, 0.0f}, {0.85f, 0.2f, 0.05f});
    // Both struts start on top of a foot and end at 0.22, inside the rail's section from 0.2 to
    // 0.25.
    b.tube({-0.97f, 0.0f, 0.05f}, {-0.9f, 0.0f, 0.22f}, 0.02f, 8);
    b.tube({0.8f, 0.0f, 0.05f}, {0.8f, 0.0f, 0.22f}, 0.02f, 8);
    b.part(m, "siege", "plastique_noir");
    b.box({0.1f, -0.15f, 0.25f}, {0.4f, 0.15f, 0.32f});
    b.part(m, "volant", "plastique_noir");
    b.place({-0.85f, 0.0f, 0.45f});
    b.turnX(kPi / 2);
    // The drum is centred across the rail. With its centre at 0.45 and a radius of 0.25 its lowest
    // point is at 0.2, level with the rail's underside.
    b.cylinder({0.0f, 0.0f, -0.12f}, 0.25f, 0.24f, 32);
    b.resetPlacement();
    b.part(m, "repose_pieds", "caoutchouc");
    b.box({-0.6f, -0.2f, 0.25f}, {-0.5f, 0.2f, 0.3f});
    b.part(m, "poignee", "caoutchouc");
    b.tube({-0.65f, -0.2f, 0.5f}, {-0.65f, 0.2f, 0.5f}, 0.015f, 8);
}

} // namespace

// A new model needs its line here to be found by name. The desk is listed as "bureau_010" although
// its top is built under another mesh name. A key already present is overwritten.
void addRoomModels(std::map<std::string, ModelFunction>& models) {
    models["lit_double_001"] = litDouble001;
    models["table_chevet_001"] = tableChevet001;
    models["commode_001"] = commode001;
    models["armoire_001"] = armoire001;
    models["miroir_psyche_001"] = miroirPsyche001;
    models["lit_superpose_001"] = litSuperpose001;
    models["lit_bebe_001"] = litBebe001;
    models["coffre_jouets_001"] = coffreJouets001;
    models["guitare_001"] = guitare001;
    models["bureau_010"] = bureau010;
    models["chaise_bureau_001"] = chaiseBureau001;
    models["suspension_001"] = suspension001;
    models["plafonnier_001"] = plafonnier001;
    models["lampadaire_001"] = lampadaire001;
    models["lampe_chevet_001"] = lampeChevet001;
    models["applique_001"] = applique001;
    models["tableau_001"] = tableau001;
    models["vase_001"] = vase001;
    models["horloge_001"] = horloge001;
    models["tapis_001"] = tapis001;
    models["tapis_rond_001"] = tapisRond001;
    models["rideaux_001"] = rideaux001;
    models["bibliotheque_001"] = bibliotheque001;
    models["etagere_001"] = etagere001;
    models["etagere_murale_007_bis"] = etagereMurale007Bis;
    models["etabli_001"] = etabli001;
    models["velo_001"] = velo001;
    models["voiture_001"] = voiture001;
    models["rameur_001"] = rameur001;
}

} // namespace tools
