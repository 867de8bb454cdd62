// What opening does to the package: older layouts brought up to date (loose and legacy
// images, their materials) and the loaded project tidied (lone control points, an unused
// plan image, unused materials and their textures).
#include "Core/Application/Tests/ProjectLoadingTestSupport.h"

namespace application_test {
namespace {

// ---- Bringing the package up to date ----

TEST_F(ProjectLoading, LooseWebpImagesMoveUnderPlansOrTextures) {
    // A loose "plan.webp" goes to Plans/ and another loose .webp to Textures/, while entries
    // already inside a folder keep their place. "Plans/plan.webp.keep" sits where the moved plan
    // lands and shares the start of its name, so the move must neither overwrite nor drop it.
    for (const char* entry : {"plan.webp", "wood.webp", "Plans/plan.webp.keep", "Textures/stone.webp",
                              "Plans/sketch.webp", "photo.old.png"})
        writeEntry(entry, pictureBytes("webp"));
    app->upgradeProjectPackage(*project);
    // The whole listing is compared, so a copy left at the root would fail this as surely as a
    // lost entry.
    EXPECT_EQ(packageEntries(), (Lines{"Plans/plan.webp", "Plans/plan.webp.keep", "Plans/sketch.webp",
                                       "Textures/stone.webp", "Textures/wood.webp", "photo.old.png"}));
}

TEST_F(ProjectLoading, LegacyImagesBecomeWebpWithTheirMaterials) {
    writeEntry("wood.png", pictureBytes("png"));
    // The same image fills the first and third texture slots with an empty slot between them. The
    // upgrade has to rename both uses and keep the empty slot in place, or the later textures
    // would shift.
    writeEntry("Materials/wood.mat", materialBytes("wood", {"wood.png", "", "wood.png"}));
    writeEntry("stone.jpg", pictureBytes("jpg"));
    writeEntry("Materials/stone.mat", materialBytes("stone", {"stone.jpg"}));
    // No material names plan.png, yet it is converted, unlike lonely.png below: the plan goes to
    // Plans/ by its name alone.
    writeEntry("plan.png", pictureBytes("png"));
    writeEntry("lonely.png", pictureBytes("png"));    // no material: left alone
    writeEntry("photo.old.png", pictureBytes("png")); // extension "old.png": not a legacy image
    writeEntry("broken.png", "not a picture");        // cannot be decoded: left alone
    writeEntry("Materials/broken.mat", materialBytes("broken", {"broken.png"}));

    app->upgradeProjectPackage(*project);

    // The .webp names are checked at the root too, since a converted image has to land directly in
    // its folder and not stay loose.
    for (const char* gone : {"wood.png", "stone.jpg", "plan.png", "wood.webp", "stone.webp", "plan.webp"})
        EXPECT_FALSE(hasEntry(gone)) << gone;
    for (const char* kept : {"lonely.png", "photo.old.png", "broken.png", "Textures/wood.webp",
                             "Textures/stone.webp", "Plans/plan.webp"})
        EXPECT_TRUE(hasEntry(kept)) << kept;
    EXPECT_EQ(textureNamesOf("Materials/wood.mat"), (Lines{"wood.webp", "", "wood.webp"}));
    EXPECT_EQ(textureNamesOf("Materials/stone.mat"), Lines{"stone.webp"});
    // The material keeps "broken.png" because that image stayed a PNG; a renamed reference would
    // point at an entry that does not exist.
    EXPECT_EQ(textureNamesOf("Materials/broken.mat"), Lines{"broken.png"});
    // The converted entry is a WebP picture of the same size.
    std::string bytes;
    ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "Textures/wood.webp", bytes, false));
    // A WebP file is a RIFF container: bytes 0 to 3 hold "RIFF", 4 to 7 the size, and 8 to 11
    // "WEBP".
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WEBP");
    int width = 0;
    int height = 0;
    int alpha = 0;
    EXPECT_TRUE(platform::ImageFile::loadImage("wood.webp", bytes, width, height, alpha, false));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
}

