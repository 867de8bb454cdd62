// The thumbnail renderer on the headless GL driver (llvmpipe in CI): a known model is
// drawn in the middle of a transparent picture, lit, and an unreadable one is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Thumbnailer/ThumbnailRenderer.h"

namespace {

const std::string kData = VELMORA_DATA_DIR;

// One renderer for the process, kept to the end like the engine tests' context (the
// engine's process-wide GL objects belong to it). No context is a failure, never a skip:
// CI draws on llvmpipe.
tools::ThumbnailRenderer* renderer() {
    static std::string whyNot;
    static tools::ThumbnailRenderer* instance = tools::ThumbnailRenderer::create(64, &whyNot).release();
    EXPECT_NE(instance, nullptr) << "no headless GL context: " << whyNot;
    return instance;
}

TEST(ThumbnailRenderer, DrawsTheModelInTheMiddleOnATransparentBackground) {
    struct Case {
        const char* model;
        // The probe at the centre: the model's own colour, lit.
        int minimumGrey;
    };
    // The white cube, and a chair (a seat with legs under it, so the centre is the seat).
    for (const Case& c : {Case{"cube_001_preview", 120}, Case{"chaise_001_preview", 40}}) {
        SCOPED_TRACE(c.model);
        tools::RgbaImage picture;
        std::string error;
        ASSERT_NE(renderer(), nullptr);
        ASSERT_TRUE(renderer()->render(kData + "/Database/Models/" + std::string(c.model) + ".mod", kData,
                                       picture, &error))
            << error;
        ASSERT_EQ(picture.width, 64);
        ASSERT_EQ(picture.height, 64);
        const uint8_t* centre = picture.at(32, 32);
        EXPECT_EQ(centre[3], 255);
        EXPECT_GE((centre[0] + centre[1] + centre[2]) / 3, c.minimumGrey);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}})
            EXPECT_EQ(picture.at(x, y)[3], 0) << x << "," << y;
    }
}

TEST(ThumbnailRenderer, RefusesAModelItCannotRead) {
    tools::RgbaImage picture;
    std::string error;
    ASSERT_NE(renderer(), nullptr);
    EXPECT_FALSE(renderer()->render(kData + "/Database/Models/no_such_model.mod", kData, picture, &error));
    EXPECT_NE(error.find("no_such_model"), std::string::npos) << error;
}

} // namespace
