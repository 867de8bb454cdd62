// A comment's stored form, where absent fields read as the stored defaults, and the
// number a new comment receives.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace {

using math::Vector3;
using math::Vector4;
using model_test::Building;

// Each case starts from a message with every field filled, then clears some of them. The cleared
// fields must read as zero or empty text, while the others keep their stored values, so a default
// cannot leak into a neighbouring field.
TEST(Comment, LoadReadsAbsentFieldsAsTheStoredDefaults) {
    struct Case {
        const char* name;
        // Clears fields of the filled message, and the members after it hold what the comment must
        // read afterwards.
        std::function<void(proto::arch::Comment&)> drop;
        Vector3<float> position;
        std::string text;
        Vector4<float> color;
        std::int32_t number;
    };
    const Case cases[] = {
        {"every field", [](proto::arch::Comment&) {}, {1, 2, 3}, "door", {0.1f, 0.2f, 0.3f, 0.4f}, 7},
        {"no colour: transparent black, not a new comment's blue",
         [](proto::arch::Comment& m) { m.clear_color(); },
         {1, 2, 3},
         "door",
         {0, 0, 0, 0},
         7},
        {"no number: 0, not the largest number",
         [](proto::arch::Comment& m) { m.clear_number(); },
         {1, 2, 3},
         "door",
         {0.1f, 0.2f, 0.3f, 0.4f},
         0},
        {"nothing at all", [](proto::arch::Comment& m) { m.Clear(); }, {0, 0, 0}, "", {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        proto::arch::Comment message;
        // The id lies two levels down, in the base message of the base message.
        message.mutable_super()->mutable_super()->mutable_id()->set_value(42);
        math::toProto(Vector3<float>{1, 2, 3}, message.mutable_position());
        message.set_text("door");
        math::toProto(Vector4<float>{0.1f, 0.2f, 0.3f, 0.4f}, message.mutable_color());
        message.set_number(7);
        // Has to come after all the setters, or they would fill the cleared fields again. The last
        // case clears the whole message, so there the comment also loads without a stored id.
        c.drop(message);

        auto* comment = new arch::Comment(&building.storey());
        comment->load(message);
        EXPECT_EQ(comment->position(), c.position);
        EXPECT_EQ(comment->text(), c.text);
        EXPECT_EQ(comment->color(), c.color);
        EXPECT_EQ(comment->number(), c.number);
    }
}

// Takes a comment from snapshot to message and into a second comment, and compares the result with
// the snapshot, so a value lost in either save or load shows up.
TEST(Comment, SavedAndLoadedKeepsEveryValue) {
    Building building;
    // The colour is left as the snapshot sets it, so the comparison below covers the colour a new
    // note starts with.
    arch::CommentSnapshot note;
    note.position = {-1.5f, 2.25f, 0.5f};
    note.text = "check the socket";
    note.number = 4;
    arch::Comment* comment = building.storey().createCommentWithoutCommand(note);
    proto::arch::Comment message;
    comment->save(&message);

    auto* loaded = new arch::Comment(&building.storey());
    loaded->load(message);
    // Loading takes over the stored id, replacing whatever the new comment had.
    EXPECT_EQ(loaded->id(), comment->id());
    EXPECT_EQ(loaded->position(), note.position);
    EXPECT_EQ(loaded->text(), note.text);
    EXPECT_EQ(loaded->color(), note.color);
    EXPECT_EQ(loaded->number(), 4);
}

TEST(Comment, ANewCommentAfterOneAndTwoIsNumberedThree) {
    Building building;
    arch::Storey& storey = building.storey();
    // Created in the order 2, 1 on purpose. Taking the last comment's number plus one would give 2
    // again, while the largest number plus one gives 3.
    for (std::int32_t number : {2, 1}) {
        arch::CommentSnapshot note;
        note.number = number;
        storey.createCommentWithoutCommand(note);
    }
    // This call picks the number itself, unlike createCommentWithoutCommand above, which keeps the
    // number in the snapshot.
    arch::Comment* fresh = storey.createComment(arch::CommentSnapshot());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->number(), 3);
    std::vector<std::int32_t> numbers;
    for (arch::Comment* comment : storey.comments()) numbers.push_back(comment->number());
    // The comments come back in order of creation, not sorted by number, so the list reads 2, 1,
    // 3.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{2, 1, 3})) << "the first two keep their numbers";
}

} // namespace
