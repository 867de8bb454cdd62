#include <vector>

#include <gtest/gtest.h>

#include "Math/PolygonBooleans.h"
#include "Math/Tests/GeometryTestSupport.h"
#include "Math/UnionTree.h"

namespace math {
namespace {

using testing::area;
using testing::polygon;
using testing::rect;

// A row of unit squares, each overlapping the next by a tenth.
std::vector<MultiPolygon<>> row(int count) {
    std::vector<MultiPolygon<>> areas;
    for (int i = 0; i < count; ++i) {
        const float x = 0.9f * static_cast<float>(i);
        areas.push_back({polygon(rect(x, 0, x + 1, 1))});
    }
    return areas;
}

const MultiPolygon<>& mergeAll(UnionTree& tree, const std::vector<MultiPolygon<>>& areas) {
    tree.begin(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) tree.setArea(i, areas[i]);
    return tree.merge();
}

// A kept tree, rebuilt after its areas change, moved, emptied or shrank in number, gives the
// union a fresh tree gives.
TEST(UnionTree, ARebuildGivesTheUnionOfTheAreasAsTheyAreNow) {
    UnionTree kept;
    std::vector<MultiPolygon<>> areas = row(5);
    EXPECT_NEAR(area(mergeAll(kept, areas)), 5 * 1.0 - 4 * 0.1, 1e-4);

    struct Step {
        const char* name;
        void (*change)(std::vector<MultiPolygon<>>&);
    };
    const Step steps[] = {
        {"the middle square moved apart",
         [](std::vector<MultiPolygon<>>& a) { a[2] = {polygon(rect(10, 0, 11, 1))}; }},
        {"the first square emptied", [](std::vector<MultiPolygon<>>& a) { a[0].clear(); }},
        {"one area fewer", [](std::vector<MultiPolygon<>>& a) { a.pop_back(); }},
        {"three areas more",
         [](std::vector<MultiPolygon<>>& a) {
             for (const MultiPolygon<>& m : row(3)) a.push_back(m);
         }},
        {"nothing changed", [](std::vector<MultiPolygon<>>&) {}},
        {"no areas", [](std::vector<MultiPolygon<>>& a) { a.clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(areas);
        UnionTree fresh;
        const MultiPolygon<>& expected = mergeAll(fresh, areas);
        const MultiPolygon<>& merged = mergeAll(kept, areas);
        EXPECT_EQ(merged.size(), expected.size());
        EXPECT_NEAR(area(merged), area(expected), 1e-4);
    }
}

// A polygon area and a missing one behave as the one-polygon and the empty multipolygon.
TEST(UnionTree, APolygonAreaIsTheMultipolygonOfThatPolygon) {
    const Polygon<> square = polygon(rect(0, 0, 2, 2));
    UnionTree tree;
    tree.begin(3);
    tree.setArea(0, &square);
    tree.setArea(1, nullptr);
    tree.setArea(2, MultiPolygon<>{polygon(rect(1, 1, 3, 3))});
    EXPECT_NEAR(area(tree.merge()), 7.0, 1e-4);
    tree.begin(3);
    tree.setArea(0, nullptr);
    tree.setArea(1, nullptr);
    tree.setArea(2, MultiPolygon<>{polygon(rect(1, 1, 3, 3))});
    EXPECT_NEAR(area(tree.merge()), 4.0, 1e-4);
}

} // namespace
} // namespace math
