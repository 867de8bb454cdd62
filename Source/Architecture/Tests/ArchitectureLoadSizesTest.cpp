// Files whose size is the attack: the same mend needed thousands of times (logged once per
// kind, done in one pass), and storeys or junctions too large to load (refused before
// the building is touched).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/HostileFileTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace {

using arch::Architecture;
using arch::ArchitectureValidation;
using arch::Id;
using namespace hostile_file;

// Optimised builds carry the time limit; debug and sanitizer builds get more room. The
// limit is on the processor time the load takes, which other programs on a busy machine
// do not stretch as they stretch the wall clock; a load gone quadratic overruns it by far.
#ifdef NDEBUG
constexpr auto kQuick = std::chrono::seconds(5);
#else
constexpr auto kQuick = std::chrono::seconds(60);
#endif

// The processor time this process has used so far, all its threads together.
std::chrono::nanoseconds loadProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::size_t linesWith(const platform::ScopedLogCapture& capture, int level, const std::string& part) {
    std::size_t count = 0;
    for (const platform::LogEntry& entry : capture.at(level))
        if (entry.text.find(part) != std::string::npos) ++count;
    return count;
}

// ---- Mends needed many times ----

TEST(Architecture, EachKindOfMendIsLoggedOnceWithItsCount) {
    const SmallHouse house;
    proto::arch::Architecture message = house.message;
    proto::arch::Storey& storey = storeyOf(message);
    proto::arch::NodeList& contour = entry(storey.mutable_node_lists(), house.contourId);
    for (int i = 0; i < 1000; ++i) contour.add_node_ids()->set_value(house.cornerId);
    proto::arch::ControlPoint& pathStart = entry(storey.mutable_control_points(), house.pathStartPointId);
    for (int i = 0; i < 500; ++i) pathStart.add_node_ids()->set_value(house.pathStartId);
    for (int i = 0; i < 3; ++i) storey.add_wires()->CopyFrom(storey.wires(0));
    for (int i = 1; i < 4; ++i) storey.mutable_wires(i)->clear_super();
    setId(identifierOf(entry(storey.mutable_objects(), house.lampId)), house.roomId);

    Target target;
    target.capture.entries.clear();
    ASSERT_TRUE(target.load(message));

    EXPECT_EQ(target.warningsWith("Architecture::load: "), 4u);
    EXPECT_EQ(
        target.warningsWith("1000 names of nodes named twice or held by an earlier node list are dropped; "
                            "the first, node list " +
                            std::to_string(house.contourId) + " names node " +
                            std::to_string(house.cornerId) + " twice"),
        1u);
    EXPECT_EQ(target.warningsWith("500 names of nodes named twice or held by an earlier control point are "
                                  "dropped"),
              1u);
    EXPECT_EQ(target.warningsWith("3 wires stored without an id get new ids; the first gets id "), 1u);
    EXPECT_EQ(target.warningsWith("1 object holds an id already taken and gets a new id; the first, object " +
                                  std::to_string(house.roomId) + ", gets id "),
              1u);
    // Mended, not dropped: the contour and the point keep their one name of each node.
    EXPECT_EQ(target.storey().findNodeList(Id(house.contourId))->nodeCount(), 4u);
    EXPECT_EQ(target.storey().findControlPoint(Id(house.pathStartPointId))->nodeCount(), 1u);
    EXPECT_EQ(target.storey().wires().size(), 4u);
}

// One list naming one node a million times: one pass over the names, one line.
TEST(Architecture, AMillionRepeatedNamesAreDroppedInOnePass) {
    const SmallHouse house;
    proto::arch::Architecture message = house.message;
    proto::arch::NodeList& contour = entry(storeyOf(message).mutable_node_lists(), house.contourId);
    for (int i = 0; i < 1000000; ++i) contour.add_node_ids()->set_value(house.cornerId);

    Target target;
    target.capture.entries.clear();
    const auto start = loadProcessorTime();
    ASSERT_TRUE(target.load(message));
    EXPECT_LT(loadProcessorTime() - start, kQuick);
    EXPECT_EQ(target.warningsWith("Architecture::load: "), 1u);
    EXPECT_EQ(target.storey().findNodeList(Id(house.contourId))->nodeCount(), 4u);
}

// ---- Sizes the building refuses ----

// A storey of `lists` free walls of two nodes each, every node on a control point of its own.
proto::arch::Architecture freeWalls(int lists) {
    proto::arch::Architecture message;
    message.mutable_environment()->mutable_super()->mutable_id()->set_value(1);
    proto::arch::Storey* storey = message.add_storeys();
    std::uint32_t next = 2;
    for (int i = 0; i < lists; ++i) {
        proto::arch::NodeList* list = storey->add_node_lists();
        setId(identifierOf(*list), next++);
        list->set_closed(false);
        for (int end = 0; end < 2; ++end) {
            proto::arch::Node* node = storey->add_nodes();
            setId(identifierOf(*node), next++);
            node->mutable_position()->set_x(static_cast<float>(4 * end));
            node->mutable_position()->set_y(static_cast<float>(i));
            for (proto::arch::NodeAnchor* anchor : {node->mutable_prev_anchor(), node->mutable_next_anchor()})
                for (proto::arch::NodeAnchorSide* side :
                     {anchor->mutable_left_side(), anchor->mutable_right_side()}) {
                    side->set_height(2.5f);
                    side->set_thickness(0.1f);
                }
            list->add_node_ids()->set_value(node->super().super().id().value());
            proto::arch::ControlPoint* point = storey->add_control_points();
            setId(identifierOf(*point), next++);
            point->add_node_ids()->set_value(node->super().super().id().value());
        }
    }
    return message;
}

