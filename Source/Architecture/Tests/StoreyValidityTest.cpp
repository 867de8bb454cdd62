// The validity check a tool runs around a gesture: what the storey reports, whether the
// gesture made new elements invalid, and which marks it clears afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Tests/ModelTestSupport.h"

namespace {

using arch::EValidity;
using model_test::Building;
using model_test::FakeElement;

// A storey of `count` registered elements, all valid.
struct ValidityScene {
    explicit ValidityScene(int count) {
        for (int i = 0; i < count; ++i) {
            auto* element = new FakeElement(&storey(), building.architecture.newId());
            storey().registerElement(element);
            elements.push_back(element);
        }
    }
    arch::Storey& storey() { return building.storey(); }
    std::vector<EValidity> validities() {
        std::vector<EValidity> values;
        for (FakeElement* element : elements) values.push_back(element->validity());
        return values;
    }

    Building building;
    std::vector<FakeElement*> elements;
};

TEST(Storey, ValidityReportsTheFirstSpecificInvalidity) {
    struct Case {
        const char* name;
        std::vector<EValidity> elements;
        EValidity expected;
    };
    const Case cases[] = {
        {"none invalid", {arch::eValid, arch::eValid}, arch::eValid},
        {"wall first", {arch::eWallTooShort, arch::eRoomTooSmall}, arch::eWallTooShort},
        {"room first", {arch::eRoomTooSmall, arch::eWallTooShort}, arch::eRoomTooSmall},
        {"unknown before a specific one", {arch::eInvalidUnknown, arch::eRoomTooBig}, arch::eRoomTooBig},
        {"only unknown", {arch::eValid, arch::eInvalidUnknown}, arch::eInvalidUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidityScene scene(static_cast<int>(c.elements.size()));
        for (std::size_t i = 0; i < c.elements.size(); ++i) scene.elements[i]->setValidity(c.elements[i]);
        EXPECT_EQ(scene.storey().validity(), c.expected);
    }
}

TEST(Storey, ValidityCheckTellsNewInvalidElementsByElementNotByCount) {
    struct Case {
        const char* name;
        std::vector<EValidity> before;
        std::vector<EValidity> after;
        bool hasNew;
    };
    const Case cases[] = {
        {"nothing changed",
         {arch::eWallTooShort, arch::eValid, arch::eValid},
         {arch::eWallTooShort, arch::eValid, arch::eValid},
         false},
        {"an invalid element fixed",
         {arch::eWallTooShort, arch::eValid, arch::eValid},
         {arch::eValid, arch::eValid, arch::eValid},
         false},
        {"a remembered element invalid for another reason",
         {arch::eWallTooShort, arch::eValid, arch::eValid},
         {arch::eWallTooLong, arch::eValid, arch::eValid},
         false},
        {"a valid element broken",
         {arch::eValid, arch::eValid, arch::eValid},
         {arch::eValid, arch::eRoomTooSmall, arch::eValid},
         true},
        // The same number of invalid elements, but not the same elements.
        {"one fixed and another broken",
         {arch::eWallTooShort, arch::eValid, arch::eValid},
         {arch::eValid, arch::eWallTooShort, arch::eValid},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidityScene scene(3);
        for (int i = 0; i < 3; ++i) scene.elements[i]->setValidity(c.before[i]);
        scene.storey().beginValidityCheck();
        for (int i = 0; i < 3; ++i) scene.elements[i]->setValidity(c.after[i]);
        EXPECT_EQ(scene.storey().hasNewInvalidElements(), c.hasNew);

        // The end keeps the marks of the elements invalid before the gesture and clears
        // every other, the newly broken one included.
        scene.storey().endValidityCheck();
        bool stillInvalid = false;
        for (int i = 0; i < 3; ++i) {
            const EValidity kept = c.before[i] != arch::eValid ? c.after[i] : arch::eValid;
            EXPECT_EQ(scene.elements[i]->validity(), kept) << "element " << i;
            stillInvalid = stillInvalid || kept != arch::eValid;
        }
        EXPECT_EQ(scene.storey().hasNewInvalidElements(), stillInvalid)
            << "nothing is remembered after the end";
    }
}

TEST(Storey, ValidityCheckStartsAfreshAtEachBegin) {
    ValidityScene scene(2);
    arch::Storey& storey = scene.storey();
    scene.elements[0]->setValidity(arch::eWallTooShort);
    storey.beginValidityCheck();
    scene.elements[0]->setValidity(arch::eValid);
    // A second gesture begins without the first having ended: what was invalid then no
    // longer counts as known.
    storey.beginValidityCheck();
    scene.elements[0]->setValidity(arch::eWallTooShort);
    EXPECT_TRUE(storey.hasNewInvalidElements());
    storey.endValidityCheck();
    EXPECT_EQ(scene.validities(), (std::vector<EValidity>{arch::eValid, arch::eValid}));
}

// The storey's list of invalid elements, which spares a tool clearing the marks of every
// frame a walk over the whole storey: it must hold exactly the registered elements that
// are not valid, whatever order validities change and elements come and go in.
TEST(Storey, InvalidElementsAreTheRegisteredElementsNotValid) {
    ValidityScene scene(4);
    arch::Storey& storey = scene.storey();
    const auto expectListed = [&storey](const std::vector<arch::Element*>& expected) {
        std::vector<arch::Element*> listed = storey.invalidElements();
        std::vector<arch::Element*> wanted = expected;
        std::sort(listed.begin(), listed.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(listed, wanted);
        // The same as a walk over the storey finds.
        std::vector<arch::Element*> walked;
        for (arch::Element* element : storey.elements())
            if (element->validity() != arch::eValid) walked.push_back(element);
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(listed, walked);
    };
    FakeElement* a = scene.elements[0];
    FakeElement* b = scene.elements[1];
    FakeElement* c = scene.elements[2];

    a->setValidity(arch::eInvalidUnknown);
    c->setValidity(arch::eWallTooShort);
    expectListed({a, c});
    c->setValidity(arch::eWallTooLong);
    expectListed({a, c});
    a->setValidity(arch::eValid);
    expectListed({c});

    // Unregistered, an element is not listed, whatever its validity; registered again, it
    // is listed by the validity it has then.
    storey.unregisterElement(c);
    expectListed({});
    c->setValidity(arch::eInvalidUnknown);
    b->setValidity(arch::eInvalidUnknown);
    expectListed({b});
    storey.registerElement(c);
    expectListed({b, c});

    // One made invalid before it was ever registered.
    auto* late = new FakeElement(&storey, scene.building.architecture.newId());
    late->setValidity(arch::eRoomTooSmall);
    storey.registerElement(late);
    expectListed({b, c, late});

    // Gone for good: unregistered and deleted while invalid.
    storey.unregisterElement(b);
    delete b;
    scene.elements.erase(scene.elements.begin() + 1);
    expectListed({c, late});
}

} // namespace
