// The value commands: undo and redo through the building's command group, the order of
// the command's own step and its children, and what happens when the target is gone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Commands/SetSubObjectPropertyCommand.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using arch::Id;
using model_test::Building;
using model_test::FakeElement;

using ValueCommand = arch::SetPropertyCommand<FakeElement, float>;
using LabelCommand =
    arch::SetSubObjectPropertyCommand<FakeElement, int, FakeElement::Part, const std::string&>;

// A child command that runs `action` with "redo" or "undo".
class Step : public utilities::UndoCommand {
public:
    explicit Step(std::function<void(const char*)> action) : action_(std::move(action)) {}
    void redo() override { action_("redo"); }
    void undo() override { action_("undo"); }

private:
    std::function<void(const char*)> action_;
};

// Puts one element into a fresh building and makes commands that change its value. The element
// gets id 2, the number the expected log texts below spell out, so drawing another id before it
// would break them. The fixture never deletes it: a test that takes it away unregisters and
// deletes it itself.
struct SetPropertyCommandFixture {
    SetPropertyCommandFixture()
        : element(new FakeElement(&building.storey(), building.architecture.newId())) {
        building.storey().registerElement(element);
    }

    std::unique_ptr<ValueCommand> valueCommand(float from, float to) {
        // The command is given the element's id, not its pointer, and looks the element up when it
        // runs; this lets the tests below remove or replace the target after the command exists.
        // Making the command changes nothing yet: the value is set when it is pushed.
        return std::make_unique<ValueCommand>(element->id(), &FakeElement::setValueWithoutCommand, from, to,
                                              &building.architecture);
    }

    // Declared before element, whose initialiser already asks the building for a storey and an id.
    Building building;
    FakeElement* element;
};

TEST(SetPropertyCommand, UndoAndRedoThroughTheCommandGroup) {
    SetPropertyCommandFixture f;
    f.element->value = 1.0f;
    std::unique_ptr<ValueCommand> command = f.valueCommand(1.0f, 2.0f);
    EXPECT_EQ(command->typeCode(), arch::eCommandTypeNone);
    std::string trace;
    command->push(std::make_unique<Step>([&](const char* step) {
        // The step records the value it finds when it runs, cut to an int so that 1.0f prints as
        // 1. The number after the @ tells whether the child ran before or after the command's own
        // change.
        trace += std::string(step) + "@" + std::to_string(int(f.element->value)) + " ";
    }));
    EXPECT_EQ(trace, "redo@1 ") << "a child pushed into the command runs at once";
    trace.clear();

    // Pushing runs the command: the child sees 1, then the value becomes 2. With the steps the
    // other way round the trace would read redo@2.
    f.building.architecture.pushCommand(std::move(command));
    EXPECT_EQ(f.element->value, 2.0f);
    EXPECT_EQ(trace, "redo@1 ") << "redo: the children first, then the new value";
    trace.clear();

    // The value goes from 2 back to 1 before the child runs; the reverse order would give undo@2.
    f.building.history.undo();
    EXPECT_EQ(f.element->value, 1.0f);
    EXPECT_EQ(trace, "undo@1 ") << "undo: the old value first, then the children";
    f.building.history.redo();
    EXPECT_EQ(f.element->value, 2.0f);
}

