// A project as the screens read it, over a fake: the date as the list writes it, the
// thumbnail of a package or the blank square, and the main-thread rule, which the static
// thumbnail read alone is exempt from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageEncoder.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using bindings::Project;
using bindings::testing::FakeProject;

TEST(Project, TheDateIsWholeSecondsInTheLanguageAndTheLocalZone) {
    struct Case {
        const char* zone;
        std::uint64_t milliseconds;
        const char* language;
        const char* expected;
    };
    for (const Case& c : {
             Case{"UTC", 1'000'999, "en", "01 Jan 00:16:40"},
             // Whole seconds: 999 ms is still the first second, not the next one.
             Case{"UTC", 999, "en", "01 Jan 00:00:00"},
             Case{"UTC", 0, "fr", "01 janv. 00:00:00"},
             Case{"Asia/Tokyo", 1'000'999, "en", "01 Jan 09:16:40"},
             Case{"UTC", 1'700'000'000'000, "en", "14 Nov 22:13:20"},
         }) {
        velmora_test::ScopedEnvironment environment;
        environment.set("TZ", c.zone);
        std::shared_ptr<FakeProject> fake = FakeProject::make("u", "Kitchen");
        fake->modificationDate = c.milliseconds;
        fake->dateLanguage = c.language;
        EXPECT_EQ(fake->project().getFormattedLastModificationDate(), c.expected)
            << c.zone << " " << c.language;
    }
}

class ProjectThumbnail : public ::testing::Test {
protected:
    // A package holding `entry` as its thumbnail entry.
    std::string package(const std::string& name, const std::string& entry) {
        const std::string path = folder / name;
        EXPECT_TRUE(platform::FileHelper::writeFileInArchive(path, "mimetype",
                                                             std::string("application/vmra"), false, false));
        if (!entry.empty()) {
            EXPECT_TRUE(
                platform::FileHelper::writeFileInArchive(path, "project.proto.bmp", entry, true, false));
        }
        return path;
    }
    static std::string png(int width, int height) {
        platform::Image picture(width, height, platform::ImageLayout::kRGBA, platform::Image::kZeroed);
        std::vector<std::uint8_t> bytes;
        platform::ImageEncoder::encodePng(picture, bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    static bool isBlank(const platform::Image& image) {
        if (image.width() != Project::kBlankThumbnailSide || image.height() != Project::kBlankThumbnailSide)
            return false;
        for (std::size_t i = 0; i < image.byteSize(); ++i)
            if (image.data()[i] != 0xFF) return false;
        return true;
    }

    velmora_test::TempFolder folder;
};

TEST_F(ProjectThumbnail, ThePackagesPictureOrTheWhiteSquare) {
    const platform::Image picture = Project::getThumbnailImage(package("a.vmra", png(8, 5)));
    EXPECT_EQ(picture.width(), 8);
    EXPECT_EQ(picture.height(), 5);

    ASSERT_TRUE(platform::FileHelper::saveFile(folder / "text.vmra", std::string("not a package at all")));
    for (const std::string& path : {folder / "text.vmra", folder / "missing.vmra", std::string(),
                                    package("none.vmra", ""), package("bad.vmra", "not a picture")})
        EXPECT_TRUE(isBlank(Project::getThumbnailImage(path))) << path;

    // A project's own thumbnail reads its package.
    std::shared_ptr<FakeProject> fake = FakeProject::make("u", "Kitchen");
    fake->packagePath = package("Kitchen.vmra", png(4, 4));
    EXPECT_EQ(fake->project().getThumbnailImage().width(), 4);
}

// A project is the main thread's: asked from another thread it answers nothing and the
// check logs; the static thumbnail read is asked from workers and logs nothing.
TEST_F(ProjectThumbnail, OnlyTheStaticReadMayRunOnAnotherThread) {
    std::shared_ptr<FakeProject> fake = FakeProject::make("u", "Kitchen");
    fake->packagePath = package("Kitchen.vmra", png(4, 4));
    const Project project = fake->project();

    platform::ScopedLogCapture capture;
    std::string name = "unset";
    int width = 0;
    std::thread worker([&]() {
        width = Project::getThumbnailImage(fake->packagePath).width();
        // The image is read first: a check failing above would have logged already.
        name = project.getName();
    });
    worker.join();
    EXPECT_EQ(width, 4);
    EXPECT_EQ(name, "");
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0].level, platform::kLogAssert);
    EXPECT_EQ(project.getName(), "Kitchen");
}

TEST(Project, EachGallerySetterWritesAtOnce) {
    std::shared_ptr<FakeProject> fake = FakeProject::make("u", "Kitchen");
    Project project = fake->project();
    project.setGalleryId("g");
    project.setGalleryOriginalProjectId("o");
    project.setGalleryOwnerId("w");
    project.setGalleryCreatorId("c");
    EXPECT_EQ(fake->metaDataWrites, 4);
    EXPECT_EQ(project.getGalleryId() + project.getGalleryOriginalProjectId() + project.getGalleryOwnerId() +
                  project.getGalleryCreatorId(),
              "gowc");
}

} // namespace
