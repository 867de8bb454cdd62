// Doors, windows, shutters, openings, stairs, columns, gates and fences.
#include <cmath>

#include "DataGenerator/ModelShapes.h"
#include "DataGenerator/ObjectModels.h"

namespace tools {

namespace {

using namespace shapes;

// Depth of door and window frames across the wall: y from -kFrame to +kFrame.
constexpr float kFrame = 0.1f;

// A door frame (casing) around an opening of width w and height h, in mesh `mesh`.
void doorFrame(ModelBuilder& b, const std::string& mesh, float w, float h, const char* material) {
    // Sizes w and h are the clear opening, and the casing of 0.06 goes around it: a door of 0.83
    // by 2.04 gets a frame 0.95 wide and 2.10 high. In depth the frame is centred on y = 0, the
    // wall's line, which buildObjectModel keeps for constraint types 2 and 10.
    b.part(mesh, "cadre", material);
    frameXZ(b, -w / 2 - 0.06f, 0.0f, w / 2 + 0.06f, h + 0.06f, 0.06f, -kFrame, kFrame);
    // The frame has no bottom bar: a door opens onto the floor.
}

// The wall opening and the swing symbol of a door of width w and height h hinged on the left.
void doorOpeningAndSwing(ModelBuilder& b, float w, float h) {
    // The hole is the outer outline of doorFrame, so the casing fills it. Both use the same margin
    // of 0.06; changing only one leaves a gap or buries the casing in the wall.
    b.part("b_o", "ouverture", "volume");
    openingRectangle(b, -w / 2 - 0.06f, 0.0f, w / 2 + 0.06f, h + 0.06f);
    b.linepart("baytopview_porte", "battement", "trait");
    // From here on the lines are a plan symbol: the swing starts at the left edge of the opening
    // with the door's width as its size, and the two lines mark the outer edges of the casing
    // across the wall.
    planSwing(b, -w / 2, -kFrame, w, 1.0f);
    planLine(b, -w / 2 - 0.06f, -kFrame, -w / 2 - 0.06f, kFrame);
    planLine(b, w / 2 + 0.06f, -kFrame, w / 2 + 0.06f, kFrame);
}

// Adds a handle on one face of a leaf: a spindle out of the face, then a grip towards -x, the
// hinge side. Here y is the face and side the direction it looks, so porte001 passes -0.02 with -1
// and 0.02 with +1. The caller selects the part first.
void lever(ModelBuilder& b, float x, float z, float y, float side) {
    b.tube({x, y, z}, {x, y + side * 0.05f, z}, 0.009f);
    b.box({x - 0.12f, y + side * 0.05f - 0.008f, z - 0.008f}, {x + 0.005f, y + side * 0.066f, z + 0.008f});
}

void porte001(ModelBuilder& b) {
    const float w = 0.83f;
    const float h = 2.04f;
    // The leaf is made of its two faces, each with its handle, so that each side can
    // take its own material.
    b.part("porte_001", "panneau_avant", "bois_peint_blanc");
    // The leaf is 0.004 smaller than the opening at each side and at the top, and starts 0.01
    // above the floor. The two halves meet at y = 0, giving a thickness of 0.04.
    b.box({-w / 2 + 0.004f, -0.02f, 0.01f}, {w / 2 - 0.004f, 0.0f, h - 0.004f});
    b.part("porte_001", "panneau_arriere", "bois_peint_blanc");
    b.box({-w / 2 + 0.004f, 0.0f, 0.01f}, {w / 2 - 0.004f, 0.02f, h - 0.004f});
    b.part("porte_001", "poignee_avant", "acier");
    // The handle sits 0.07 from the free edge of the opening, opposite the hinges on the left.
    lever(b, w / 2 - 0.07f, 1.0f, -0.02f, -1.0f);
    b.part("porte_001", "poignee_arriere", "acier");
    lever(b, w / 2 - 0.07f, 1.0f, 0.02f, 1.0f);
    doorFrame(b, "porte_001", w, h, "bois_peint_blanc");
    doorOpeningAndSwing(b, w, h);
}

void porteVitree001(ModelBuilder& b) {
    const float w = 0.83f;
    const float h = 2.04f;
    b.part("porte_vitree_001", "vantail", "bois_clair");
    frameXZ(b, -w / 2 + 0.004f, 0.01f, w / 2 - 0.004f, h - 0.004f, 0.12f, -0.02f, 0.02f);
    // The middle rail splits the glazed area in two, so the panes below stop at 0.8 and start
    // again at 0.86, the rail's own limits.
    b.box({-w / 2 + 0.12f, -0.02f, 0.8f}, {w / 2 - 0.12f, 0.02f, 0.86f});
    b.part("porte_vitree_001", "vitre", "verre");
    // The frame's inner edge is at w / 2 - 0.124 = 0.291 and the pane goes to 0.295, so the glass
    // runs 0.004 into the wood at the sides and no slit shows.
    b.box({-w / 2 + 0.12f, -0.004f, 0.13f}, {w / 2 - 0.12f, 0.004f, 0.8f});
    b.box({-w / 2 + 0.12f, -0.004f, 0.86f}, {w / 2 - 0.12f, 0.004f, h - 0.12f});
    b.part("porte_vitree_001", "poignee", "laiton");
    lever(b, w / 2 - 0.07f, 1.0f, -0.02f, -1.0f);
    lever(b, w / 2 - 0.07f, 1.0f, 0.02f, 1.0f);
    doorFrame(b, "porte_vitree_001", w, h, "bois_clair");
    doorOpeningAndSwing(b, w, h);
}

void porteEntree001(ModelBuilder& b) {
    const float w = 0.95f;
    const float h = 2.15f;
    b.part("porte_entree_001", "vantail", "bleu_canard");
    b.box({-w / 2 + 0.004f, -0.03f, 0.01f}, {w / 2 - 0.004f, 0.03f, h - 0.004f});
    // Raised panels on the outside face.
    for (float z0 : {0.15f, 1.15f}) b.box({-w / 2 + 0.12f, -0.045f, z0}, {w / 2 - 0.12f, -0.03f, z0 + 0.85f});
    b.part("porte_entree_001", "poignee", "laiton");
    lever(b, w / 2 - 0.08f, 1.05f, -0.045f, -1.0f);
    lever(b, w / 2 - 0.08f, 1.05f, 0.03f, 1.0f);
    b.cylinder({w / 2 - 0.08f, -0.05f, 1.2f}, 0.02f, 0.004f, 12);
    b.part("porte_entree_001", "seuil", "pierre");
    // The threshold is as wide as the casing and sticks out 0.05 beyond it on the outside, the -y
    // side.
    b.box({-w / 2 - 0.06f, -kFrame - 0.05f, 0.0f}, {w / 2 + 0.06f, kFrame, 0.02f});
    doorFrame(b, "porte_entree_001", w, h, "bois_fonce");
    doorOpeningAndSwing(b, w, h);
}

void porteCoulissante001(ModelBuilder& b) {
    const float w = 0.83f;
    const float h = 2.04f;
    // The leaf stands half drawn into its pocket on the left.
    b.part("porte_coulissante_001", "vantail", "bois_peint_blanc");
    // Shifted by 0.3, the leaf spans -0.715 to 0.115, so the right-hand 0.3 of the passage stands
    // open.
    b.box({-w / 2 - 0.3f, -0.02f, 0.01f}, {w / 2 - 0.3f, 0.02f, h - 0.01f});
    b.part("porte_coulissante_001", "poignee", "acier");
    // A single box goes through the leaf and shows 0.01 on both faces, so it serves as the handle
    // of each side. The x range depends on the same shift of 0.3: it ends 0.03 before the leaf's
    // free edge.
    b.box({w / 2 - 0.36f, -0.03f, 0.9f}, {w / 2 - 0.33f, 0.03f, 1.1f});
    doorFrame(b, "porte_coulissante_001", w, h, "bois_peint_blanc");
    b.part("b_o", "ouverture", "volume");
    // A sliding leaf has no swing, so the opening is cut here and not by doorOpeningAndSwing. The
    // margins still have to equal those of doorFrame.
    openingRectangle(b, -w / 2 - 0.06f, 0.0f, w / 2 + 0.06f, h + 0.06f);
    b.linepart("baytopview_coulissant", "rail", "trait");
    planRectangle(b, -w / 2, -0.02f, w / 2, 0.02f);
    // An arrow along the wall: the way the leaf slides.
    planLine(b, w / 4, -0.06f, -w / 4, -0.06f);
    // The arrow head has its tip at the end of the shaft, x = -w / 4, and its two barbs 0.06 back
    // from it. The polyline is left open, as closing it would draw a triangle.
    b.polyline({{-w / 4 + 0.06f, -0.09f, 0.0f}, {-w / 4, -0.06f, 0.0f}, {-w / 4 + 0.06f, -0.03f, 0.0f}},
               false);
}

void porteGarage001(ModelBuilder& b) {
    const float w = 2.4f;
    const float h = 2.0f;
    b.part("porte_garage_001", "panneaux", "laque_blanche");
    const int panels = 4;
    for (int i = 0; i < panels; ++i) {
        // The height above the floor gap is divided equally: (2.0 - 0.01) / 4 = 0.4975 per panel.
        // Each panel stops 0.012 short of the next, so the first covers 0.01 to 0.4955 and the
        // last ends at 1.988.
        const float z0 = 0.01f + static_cast<float>(i) * (h - 0.01f) / panels;
        const float z1 = z0 + (h - 0.01f) / panels - 0.012f;
        b.box({-w / 2, -0.03f, z0}, {w / 2, 0.01f, z1});
        // A raised field, 0.05 inside the panel's edges and 0.01 in front of it.
        b.box({-w / 2 + 0.05f, -0.04f, z0 + 0.05f}, {w / 2 - 0.05f, -0.03f, z1 - 0.05f});
    }
    b.part("porte_garage_001", "poignee", "plastique_noir");
    b.box({-0.15f, -0.06f, 0.45f}, {0.15f, -0.04f, 0.48f});
    b.part("porte_garage_001", "cadre", "anthracite");
    // This casing is 0.08 wide, where doorFrame would give 0.06, so the frame and the opening
    // below are written out with their own margin.
    frameXZ(b, -w / 2 - 0.08f, 0.0f, w / 2 + 0.08f, h + 0.08f, 0.08f, -kFrame, kFrame);
    b.part("b_o", "ouverture", "volume");
    openingRectangle(b, -w / 2 - 0.08f, 0.0f, w / 2 + 0.08f, h + 0.08f);
    b.linepart("baytopview_garage", "tablier", "trait");
    planRectangle(b, -w / 2, -0.03f, w / 2, 0.01f);
    // The door rolls up under the ceiling, inside.
    b.polyline({{-w / 2, 0.01f, 0.0f}, {-w / 2, 2.0f, 0.0f}}, false);
    // The two lines show the room the raised door takes up: they reach y = 2.0, the door's height.
    // That number is written out, so it must be changed together with h.
    b.polyline({{w / 2, 0.01f, 0.0f}, {w / 2, 2.0f, 0.0f}}, false);
}

// A casement window of width w and height h with `leaves` leaves, its parts in mesh
// `mesh`; leaf i's parts are named by `leafNames` and `glassNames`.
void casementWindow(ModelBuilder& b, const std::string& mesh, float w, float h,
                    const std::vector<std::string>& leafNames, const std::vector<std::string>& glassNames) {
    // Here w and h are the outer size of the fixed frame and also of the wall opening, unlike the
    // doors, whose w and h are the clear passage.
    b.part(mesh, "dormant", "laque_blanche");
    frameXZ(b, -w / 2, 0.0f, w / 2, h, 0.05f, -0.05f, 0.05f);
    // The number of leaves comes from leafNames alone. glassNames is read with the same index, so
    // it must hold at least as many names.
    const int leaves = static_cast<int>(leafNames.size());
    // The fixed frame takes 0.05 on each side. A window 1.2 wide with two leaves gives 1.1 / 2 =
    // 0.55 per leaf, and the second leaf then starts at x = 0.
    const float leafWidth = (w - 0.1f) / static_cast<float>(leaves);
    for (int i = 0; i < leaves; ++i) {
        const float x0 = -w / 2 + 0.05f + static_cast<float>(i) * leafWidth;
        b.part(mesh, leafNames[static_cast<size_t>(i)], "laque_blanche");
        // Each leaf is 0.002 narrower than its share on both sides, which leaves a joint of 0.004
        // between neighbours.
        frameXZ(b, x0 + 0.002f, 0.05f, x0 + leafWidth - 0.002f, h - 0.05f, 0.06f, -0.03f, 0.03f);
        b.part(mesh, glassNames[static_cast<size_t>(i)], "verre");
        // The pane begins where the leaf's frame ends: 0.002 + 0.06 = 0.062 sideways, and 0.05 +
        // 0.06 = 0.11 in height. Keep these sums in step with the frame above.
        b.box({x0 + 0.062f, -0.006f, 0.11f}, {x0 + leafWidth - 0.062f, 0.006f, h - 0.11f});
    }
    b.part(mesh, "poignee", "chrome");
    // With two leaves the handle goes on their meeting line, x = 0. With one leaf it goes on the
    // right-hand upright: for w = 0.6 that is x = 0.2, on wood that runs from 0.188 to 0.248. An
    // odd number of leaves above one would put it over glass.
    const float handleX = leaves > 1 ? 0.0f : w / 2 - 0.1f;
    b.box({handleX - 0.012f, 0.03f, h / 2 - 0.08f}, {handleX + 0.012f, 0.05f, h / 2 + 0.02f});
    b.part(mesh, "appui", "pierre");
    // The sill is outside, from the frame's face at -0.05 out to -0.16, and passes the opening by
    // 0.05 at both ends.
    b.box({-w / 2 - 0.05f, -0.16f, 0.0f}, {w / 2 + 0.05f, -0.05f, 0.04f});
    b.part("b_o", "ouverture", "volume");
    openingRectangle(b, -w / 2, 0.0f, w / 2, h);
    b.linepart("baytopview_fenetre", "vitrage", "trait");
    planRectangle(b, -w / 2, -0.05f, w / 2, 0.05f);
    planLine(b, -w / 2, 0.0f, w / 2, 0.0f);
}

void fenetre001(ModelBuilder& b) {
    casementWindow(b, "fenetre_001", 0.6f, 0.95f, {"ouvrant"}, {"vitre"});
}

void fenetre004(ModelBuilder& b) {
    // Names are listed in order of rising x, so the left leaf comes first in both lists.
    casementWindow(b, "fenetre_004", 1.2f, 1.25f, {"vantail_gauche", "vantail_droit"},
                   {"vitre_gauche", "vitre_droite"});
}

void baieVitree002(ModelBuilder& b) {
    const float w = 2.4f;
    const float h = 2.15f;
    // Our oldest naming: the frame is mesh "d", the wall opening mesh "b".
    b.part("d", "wood_dormant", "bois_fonce");
    frameXZ(b, -w / 2, 0.0f, w / 2, h, 0.07f, -0.07f, 0.07f);
    b.part("d", "wood_ouvrant", "bois_fonce");
    // Half of the clear width inside the frame: (2.4 - 0.14) / 2 = 1.13.
    const float half = (w - 0.14f) / 2;
    // Each leaf is 0.03 wider than its half, so the two overlap from -0.03 to 0.03 in the middle.
    // They can do so because they run in separate tracks, y from -0.05 to -0.01 for the left one
    // and 0.01 to 0.05 for the right one.
    frameXZ(b, -w / 2 + 0.07f, 0.07f, -w / 2 + 0.07f + half + 0.03f, h - 0.07f, 0.07f, -0.05f, -0.01f);
    frameXZ(b, w / 2 - 0.07f - half - 0.03f, 0.07f, w / 2 - 0.07f, h - 0.07f, 0.07f, 0.01f, 0.05f);
    b.part("d", "vitrage", "verre");
    // The pane fills the leaf's inner edge, from -1.06 to 0.03 - 0.07 = -0.04, and lies in the
    // middle of its track at y = -0.03.
    b.box({-w / 2 + 0.14f, -0.034f, 0.14f}, {-w / 2 + half + 0.03f, -0.026f, h - 0.14f});
    b.box({w / 2 - half - 0.03f, 0.026f, 0.14f}, {w / 2 - 0.14f, 0.034f, h - 0.14f});
    b.part("d", "poignee", "chrome");
    b.box({-0.12f, -0.07f, 0.95f}, {-0.1f, -0.05f, 1.2f});
    b.part("b", "d", "volume");
    openingRectangle(b, -w / 2, 0.0f, w / 2, h);
    b.linepart("baytopview_baie", "vantaux", "trait");
    planRectangle(b, -w / 2, -0.07f, w / 2, 0.07f);
    // One line per track, overlapping between -0.05 and 0.05, shows in plan that the leaves slide
    // past each other.
    planLine(b, -w / 2 + 0.07f, -0.03f, 0.05f, -0.03f);
    planLine(b, -0.05f, 0.03f, w / 2 - 0.07f, 0.03f);
}

void oeilDeBoeuf001(ModelBuilder& b) {
    const float r = 0.3f;
    const float cz = 0.35f;
    b.part("oeil_de_boeuf_001", "dormant", "laque_blanche");
    // The ring, glass and bars are drawn lying flat around the origin; the quarter turn stands
    // them up in the wall plane. The centre height 0.35 is r plus the ring's thickness of 0.05, so
    // the window's lowest point is at z = 0.
    b.place({0.0f, 0.0f, cz});
    b.turnX(kPi / 2);
    b.torus({0.0f, 0.0f, 0.0f}, r, 0.05f, 32, 10);
    b.part("oeil_de_boeuf_001", "vitre", "verre");
    b.cylinder({0.0f, 0.0f, -0.005f}, r, 0.01f, 32);
    b.part("oeil_de_boeuf_001", "croisillon", "laque_blanche");
    b.box({-r, -0.015f, -0.015f}, {r, 0.015f, 0.015f});
    // This bar runs along the local y direction, which becomes the vertical one after the turn.
    b.box({-0.015f, -r, -0.015f}, {0.015f, r, 0.015f});
    // The opening and the plan lines are in model coordinates, so the turn must be undone before
    // them.
    b.resetPlacement();
    b.part("b_o", "ouverture", "volume");
    // The circle comes in the xy plane, so its y is used as the height and its points are moved up
    // by cz. The radius r + 0.05 is the outer edge of the ring, which therefore covers the edge of
    // the hole.
    std::vector<Vec3> outline;
    for (const Vec3& p : ModelBuilder::circle({0.0f, 0.0f, 0.0f}, r + 0.05f, 24))
        outline.push_back({p.x, 0.0f, cz + p.y});
    b.polygon(outline);
    b.linepart("baytopview_fenetre", "vitrage", "trait");
    planRectangle(b, -r - 0.05f, -0.05f, r + 0.05f, 0.05f);
    planLine(b, -r, 0.0f, r, 0.0f);
}

void voletBattant001(ModelBuilder& b) {
    const float w = 1.2f;
    const float h = 1.25f;
    const float y0 = -0.17f;
    const float y1 = -0.14f;
    for (int side = 0; side < 2; ++side) {
        // Each shutter stops 0.002 from the middle, so a joint of 0.004 remains when they are
        // closed. Width and height are those of fenetre_004.
        const float x0 = side == 0 ? -w / 2 : 0.002f;
        const float x1 = side == 0 ? -0.002f : w / 2;
        b.part("volet_battant_001", side == 0 ? "battant_gauche" : "battant_droit", "vert_sauge");
        b.box({x0, y0, 0.0f}, {x1, y1, h});
        // Two rails and a brace on the outside.
        b.box({x0 + 0.03f, y0 - 0.02f, 0.15f}, {x1 - 0.03f, y0, 0.27f});
        // The upper rail mirrors the lower one: 0.15 to 0.27 from the bottom, and 0.98 to 1.10 for
        // a height of 1.25.
        b.box({x0 + 0.03f, y0 - 0.02f, h - 0.27f}, {x1 - 0.03f, y0, h - 0.15f});
        b.part("volet_battant_001", "gonds", "fer_noir");
        // The straps start from the outer edge, where a shutter turns: -0.6 to -0.35 on the left
        // and 0.35 to 0.6 on the right. Their heights fall within the two rails and their depth
        // begins at the rails' front face.
        const float hingeX = side == 0 ? x0 : x1 - 0.25f;
        for (float z : {0.2f, h - 0.22f})
            b.box({hingeX, y0 - 0.026f, z}, {hingeX + 0.25f, y0 - 0.02f, z + 0.03f});
    }
    b.linepart("baytopview_volet", "battants", "trait");
    planRectangle(b, -w / 2, y0, w / 2, y1);
}

void voletRoulant001(ModelBuilder& b) {
    const float w = 1.2f;
    const float h = 1.25f;
    b.part("volet_roulant_001", "coffre", "anthracite");
    // The box sits above the window height h, so it does not cover the opening.
    b.box({-w / 2 - 0.03f, -0.26f, h}, {w / 2 + 0.03f, -0.06f, h + 0.2f});
    b.part("volet_roulant_001", "tablier", "aluminium");
    const int slats = 22;
    for (int i = 0; i < slats; ++i) {
        // The curtain is drawn fully lowered. 22 slats share the height, 1.25 / 22 = 0.0568 each,
        // and every slat is 0.004 lower than its share so that the joints show; the last ends at
        // 1.246.
        const float z0 = static_cast<float>(i) * h / slats;
        b.box({-w / 2, -0.16f, z0}, {w / 2, -0.14f, z0 + h / slats - 0.004f});
    }
    b.part("volet_roulant_001", "coulisses", "anthracite");
    // The guides stand just outside the curtain's width and are deeper than the slats, -0.18 to
    // -0.12 against -0.16 to -0.14, so they enclose its edges.
    b.box({-w / 2 - 0.03f, -0.18f, 0.0f}, {-w / 2, -0.12f, h});
    b.box({w / 2, -0.18f, 0.0f}, {w / 2 + 0.03f, -0.12f, h});
    b.linepart("baytopview_volet", "tablier", "trait");
    planRectangle(b, -w / 2 - 0.03f, -0.26f, w / 2 + 0.03f, -0.06f);
    planLine(b, -w / 2, -0.15f, w / 2, -0.15f);
}

void ouverture001(ModelBuilder& b) {
    const float w = 0.9f;
    const float h = 2.1f;
    // A bare opening: only its casing shows, on both faces of the wall.
    b.part("ouverture_001", "chambranle", "bois_peint_blanc");
    // Here y is the lower limit of a board 0.02 thick: -0.12 to -0.10 on one face and 0.10 to 0.12
    // on the other. Nothing is drawn between them, so the wall itself shows inside the opening.
    for (float y : {-kFrame - 0.02f, kFrame}) {
        b.box({-w / 2 - 0.07f, y, 0.0f}, {-w / 2, y + 0.02f, h + 0.07f});
        b.box({w / 2, y, 0.0f}, {w / 2 + 0.07f, y + 0.02f, h + 0.07f});
        b.box({-w / 2, y, h}, {w / 2, y + 0.02f, h + 0.07f});
    }
    b.part("b_o", "ouverture", "volume");
    // The casing lies on the wall and not in it, so the hole is w by h with no margin added.
    openingRectangle(b, -w / 2, 0.0f, w / 2, h);
    b.linepart("baytopview_ouverture", "tableaux", "trait");
    planLine(b, -w / 2, -kFrame, -w / 2, kFrame);
    planLine(b, w / 2, -kFrame, w / 2, kFrame);
}

void arche001(ModelBuilder& b) {
    const float w = 1.0f;
    // This is the height where the curve begins. The arch rises a further r, so the opening is 1.8
    // + 0.5 = 2.3 high in the middle.
    const float spring = 1.8f;
    const float r = w / 2;
    const int segments = 12;
    b.part("arche_001", "encadrement", "pierre");
    b.box({-r - 0.12f, -kFrame, 0.0f}, {-r, kFrame, spring});
    b.box({r, -kFrame, 0.0f}, {r + 0.12f, kFrame, spring});
    // The arch in voussoirs: each a convex piece of the ring between r and r + 0.12.
    for (int i = 0; i < segments; ++i) {
        // Twelve pieces of 15 degrees go from the right-hand side, angle 0, over the top to the
        // left-hand side. Each ends at the angle where the next begins, so the ring has no gaps.
        const float a0 = kPi * static_cast<float>(i) / segments;
        const float a1 = kPi * static_cast<float>(i + 1) / segments;
        const auto at = [&](float radius, float a) {
            return Vec3{radius * std::cos(a), -kFrame, spring + radius * std::sin(a)};
        };
        // The four corners lie on the face y = -kFrame, and the sweep of 2 * kFrame carries them
        // to the other face, level with the jambs.
        b.prism({at(r, a0), at(r + 0.12f, a0), at(r + 0.12f, a1), at(r, a1)}, {0.0f, 2 * kFrame, 0.0f});
    }
    b.part("b_o", "ouverture", "volume");
    // The outline goes round once: bottom left, bottom right, then up and over the arc to the left
    // springing point, from where it closes down the left side. The loop includes both ends of the
    // arc, so there are 2 + 13 = 15 points; another order would make the edges cross.
    std::vector<Vec3> outline = {{-r, 0.0f, 0.0f}, {r, 0.0f, 0.0f}};
    for (int i = 0; i <= segments; ++i) {
        const float a = kPi * static_cast<float>(i) / segments;
        outline.push_back({r * std::cos(a), 0.0f, spring + r * std::sin(a)});
    }
    b.polygon(outline);
    b.linepart("baytopview_ouverture", "tableaux", "trait");
    planLine(b, -r, -kFrame, -r, kFrame);
    planLine(b, r, -kFrame, r, kFrame);
}

// The stairwell hole a staircase needs in the ceiling above it.
void ceilingHole(ModelBuilder& b, float x0, float y0, float x1, float y1, float z) {
    // The hole is a flat rectangle at height z. The staircases that call this pass 2.6, which is
    // also the top of their last step.
    b.part("b_ceiling", "tremie", "volume");
    horizontalRectangle(b, x0, y0, x1, y1, z);
}

void escalierDroit001(ModelBuilder& b) {
    const int steps = 14;
    // Fourteen equal rises of about 0.186 reach 2.6 exactly, so the last step is level with the
    // floor above.
    const float rise = 2.6f / steps;
    const float going = 0.25f;
    const float w = 0.9f;
    // The flight is 14 * 0.25 = 3.5 long and is centred by starting at -1.75. Its far end is
    // therefore -y0, the form used below for the strings, rail and hole.
    const float y0 = -going * steps / 2;
    const std::string mesh = "escalier_droit_001";
    for (int i = 0; i < steps; ++i) {
        const float ya = y0 + static_cast<float>(i) * going;
        const float top = static_cast<float>(i + 1) * rise;
        b.part(mesh, "marche", "bois_clair");
        // The tread's top is at (i + 1) * rise, and it comes forward 0.02 past the riser as a
        // nosing.
        b.box({-w / 2, ya - 0.02f, top - 0.04f}, {w / 2, ya + going, top});
        b.part(mesh, "contremarche", "peinture_blanche");
        // The riser fills the height between the tread below and the underside of this one: for
        // the first step, 0 to 0.146.
        b.box({-w / 2, ya, top - rise}, {w / 2, ya + 0.015f, top - 0.04f});
    }
    b.part(mesh, "limon", "bois_clair");
    // Each x is the inner or outer limit from which the string is swept 0.04 towards +x, so the
    // strings lie outside the treads on both sides.
    for (float x : {-w / 2 - 0.04f, w / 2}) {
        b.prism({{x, y0, 0.0f}, {x, -y0, 2.6f - 0.35f}, {x, -y0, 2.6f + 0.05f}, {x, y0, 0.3f}},
                {0.04f, 0.0f, 0.0f});
    }
    b.part(mesh, "main_courante", "bois_fonce");
    b.tube({w / 2 + 0.02f, y0, rise + 0.9f}, {w / 2 + 0.02f, -y0, 2.6f + 0.9f}, 0.025f);
    b.part(mesh, "balustres", "acier");
    // One baluster on every second step, seven in all, each standing in the middle of its tread.
    for (int i = 0; i < steps; i += 2) {
        const float y = y0 + (static_cast<float>(i) + 0.5f) * going;
        const float z = static_cast<float>(i + 1) * rise;
        b.tube({w / 2 + 0.02f, y, z}, {w / 2 + 0.02f, y, z + 0.9f}, 0.012f, 8);
    }
    // The hole is needed only over the upper part of the flight, from y = -0.4 to the top end,
    // with 0.05 to spare at the sides.
    ceilingHole(b, -w / 2 - 0.05f, -0.4f, w / 2 + 0.05f, -y0, 2.6f);
}

void escalierQuartTournant001(ModelBuilder& b) {
    const float rise = 2.6f / 14;
    const float going = 0.25f;
    const float w = 0.9f;
    const std::string mesh = "escalier_quart_tournant_001";
    // First flight up along +y, a square landing, then the second flight along -x.
    for (int i = 0; i < 7; ++i) {
        const float ya = static_cast<float>(i) * going;
        const float top = static_cast<float>(i + 1) * rise;
        b.part(mesh, "marche", "bois_fonce");
        b.box({0.0f, ya - 0.02f, top - 0.04f}, {w, ya + going, top});
        b.part(mesh, "contremarche", "peinture_blanche");
        b.box({0.0f, ya, top - rise}, {w, ya + 0.015f, top - 0.04f});
    }
    const float landing = 7 * going;
    b.part(mesh, "marche", "bois_fonce");
    b.box({0.0f, landing, 8 * rise - 0.04f}, {w, landing + w, 8 * rise});
    b.part(mesh, "contremarche", "peinture_blanche");
    b.box({0.0f, landing, 7 * rise}, {w, landing + 0.015f, 8 * rise - 0.04f});
    for (int i = 0; i < 6; ++i) {
        const float xa = -static_cast<float>(i) * going;
        const float top = static_cast<float>(i + 9) * rise;
        b.part(mesh, "marche", "bois_fonce");
        // This flight climbs towards -x, so the nosing of 0.02 points to +x, where one comes from.
        // The tops go from 9 to 14 rises and end at 2.6.
        b.box({xa - going, landing, top - 0.04f}, {xa + 0.02f, landing + w, top});
        b.part(mesh, "contremarche", "peinture_blanche");
        b.box({xa - 0.015f, landing, top - rise}, {xa, landing + w, top - 0.04f});
    }
    b.part(mesh, "limon", "bois_fonce");
    b.box({0.0f, 0.0f, 0.0f}, {0.04f, landing + w, 8 * rise - 0.04f});
    b.box({-6 * going, landing + w - 0.04f, 8 * rise}, {0.0f, landing + w, 2.6f - 0.04f});
    b.part(mesh, "rampe", "acier");
    b.tube({w, 0.0f, rise + 0.9f}, {w, landing + w, 8 * rise + 0.9f}, 0.02f);
    b.tube({w, landing + w, 8 * rise + 0.9f}, {-6 * going, landing + w, 2.6f + 0.9f}, 0.02f);
    for (float y : {0.0f, landing / 2, landing + w}) {
        // Finds the step under a post by dividing y by the going: 0.875 / 0.25 = 3.5 gives index
        // 3, whose top is 4 rises. From the landing on, the height is its 8 rises.
        const float z = y < landing ? static_cast<float>(static_cast<int>(y / going) + 1) * rise : 8 * rise;
        b.tube({w, y, z}, {w, y, z + 0.9f}, 0.015f, 8);
    }
    // Only the landing and the second flight lie under the hole. The stairs run from -1.5 to 0.9
    // in x and from 0 to 2.65 in y, so the model is not centred at this point.
    ceilingHole(b, -6 * going - 0.05f, landing - 0.05f, w + 0.05f, landing + w + 0.05f, 2.6f);
}

void escalierColimacon001(ModelBuilder& b) {
    const int steps = 14;
    const float rise = 2.6f / steps;
    const float radius = 0.8f;
    // The whole climb turns through 85 percent of a circle, 306 degrees, so each of the 14 steps
    // takes about 21.9 degrees.
    const float turn = 2.0f * kPi * 0.85f / steps;
    const std::string mesh = "escalier_colimacon_001";
    b.part(mesh, "fut", "fer_noir");
    // The pole goes 0.9 above the last step, the same height as the handrail.
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.06f, 2.6f + 0.9f, 16);
    for (int i = 0; i < steps; ++i) {
        const float a0 = -kPi / 2 + static_cast<float>(i) * turn;
        const float a1 = a0 + turn;
        const float top = static_cast<float>(i + 1) * rise;
        const auto at = [&](float r, float a) { return Vec3{r * std::cos(a), r * std::sin(a), top - 0.04f}; };
        b.part(mesh, "marche", "bois_fonce");
        // Each tread is a wedge that starts at the pole's radius, 0.06. The points from at() lie
        // on its underside, 0.04 below the top, and the sweep brings it up to the right height.
        b.prism({at(0.06f, a0), at(radius, a0), at(radius, a1), at(0.06f, a1)}, {0.0f, 0.0f, 0.04f});
        b.part(mesh, "balustres", "fer_noir");
        // The baluster stands in the middle of the tread's angle and 0.03 inside its edge. Adding
        // 0.04 moves the point from the underside to the top of the tread.
        const Vec3 foot = at(radius - 0.03f, 0.5f * (a0 + a1)) + Vec3{0.0f, 0.0f, 0.04f};
        b.tube(foot, foot + Vec3{0.0f, 0.0f, 0.9f}, 0.012f, 8);
        b.part(mesh, "rampe", "fer_noir");
        // This is the head of the next step's baluster, worked out ahead: half a turn unit past
        // a1, one rise higher. It must use the same radius and height as foot, or the rail pieces
        // would not join. The last step has no successor and so adds no piece.
        const Vec3 next = Vec3{(radius - 0.03f) * std::cos(a1 + 0.5f * turn),
                               (radius - 0.03f) * std::sin(a1 + 0.5f * turn), top + rise + 0.9f};
        if (i + 1 < steps) b.tube(foot + Vec3{0.0f, 0.0f, 0.9f}, next, 0.02f, 8);
    }
    b.part("b_ceiling", "tremie", "volume");
    b.polygon(ModelBuilder::circle({0.0f, 0.0f, 2.6f}, radius + 0.05f, 24));
}

void tremie001(ModelBuilder& b) {
    // Both values are half sizes: the hole is 1.0 by 2.6, and the trimmer of 0.08 goes around it
    // without narrowing it.
    const float x = 0.5f;
    const float y = 1.3f;
    b.part("tremie_001", "chevetre", "bois_clair");
    frameXY(b, -x - 0.08f, -y - 0.08f, x + 0.08f, y + 0.08f, 0.08f, 0.0f, 0.02f);
    b.part("tremie_001", "garde_corps", "acier");
    // A guard rail on three sides; the fourth is where the stairs arrive.
    const std::vector<Vec3> rail = {{-x - 0.04f, -y, 0.0f},
                                    {-x - 0.04f, y + 0.04f, 0.0f},
                                    {x + 0.04f, y + 0.04f, 0.0f},
                                    {x + 0.04f, -y, 0.0f}};
    // Four points joined in sequence give three rails. The last point is not joined to the first,
    // and that leaves the side at y = -1.3 open.
    for (size_t i = 0; i + 1 < rail.size(); ++i)
        b.tube(rail[i] + Vec3{0.0f, 0.0f, 0.95f}, rail[i + 1] + Vec3{0.0f, 0.0f, 0.95f}, 0.02f, 8);
    for (const Vec3& p : rail) b.tube(p + Vec3{0.0f, 0.0f, 0.02f}, p + Vec3{0.0f, 0.0f, 0.95f}, 0.02f, 8);
    b.part("b_ceiling", "tremie", "volume");
    // The hole is at height 0 here, since this object lies on the level it cuts; the staircases
    // place theirs at 2.6 above their own base.
    horizontalRectangle(b, -x, -y, x, y, 0.0f);
    b.linepart("topview_tremie", "contour", "trait");
    planRectangle(b, -x, -y, x, y);
    planLine(b, -x, -y, x, y);
}

void colonneRonde001(ModelBuilder& b) {
    b.part("colonne_ronde_001", "fut", "pierre");
    // Radius and height pairs from the floor up: a base of 0.2, a shaft that narrows slightly from
    // 0.16 to 0.15, and a capital of 0.21 that ends at 2.5.
    b.lathe({0.0f, 0.0f, 0.0f},
            {{0.2f, 0.0f},
             {0.2f, 0.08f},
             {0.16f, 0.12f},
             {0.15f, 2.3f},
             {0.18f, 2.38f},
             {0.21f, 2.42f},
             {0.21f, 2.5f}},
            32);
}

void poteauBois001(ModelBuilder& b) {
    b.part("poteau_bois_001", "poteau", "bois_pin");
    // The post begins on top of its plate, at 0.02, and its height of 2.5 is measured from the
    // floor.
    b.box({-0.075f, -0.075f, 0.02f}, {0.075f, 0.075f, 2.5f});
    b.part("poteau_bois_001", "platine", "fer_noir");
    b.box({-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.02f});
}

// A gate leaf of width w from x0, bars vertical.
void gateLeaf(ModelBuilder& b, float x0, float w, float h) {
    frameXZ(b, x0, 0.05f, x0 + w, h, 0.04f, -0.02f, 0.02f);
    // The count is rounded down, so the spacing is never below 0.12: a leaf of 1.49 gives 12
    // spaces of about 0.124. The loop leaves out both ends, where the frame's uprights are, and
    // draws 11 bars. A leaf narrower than 0.12 gets none.
    const int bars = static_cast<int>(w / 0.12f);
    for (int i = 1; i < bars; ++i) {
        const float x = x0 + w * static_cast<float>(i) / bars;
        // The bars fit between the frame's rails: 0.05 + 0.04 = 0.09 at the bottom and h - 0.04 at
        // the top.
        b.box({x - 0.01f, -0.01f, 0.09f}, {x + 0.01f, 0.01f, h - 0.04f});
    }
}

void portailBattant001(ModelBuilder& b) {
    b.part("portail_battant_001", "vantaux", "anthracite");
    // The leaves cover -1.5 to -0.01 and 0.01 to 1.5, so they leave 0.02 between them and touch
    // the pillars, which begin at 1.5.
    gateLeaf(b, -1.5f, 1.49f, 1.4f);
    gateLeaf(b, 0.01f, 1.49f, 1.4f);
    b.part("portail_battant_001", "piliers", "pierre");
    b.box({-1.8f, -0.15f, 0.0f}, {-1.5f, 0.15f, 1.6f});
    b.box({1.5f, -0.15f, 0.0f}, {1.8f, 0.15f, 1.6f});
    b.part("portail_battant_001", "chapeaux", "beton");
    // The caps overhang the pillars by 0.04 on all four sides.
    b.box({-1.84f, -0.19f, 1.6f}, {-1.46f, 0.19f, 1.66f});
    b.box({1.46f, -0.19f, 1.6f}, {1.84f, 0.19f, 1.66f});
}

void portillon001(ModelBuilder& b) {
    b.part("portillon_001", "vantail", "bois_pin");
    b.box({-0.5f, -0.02f, 0.08f}, {0.5f, 0.02f, 1.2f});
    b.part("portillon_001", "poteaux", "bois_pin");
    b.box({-0.6f, -0.05f, 0.0f}, {-0.5f, 0.05f, 1.35f});
    b.box({0.5f, -0.05f, 0.0f}, {0.6f, 0.05f, 1.35f});
    b.part("portillon_001", "loquet", "fer_noir");
    // The latch lies on the front of the leaf and passes its edge at 0.5 by 0.02, which takes it
    // into the post.
    b.box({0.38f, -0.04f, 0.9f}, {0.52f, -0.02f, 0.93f});
}

void clotureBois001(ModelBuilder& b) {
    b.part("cloture_bois_001", "poteaux", "bois_pin");
    b.box({-0.95f, -0.045f, 0.0f}, {-0.86f, 0.045f, 1.25f});
    b.box({0.86f, -0.045f, 0.0f}, {0.95f, 0.045f, 1.25f});
    b.part("cloture_bois_001", "lames", "bois_pin");
    for (int i = 0; i < 8; ++i) {
        // Boards 0.12 high at a pitch of 0.14 leave gaps of 0.02. The eighth ends at 0.1 + 0.98 +
        // 0.12 = 1.2, just under the tops of the posts at 1.25.
        const float z = 0.1f + static_cast<float>(i) * 0.14f;
        b.box({-0.86f, -0.02f, z}, {0.86f, 0.02f, z + 0.12f});
    }
}

} // namespace

