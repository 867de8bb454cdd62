// Constraint surfaces: the point test on planes of any direction (holes respected),
// the box of the stored shape, field-by-field equality, and which shape a surface gives.

#include <gtest/gtest.h>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Tests/ModelTestSupport.h"

namespace {

using arch::ConstraintSurface;
using math::Vector3;

// A 4 x 4 square with a 2 x 2 hole in its middle, in the plane z = 1.
ConstraintSurface floorWithHole() {
    // One polygon, made of an outer ring and a list of hole rings.
    ConstraintSurface::Shape shape(1);
    shape[0].outer = {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}};
    // The hole runs clockwise seen from +z, opposite to the outer ring.
    shape[0].inners = {{{1, 1, 1}, {1, 3, 1}, {3, 3, 1}, {3, 1, 1}}};
    // The distance is the plane's offset with its sign turned: normal · point + distance is 0 on
    // the surface, here 1 · 1 - 1 = 0.
    return ConstraintSurface(nullptr, "floor", {0, 0, 1}, -1, shape, {2, 2, 1});
}

// A 2 x 3 rectangle in the plane x = 5 (normal +x), from y 0..2 and z 0..3.
ConstraintSurface wallSide() {
    ConstraintSurface::Shape shape(1);
    shape[0].outer = {{5, 0, 0}, {5, 2, 0}, {5, 2, 3}, {5, 0, 3}};
    // The same rule as for the floor gives 1 · 5 - 5 = 0 for points with x = 5.
    return ConstraintSurface(nullptr, "wall_side", {1, 0, 0}, -5, shape, {5, 1, 0});
}

// The test drops the direction of the normal and works in the two that remain. For the floor this
// ignores z, so a point at height 40 still counts as inside. For the wall z has to matter: at y =
// 1, height 2.5 is inside and 3.5 is above the rectangle.
TEST(ConstraintSurface, ContainsTestsThePointInThePlaneOfTheSurface) {
    struct Case {
        const char* name;
        ConstraintSurface surface;
        Vector3<float> point;
        bool inside;
    };
    const Case cases[] = {
        {"horizontal: inside the outer ring", floorWithHole(), {0.5f, 0.5f, 1}, true},
        {"horizontal: z plays no part", floorWithHole(), {0.5f, 3.5f, 40}, true},
        {"horizontal: inside the hole", floorWithHole(), {2, 2, 1}, false},
        {"horizontal: outside", floorWithHole(), {5, 2, 1}, false},
        {"vertical: inside", wallSide(), {5, 1, 2.5f}, true},
        {"vertical: above the rectangle", wallSide(), {5, 1, 3.5f}, false},
        {"vertical: beside the rectangle", wallSide(), {5, 2.5f, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.surface.contains(c.point), c.inside);
        // Both calls must agree here, as these surfaces belong to no element and have only their
        // stored shape.
        EXPECT_EQ(c.surface.containsInShape(c.point), c.inside);
    }

    ConstraintSurface degenerate = floorWithHole();
    // Cuts the outer ring to its first point but leaves the hole ring as it was. The tested point
    // was inside the full floor, so only the shortened ring can turn the answer to false.
    degenerate.storedShape()[0].outer.resize(1);
    EXPECT_FALSE(degenerate.contains({0.5f, 0.5f, 1})) << "a ring of one point is empty";
}

// The boxes are flat along the normal, with equal minimum and maximum there. A surface without
// points must give an empty box, not one holding the origin.
TEST(ConstraintSurface, BoxHoldsEveryStoredPoint) {
    EXPECT_EQ(floorWithHole().aabb(), math::AABB3<float>({0, 0, 1}, {4, 4, 1}));
    EXPECT_EQ(wallSide().aabb(), math::AABB3<float>({5, 0, 0}, {5, 2, 3}));
    EXPECT_TRUE(ConstraintSurface().aabb().isEmpty());
}

TEST(ConstraintSurface, EqualityComparesEveryField) {
    const ConstraintSurface base = floorWithHole();
    model_test::Building building;
    // Supplies an element pointer that differs from the null one in the base surface.
    model_test::FakeElement element(&building.storey(), arch::Id(4));
    // The changes are plain function pointers, which cannot capture, so the element is passed to
    // each of them even though only the first uses it.
    const std::pair<const char*, void (*)(ConstraintSurface&, arch::Element*)> changes[] = {
        {"element", [](ConstraintSurface& s, arch::Element* e) { s.element = e; }},
        {"name", [](ConstraintSurface& s, arch::Element*) { s.name = "ceiling"; }},
        {"normal", [](ConstraintSurface& s, arch::Element*) { s.normal.z = -1; }},
        {"distance", [](ConstraintSurface& s, arch::Element*) { s.distance = 1; }},
        {"hole point",
         [](ConstraintSurface& s, arch::Element*) { s.storedShape()[0].inners[0][2].x = 2.5f; }},
        {"reference point", [](ConstraintSurface& s, arch::Element*) { s.referencePoint.z = 0; }},
    };
    // Two surfaces built separately must be equal, which shows that shapes are compared by their
    // points and not by address.
    EXPECT_EQ(base, floorWithHole());
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A fresh copy for each change, so exactly one field differs and an inequality can be
        // traced to that field.
        ConstraintSurface other = base;
        change(other, &element);
        EXPECT_NE(other, base);
    }
}

// The slab top name alone must not switch the surface to another shape: with an element that is
// not a room, shape() has to keep returning the stored one.
TEST(ConstraintSurface, SlabTopNameOfAnElementOtherThanARoomKeepsTheStoredShape) {
    model_test::Building building;
    model_test::FakeStructure structure(&building.storey(), arch::Id(4));
    ConstraintSurface surface = floorWithHole();
    surface.element = &structure;
    surface.name = ConstraintSurface::kTopSlabTop;
    // Compares addresses, so an equal but separately built shape would fail.
    EXPECT_EQ(&surface.shape(), &surface.storedShape());
    EXPECT_TRUE(surface.containsInShape({0.5f, 0.5f, 1}));
}

} // namespace
