// Mesh kinds read from catalogue mesh names: the order of the tests decides names that
// several of them would match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine3D/Render/MeshKind.h"

namespace {

using namespace engine3D;

TEST(MeshKind, ClassifiesNamesByTheFirstTestTheyPass) {
    struct Case {
        std::string name;
        SubMeshKind kind;
    };
    const std::vector<Case> cases = {
        {"b_o", kMeshKindWallOpening},
        {"b_o2", kMeshKindBoolean}, // only the exact name is the wall opening
        {"b_i", kMeshKindWallInnerOpening},
        {"b_ceiling_x", kMeshKindCeiling},
        {"stairs:b_ceiling", kMeshKindCeiling},
        {"b_piscine", kMeshKindFloor},
        {"b_floor_1", kMeshKindFloor},     // not 7, although it starts with "b_"
        {"b_rooftop_a", kMeshKindRooftop}, // before "b_roof", which it contains
        {"b_roof_2", kMeshKindRoof},
        {"roof:b_chimney", kMeshKindBoolean},
        {"b", kMeshKindBoolean},
        {"a:b", kMeshKindBoolean},
        {"x:baytopview", kMeshKindBoolean}, // ":b" is tested before the bay top views
        {"bed", kMeshKindSolid},            // a "b" word that is not the family
        {"bath_b", kMeshKindSolid},
        {"i", kMeshKindInterior},
        {"i_glass", kMeshKindInterior},
        {"frame:i_glass", kMeshKindInterior},
        {"x:topview", kMeshKindTopView},
        {"topview_chair", kMeshKindTopView},
        {"topview", kMeshKindTopView},
        {"baytopview_x", kMeshKindBayTopView}, // contains "topview_" but does not start with it
        {"baytopview", kMeshKindBayTopView},
        {"mybaytopview", kMeshKindSolid},
        {"B_o", kMeshKindSolid}, // case-sensitive
        {"", kMeshKindSolid},
    };
    for (const Case& c : cases) EXPECT_EQ(meshKindFromName(c.name), c.kind) << "'" << c.name << "'";
}

TEST(MeshKind, SortsTheNamesIntoBooleansTopViewsAndBayTopViews) {
    // The edges of the boolean range (1 and 7) and the kinds just outside it.
    EXPECT_TRUE(isBooleanMeshKind(meshKindFromName("b_o")));
    EXPECT_TRUE(isBooleanMeshKind(meshKindFromName("roof:b_chimney")));
    EXPECT_FALSE(isBooleanMeshKind(meshKindFromName("seat")));
    EXPECT_FALSE(isBooleanMeshKind(meshKindFromName("i_glass")));
    EXPECT_FALSE(isBooleanMeshKind(meshKindFromName("topview_chair")));
    EXPECT_TRUE(isTopViewMeshKind(meshKindFromName("topview_chair")));
    EXPECT_FALSE(isTopViewMeshKind(meshKindFromName("baytopview_swing")));
    EXPECT_TRUE(isBayTopViewMeshKind(meshKindFromName("baytopview_swing")));
    EXPECT_FALSE(isBayTopViewMeshKind(meshKindFromName("topview_chair")));
}

} // namespace
