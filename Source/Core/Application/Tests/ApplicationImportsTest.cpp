// The application's imports on the editing harness: pictures turned into materials or into
// the plan image of the current storey. The project import entry points, the print image
// and the platform's hooks are in ApplicationImportEntryPointsTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationImportsTestSupport.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Trophies.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using imports_test::decode;
using imports_test::Decoded;
using imports_test::Rgb;
using platform::FileHelper;

// The tests draw pictures in plain colours, pass them to the application's import calls and judge
// the result from the files on disk, the project package, the current storey and the captured log.
// The fixture resolves the texture, material and picture folders once the base has set up;
// writePicture makes the input and decode samples the output at chosen pixels. Colours are
// compared with a tolerance, because an import scales and encodes the picture again. Where
// trophies are checked, the counting object has to exist before the import that is to raise it.
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

// A picture of width x height pixels: `inside` within the rectangle, `outside` elsewhere;
// the format follows the extension.
void writePicture(const std::string& path, int width, int height, const platform::PixelRect& rect, Rgb inside,
                  Rgb outside) {
    // Rows are packed without padding, three bytes per pixel, which has to agree with the stride
    // of width * 3 passed to the save below. The cast comes first so that the whole product is
    // computed in size_t.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The rectangle is half-open on both axes: with x 500 and width 3000, columns 500 to
            // 3499 are inside and column 3500 is outside.
            const bool in = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            const Rgb c = in ? inside : outside;
            // Row-major offset times three channels: in a picture 4 pixels wide, pixel (2, 1)
            // starts at byte (1 * 4 + 2) * 3 = 18.
            uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
        }
    // The output size equals the input size, so the file holds the pixels as drawn and the scaling
    // under test is left to the import.
    platform::PixelRendering same;
    same.outputWidth = width;
    same.outputHeight = height;
    // A fatal assertion in a void helper returns from the helper only. The calling test is marked
    // as failed but runs on, so later failures in it may just follow from this one.
    ASSERT_TRUE(platform::ImageFile::saveImageToFile(
        {pixels.data(), width, height, width * 3, platform::ImageLayout::kRGB}, same, path, 95))
        << path;
}

// The rectangle covers the whole picture, so the second colour is never reached; it is passed only
// to fill the parameter.
void writePlain(const std::string& path, int width, int height, Rgb colour) {
    writePicture(path, width, height, {0, 0, width, height}, colour, colour);
}

// Each channel may differ by up to 39. That absorbs the loss from encoding and scaling, yet keeps
// the pure colours apart, since any two of them differ by 255 in two channels: (250, 12, 3) is
// near red, (200, 0, 0) is not.
bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
}

// A missing folder gives an empty list, so a test for "nothing was written" holds whether or not
// the import created the folder. Subfolders are left out.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting lets the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Points of a 512 x 512 image, two pixels in from each edge (511 - 2 = 509) plus the centre. An
// off-centre or missing crop brings the surrounding colour into the corners first, while the small
// inset avoids blending at the very border.
const std::vector<std::pair<int, int>> kCornersAndCentre{{2, 2}, {509, 2}, {2, 509}, {509, 509}, {256, 256}};
// One texture import raises each of these by one. The keys are looked up exactly as spelled, the
// ligature included, so the file's encoding matters.
const char* const kTextureTrophies[] = {"apprenti_createur",      "chef_dœuvre",        "createur_dans_lame",
                                        "createur_intermediaire", "expert_en_creation", "grands_designers"};

class ApplicationImports : public application_test::ApplicationFixture {
protected:
    // The base goes first because projects and resources come from it. A skip or fatal failure
    // there only returns from the base's SetUp, so it has to be tested here before those pointers
    // are used.
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        texturesFolder = projects->getImportedTexturesPath();
        materialsFolder = projects->getImportedMaterialsPath();
        pictures = resources->isolated.root / "home/Pictures";
        // Only the folder for source pictures is created; the two import folders are merely
        // resolved to paths, and one test starts from the texture folder being absent.
        fs::create_directories(pictures);
    }
    void TearDown() override {
        // Released before the base takes its own objects down, in the reverse order of their
        // creation.
        trophies.reset();
        ApplicationFixture::TearDown();
    }
    // Trophies that count (a signed-in user).
    core::Trophies& countingTrophies() {
        // Each call replaces the previous object, so its counts start afresh and a reference
        // returned by an earlier call is no longer valid.
        trophies = std::make_unique<core::Trophies>(nullptr);
        trophies->load("en");
        // The .invalid top-level domain is reserved and never resolves, so no real server can
        // answer; the user number and token serve only to make the user signed in.
        trophies->sync("https://community.invalid/", 3, "token");
        return *trophies;
    }
    std::string temporary() const { return platform::PlatformSpecifications::getInstance()->getTempPath(); }

    std::string texturesFolder;
    std::string materialsFolder;
    std::string pictures;
    std::unique_ptr<core::Trophies> trophies;
};

