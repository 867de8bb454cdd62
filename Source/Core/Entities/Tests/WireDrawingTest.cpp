// A wire as the plan shows it, on the headless context at 32 pixels per metre: a 3 m wire
// is a red line, in the accent colour once selected, nothing in the 3D view; its end grips
// are squares of 28 pixels at both ends.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGripWire.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "WireTestSupport.h"

namespace {

using engine3D::testing::Picture;
using engine3D::testing::Rgba;

bool isRed(const Rgba& c) {
    return c[0] > 200 && c[1] < 60 && c[2] < 60;
}
// The accent colour (0.2, 0.4, 1.0).
bool isAccent(const Rgba& c) {
    return c[2] > 200 && c[0] > 30 && c[0] < 80 && c[1] > 80 && c[1] < 130;
}
// The scene's clear colour, white.
bool isClear(const Rgba& c) {
    return c[0] > 235 && c[1] > 235 && c[2] > 235;
}
std::string describe(const Rgba& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

class WireDrawingFrame : public wire_test::WireFrame {
protected:
    // Pixel column x of the plan camera's picture (32 px/m, centred on the origin) across
    // the line at y = 0: whether one of the two rows it covers is `wanted`.
    template <typename Colour> static bool lineAt(const Picture& picture, int x, Colour wanted) {
        return wanted(picture.at(x, kSize / 2 - 1)) || wanted(picture.at(x, kSize / 2));
    }
};
using WireDrawing = WireDrawingFrame;

TEST_F(WireDrawing, AThreeMetreWireIsARedLineAndAccentedWhenSelected) {
    arch::Wire* wire = addWire({-1.5f, 0, 0}, {1.5f, 0, 0});
    frame();
    Picture picture = draw();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The line runs from pixel 80 to 176; inside it every column is red.
    for (int x = 84; x <= 172; x += 4)
        EXPECT_TRUE(lineAt(picture, x, isRed))
            << "column " << x << ": " << describe(picture.at(x, kSize / 2));
    for (const int x : {60, 196})
        EXPECT_TRUE(isClear(picture.at(x, kSize / 2))) << "column " << x << " beyond the ends";
    EXPECT_TRUE(isClear(picture.at(128, kSize / 2 + 8))) << "the picking band is not drawn";

    tools.select(wire);
    frame();
    picture = draw();
    for (int x = 84; x <= 172; x += 4)
        EXPECT_TRUE(lineAt(picture, x, isAccent))
            << "column " << x << ": " << describe(picture.at(x, kSize / 2));

    host->mode.set(arch::eEditionMode3D);
    frame();
    // The ground the 3D view draws under the wire is left out of the picture.
    site->groundEntity()->mesh()->setVisible(false);
    picture = draw();
    for (int x = 84; x <= 172; x += 8)
        EXPECT_TRUE((isClear(picture.at(x, kSize / 2 - 1)) && isClear(picture.at(x, kSize / 2))))
            << "column " << x;
}

TEST_F(WireDrawing, TheEndGripsAreSquaresAtBothEnds) {
    core::WireEntity& entity = entityOf(addWire({-1.5f, 0, 0}, {1.5f, 0, 0}));
    std::unique_ptr<core::TranslateGripWire> grips[2] = {std::make_unique<core::TranslateGripWire>(0),
                                                         std::make_unique<core::TranslateGripWire>(1)};
    for (int end = 0; end < 2; ++end) {
        entity.gripNode(end)->attachMovableObject(grips[end].get());
        grips[end]->wireEntity.set(&entity);
        grips[end]->setVisible(true);
    }
    frame();
    for (const auto& grip : grips)
        grip->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    const Picture picture = draw();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Each square spans 28 pixels around its end, at pixel columns 80 and 176.
    for (const int cx : {80, 176}) {
        SCOPED_TRACE(cx);
        for (const int dx : {-12, 0, 12})
            for (const int dy : {-12, -6, 6, 12}) {
                const Rgba c = picture.at(cx + dx, kSize / 2 + dy);
                EXPECT_TRUE(isAccent(c)) << "(" << dx << ", " << dy << "): " << describe(c);
            }
        for (const int dx : {-17, 17}) EXPECT_TRUE(isClear(picture.at(cx + dx, kSize / 2 + 8))) << dx;
        EXPECT_TRUE(isClear(picture.at(cx, kSize / 2 + 17)));
    }
    EXPECT_TRUE(isClear(picture.at(128, kSize / 2 + 8))) << "between the squares";
    for (int end = 0; end < 2; ++end) entity.gripNode(end)->detachMovableObject(grips[end].get());
}

} // namespace