// The converted plan is lossy WebP at quality 80: the bytes are those of the decoded
// source encoded at 80, and differ at another quality (the gradient makes them differ).
TEST_F(ProjectLoading, ConvertedPicturesAreWebpAtQualityEighty) {
    constexpr int kSide = 32;
    std::vector<std::uint8_t> gradient(4 * kSide * kSide);
    // Red grows by 8 per column and green by 8 per row, both from 0 to 248, while blue jumps from
    // pixel to pixel. Pixel 33 is column 1, row 1: red 8, green 8, blue 33 * 37 = 1221, modulo 256
    // = 197.
    for (int i = 0; i < kSide * kSide; ++i) {
        gradient[4 * i] = static_cast<std::uint8_t>(8 * (i % kSide));
        gradient[4 * i + 1] = static_cast<std::uint8_t>(8 * (i / kSide));
        gradient[4 * i + 2] = static_cast<std::uint8_t>((i * 37) % 256);
        gradient[4 * i + 3] = 255;
    }
    // The output has the side of the source, so encoding does not scale. The same size serves the
    // reference encodings below.
    platform::PixelRendering size;
    size.outputWidth = kSide;
    size.outputHeight = kSide;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(platform::ImageFile::encodeImage(
        {gradient.data(), kSide, kSide, 4 * kSide, platform::ImageLayout::kRGBA}, size, "png", 90, png));
    writeEntry("plan.png", std::string(png.begin(), png.end()));

    app->upgradeProjectPackage(*project);

    std::string converted;
    ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "Plans/plan.webp", converted, false));
    int width = 0;
    int height = 0;
    int alpha = 0;
    // The reference starts from the decoded PNG and not from the gradient, so that it is encoded
    // in the layout the decoder reports, with or without alpha.
    const auto decoded = platform::ImageFile::loadImage(
        std::string(), std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), width, height,
        alpha, false);
    ASSERT_TRUE(decoded);
    // The row length follows from this: 32 * 4 = 128 bytes with alpha, 32 * 3 = 96 without.
    const int bytesPerPixel = alpha != 0 ? 4 : 3;
    const platform::PixelSource source{decoded.get(), width, height, width * bytesPerPixel,
                                       alpha != 0 ? platform::ImageLayout::kRGBA
                                                  : platform::ImageLayout::kRGB};
    // The source only points at the decoded pixels, so `decoded` has to stay alive for as long as
    // this is called.
    const auto encodedAt = [&](int quality) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(platform::ImageFile::encodeImage(source, size, "webp", quality, bytes));
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(converted, encodedAt(80));
    // Without this second comparison the first would prove little, as it would also hold for a
    // picture whose bytes do not depend on the quality.
    EXPECT_NE(converted, encodedAt(95));
}

TEST_F(ProjectLoading, AMaterialThatCannotBeWrittenBackStopsItsImageConversion) {
    writeEntry("wood.png", pictureBytes("png"));
    // An empty material lacks its required name: it neither parses nor serialises again.
    writeEntry("Materials/wood.mat", "");
    platform::ScopedLogCapture capture;
    app->upgradeProjectPackage(*project);
    EXPECT_TRUE(
        capture.contains(platform::kLogError, "Can't save material to file : \"Materials/wood.mat\""));
    // The image stays under its old name and no WebP copy appears, so a failed material leaves the
    // picture in the package exactly once.
    EXPECT_TRUE(hasEntry("wood.png"));
    EXPECT_FALSE(hasEntry("Textures/wood.webp"));
}

// ---- Tidying the loaded project ----

TEST_F(ProjectLoading, AWallRunOfOneNodeGoesWithItsLoneControlPoint) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    app->beginCommandGroup("one node", false);
    // This run is built by hand to hold a single node, far from the wall.
    arch::NodeList* lone = storey().createNodeList();
    lone->addNode(storey().createNode({8.0f, 8.0f}, 0));
    app->endCommandGroup();
    ASSERT_EQ(storey().nodeLists().size(), 2u);
    // Two control points belong to the wall's ends and the third to the lone node.
    ASSERT_EQ(storey().controlPoints().size(), 3u);

    app->cleanLoadedProject(*project);

    // The list, its node and its control point go together: lists fall from 2 to 1 and control
    // points from 3 to 2, while the wall keeps both nodes.
    ASSERT_EQ(storey().nodeLists().size(), 1u);
    EXPECT_EQ(storey().nodeLists()[0]->nodeCount(), 2u);
    EXPECT_EQ(storey().nodes().size(), 2u);
    EXPECT_EQ(storey().controlPoints().size(), 2u);
    frame();
}