// `walls` free walls from one control point at the origin to points of their own around it.
proto::arch::Architecture star(int walls) {
    proto::arch::Architecture message = freeWalls(walls);
    proto::arch::Storey& storey = storeyOf(message);
    proto::arch::ControlPoint* centre = storey.add_control_points();
    setId(identifierOf(*centre), 1000000);
    // Each wall's first node leaves its own point for the centre.
    for (int i = 0; i < walls; ++i) {
        proto::arch::ControlPoint* own = storey.mutable_control_points(2 * i);
        centre->add_node_ids()->set_value(own->node_ids(0).value());
        own->clear_node_ids();
        proto::arch::Node* node = storey.mutable_nodes(2 * i);
        node->mutable_position()->set_x(0);
        node->mutable_position()->set_y(0);
    }
    return message;
}

TEST(Architecture, StoreysAndJunctionsTooLargeToLoadAreRefusedUntouched) {
    constexpr auto kStoreyCap = ArchitectureValidation::kMaxStoreyElements;
    constexpr auto kPointCap = ArchitectureValidation::kMaxNodesPerControlPoint;
    // Free walls of two nodes and two points: five entries each.
    const int wallsAtTheCap = static_cast<int>(kStoreyCap / 5);
    struct Case {
        const char* name;
        std::function<proto::arch::Architecture()> make;
        std::string error; // empty: the file is loadable
    };
    const Case cases[] = {
        {"a storey of one element more than the cap",
         [&] {
             proto::arch::Architecture m = freeWalls(wallsAtTheCap);
             storeyOf(m).add_wires();
             return m;
         },
         "storey 1 holds " + std::to_string(kStoreyCap + 1) + " elements, more than the " +
             std::to_string(kStoreyCap) + " a storey may hold"},
        {"a storey at the cap", [&] { return freeWalls(wallsAtTheCap); }, ""},
        {"a later storey over the cap",
         [&] {
             proto::arch::Architecture m = freeWalls(1);
             *m.add_storeys() = freeWalls(wallsAtTheCap + 1).storeys(0);
             return m;
         },
         "storey 2 holds"},
        {"one wall end more than a point may hold", [&] { return star(static_cast<int>(kPointCap) + 1); },
         "control point 1000000 holds " + std::to_string(kPointCap + 1) + " nodes, more than the " +
             std::to_string(kPointCap) + " wall ends one point may hold"},
        {"as many wall ends as a point may hold", [&] { return star(static_cast<int>(kPointCap)); }, ""},
        {"a point naming one node again and again, which is mended",
         [&] {
             proto::arch::Architecture m = star(2);
             proto::arch::ControlPoint* centre = storeyOf(m).mutable_control_points(4);
             for (std::size_t i = 0; i < 2 * kPointCap; ++i) *centre->add_node_ids() = centre->node_ids(0);
             return m;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const proto::arch::Architecture message = c.make();
        platform::ScopedLogCapture quiet;
        const ArchitectureValidation validation(message);
        if (c.error.empty()) {
            EXPECT_FALSE(validation.refused()) << validation.error();
            continue;
        }
        ASSERT_TRUE(validation.refused());
        EXPECT_NE(validation.error().find(c.error), std::string::npos) << validation.error();

        // The building's load refuses it the same way, leaving the building as it was.
        Target target;
        arch::Storey* storey = &target.storey();
        const std::size_t elements = storey->elements().size();
        target.capture.entries.clear();
        const Architecture::LoadResult result = target.load(message);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, validation.error());
        EXPECT_EQ(linesWith(target.capture, platform::kLogError, "the file is refused: " + c.error), 1u);
        EXPECT_EQ(&target.storey(), storey);
        EXPECT_EQ(storey->elements().size(), elements);
        EXPECT_NE(storey->findNodeList(target.listId), nullptr);
    }
}

// The junction at the cap loads: its walls are made, and the load stays quick.
TEST(Architecture, AJunctionAtTheCapLoads) {
    const int walls = static_cast<int>(ArchitectureValidation::kMaxNodesPerControlPoint);
    Target target;
    const auto start = loadProcessorTime();
    ASSERT_TRUE(target.load(star(walls)));
    EXPECT_LT(loadProcessorTime() - start, kQuick);
    EXPECT_EQ(target.storey().findControlPoint(Id(1000000))->nodeCount(), static_cast<std::size_t>(walls));
    EXPECT_EQ(target.storey().walls().size(), static_cast<std::size_t>(walls));
}

} // namespace
