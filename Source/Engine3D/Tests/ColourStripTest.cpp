// Colour strips: blending by position over each strip's own length, ends and NaN read
// within the strip, an empty strip's constant colour, and loading the first row of a
// picture with and without alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Engine3D/Sky/ColourStrip.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::ColourStrip;
using Vector3f = math::Vector3<float>;

void expectColour(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Grey levels make the expected colours easy to read: entry i of an n-entry strip is i.
ColourStrip greyRamp(int n) {
    std::vector<Vector3f> colours;
    for (int i = 0; i < n; ++i) colours.push_back({float(i), float(i), float(i)});
    return ColourStrip(colours);
}

TEST(ColourStrip, EachStripIsReadOverItsOwnLengthAndNeverPastItsEnds) {
    struct Case {
        int entries;
        float position;
        float expected;
    };
    const Case cases[] = {
        {1, 0.0f, 0.0f},   {1, 0.7f, 0.0f},   {1, 1.0f, 0.0f},     {2, 0.0f, 0.0f},
        {2, 0.25f, 0.25f}, {2, 1.0f, 1.0f},   {3, 0.5f, 1.0f},     {3, 0.75f, 1.5f},
        {3, 1.0f, 2.0f},   {64, 1.0f, 63.0f}, {64, 0.5f, 31.5f},   {3, -0.5f, 0.0f},
        {3, 1.5f, 2.0f},   {3, NAN, 0.0f},    {3, INFINITY, 2.0f}, {3, -INFINITY, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entries << " entries at " << c.position);
        expectColour(greyRamp(c.entries).sample(c.position), {c.expected, c.expected, c.expected}, 1e-5f);
    }
}

TEST(ColourStrip, AnEmptyStripGivesMidGreyEverywhere) {
    const ColourStrip empty;
    for (float position : {0.0f, 0.5f, 1.0f, NAN}) expectColour(empty.sample(position), {0.5f, 0.5f, 0.5f});
}

TEST(ColourStrip, PixelsBecomeColoursWithOrWithoutAlpha) {
    const std::uint8_t rgb[] = {255, 0, 51, 0, 102, 255};
    const ColourStrip fromRgb = ColourStrip::fromPixels(rgb, 2, 3);
    ASSERT_EQ(fromRgb.size(), 2u);
    expectColour(fromRgb.colours()[0], {1.0f, 0.0f, 0.2f});
    expectColour(fromRgb.colours()[1], {0.0f, 0.4f, 1.0f});

    const std::uint8_t rgba[] = {255, 0, 51, 7, 0, 102, 255, 9};
    const ColourStrip fromRgba = ColourStrip::fromPixels(rgba, 2, 4);
    ASSERT_EQ(fromRgba.size(), 2u);
    expectColour(fromRgba.colours()[1], {0.0f, 0.4f, 1.0f});
}

// Only the first row of a picture counts; a missing picture leaves the strip empty and
// the loader says which file it was.
TEST(ColourStrip, LoadsTheFirstRowOfAShippedPicture) {
    engine3D::testing::ResourceEnvironment resources;
    resources.writeData("3D/strip.webp", engine3D::testing::webpFile(5, 3, 200, 200, 200, std::nullopt));
    resources.writeData("3D/strip_alpha.webp",
                        engine3D::testing::webpFile(7, 1, 100, 100, 100, uint8_t{255}));
    const ColourStrip strip = ColourStrip::load("3D/strip.webp");
    ASSERT_EQ(strip.size(), 5u);
    expectColour(strip.sample(0.3f), {200 / 255.0f, 200 / 255.0f, 200 / 255.0f}, 0.02f);
    const ColourStrip withAlpha = ColourStrip::load("3D/strip_alpha.webp");
    ASSERT_EQ(withAlpha.size(), 7u);
    expectColour(withAlpha.sample(1.0f), {100 / 255.0f, 100 / 255.0f, 100 / 255.0f}, 0.02f);

    platform::ScopedLogCapture logs;
    EXPECT_TRUE(ColourStrip::load("3D/missing.webp").empty());
    EXPECT_TRUE(logs.contains(platform::kLogError, "Image file: \"/3D/missing.webp\" doesn't exists"));
}

} // namespace
