// The generated houses of the entity tests and benchmarks: a room in every cell of the
// grid, the wall pieces as many as the benchmarks quote.
#include <gtest/gtest.h>

#include <cstddef>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Tests/Support/GeneratedHouse.h"

namespace {

using velmora_test::GeneratedHouse;

TEST(GeneratedHouse, HasARoomPerCellAndTheQuotedWallPieces) {
    struct Case {
        int k;
        std::size_t walls;
    };
    for (const Case c :
         {Case{GeneratedHouse::kAbout100Walls, 120}, Case{GeneratedHouse::kAbout1000Walls, 936}}) {
        SCOPED_TRACE(c.k);
        GeneratedHouse house(c.k);
        EXPECT_EQ(house.walls, c.walls);
        EXPECT_EQ(house.wallPieces().size(), c.walls);
        EXPECT_EQ(house.rooms.size(), static_cast<std::size_t>((c.k - 1) * (c.k - 1)));
        EXPECT_EQ(house.storey->rooms().size(), house.rooms.size());
        ASSERT_NE(house.centre, nullptr);
    }
}

} // namespace
