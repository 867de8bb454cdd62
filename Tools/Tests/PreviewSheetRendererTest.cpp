// The contact sheet's pictures drawn through the object preview scene on headless GL
// (llvmpipe in CI): each model in the middle of the preview's grey, the same picture
// whatever was drawn before, the pictures tiled as they are, and a model that cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Tests/PreviewTestSupport.h"
#include "Thumbnailer/ContactSheet.h"

namespace {

using tools_test::kPreviewSize;

// Draws shipped previews through the process-wide renderer and examines the pixels that come back.
// The fixture's draw method turns a model's stem into a picture, and the first test checks each
// picture by itself, then against a second drawing, then as a tile of the contact sheet. Both
// tests assert that the renderer exists before they use it, because the calls after that
// dereference it.
class PreviewSheetRenderer : public tools_test::ShippedDataGL {
protected:
    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. After a
    // failed render the picture is still returned, and the caller's assertions on its size stop
    // the test.
    tools::RgbaImage draw(const std::string& stem) {
        tools::RgbaImage picture;
        std::string error;
        EXPECT_TRUE(tools_test::previewRenderer()->render(resource("Database/Models/" + stem + ".mod"),
                                                          picture, &error))
            << error;
        return picture;
    }
};

bool isGrey(const uint8_t* p) {
    return p[0] == 245 && p[1] == 245 && p[2] == 245 && p[3] == 255;
}

TEST_F(PreviewSheetRenderer, DrawsEachModelCentredOnThePreviewGreyAndTilesThePictures) {
    ASSERT_NE(tools_test::previewRenderer(), nullptr);
    const std::vector<std::string> stems = {"chaise_001_preview", "cube_001_preview"};
    std::vector<tools::RgbaImage> pictures;
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        const tools::RgbaImage picture = draw(stem);
        ASSERT_EQ(picture.width, kPreviewSize);
        ASSERT_EQ(picture.height, kPreviewSize);
        // Grey corners together with a middle pixel that is not grey, at (32, 32) of 64 x 64, show
        // a model that is in view and leaves a margin.
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {kPreviewSize - 1, 0},
                                   {0, kPreviewSize - 1},
                                   {kPreviewSize - 1, kPreviewSize - 1}})
            EXPECT_TRUE(isGrey(picture.at(x, y))) << x << "," << y;
        EXPECT_FALSE(isGrey(picture.at(kPreviewSize / 2, kPreviewSize / 2)));
        EXPECT_FALSE(picture.hasAlpha());
        pictures.push_back(picture);
    }
    // Drawn again after another model: the same picture.
    EXPECT_EQ(draw(stems[0]).pixels, pictures[0].pixels);

    const tools::RgbaImage sheet = tools::contactSheet(pictures, 2, kPreviewSize);
    ASSERT_EQ(sheet.width, 2 * kPreviewSize);
    ASSERT_EQ(sheet.height, kPreviewSize);
    // Differences are counted so that a bad sheet gives one failure and not up to 32,768. A
    // channel may be off by 1, and the second picture starts at x = 64.
    int differing = 0;
    for (int y = 0; y < kPreviewSize; ++y)
        for (int x = 0; x < kPreviewSize; ++x)
            for (int c = 0; c < 4; ++c) {
                differing += std::abs(sheet.at(x, y)[c] - pictures[0].at(x, y)[c]) > 1;
                differing += std::abs(sheet.at(kPreviewSize + x, y)[c] - pictures[1].at(x, y)[c]) > 1;
            }
    EXPECT_EQ(differing, 0);
}

TEST_F(PreviewSheetRenderer, RefusesAModelItCannotRead) {
    ASSERT_NE(tools_test::previewRenderer(), nullptr);
    tools::RgbaImage picture;
    std::string error;
    EXPECT_FALSE(tools_test::previewRenderer()->render(resource("Database/Models/no_such_model.mod"), picture,
                                                       &error));
    // The message has to name the model, so whoever reads it can tell which file was at fault.
    EXPECT_NE(error.find("no_such_model"), std::string::npos) << error;
}

} // namespace
