// The wall entity as the plan view draws it, on the headless context: a thick 4 m wall
// shows its fill colour inside its footprint and its stroke colour along its outline,
// the accent colour once selected; an invisible wall shows dashes along its axis; and the
// walls of the generated 100-wall house match a reference picture.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/Tests/WallEntityTestSupport.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using core::WallEntity;
using engine3D::testing::Picture;
using engine3D::testing::Rgba;

class WallEntityFrame : public wall_test::WallFrame {
protected:
    void SetUp() override {
        WallFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skin->wallFillWithHatching.set(false);
        skin->wallFillColor.set({0.0f, 0.8f, 0.0f, 1.0f});
        skin->wallStrokeColor.set({0.9f, 0.0f, 0.0f, 1.0f});
        skin->accentuationColor.set({0.0f, 0.0f, 0.9f, 1.0f});
        skin->wallStrokeWidth.set(3.0f);
        skin->wallStrokeSelectedWidth.set(3.0f);
    }

    static bool isGreen(const Rgba& c) { return c[1] > 150 && c[0] < 60 && c[2] < 60; }
    static bool isRed(const Rgba& c) { return c[0] > 150 && c[1] < 60 && c[2] < 60; }
    static bool isBlue(const Rgba& c) { return c[2] > 150 && c[0] < 60 && c[1] < 60; }
    static bool isClear(const Rgba& c) { return c[0] > 235 && c[1] > 235 && c[2] > 235; }
    template <typename Test>
    static int countInColumn(const Picture& picture, int x, int y0, int y1, Test test) {
        int count = 0;
        for (int y = y0; y <= y1; ++y) count += test(picture.at(x, y)) ? 1 : 0;
        return count;
    }
};

// 32 pixels per metre around (2, 0): the wall from (0, 0) to (4, 0), 0.5 m on each side,
// covers x 64..192 and y 112..144.
TEST_F(WallEntityFrame, AThickWallFillsItsFootprintInsideItsStroke) {
    plan->thickness = 0.5f;
    arch::Wall* piece = wall({0, 0}, {4, 0});
    usePlanCamera(32.0f, 2.0f, 0.0f);
    frame();
    const Picture picture = draw();
    EXPECT_TRUE(isGreen(picture.at(128, 128))) << "the middle of the footprint";
    EXPECT_TRUE(isGreen(picture.at(80, 120)));
    EXPECT_TRUE(isClear(picture.at(128, 160))) << "beside the wall";
    EXPECT_TRUE(isClear(picture.at(40, 128))) << "beyond its start";
    // The long faces' strokes, a few pixels around y 112 and 144 along the middle column.
    EXPECT_GT(countInColumn(picture, 128, 108, 116, isRed), 0);
    EXPECT_GT(countInColumn(picture, 128, 140, 148, isRed), 0);
    EXPECT_EQ(countInColumn(picture, 128, 120, 136, isRed), 0) << "no stroke across the fill";

    tools->select(piece);
    frame();
    const Picture selected = draw();
    EXPECT_TRUE(isBlue(selected.at(128, 128))) << "the accent fill";
    EXPECT_GT(countInColumn(selected, 128, 108, 116, isRed), 0) << "the stroke keeps its colour";
}

// In the plan the dash keeps its size on screen: its pitch in pixels is the same at any
// zoom, and along the axis drawn and empty stretches alternate.
TEST_F(WallEntityFrame, AnInvisibleWallIsDashedAlongItsAxis) {
    arch::NodeList* list = path({-4, 0}, {4, 0});
    model_test::hide(list);
    WallEntity* entity = entityOf(pieceOf(list));
    usePlanCamera(32.0f);
    frame();
    ASSERT_TRUE(entity->invisibleStrokeSubEntity()->isVisible());
    ASSERT_FALSE(entity->fillSubEntity()->isVisible());
    const Picture picture = draw();

    const std::vector<math::Vector3<float>> positions = positionsOf(*entity->invisibleStrokeSubEntity());
    ASSERT_GE(positions.size(), 12u);
    // The first two dashes' ends along x, in pixels (the axis may run either way).
    const auto pixelOf = [](float x) { return static_cast<int>(std::lround(128.0f + 32.0f * x)); };
    const float start0 = positions[0].x, end0 = positions[2].x, start1 = positions[6].x;
    const int onPixel = pixelOf((start0 + end0) * 0.5f);
    const int offPixel = pixelOf((end0 + start1) * 0.5f);
    ASSERT_NE(onPixel, offPixel);
    int on = 0;
    int off = 0;
    for (int y = 125; y <= 131; ++y) {
        on += isRed(picture.at(onPixel, y)) ? 1 : 0;
        off += isRed(picture.at(offPixel, y)) ? 1 : 0;
    }
    EXPECT_GT(on, 0) << "a dash at x " << onPixel;
    EXPECT_EQ(off, 0) << "a gap at x " << offPixel;

    // Runs of drawn and empty pixels alternate along the axis's row.
    int changes = 0;
    bool previous = isRed(picture.at(pixelOf(-4.0f) + 1, 128));
    for (int x = pixelOf(-4.0f) + 1; x < pixelOf(4.0f) - 1; ++x) {
        const bool now = isRed(picture.at(x, 128));
        changes += now != previous ? 1 : 0;
        previous = now;
    }
    EXPECT_GT(changes, 4);
}

// The generated house of 120 wall pieces in the plan, its rooms' fills left out: the walls'
// fills and strokes against a reference picture.
TEST_F(WallEntityFrame, TheWallsOfTheHundredWallHouseMatchTheReference) {
    velmora_test::GeneratedHouse house(velmora_test::GeneratedHouse::kAbout100Walls);
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    host->setArchitecture(nullptr);
    entityScene->site.set(nullptr);
    site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
    host->setArchitecture(site->architecture());
    entityScene->site.set(site.get());
    site->load(message, arch::Architecture::kCurrentProtoVersion);
    skin->wallFillColor.set({0.27f, 0.29f, 0.32f, 1.0f});
    skin->wallStrokeColor.set({0.9f, 0.9f, 0.9f, 1.0f});
    skin->wallStrokeWidth.set(2.0f);

    frame();
    std::vector<core::WallEntity*> walls;
    site->currentStoreyWallEntities(walls);
    EXPECT_EQ(walls.size(), house.walls);
    std::vector<core::RoomEntity*> rooms;
    site->currentStoreyRoomEntities(rooms);
    for (core::RoomEntity* room : rooms) room->setVisible(false);

    // The 12 m house with a metre around it.
    usePlanCamera(static_cast<float>(kSize) / 14.0f, 6.0f, 6.0f);
    const Picture picture = draw();
    expectMatchesGolden(picture, "WallEntityHousePlan", 24, 1.0);
}

} // namespace