TEST_F(ProjectLoading, ThePlanImageGoesWhenTheCurrentStoreyHasNoPlan) {
    writeEntry("Plans/plan.webp", pictureBytes("webp"));
    app->cleanLoadedProject(*project);
    EXPECT_FALSE(hasEntry("Plans/plan.webp"));
}

TEST_F(ProjectLoading, MaterialsNobodyUsesGoWithTheTexturesOnlyTheyUse) {
    arch::NodeList* wall = buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    std::vector<arch::Node*> nodes;
    wall->appendNodes(nodes);
    // From here each name is put in a different place: a wall side, a floor, a room's sides, its
    // slab openings, the surroundings and the favourites. A place the tidying overlooked would
    // cost that material its entry.
    nodes[0]->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->setMaterialWithoutCommand("oak");
    arch::Room* room = buildRoom({{0.0f, 5.0f}, {4.0f, 5.0f}, {4.0f, 8.0f}, {0.0f, 8.0f}});
    room->setFloorMaterialWithoutCommand("tile");
    room->setSideMaterialWithoutCommand("side");
    room->setBottomSlabOpeningsMaterialWithoutCommand("slab");
    site().architecture()->environment()->setMaterialWithoutCommand("grass");
    core::MaterialInformation coloured;
    coloured.id = "brick";
    // The colour becomes part of the material's entry name: 300 is held to 255 (ff), 128.7 becomes
    // 128 (80) and 0 is 00, giving "ff8000". The indexes 3 and 7 give "colpic03" and "contpic07".
    coloured.overlayColor = {300.0f, 128.7f, 0.0f};
    coloured.overlayColorIndexes = {3.0f, 7.0f};
    app->favoriteMaterials.push_back(coloured);
    core::MaterialInformation plain;
    // With no overlay set, the favourite is matched by its bare id, "marble".
    plain.id = "marble";
    app->favoriteMaterials.push_back(plain);

    const std::map<std::string, Lines> materials = {
        {"oak", {"oak.webp"}},
        {"oak_ovcol102030colpic01contpic02", {"oak.webp"}},
        {"tile", {"tile.webp"}},
        {"side", {"side.webp"}},
        {"slab", {"slab.webp"}},
        {"grass", {"grass.webp"}},
        {"brick_ovcolff8000colpic03contpic07", {"brick.webp"}},
        {"marble", {"marble.webp"}},
        {"unused", {"unused.webp", "Database/Textures/wood.webp"}},
    };
    // The two oak materials share oak.webp, so removing the unused variant must not take the
    // texture that plain oak still needs.
    for (const auto& [name, textures] : materials) {
        writeEntry("Materials/" + name + ".mat", materialBytes(name, textures));
        for (const std::string& texture : textures) writeEntry("Textures/" + texture, pictureBytes("webp"));
    }

    app->cleanLoadedProject(*project);

    // Of nine materials two go, the oak variant and "unused"; of nine textures only unused.webp
    // goes. The other texture of "unused", whose name starts with "Database/Textures/", stays
    // although its material is removed.
    EXPECT_EQ(packageEntries(),
              (Lines{"Materials/brick_ovcolff8000colpic03contpic07.mat", "Materials/grass.mat",
                     "Materials/marble.mat", "Materials/oak.mat", "Materials/side.mat", "Materials/slab.mat",
                     "Materials/tile.mat", "Textures/Database/Textures/wood.webp", "Textures/brick.webp",
                     "Textures/grass.webp", "Textures/marble.webp", "Textures/oak.webp", "Textures/side.webp",
                     "Textures/slab.webp", "Textures/tile.webp"}));
}

} // namespace
} // namespace application_test