struct CropCase {
    const char* name;
    int width;
    int height;
    platform::PixelRect square; // the centred square, drawn green in a red picture
    bool asUrl;
};

TEST_F(ApplicationImports, TextureIsTheCentredSquareAt512WithItsMaterialAndTheSixTrophies) {
    // The squares are the largest that fit, centred: (4000 - 3000) / 2 = 500 columns are cut on
    // each side of the landscape, (400 - 300) / 2 = 50 rows above and below in the portrait. The
    // portrait is also smaller than 512, so it has to be enlarged.
    const CropCase cases[] = {
        {"landscape", 4000, 3000, {500, 0, 3000, 3000}, false},
        {"portrait", 300, 400, {0, 50, 300, 300}, true},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Trophies& counted = countingTrophies();
        // The name has two dots on purpose: the stem ends at the first one, so landscape.photo.jpg
        // must give landscape.webp and landscape.mat.
        const std::string source = pictures + "/" + c.name + ".photo.jpg";
        writePicture(source, c.width, c.height, c.square, kGreen, kRed);
        platform::ScopedLogCapture capture;
        app->importTexture(c.asUrl ? "file://" + source : source, 0.0f);

        EXPECT_TRUE(capture.contains(platform::kLogInfo, "ImportTexture Crop not implemented for native"));
        const std::string texture = texturesFolder + "/" + c.name + ".webp";
        const Decoded image = decode(texture, {}, kCornersAndCentre);
        // A failed load leaves the width at 0 and no samples, and the colour loop below would then
        // pass without checking anything; the assertion prevents that.
        ASSERT_EQ(image.width, 512);
        EXPECT_EQ(image.height, 512);
        for (const Rgb& sample : image.samples)
            EXPECT_TRUE(near(sample, kGreen)) << sample.r << " " << sample.g;

        std::string bytes;
        ASSERT_TRUE(FileHelper::loadFile(materialsFolder + "/" + c.name + ".mat", bytes));
        proto::engine3D::Material material;
        ASSERT_TRUE(material.ParseFromString(bytes));
        EXPECT_EQ(material.name(), c.name);
        // These two assertions guard the index 0 used below, which is out of range on an empty
        // repeated field.
        ASSERT_GT(material.uniforms_size(), 0);
        ASSERT_GT(material.uniforms(0).texture_slots_size(), 0);
        // The material names its texture by file name alone, without the folder.
        EXPECT_EQ(material.uniforms(0).texture_slots(0).texture_name(), std::string(c.name) + ".webp");
        EXPECT_TRUE(material.uniforms(0).texture_slots(0).imported());
        for (const char* trophy : kTextureTrophies) EXPECT_EQ(counted.getTrophyCount(trophy), 1) << trophy;
    }
}

TEST_F(ApplicationImports, AnUndecodablePictureIsLoggedAndLeavesNothing) {
    core::Trophies& counted = countingTrophies();
    const std::string source = pictures + "/broken.jpg";
    // The file exists and has a picture's extension, so the failure has to come from decoding and
    // not from a missing file.
    velmora_test::writeFile(source, "not a picture at all");
    platform::ScopedLogCapture capture;
    app->importTexture(source, 0.0f);

    EXPECT_TRUE(
        capture.contains(platform::kLogError, "ImportTexture error : Cant load image '" + source + "'"));
    EXPECT_TRUE(filesIn(texturesFolder).empty());
    EXPECT_TRUE(filesIn(materialsFolder).empty());
    // The counter is active here, so zero shows that a failed import earns nothing, not that
    // counting was off.
    EXPECT_EQ(counted.getTrophyCount("apprenti_createur"), 0);
    EXPECT_TRUE(app->getImportedMaterials().empty());
}

