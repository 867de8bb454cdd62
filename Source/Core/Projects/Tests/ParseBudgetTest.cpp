// Counting what a parse would build, on the wire: the count is exact (a budget of the count
// holds the message, one less does not), a packed run and its unpacked form count alike,
// fields the type does not know count, and bytes that are not wire data, or nest too
// deep, read as malformed whatever the budget.
#include "Core/Projects/ParseBudget.h"

#include <gtest/gtest.h>

#include <google/protobuf/struct.pb.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/projectV2.pb.h"

namespace {

using core::ParseBudget;
using Outcome = ParseBudget::Outcome;

void appendVarint(std::string& bytes, std::uint64_t value) {
    do {
        const auto low = static_cast<std::uint8_t>(value & 0x7f);
        value >>= 7;
        bytes += static_cast<char>(value != 0 ? low | 0x80 : low);
    } while (value != 0);
}

void appendTag(std::string& bytes, int field, int wireType) {
    appendVarint(bytes, static_cast<std::uint64_t>(field) << 3 | static_cast<std::uint64_t>(wireType));
}

// An old project of two control points, three walls (the first with an opening) and a room
// listing the three walls: 1 project, 2 × (point + its position), 3 walls, 1 opening + its
// position, 1 room + its 3 walls = 14 elements.
archi_pb::Project smallProject() {
    archi_pb::Project project;
    for (int i = 0; i < 2; ++i) {
        archi_pb::CtrlPoint* point = project.add_ctrl_points();
        point->set_id(i);
        point->mutable_point()->set_x(static_cast<float>(i));
        point->mutable_point()->set_y(0.0f);
    }
    for (int i = 0; i < 3; ++i) {
        archi_pb::Wall* wall = project.add_walls();
        wall->set_id(i);
        wall->set_start_point(0);
        wall->set_end_point(1);
    }
    archi_pb::JoineryWork* opening = project.mutable_walls(0)->add_joinery_works();
    opening->mutable_position()->set_x(0.5f);
    opening->mutable_position()->set_y(0.0f);
    archi_pb::Room* room = project.add_rooms();
    room->set_id(0);
    for (int i = 0; i < 3; ++i) room->add_walls(i);
    return project;
}

TEST(ParseBudget, CountsExactlyWhatTheParseBuilds) {
    const std::string plain = smallProject().SerializePartialAsString();
    // The same project with its room's walls as one packed run of three one-byte numbers:
    // the room is re-encoded as its id, then the run.
    archi_pb::Project withoutRoom = smallProject();
    withoutRoom.clear_rooms();
    std::string room;
    appendTag(room, 1, 0);
    appendVarint(room, 0);
    appendTag(room, 2, 2);
    appendVarint(room, 3);
    room += std::string("\x00\x01\x02", 3);
    std::string packed = withoutRoom.SerializePartialAsString();
    appendTag(packed, 2, 2);
    appendVarint(packed, room.size());
    packed += room;
    // An empty project followed by five varints of a field number no type here uses.
    std::string unknown;
    for (int i = 0; i < 5; ++i) {
        appendTag(unknown, 1000, 0);
        appendVarint(unknown, 7);
    }

    struct Case {
        const char* name;
        std::string bytes;
        std::size_t elements;
    };
    const Case cases[] = {
        {"a small project", plain, 14},
        {"its room's walls as a packed run", packed, 14},
        {"fields the type does not know", unknown, 6},
        {"no bytes: the empty message", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archi_pb::Project parsed;
        ASSERT_TRUE(parsed.ParsePartialFromString(c.bytes)) << "the fixture is wire data";
        const ParseBudget::Count exact =
            ParseBudget::count(c.bytes, archi_pb::Project::descriptor(), c.elements);
        EXPECT_EQ(exact.outcome, Outcome::kWithin);
        EXPECT_EQ(exact.elements, c.elements);
        EXPECT_EQ(ParseBudget::count(c.bytes, archi_pb::Project::descriptor(), c.elements - 1).outcome,
                  Outcome::kOverBudget);
    }
}

TEST(ParseBudget, BytesThatAreNotWireDataOrNestTooDeepAreMalformed) {
    // A field of wire type 7, which does not exist.
    std::string badWireType = smallProject().SerializePartialAsString();
    appendTag(badWireType, 9, 7);
    // A varint that never ends.
    std::string endlessVarint;
    appendTag(endlessVarint, 1000, 0);
    endlessVarint += std::string(12, '\xff');
    // Lists in lists: two messages a level, 40 levels, past the 64 the walk descends.
    google::protobuf::Value nested;
    google::protobuf::Value* innermost = &nested;
    for (int level = 0; level < 40; ++level) innermost = innermost->mutable_list_value()->add_values();
    innermost->set_number_value(1.0);

    struct Case {
        const char* name;
        std::string bytes;
        const google::protobuf::Descriptor* type;
    };
    const Case cases[] = {
        {"a field of no wire type", badWireType, archi_pb::Project::descriptor()},
        {"a varint that never ends", endlessVarint, archi_pb::Project::descriptor()},
        {"messages nested 80 deep", nested.SerializeAsString(), google::protobuf::Value::descriptor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseBudget::count(c.bytes, c.type, std::size_t(1) << 20).outcome, Outcome::kMalformed);
    }
}

} // namespace
