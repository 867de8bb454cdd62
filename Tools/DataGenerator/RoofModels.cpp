// Roofs, the roof window, the dormer and the chimney stack.
//
// A roof model is its covering (one slab per pan), the "b_roof_<n>" pans (one flat
// polygon each, at the underside of the covering, wound counter-clockwise seen from
// above) and the "b_rooftop" surfaces (the same pans on top of the covering, one
// sub-mesh per pan) on which roof windows and chimneys are placed.
#include <cmath>
#include <string>
#include <vector>

#include "DataGenerator/ModelShapes.h"
#include "DataGenerator/ObjectModels.h"

namespace tools {

namespace {

using namespace shapes;

// Added straight up in z, not along a pan's normal, so a sloping slab is thinner when measured
// square to its face. On a slope of 2.5 over 3.3 it comes to about 0.18 * 0.797 = 0.143.
constexpr float kCovering = 0.18f;

// A roof of the given pans, each counter-clockwise seen from above.
void roof(ModelBuilder& b, const std::string& mesh, const std::vector<std::vector<Vec3>>& pans,
          const char* covering) {
    // One vertical offset for each corner means two pans that share a ridge below still share it
    // on top, with no gap to fill.
    const Vec3 up{0.0f, 0.0f, kCovering};
    for (const std::vector<Vec3>& pan : pans) {
        std::vector<Vec3> top;
        for (const Vec3& p : pan) top.push_back(p + up);
        b.part(mesh, "toiture", covering);
        b.polygon(top);
        // Each edge gets a side wall, and the modulo closes the loop from the last corner to the
        // first. Bottom i, bottom j, top j, top i faces outwards only because the pan is
        // counter-clockwise.
        for (size_t i = 0; i < pan.size(); ++i) {
            const size_t j = (i + 1) % pan.size();
            b.polygon({pan[i], pan[j], top[j], top[i]});
        }
        b.part(mesh, "plafond", "bois_pin");
        // The same corners in reverse order, so that the ceiling faces down into the room.
        b.polygon(std::vector<Vec3>(pan.rbegin(), pan.rend()));
    }
    // The position in `pans` gives the number, from 1, in both names. Reordering a model's pans
    // therefore renames its surfaces.
    for (size_t i = 0; i < pans.size(); ++i) {
        b.part("b_roof_" + std::to_string(i + 1), "pan", "volume");
        b.polygon(pans[i]);
        b.part("b_rooftop", "pan_" + std::to_string(i + 1), "volume");
        std::vector<Vec3> top;
        for (const Vec3& p : pans[i]) top.push_back(p + up);
        b.polygon(top);
    }
}

// The front pan (-y) is number 1 and the back one number 2. The back pan starts at +x, which keeps
// it counter-clockwise.
void toitDeuxPans001(ModelBuilder& b) {
    const float x = 4.3f;
    const float y = 3.3f;
    const float ridge = 2.5f;
    roof(b, "toit_deux_pans_001",
         {{{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, 0.0f, ridge}, {-x, 0.0f, ridge}},
          {{x, y, 0.0f}, {-x, y, 0.0f}, {-x, 0.0f, ridge}, {x, 0.0f, ridge}}},
         "terre_cuite");
}

void toitQuatrePans001(ModelBuilder& b) {
    const float x = 4.3f;
    const float y = 3.3f;
    const float ridge = 2.5f;
    // Here r = 4.3 - 3.3 = 1, so the ridge runs from -1 to 1. The end pans then climb 2.5 over 4.3
    // - 1 = 3.3, the same run as the long sides. This needs x greater than y: equal values shrink
    // the ridge to a point.
    const float r = x - y; // the ridge's half length, for equal slopes
    roof(b, "toit_quatre_pans_001",
         {{{-x, -y, 0.0f}, {x, -y, 0.0f}, {r, 0.0f, ridge}, {-r, 0.0f, ridge}},
          {{x, y, 0.0f}, {-x, y, 0.0f}, {-r, 0.0f, ridge}, {r, 0.0f, ridge}},
          {{-x, y, 0.0f}, {-x, -y, 0.0f}, {-r, 0.0f, ridge}},
          {{x, -y, 0.0f}, {x, y, 0.0f}, {r, 0.0f, ridge}}},
         "ardoise");
}

void toitMonopente001(ModelBuilder& b) {
    const float x = 3.2f;
    const float y = 2.2f;
    roof(b, "toit_monopente_001", {{{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 1.5f}, {-x, y, 1.5f}}}, "ardoise");
}

void toitPlat001(ModelBuilder& b) {
    const float s = 3.2f;
    roof(b, "toit_plat_001", {{{-s, -s, 0.0f}, {s, -s, 0.0f}, {s, s, 0.0f}, {-s, s, 0.0f}}}, "gravier");
    b.part("toit_plat_001", "acrotere", "enduit");
    // The parapet stands on the covering, from 0.18 to 0.58.
    frameXY(b, -s, -s, s, s, 0.2f, kCovering, kCovering + 0.4f);
}

void velux002(ModelBuilder& b) {
    const float x = 0.39f;
    const float y = 0.49f;
    b.part("Velux_002", "dormant", "anthracite");
    frameXY(b, -x, -y, x, y, 0.06f, 0.0f, 0.12f);
    b.part("Velux_002", "ouvrant", "anthracite");
    // The sash starts 0.07 in from the edge and the fixed frame is 0.06 wide, which leaves a gap
    // of 0.01 all round.
    frameXY(b, -x + 0.07f, -y + 0.07f, x - 0.07f, y - 0.07f, 0.05f, 0.05f, 0.15f);
    b.part("Velux_002", "vitre", "verre");
    // The inset of 0.12 is the sash's 0.07 plus its width of 0.05, so the pane ends at the sash's
    // inner edge.
    b.box({-x + 0.12f, -y + 0.12f, 0.1f}, {x - 0.12f, y - 0.12f, 0.11f});
    b.part("Velux_002", "poignee", "aluminium");
    b.box({-0.2f, y - 0.1f, 0.15f}, {0.2f, y - 0.07f, 0.17f});
}

void lucarne001(ModelBuilder& b) {
    const float x = 0.7f;
    const float y = 0.9f;
    const float wall = 1.2f;
    const float ridge = 1.75f;
    b.part("lucarne_001", "facade", "enduit");
    b.box({-x, -y, 0.0f}, {-x + 0.12f, y, wall});
    b.box({x - 0.12f, -y, 0.0f}, {x, y, wall});
    // A low sill between the two cheeks; the space above it, from 0.2 to `wall`, is filled by the
    // window frame.
    b.box({-x + 0.12f, -y, 0.0f}, {x - 0.12f, -y + 0.12f, 0.2f});
    b.prism({{-x, -y, wall}, {x, -y, wall}, {0.0f, -y, ridge}}, {0.0f, 0.12f, 0.0f});
    b.part("lucarne_001", "fenetre", "laque_blanche");
    frameXZ(b, -x + 0.12f, 0.2f, x - 0.12f, wall, 0.06f, -y + 0.02f, -y + 0.1f);
    b.part("lucarne_001", "vitre", "verre");
    b.box({-x + 0.18f, -y + 0.055f, 0.26f}, {x - 0.18f, -y + 0.065f, wall - 0.06f});
    b.part("lucarne_001", "toiture", "ardoise");
    // The slab passes 0.1 beyond the cheeks and the front but stops flush at the back. Its
    // underside climbs from 1.15 at x = -0.8 to 1.83 at the ridge, so at the cheek (x = -0.7) it
    // is at 1.235 and clears the wall top of 1.2.
    b.prism({{-x - 0.1f, -y - 0.1f, wall - 0.05f},
             {0.0f, -y - 0.1f, ridge + 0.08f},
             {0.0f, y, ridge + 0.08f},
             {-x - 0.1f, y, wall - 0.05f}},
            {0.0f, 0.0f, 0.1f});
    b.prism({{x + 0.1f, -y - 0.1f, wall - 0.05f},
             {x + 0.1f, y, wall - 0.05f},
             {0.0f, y, ridge + 0.08f},
             {0.0f, -y - 0.1f, ridge + 0.08f}},
            {0.0f, 0.0f, 0.1f});
}

void soucheCheminee001(ModelBuilder& b) {
    b.part("souche_cheminee_001", "maconnerie", "pierre");
    b.box({-0.3f, -0.25f, 0.0f}, {0.3f, 0.25f, 1.4f});
    b.part("souche_cheminee_001", "chapeau", "beton");
    b.box({-0.36f, -0.31f, 1.4f}, {0.36f, 0.31f, 1.48f});
    b.part("souche_cheminee_001", "conduit", "terre_cuite");
    b.cylinder({0.0f, 0.0f, 1.48f}, 0.09f, 0.3f, 16);
}

} // namespace

// The keys equal the mesh names used above, including the capital in "Velux_002". An entry already
// in the map under the same key is replaced.
void addRoofModels(std::map<std::string, ModelFunction>& models) {
    models["toit_deux_pans_001"] = toitDeuxPans001;
    models["toit_quatre_pans_001"] = toitQuatrePans001;
    models["toit_monopente_001"] = toitMonopente001;
    models["toit_plat_001"] = toitPlat001;
    models["Velux_002"] = velux002;
    models["lucarne_001"] = lucarne001;
    models["souche_cheminee_001"] = soucheCheminee001;
}

} // namespace tools
