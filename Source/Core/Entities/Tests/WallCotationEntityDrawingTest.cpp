// The wall dimension lines as the plan view draws them, on the headless context: a selected
// 4 m wall shows the line of each side parallel to the wall and outside that side, and at
// the line's middle the frame's colour behind the dark length text.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/WallCotationEntityTestSupport.h"
#include "Core/Entities/TextEntity.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using engine3D::testing::Picture;
using engine3D::testing::Rgba;
using Vec3 = math::Vector3<float>;

// 48 pixels per metre around (2, 0): the wall covers x 32..224.
constexpr float kPixelsPerMetre = 48.0f;
constexpr float kCentreX = 2.0f;

class WallCotationEntityDrawing : public cotation_test::CotationFrame {
protected:
    void SetUp() override {
        CotationFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skin->dimensionLineColor.set({0.9f, 0.0f, 0.0f, 1.0f});
        skin->dimensionFrameColor.set({1.0f, 1.0f, 0.0f, 1.0f});
        skin->dimensionFrameBorderColor.set({0.0f, 0.0f, 0.9f, 1.0f});
        skin->dimensionTextColor.set({0.0f, 0.0f, 0.0f, 1.0f});
        skin->wallFillWithHatching.set(false);
        skin->wallFillColor.set({0.0f, 0.8f, 0.0f, 1.0f});
    }

    static bool isRed(const Rgba& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }
    static bool isYellow(const Rgba& c) { return c[0] > 200 && c[1] > 200 && c[2] < 80; }
    static bool isDark(const Rgba& c) { return c[0] < 100 && c[1] < 100 && c[2] < 100; }
    static int pixelX(float x) {
        return static_cast<int>(std::lround((x - kCentreX) * kPixelsPerMetre)) + kSize / 2;
    }
    static int pixelY(float y) { return static_cast<int>(std::lround(y * kPixelsPerMetre)) + kSize / 2; }
    // Whether a red pixel lies within two rows of (x, y).
    static bool redNear(const Picture& picture, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            if (isRed(picture.at(x, y + dy))) return true;
        return false;
    }
};

TEST_F(WallCotationEntityDrawing, ASelectedWallShowsItsLinesOutsideItsSidesAndTheirFramedLabels) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    usePlanCamera(kPixelsPerMetre, kCentreX, 0.0f);
    tools->select(piece);
    frame();
    frame();
    const Picture picture = draw();

    for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight}) {
        SCOPED_TRACE(side == arch::eWallSideLeft ? "left" : "right");
        core::WallCotationEntity* dimension = dimensionOf(piece, side);
        ASSERT_NE(dimension, nullptr);
        ASSERT_TRUE(dimension->visibleFlag.get());
        const Vec3 a = dimension->arrowSubEntity()->renderable(0)->getVertexData()->getPositions().at(0);
        const int row = pixelY(a.y);
        // Above the wall (+1) or below it (-1): where the side's corners lie.
        const float outward = core::WallCotationEntity::runCorner(*piece, 0, side).y > 0.0f ? 1.0f : -1.0f;
        // Outside the wall's 0.1 m side, by more than a few pixels.
        EXPECT_GT(static_cast<float>(row - pixelY(0.1f * outward)) * outward, 5.0f);

        // The line on both halves, between the arrows and the frame, on one row: parallel
        // to the wall.
        for (float x : {0.6f, 0.75f, 3.25f, 3.4f}) EXPECT_TRUE(redNear(picture, pixelX(x), row)) << "x " << x;
        // Nothing red a frame's height further out.
        EXPECT_FALSE(redNear(picture, pixelX(1.0f), row + static_cast<int>(30 * outward)));

        // The middle: the frame's colour, with the dark text on it.
        const int h = static_cast<int>(dimension->label()->height() / 4.0f);
        const int w = static_cast<int>(dimension->label()->width() / 2.0f);
        ASSERT_GT(h, 2);
        int yellow = 0;
        int dark = 0;
        for (int y = row - h; y <= row + h; ++y)
            for (int x = pixelX(2.0f) - w; x <= pixelX(2.0f) + w; ++x) {
                yellow += isYellow(picture.at(x, y)) ? 1 : 0;
                dark += isDark(picture.at(x, y)) ? 1 : 0;
            }
        const int area = (2 * h + 1) * (2 * w + 1);
        EXPECT_GT(yellow, area / 3) << "the frame behind the label";
        EXPECT_GT(dark, area / 20) << "the text";
    }
}

} // namespace
