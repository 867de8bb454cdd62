// The sky and lens-flare pictures the build ships: each is in the data folder and shows
// what the code draws, and the flare sprites are light shapes on black.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Common/RgbaImage.h"
#include "DataGenerator/SkyTextureGenerator.h"
#include "Engine3D/Render/SkyTextures.h"
#include "Platform/Image.h"

namespace {

// Mean difference of the colour channels of a shipped picture and a drawn RGB image; -1
// when their sizes differ.
double meanDifference(const tools::RgbaImage& shipped, const platform::Image& drawn) {
    if (shipped.width != drawn.width() || shipped.height != drawn.height()) return -1.0;
    double sum = 0.0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(shipped.at(x, y)[c] - drawn.row(y)[3 * x + c]);
    return sum / (3.0 * drawn.width() * drawn.height());
}

TEST(SkyTextureGenerator, TheShippedPicturesAreTheDrawnOnes) {
    struct Case {
        const char* file;
        platform::Image drawn;
    };
    Case cases[] = {{"clear_sky.webp", engine3D::skyTextures::clearSky()},
                    {"sun_gradient.webp", engine3D::skyTextures::sunGradient()},
                    {"stars2.webp", engine3D::skyTextures::stars()},
                    {"sun_disk.webp", engine3D::skyTextures::sunDisk()},
                    {"clear_sky_base.webp", engine3D::skyTextures::groundColours()},
                    {"sun_ambient_colors.webp", engine3D::skyTextures::ambientColours()},
                    {"flareHalo2.webp", tools::flareHalo()},
                    {"flarePlainCircle.webp", tools::flarePlainCircle()},
                    {"flareHexagone.webp", tools::flareHexagon()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const tools::RgbaImage shipped =
            tools::loadRgbaImage(std::string(VELMORA_DATA_DIR) + "/3D/" + c.file);
        ASSERT_GT(shipped.width, 0);
        const double difference = meanDifference(shipped, c.drawn);
        EXPECT_GE(difference, 0.0);
        EXPECT_LT(difference, 4.0);
    }
}

// Added onto the image, a sprite must leave the rest of its square black.
TEST(SkyTextureGenerator, FlareSpritesAreLightShapesOnBlack) {
    struct Case {
        const char* name;
        platform::Image sprite;
        // A point inside the shape, in pixels.
        int x, y;
    };
    Case cases[] = {{"halo ring", tools::flareHalo(128), 64 + 48, 64},
                    {"plain circle", tools::flarePlainCircle(64), 32, 32},
                    {"hexagon", tools::flareHexagon(64), 32, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int last = c.sprite.width() - 1;
        for (int y : {0, last})
            for (int x : {0, last}) EXPECT_EQ(c.sprite.row(y)[3 * x], 0) << x << ", " << y;
        EXPECT_GT(c.sprite.row(c.y)[3 * c.x], 120);
    }
}

} // namespace
