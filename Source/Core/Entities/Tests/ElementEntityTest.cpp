// The entity of a model element: bound both ways through the element's user data, letting
// go of an element that is destroyed, following the selection, and answering the casts.
#include <gtest/gtest.h>

#include "Architecture/Element.h"
#include "Architecture/Validity.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "EntityTestSupport.h"

namespace {

using core::ElementEntity;
using entity_test::OneStorey;
using entity_test::RecordingElementEntity;

TEST(ElementEntity, RebindingMovesTheUserDataToTheNewElement) {
    OneStorey model;
    arch::Element* a = model.element();
    arch::Element* b = model.element();
    RecordingElementEntity entity(a);
    EXPECT_EQ(a->userData(), static_cast<void*>(static_cast<ElementEntity*>(&entity)));
    EXPECT_EQ(ElementEntity::of(a), &entity);

    entity.setElement(b);
    EXPECT_EQ(a->userData(), nullptr);
    EXPECT_EQ(ElementEntity::of(b), &entity);
    EXPECT_EQ(entity.elementBinding.get(), b);
    EXPECT_EQ(entity.element.get(), b);

    entity.setElement(nullptr);
    EXPECT_EQ(b->userData(), nullptr);
    EXPECT_EQ(entity.elementBinding.get(), nullptr);
    EXPECT_FALSE(entity.isValid());
}

// Destroying the element lets the entity go of it at once, before anything reads it again:
// no dangling element is left behind, and the entity is no longer valid.
TEST(ElementEntity, LetsGoOfAnElementThatIsDestroyed) {
    OneStorey model;
    arch::Element* a = model.element();
    arch::Element* b = model.element();
    RecordingElementEntity entity(a);
    entity.setElement(b);
    EXPECT_TRUE(entity.isValid());
    b->setValidity(arch::eInvalidUnknown);
    EXPECT_FALSE(entity.isValid());
    b->setValidity(arch::eValid);

    model.destroy(b);
    EXPECT_EQ(entity.element.get(), nullptr);
    EXPECT_EQ(entity.elementBinding.get(), nullptr);
    EXPECT_FALSE(entity.isValid());

    arch::Element* c = model.element();
    RecordingElementEntity fresh(c);
    model.destroy(c);
    EXPECT_EQ(fresh.element.get(), nullptr) << "also when nothing read the binding in between";
}

TEST(ElementEntity, FollowsTheSelectionOnlyWhenSelectable) {
    OneStorey model;
    arch::Element* a = model.element();
    velmora_test::FakeEntityTools tools;
    RecordingElementEntity locked(a);
    locked.updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);

    tools.select(a);
    locked.updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    EXPECT_FALSE(locked.isSelected());
    EXPECT_EQ(locked.selectedCalls, 0);

    locked.setElement(nullptr);
    RecordingElementEntity open(a);
    open.setSelectable(true);
    open.updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    EXPECT_EQ(open.state.get() & ElementEntity::eStateSelected, 1u) << "selected at the next update";
    EXPECT_EQ(open.selectedCalls, 1);

    tools.unselect(a);
    EXPECT_FALSE(open.isSelected()) << "asking brings the state in line";
    EXPECT_EQ(open.unselectedCalls, 1);
}

// A selection change reaches only the entities whose element enters or leaves it; every
// entity still follows each later change of its own, and a rebinding to an element that
// is (or is not) selected, with no selection change at all.
TEST(ElementEntity, HearsOnlyOfItsOwnSelectionChanges) {
    OneStorey model;
    arch::Element* a = model.element();
    arch::Element* b = model.element();
    arch::Element* c = model.element();
    velmora_test::FakeEntityTools tools;
    RecordingElementEntity first(a);
    RecordingElementEntity second(b);
    for (RecordingElementEntity* entity : {&first, &second}) {
        entity->setSelectable(true);
        EXPECT_FALSE(entity->isSelected());
    }

    tools.select(a);
    EXPECT_EQ(second.selectedDirty.state(), utilities::IProperty::State::Clean)
        << "an entity outside the change is not marked";
    EXPECT_TRUE(first.isSelected());
    EXPECT_FALSE(second.isSelected());

    tools.select(b);
    EXPECT_TRUE(second.isSelected()) << "a later change of its own reaches it";
    EXPECT_TRUE(first.isSelected());
    tools.unselect(a);
    EXPECT_FALSE(first.isSelected());
    EXPECT_TRUE(second.isSelected());
    tools.clearSelection();
    EXPECT_FALSE(second.isSelected());

    tools.select(c);
    EXPECT_FALSE(first.isSelected());
    first.setElement(c);
    EXPECT_TRUE(first.isSelected()) << "rebound onto a selected element";
    first.setElement(a);
    EXPECT_FALSE(first.isSelected()) << "rebound off it";
    EXPECT_EQ(first.selectedCalls, 2);
    EXPECT_EQ(first.unselectedCalls, 2);
}

TEST(ElementEntity, AnswersOnlyItsOwnCast) {
    RecordingElementEntity entity(nullptr);
    const ElementEntity& constant = entity;
    EXPECT_EQ(entity.asElementEntity(), &entity);
    EXPECT_EQ(constant.asElementEntity(), &entity);
    EXPECT_EQ(entity.asWallEntity(), nullptr);
    EXPECT_EQ(entity.asStructureEntity(), nullptr);
    EXPECT_EQ(constant.asRoomEntity(), nullptr);
    EXPECT_EQ(entity.kind, static_cast<std::uint32_t>(core::Entity::eTypeElement));
}

} // namespace
