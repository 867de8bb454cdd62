// The project thumbnail read is the one operation of the bridge that the projects menu
// runs off the main thread: several workers read the same packages at once while the main
// thread does too, and each gets its picture, or the blank square, without a thread check
// firing. Built over the foundation only, so the thread-sanitizer build makes just this.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageEncoder.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

namespace {

// A package whose thumbnail entry holds a 6 × 4 PNG picture.
std::string writePackage(const velmora_test::TempFolder& folder) {
    platform::Image picture(6, 4, platform::ImageLayout::kRGBA, platform::Image::kZeroed);
    for (std::size_t i = 0; i < picture.byteSize(); i += 4) {
        picture.data()[i] = 200;
        picture.data()[i + 3] = 255;
    }
    std::vector<std::uint8_t> png;
    const std::string path = folder / "Kitchen.vmra";
    if (!platform::ImageEncoder::encodePng(picture, png) ||
        !platform::FileHelper::writeFileInArchive(path, "mimetype", std::string("application/vmra"), false,
                                                  false) ||
        !platform::FileHelper::writeFileInArchive(path, "project.proto.bmp", png.data(), png.size(), true,
                                                  false))
        return std::string();
    return path;
}

TEST(ProjectThumbnail, WorkerThreadsReadThePackagesAtOnceWithoutAThreadCheck) {
    velmora_test::TempFolder folder;
    const std::string package = writePackage(folder);
    ASSERT_FALSE(package.empty());
    const std::string notAPackage = folder / "notes.vmra";
    ASSERT_TRUE(platform::FileHelper::saveFile(notAPackage, std::string("just some text")));

    platform::ScopedLogCapture capture;
    std::atomic<int> pictures{0};
    std::atomic<int> blanks{0};
    std::atomic<int> wrong{0};
    auto readBoth = [&]() {
        for (int round = 0; round < 20; ++round) {
            const platform::Image picture = bindings::Project::getThumbnailImage(package);
            const platform::Image blank = bindings::Project::getThumbnailImage(notAPackage);
            if (picture.width() == 6 && picture.height() == 4 && picture.data()[0] == 200)
                ++pictures;
            else
                ++wrong;
            if (blank.width() == bindings::Project::kBlankThumbnailSide && blank.data()[0] == 0xFF)
                ++blanks;
            else
                ++wrong;
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) workers.emplace_back(readBoth);
    readBoth();
    for (std::thread& worker : workers) worker.join();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(pictures.load(), 100);
    EXPECT_EQ(blanks.load(), 100);
    // Not a single line: no thread check, and a package without a thumbnail is ordinary.
    for (const platform::LogEntry& entry : capture.entries) ADD_FAILURE() << entry.text;
}

} // namespace