TEST(SetPropertyCommand, MissingTargetIsLoggedAndTheStepSkipped) {
    struct Case {
        const char* name;
        std::function<void(SetPropertyCommandFixture&)> removeTarget;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"the element is gone",
         [](SetPropertyCommandFixture& f) {
             f.building.storey().unregisterElement(f.element);
             delete f.element;
         },
         "SetPropertyCommand::undo: no element with id 2, step skipped"},
        {"another class holds the id",
         [](SetPropertyCommandFixture& f) {
             f.building.storey().unregisterElement(f.element);
             // Read before the delete, since the new element must take over this very id for the
             // lookup to succeed and the class check to fail.
             const Id id = f.element->id();
             delete f.element;
             auto* other = new model_test::FakeStructure(&f.building.storey(), id);
             f.building.storey().registerElement(other);
         },
         "SetPropertyCommand::undo: element 2 is not of the expected class, step skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPropertyCommandFixture f;
        int childUndone = 0;
        std::unique_ptr<ValueCommand> command = f.valueCommand(1.0f, 2.0f);
        // Counts undo runs only: the redo calls made when the step is pushed and when the command
        // is pushed add 0.
        command->push(
            std::make_unique<Step>([&](const char* step) { childUndone += std::string(step) == "undo"; }));
        // The command runs once while its target is still there, and the capture starts after
        // that. The two errors counted at the end are therefore one from the undo and one from the
        // redo.
        f.building.architecture.pushCommand(std::move(command));
        c.removeTarget(f);

        platform::ScopedLogCapture capture;
        f.building.history.undo();
        EXPECT_TRUE(capture.contains(platform::kLogError, c.expectedLog));
        EXPECT_EQ(childUndone, 1) << "the children are still undone";
        f.building.history.redo();
        EXPECT_EQ(capture.at(platform::kLogError).size(), 2u);
    }
}

TEST(SetPropertyCommand, WithoutAnOpenGroupTheChangeIsMadeAndReported) {
    SetPropertyCommandFixture f;
    // The building starts with a group open, which is why the other tests can push and undo at
    // once. With none set, pushing still runs the command and logs exactly one error.
    f.building.architecture.setCommandGroup(nullptr);
    platform::ScopedLogCapture capture;
    f.building.architecture.pushCommand(f.valueCommand(0.0f, 4.0f));
    EXPECT_EQ(f.element->value, 4.0f);
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
}

TEST(SetSubObjectPropertyCommand, ChangesTheSubObjectFoundByKey) {
    SetPropertyCommandFixture f;
    f.element->parts[1].label = "old";
    // Key 1 goes through part to parts[1], and setLabel is then called on what it finds. The label
    // of parts[0], still empty afterwards, shows that the key was honoured.
    auto command =
        std::make_unique<LabelCommand>(f.element->id(), &FakeElement::part, 1, &FakeElement::Part::setLabel,
                                       "old", "new", &f.building.architecture);
    EXPECT_EQ(command->typeCode(), arch::eCommandTypeNone);
    f.building.architecture.pushCommand(std::move(command));
    EXPECT_EQ(f.element->parts[1].label, "new");
    EXPECT_EQ(f.element->parts[0].label, "");
    f.building.history.undo();
    EXPECT_EQ(f.element->parts[1].label, "old");
    f.building.history.redo();
    EXPECT_EQ(f.element->parts[1].label, "new");
}

TEST(SetSubObjectPropertyCommand, MissingElementOrSubObjectIsLoggedAndSkipped) {
    struct Case {
        const char* name;
        bool removeElement;
        int key;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"no sub-object for the key", false, 7,
         "SetSubObjectPropertyCommand::redo: element 2 has no such sub-object, step skipped"},
        {"the element is gone", true, 0,
         "SetSubObjectPropertyCommand::redo: no element with id 2, step skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPropertyCommandFixture f;
        const Id id = f.element->id();
        // The target goes before the command is first pushed, so redo is the step that reports,
        // and the undo adds the second error. Key 0 exists in the element, so in this case only
        // the missing element can explain the message.
        if (c.removeElement) {
            f.building.storey().unregisterElement(f.element);
            delete f.element;
        }
        platform::ScopedLogCapture capture;
        f.building.architecture.pushCommand(std::make_unique<LabelCommand>(
            id, &FakeElement::part, c.key, &FakeElement::Part::setLabel, "", "x", &f.building.architecture));
        EXPECT_TRUE(capture.contains(platform::kLogError, c.expectedLog));
        f.building.history.undo();
        EXPECT_EQ(capture.at(platform::kLogError).size(), 2u);
    }
}

} // namespace