TEST_F(ApplicationImports, APictureOfTheSameStemReplacesTheTexture) {
    writePlain(pictures + "/a.jpg", 64, 64, kRed);
    writePlain(pictures + "/a.png", 64, 64, kBlue);
    // Both sources have the stem a and so map to a.webp; the blue one is imported last and must
    // win.
    app->importTexture(pictures + "/a.jpg", 0.0f);
    app->importTexture(pictures + "/a.png", 0.0f);

    EXPECT_EQ(filesIn(texturesFolder), std::vector<std::string>{"a.webp"});
    const Decoded image = decode(texturesFolder + "/a.webp", {}, {{256, 256}});
    ASSERT_EQ(image.samples.size(), 1u);
    EXPECT_TRUE(near(image.samples[0], kBlue));
    EXPECT_EQ(filesIn(materialsFolder), std::vector<std::string>{"a.mat"});
}

TEST_F(ApplicationImports, TheOrientationTurnsTheSavedPictureCounterClockwise) {
    // Red on the left, blue on the right: a quarter turn puts the blue half on top.
    const std::string source = pictures + "/turned.png";
    writePicture(source, 64, 64, {0, 0, 32, 64}, kRed, kBlue);
    app->importTexture(source, 90.0f);
    // The same source serves twice, which works because importing a plan from the pictures folder
    // leaves the file in place.
    app->importPlan(source, 4.0f, 4.0f, 90.0f);

    std::string entry;
    ASSERT_TRUE(FileHelper::readFileFromArchive(project->getPath(), "Plans/plan.webp", entry, true));
    // The two points lie in the middle of the upper and lower halves (y 64 and 448 of 512), far
    // from the seam at 256. A clockwise turn would give red first and blue second.
    const struct {
        const char* name;
        Decoded image;
    } saved[] = {{"texture", decode(texturesFolder + "/turned.webp", {}, {{256, 64}, {256, 448}})},
                 {"plan", decode("plan.webp", entry, {{256, 64}, {256, 448}})}};
    for (const auto& s : saved) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.image.samples.size(), 2u);
        EXPECT_TRUE(near(s.image.samples[0], kBlue));
        EXPECT_TRUE(near(s.image.samples[1], kRed));
    }
}

TEST_F(ApplicationImports, ImportedMaterialsListOneRecordPerImageInListingOrder) {
    EXPECT_TRUE(app->getImportedMaterials().empty()); // no folder yet
    // The names are written out of order and hold no picture data, so the records must come from
    // names and extensions alone; notes.txt has to be dropped.
    for (const char* name : {"b.webp", "a.png", "c.jpeg", "notes.txt"})
        velmora_test::writeFile(texturesFolder + "/" + name, "x");

    const std::vector<core::MaterialInformation> records = app->getImportedMaterials();
    ASSERT_EQ(records.size(), 3u);
    const char* const ids[] = {"a", "b", "c"};
    const char* const files[] = {"a.png", "b.webp", "c.jpeg"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ids[i]);
        const core::MaterialInformation& record = records[i];
        EXPECT_EQ(record.id, ids[i]);
        EXPECT_EQ(record.categoryId, "ImportedMaterials");
        // The order field repeats the position in the sorted listing: a.png 0, b.webp 1, c.jpeg 2.
        EXPECT_EQ(record.order, i);
        EXPECT_TRUE(record.imported);
        EXPECT_EQ(record.filePath, texturesFolder + "/" + files[i]);
        // Minus one in every component marks a record without an overlay colour.
        EXPECT_EQ(record.overlayColor, math::Vector3<float>(-1.0f, -1.0f, -1.0f));
        EXPECT_EQ(record.overlayColorIndexes, math::Vector2<float>(-1.0f, -1.0f));
    }
}

// Sets only the fields these tests rely on; the rest keep the defaults of the record.
core::MaterialInformation favorite(const std::string& id, const std::string& filePath,
                                   math::Vector3<float> color) {
    core::MaterialInformation record;
    record.id = id;
    record.imported = true;
    record.filePath = filePath;
    record.overlayColor = color;
    return record;
}

