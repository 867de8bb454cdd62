// The comment tracer driven through the editor's GUI layer: a tap places one selected
// comment at the tap as one undo step, secondary buttons alone do nothing, and pans are the
// camera's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/CommentTracer.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/Tests/TracerTestSupport.h"
#include "Core/Tools/ToolManager.h"

namespace {

using Vec2 = math::Vector2<float>;

// Drives taps and pans through the harness's input while tool 6 is current, then reads the outcome
// from the storey's comments, the selection, the analytics events and the undo history. Each test
// switches to tool 6 itself, because a tap that makes a comment leaves tool 1 current. Refused
// input is recognised by the comment count and the current tool both staying as they were.
class CommentTracer : public velmora_test::TracerHarness {};

TEST_F(CommentTracer, ATapPlacesOneSelectedCommentNumberedAfterTheLast) {
    // The earlier comment gets a command group of its own, so undoing the tap later leaves it
    // standing.
    host->beginCommandGroup("CommentTracerTest::existing", false);
    arch::CommentSnapshot existing;
    existing.position = {5, 5, 0};
    existing.number = 1;
    storey().createComment(existing);
    host->endCommandGroup();

    host->switchToolIfDifferent(6);
    input().tap(pixelOf({1.0f, 2.0f}));
    ASSERT_EQ(storey().comments().size(), 2u);
    // Found by its number rather than its place, so the test does not depend on the order of the
    // storey's list.
    arch::Comment* made = nullptr;
    for (arch::Comment* comment : storey().comments())
        if (comment->number() != 1) made = comment;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->number(), 2);
    // The point is turned into a pixel for the tap, so x and y are compared with a tolerance,
    // while the height must be exactly 0.
    EXPECT_NEAR(made->position().x, 1.0f, 0.02f);
    EXPECT_NEAR(made->position().y, 2.0f, 0.02f);
    EXPECT_EQ(made->position().z, 0.0f);
    EXPECT_EQ(made->text(), "");
    EXPECT_EQ(made->color(), (math::Vector4<float>{0.0f, 0.34f, 0.78f, 1.0f}));
    EXPECT_TRUE(selection->isSelected(site().commentEntityOf(made)));
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Add_new_comment"}));
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
    // One step for the group that made the existing comment and one for the tap.
    EXPECT_EQ(historySize(), 2);

    host->history.undo();
    EXPECT_EQ(storey().comments().size(), 1u);
}

TEST_F(CommentTracer, OnlyATapWithThePrimaryButtonOrNoneMakesAComment) {
    struct Case {
        std::uint32_t buttons;
        bool made;
    };
    // Bit 0 is the primary button: 2 has it clear and is refused, while 3 has it set beside bit 1
    // and still places a comment.
    for (const Case& c : {Case{2, false}, Case{3, true}, Case{1, true}}) {
        SCOPED_TRACE(c.buttons);
        host->switchToolIfDifferent(6);
        // Comments pile up over the rounds, so the count is taken afresh each time: 0, 0, then 1.
        const std::size_t before = storey().comments().size();
        input().tapPointer(pixelOf({1.0f, 1.0f}), c.buttons);
        EXPECT_EQ(storey().comments().size(), before + (c.made ? 1 : 0));
        EXPECT_EQ(toolManager->currentToolIndex(), c.made ? 1 : 6);
    }
}

TEST_F(CommentTracer, APanIsTheCameras) {
    host->switchToolIfDifferent(6);
    input().panFrom(pixelOf({0, 0}), pixelOf({3, 0}), 6);
    EXPECT_TRUE(storey().comments().empty());
    // Stops the test here when no pan arrived, since front and back must not be called on an empty
    // vector.
    ASSERT_FALSE(cameraManager->pans.empty());
    EXPECT_EQ(cameraManager->pans.front(), "panBegan");
    EXPECT_EQ(cameraManager->pans.back(), "panEnded");
}

} // namespace
