// The element base: kinds and type masks, the text form, loading identifiers into the
// building's id registry, the attached-object list, the destroyed signal and the lazy box.

#include <gtest/gtest.h>

#include "Architecture/ElementType.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/architecture.pb.h"

namespace {

using arch::Id;
using model_test::Building;
using model_test::FakeElement;
using model_test::FakeStructure;
using model_test::Probe;

// Each kind has one bit of its own, so a mask can describe an element by several kinds at once.
// Changing a kind's place in the enum would change its bit.
TEST(ElementType, MaskBitsAndNames) {
    struct Case {
        arch::EElementType type;
        std::uint32_t bit;
        const char* name;
    };
    const Case cases[] = {
        {arch::eElementTypeElement, 1, "eElementTypeElement"},
        {arch::eElementTypeControlPoint, 2, "eElementTypeControlPoint"},
        {arch::eElementTypeStructure, 4, "eElementTypeStructure"},
        {arch::eElementTypeWall, 8, "eElementTypeWall"},
        {arch::eElementTypeRoom, 16, "eElementTypeRoom"},
        {arch::eElementTypeObject, 32, "eElementTypeObject"},
        {arch::eElementTypeNodeList, 64, "eElementTypeNodeList"},
        {arch::eElementTypeNode, 128, "eElementTypeNode"},
        {arch::eElementTypePlan, 256, "eElementTypePlan"},
        {arch::eElementTypeWire, 512, "eElementTypeWire"},
        {arch::eElementTypeComment, 1024, "eElementTypeComment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arch::typeMaskBit(c.type), c.bit);
        EXPECT_STREQ(arch::elementTypeName(c.type), c.name);
        // Bit 1 is set in each of these masks, since everything is an element; a mask holding that
        // bit alone must not answer for a more specific kind.
        EXPECT_TRUE(arch::typeMaskHas(c.bit | 1u, c.type));
        EXPECT_EQ(arch::typeMaskHas(1u, c.type), c.type == arch::eElementTypeElement);
    }
    // Outside the table: no bit, no name.
    EXPECT_EQ(arch::typeMaskBit(static_cast<arch::EElementType>(-1)), 0u);
    // Shifting a 32-bit value by -1 or 32 is undefined in C++, so such values must be caught
    // before the shift and give an empty mask.
    EXPECT_EQ(arch::typeMaskBit(static_cast<arch::EElementType>(32)), 0u);
    // 11 comes directly after the last named kind, so this checks the upper bound of the name
    // lookup. The result is an empty string, not null, and can be printed.
    EXPECT_STREQ(arch::elementTypeName(static_cast<arch::EElementType>(11)), "");
}

TEST(Element, KindAndMaskOfTheBaseClasses) {
    Building building;
    FakeElement element(&building.storey(), Id(12));
    FakeStructure structure(&building.storey(), Id(13));

    EXPECT_EQ(element.type(), arch::eElementTypeElement);
    EXPECT_EQ(element.typeMask(), 1u);
    EXPECT_EQ(element.asStructure(), nullptr);
    EXPECT_EQ(element.toString(), "12 eElementTypeElement");

    EXPECT_EQ(structure.type(), arch::eElementTypeStructure);
    // 5 is 1 + 4: a structure keeps the element bit and adds its own, so a search for plain
    // elements finds it too.
    EXPECT_EQ(structure.typeMask(), 5u);
    EXPECT_TRUE(structure.hasTypeInMask(arch::eElementTypeStructure));
    EXPECT_FALSE(structure.hasTypeInMask(arch::eElementTypePlan));
    EXPECT_EQ(structure.asStructure(), &structure);
    // Goes through a const reference to the base, which checks the const overload and that the
    // answer comes from the object's real class.
    EXPECT_EQ(static_cast<const arch::Element&>(structure).asStructure(), &structure);
    EXPECT_EQ(structure.toString(), "13 eElementTypeStructure");

    FakeElement withoutId(&building.storey(), Id());
    // An invalid id is printed as -1, which keeps it apart from the valid id 0.
    EXPECT_EQ(withoutId.toString(), "-1 eElementTypeElement");
}

TEST(Element, LoadTakesTheStoredIdAndRegistersItOnce) {
    struct Case {
        const char* name;
        bool hasDeprecated;
        std::uint32_t deprecatedId;
        bool hasId;
        std::uint32_t id;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"id field", false, 0, true, 5, 5},
        {"old field only", true, 6, false, 0, 6},
        {"both: the old field wins", true, 7, true, 8, 7},
        {"neither: the default message gives 0", false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        proto::arch::Element message;
        proto::arch::Identifier* identifier = message.mutable_super();
        // Fields are set only where the case asks for them, because protobuf tells an absent field
        // from one set to 0 and the load decides by presence.
        if (c.hasDeprecated) identifier->set_deprecated_id(c.deprecatedId);
        if (c.hasId) identifier->mutable_id()->set_value(c.id);

        FakeElement element(&building.storey(), Id());
        // Starts from a failed validity so that the check after the load proves it was reset; a
        // fresh element would be valid anyway.
        element.setValidity(arch::eWallTooShort);
        element.load(message);
        EXPECT_EQ(element.id(), Id(c.expected));
        EXPECT_EQ(element.validity(), arch::eValid);
        // This holds for 0 as well: a message without either field still yields a valid id, and it
        // is registered.
        EXPECT_TRUE(building.architecture.isIdUsed(Id(c.expected)));

        proto::arch::Element saved;
        element.save(&saved);
        // Saving writes the current field alone, so a message that had 6 in the old field comes
        // out with 6 in the new one.
        EXPECT_FALSE(saved.super().has_deprecated_id());
        EXPECT_EQ(saved.super().id().value(), c.expected);
    }
}

// The next new id follows the highest one loaded, not the latest: after 5, 9 and 5 again it is 10.
// Otherwise a new element could receive an id that loaded data already uses.
TEST(Element, LoadedIdsRaiseTheNextNewId) {
    Building building;
    proto::arch::Element five, nine;
    five.mutable_super()->mutable_id()->set_value(5);
    nine.mutable_super()->mutable_id()->set_value(9);

    FakeElement a(&building.storey(), Id()), b(&building.storey(), Id()), c(&building.storey(), Id());
    a.load(five);
    b.load(nine);
    // A duplicate is neither refused nor renumbered, so two elements can share an id after
    // loading.
    c.load(five);
    EXPECT_EQ(a.id(), Id(5));
    EXPECT_EQ(c.id(), Id(5)) << "an id already used stays on the element";
    EXPECT_EQ(building.architecture.newId(), Id(10));
}

TEST(Element, DestructionReleasesTheIdAndRaisesTheSignal) {
    Building building;
    arch::Architecture& architecture = building.architecture;
    const Id id = architecture.newId();
    auto element = std::make_unique<FakeElement>(&building.storey(), id);
    // The lambda reads through the `unique_ptr`, so it must not run again once the element is
    // reset. Afterwards the watcher is merely asked whether it is stale.
    Probe watcher([&] { element->destroyed(); });
    EXPECT_FALSE(element->destroyed());

    element.reset();
    EXPECT_TRUE(watcher.isStale());
    // The id is free again in the registry, but the maximum stays, and it is the maximum that new
    // ids are counted from.
    EXPECT_FALSE(architecture.isIdUsed(id));
    EXPECT_EQ(architecture.maxId(), id) << "the highest id is not lowered";
}

TEST(Element, AttachedObjectsNotifyOnlyOnChange) {
    Building building;
    FakeElement element(&building.storey(), Id(3));
    int first = 0, second = 0;
    // The addresses of two ints serve as distinct objects. This holds only while the list compares
    // and stores the pointers and never looks behind them.
    auto* a = reinterpret_cast<arch::Object*>(&first);
    auto* b = reinterpret_cast<arch::Object*>(&second);
    Probe watcher([&] { element.objects(); });

    element.addObject(a);
    EXPECT_TRUE(watcher.isStale());
    // Reads the list again, so that the next two checks start from a watcher that is up to date.
    watcher.refresh();
    element.addObject(a);
    EXPECT_FALSE(watcher.isStale()) << "adding a listed object changes nothing";
    element.removeObject(b);
    EXPECT_FALSE(watcher.isStale()) << "removing an absent object changes nothing";
    EXPECT_EQ(element.objects(), std::vector<arch::Object*>{a});

    element.addObject(b);
    element.removeObject(a);
    EXPECT_TRUE(watcher.isStale());
    EXPECT_EQ(element.objects(), std::vector<arch::Object*>{b});
}

// One watcher reads both values, so a needless notification from either setter would show.
TEST(Element, ValidityAndUserDataNotifyOnlyOnChange) {
    Building building;
    FakeElement element(&building.storey(), Id(3));
    int entity = 0;
    Probe watcher([&] {
        element.validity();
        element.userData();
    });

    // A new element is already valid and has no user data, so both calls store what is there.
    element.setValidity(arch::eValid);
    element.setUserData(nullptr);
    EXPECT_FALSE(watcher.isStale());
    element.setUserData(&entity);
    EXPECT_TRUE(watcher.isStale());
    // Without this refresh the watcher would still be stale from the user data, and the validity
    // check below would prove nothing.
    watcher.refresh();
    element.setValidity(arch::eRoomTooBig);
    EXPECT_TRUE(watcher.isStale());
    EXPECT_EQ(element.userData(), &entity);
}

// `aabb()` calculates on demand, while `lastAABB()` returns the result of the latest calculation
// and never starts one. A holder that filed the element under its old box can therefore still find
// it there after a change.
TEST(Element, BoxIsComputedLazilyAndRememberedWhenItChanges) {
    Building building;
    FakeElement element(&building.storey(), Id(3));
    EXPECT_EQ(element.lastAABB(), math::AABB3<float>::empty()) << "never evaluated";

    const math::AABB3<float> unit({0, 0, 0}, {1, 1, 1});
    element.setBox(unit);
    EXPECT_EQ(element.lastAABB(), math::AABB3<float>::empty()) << "nothing is computed before a read";
    EXPECT_EQ(element.aabb(), unit);
    EXPECT_EQ(element.lastAABB(), unit);

    // Counted from after the read, so the difference belongs to the second box alone: one change
    // gives one notice.
    const int dirtyBefore = element.dirtyCalls;
    const math::AABB3<float> moved({1, 0, 0}, {2, 1, 1});
    element.setBox(moved);
    EXPECT_EQ(element.dirtyCalls, dirtyBefore + 1);
    EXPECT_EQ(element.lastAABB(), unit) << "still placed under the old box until read";
    EXPECT_EQ(element.aabb(), moved);
    EXPECT_EQ(element.lastAABB(), moved);
}

} // namespace