TEST_F(ApplicationImports, RemovingAStemDeletesItsFilesAndEveryFavouriteShowingItsImage) {
    writePlain(pictures + "/a.png", 32, 32, kRed);
    writePlain(pictures + "/b.png", 32, 32, kBlue);
    app->importTexture(pictures + "/a.png", 0.0f);
    app->importTexture(pictures + "/b.png", 0.0f);
    const math::Vector3<float> none(-1.0f, -1.0f, -1.0f);
    // As read from the data file (the image's name), and as added in this session (the
    // catalogue's whole path), with and without a colour.
    app->favoriteMaterials = {
        favorite("a", "a.webp", none),
        favorite("a_ovcol8040ffcolpic03contpic07", texturesFolder + "/a.webp", {128.0f, 64.0f, 255.0f}),
        favorite("b", texturesFolder + "/b.webp", {200.0f, 200.0f, 200.0f}),
    };

    // Favourites are matched by the image they show, not by id: the second one has a longer id and
    // a full path, yet goes together with the first.
    app->deleteImportedTexture("a");

    EXPECT_EQ(filesIn(texturesFolder), std::vector<std::string>{"b.webp"});
    EXPECT_EQ(filesIn(materialsFolder), std::vector<std::string>{"b.mat"});
    ASSERT_EQ(app->favoriteMaterials.size(), 1u);
    EXPECT_EQ(app->favoriteMaterials[0].id, "b");
    // The data file holds what is left.
    app->favoriteMaterials.clear();
    // The list was emptied just before, so what it holds now can only come from the data file. No
    // test line saves it: the removal itself has to.
    app->loadApplicationData();
    ASSERT_EQ(app->favoriteMaterials.size(), 1u);
    EXPECT_EQ(app->favoriteMaterials[0].id, "b");
}

TEST_F(ApplicationImports, RemovingAStemWithoutImageDeletesOnlyItsMaterial) {
    velmora_test::writeFile(materialsFolder + "/c.mat", "x");
    // This stem begins with the removed one, so a match by prefix would wrongly delete it too.
    velmora_test::writeFile(materialsFolder + "/cd.mat", "x");
    app->favoriteMaterials = {favorite("c", "c.webp", {-1.0f, -1.0f, -1.0f})};

    app->deleteImportedTexture("c");

    EXPECT_EQ(filesIn(materialsFolder), std::vector<std::string>{"cd.mat"});
    // No image was deleted, so the favourite stays although its path names c.webp.
    EXPECT_EQ(app->favoriteMaterials.size(), 1u);
}

struct PlanCase {
    const char* name;
    int width;
    int height;
    // The expected imageRatio(): 1 for the picture wider than tall, 0 for the taller one, not the
    // quotient 1600 / 1200.
    float ratio;
};

TEST_F(ApplicationImports, APlanPictureBecomesThePackageEntryAndOnePlanElementInOneUndoStep) {
    const PlanCase cases[] = {{"landscape", 1600, 1200, 1.0f}, {"portrait", 1200, 1600, 0.0f}};
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = pictures + "/" + c.name + ".png";
        writePlain(source, c.width, c.height, kGreen);
        app->importPlan(source, 8.0f, 6.0f, 0.0f);

        std::string entry;
        ASSERT_TRUE(FileHelper::readFileFromArchive(project->getPath(), "Plans/plan.webp", entry, true));
        const Decoded image = decode("plan.webp", entry, {{256, 256}});
        // A plan is stored at 512 x 512 whatever the shape of its source; the proportions live in
        // the element's echelle, here (8, 6).
        EXPECT_EQ(image.width, 512);
        EXPECT_EQ(image.height, 512);
        arch::Plan* plan = storey().plan();
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->typeName(), "core::plan");
        EXPECT_EQ(plan->echelle(), math::Vector2<float>(8.0f, 6.0f));
        EXPECT_EQ(plan->imageRatio(), c.ratio);
        // The import must close the command group it works in, or later commands would be gathered
        // into the same undo step.
        EXPECT_EQ(site().architecture()->commandGroup(), nullptr);
        EXPECT_TRUE(fs::exists(source)); // the user's own file

        // One step: undoing it removes the element and leaves nothing else to undo.
        ASSERT_TRUE(app->isUndoable());
        app->undo();
        EXPECT_EQ(storey().plan(), nullptr);
        EXPECT_FALSE(app->isUndoable());
        // Undo takes back the element but not the package entry, so the image is still there
        // afterwards.
        EXPECT_TRUE(FileHelper::fileExistInArchive(project->getPath(), "Plans/plan.webp"));
    }
}