// Adds the joinery to the same kind of table as addFurnitureModels, one function per object id. A
// new drawing has no effect until it is entered here, and an id used in both lists would keep only
// the function entered last.
void addJoineryModels(std::map<std::string, ModelFunction>& models) {
    models["porte_001"] = porte001;
    models["porte_vitree_001"] = porteVitree001;
    models["porte_entree_001"] = porteEntree001;
    models["porte_coulissante_001"] = porteCoulissante001;
    models["porte_garage_001"] = porteGarage001;
    models["fenetre_001"] = fenetre001;
    models["fenetre_004"] = fenetre004;
    models["baie_vitree_002"] = baieVitree002;
    models["oeil_de_boeuf_001"] = oeilDeBoeuf001;
    models["volet_battant_001"] = voletBattant001;
    models["volet_roulant_001"] = voletRoulant001;
    models["ouverture_001"] = ouverture001;
    models["arche_001"] = arche001;
    models["escalier_droit_001"] = escalierDroit001;
    models["escalier_quart_tournant_001"] = escalierQuartTournant001;
    models["escalier_colimacon_001"] = escalierColimacon001;
    models["tremie_001"] = tremie001;
    models["colonne_ronde_001"] = colonneRonde001;
    models["poteau_bois_001"] = poteauBois001;
    models["portail_battant_001"] = portailBattant001;
    models["portillon_001"] = portillon001;
    models["cloture_bois_001"] = clotureBois001;
}

} // namespace tools