TEST_F(ApplicationImports, OnlyAPickerCopyOfThePlanPictureIsDeleted) {
    const std::string caches = platform::PlatformSpecifications::getInstance()->getCachesPath();
    const struct {
        const char* name;
        std::string folder;
        bool deleted;
    } cases[] = {{"temporary", temporary(), true}, {"caches", caches, true}, {"pictures", pictures, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name is the same in every case; only the folder decides whether the source is
        // deleted.
        const std::string source = c.folder + "/picked.png";
        writePlain(source, 40, 30, kRed);
        app->importPlan(source, 4.0f, 3.0f, 0.0f);
        EXPECT_NE(storey().plan(), nullptr);
        EXPECT_EQ(fs::exists(source), !c.deleted);
        // Takes the element away again, so that the check for a plan in the next round cannot be
        // met by this one.
        app->undo();
    }
}

TEST_F(ApplicationImports, AFailedPlanWriteKeepsTheSourceAndMakesNoElement) {
    // A folder where the package should be: the archive cannot be written.
    fs::remove(project->getPath());
    // The old package file had to go first, as a folder cannot be created where a file stands. The
    // subfolder keeps the folder from being empty, so a plain remove cannot clear it out of the
    // way.
    fs::create_directories(project->getPath() + "/blocked");
    const std::string source = temporary() + "/picked.png";
    writePlain(source, 40, 30, kRed);
    const std::size_t steps = app->undoStack().children().size();
    platform::ScopedLogCapture capture;
    app->importPlan(source, 4.0f, 3.0f, 0.0f);

    EXPECT_TRUE(
        capture.contains(platform::kLogError, "Cant write 'plan.webp' to '" + project->getPath() + "'"));
    EXPECT_EQ(storey().plan(), nullptr);
    EXPECT_EQ(app->undoStack().children().size(), steps);
    // The source lies in the temporary folder, where a successful import would have deleted it;
    // after a failure it must remain.
    EXPECT_TRUE(fs::exists(source));
}

TEST_F(ApplicationImports, APlanNeedsAnOpenProjectAndADecodablePicture) {
    const std::string source = temporary() + "/picked.png";
    writePlain(source, 40, 30, kRed);
    projects->currentProject.set(nullptr);
    platform::ScopedLogCapture capture;
    app->importPlan(source, 4.0f, 3.0f, 0.0f);
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    EXPECT_EQ(storey().plan(), nullptr);
    EXPECT_TRUE(fs::exists(source));

    projects->currentProject.set(project);
    // Overwrites the good picture under the same path, so with the project open again only the
    // decoding can fail.
    velmora_test::writeFile(source, "not a picture");
    app->importPlan(source, 4.0f, 3.0f, 0.0f);
    EXPECT_TRUE(capture.contains(platform::kLogError, "Cant load file '" + source + "'"));
    EXPECT_EQ(storey().plan(), nullptr);
    EXPECT_TRUE(fs::exists(source));
}

TEST_F(ApplicationImports, BeforeInitialisationAnImportIsOnlyLogged) {
    core::Trophies& counted = countingTrophies();
    const std::size_t known = projects->getProjects().size();
    platform::ScopedLogCapture capture;
    app->importProject("", false, true);
    EXPECT_TRUE(capture.entries.empty());

    app->importProject("/nowhere/House.vmra", true, true);
    app->importDownloadedProject("/nowhere/House.vmra", true, true, "7");
    // One line from each of the two calls: the downloaded variant logs as the plain import does.
    EXPECT_EQ(capture.at(platform::kLogInfo).size(), 2u);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "import project: /nowhere/House.vmra"));
    EXPECT_EQ(counted.getTrophyCount("importateur"), 0);
    EXPECT_EQ(projects->getProjects().size(), known);
}

} // namespace
