// Project packages written from a folder, and what a failed or interrupted archive write
// leaves behind: the previous package, whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

using platform::kLogError;
using platform::ScopedLogCapture;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

class FileHelperPackage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        root_ = temp_.path();
        archive_ = root_ + "/project.vmra";
        folder_ = root_ + "/project";
        fs::create_directory(folder_);
    }
    void write(const std::string& relative, const std::string& text) const {
        const fs::path path = fs::path(folder_) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    Names names() const {
        Names out;
        EXPECT_TRUE(platform::FileHelper::listFilesInArchive(archive_, out));
        return out;
    }
    std::string entry(const std::string& name) const {
        std::string out;
        EXPECT_TRUE(platform::FileHelper::readFileFromArchive(archive_, name, out, true)) << name;
        return out;
    }
    // Compression method and uncompressed size of an entry, as libzip reads them back.
    std::pair<int, uint64_t> method(const std::string& name) const {
        int error = 0;
        zip_t* za = zip_open(archive_.c_str(), ZIP_RDONLY, &error);
        if (!za) return {-1, 0};
        zip_stat_t stat;
        zip_stat_init(&stat);
        std::pair<int, uint64_t> result{-1, 0};
        if (zip_stat(za, name.c_str(), 0, &stat) == 0) result = {stat.comp_method, stat.size};
        zip_discard(za);
        return result;
    }
    std::string fileBytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Files beside the package whose names start with the package's name and a dot.
    Names temporaries() const {
        Names out;
        for (const auto& e : fs::directory_iterator(root_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("project.vmra.", 0) == 0) out.push_back(name);
        }
        return out;
    }

    velmora_test::TempFolder temp_;
    std::string root_;
    std::string archive_;
    std::string folder_;
};

TEST_F(FileHelperPackage, MimetypeComesFirstStoredAndTheFilesDeflated) {
    write("a/b.txt", "the text of b, the text of b, the text of b");
    write("sub/mimetype", "must not be added");
    ScopedLogCapture log;
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
    EXPECT_TRUE(log.entries.empty());

    EXPECT_EQ(names(), (Names{"mimetype", "a/b.txt"}));
    EXPECT_EQ(entry("mimetype"), "application/vmra");
    EXPECT_EQ(method("mimetype"), std::make_pair(int(ZIP_CM_STORE), uint64_t(16)));
    EXPECT_EQ(method("a/b.txt").first, ZIP_CM_DEFLATE);
    EXPECT_EQ(entry("a/b.txt"), "the text of b, the text of b, the text of b");

    // What a reader that sniffs the type sees: the first local header names "mimetype"
    // (offset 30), stores it (method 0 at offset 8) and its bytes follow at offset 38.
    const std::string head = fileBytes(archive_).substr(0, 54);
    ASSERT_EQ(head.size(), 54u);
    EXPECT_EQ(head.substr(0, 4), std::string("PK\3\4", 4));
    EXPECT_EQ(head[8], 0);
    EXPECT_EQ(head[28], 0); // no extra field before the data
    EXPECT_EQ(head.substr(30, 8), "mimetype");
    EXPECT_EQ(head.substr(38, 16), "application/vmra");
}

TEST_F(FileHelperPackage, EmptyFolderGivesTheMimetypeAlone) {
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
    EXPECT_EQ(names(), Names{"mimetype"});
}

TEST_F(FileHelperPackage, EmptyFileBecomesAnEmptyEntry) {
    write("project.proto.bmp", "");
    write("project.meta", "m");
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
    EXPECT_EQ(method("project.proto.bmp").second, 0u);
    EXPECT_EQ(entry("project.meta"), "m");
}

TEST_F(FileHelperPackage, AddFolderSkipsByLastPathComponent) {
    write("skip.me", "");
    write("deep/skip.me", "");
    write("deep/skip.me.not", "kept");
    write("skip.me.dir/file", "kept too");
    ASSERT_TRUE(platform::FileHelper::addFolderToArchive(archive_, folder_, {"skip.me"}));
    Names listed = names();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Names{"deep/skip.me.not", "skip.me.dir/file"}));
}

// Keeps a limit on the size of the files this process writes while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }

private:
    rlimit previous_{};
};

// A texture larger than the file-size limit the tests below set.
std::string bigTexture() {
    std::string bytes(3 << 20, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24); // incompressible
    return bytes;
}

TEST_F(FileHelperPackage, FailedWriteLeavesThePreviousPackageReadable) {
    write("project.meta", "meta");
    write("project.proto", "scene");
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
    const std::string before = fileBytes(archive_);

    const std::string texture = bigTexture();
    bool written = true;
    {
        // Writes past 1 MiB now fail with EFBIG (the signal that would kill us is ignored).
        struct sigaction ignore {
        }, previous{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        FileSizeLimit limit(1 << 20);
        ScopedLogCapture log;
        written =
            platform::FileHelper::writeFileInArchive(archive_, "Textures/wood.webp", texture, true, true);
        sigaction(SIGXFSZ, &previous, nullptr);
        ASSERT_EQ(log.at(kLogError).size(), 1u);
        EXPECT_EQ(log.entries[0].text.rfind("Can't close zip archive '" + archive_ + "' - ", 0), 0u);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(archive_), before);
    Names listed = names();
    std::sort(listed.begin() + 1, listed.end());
    EXPECT_EQ(listed, (Names{"mimetype", "project.meta", "project.proto"}));
    EXPECT_EQ(entry("project.proto"), "scene");
    EXPECT_TRUE(temporaries().empty());
}

// A process killed in the middle of a write: the package stays whole, and the
// temporary file it leaves is removed by the next write.
TEST_F(FileHelperPackage, KilledWriterLeavesThePackageWholeAndItsLeftoverIsCleanedUp) {
    write("project.meta", "meta");
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
    const std::string before = fileBytes(archive_);
    const std::string texture = bigTexture();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed by SIGXFSZ once the temporary file passes 1 MiB; no core file.
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(SIGXFSZ, SIG_DFL);
        FileSizeLimit limit(1 << 20);
        platform::FileHelper::writeFileInArchive(archive_, "Textures/wood.webp", texture, false, false);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was expected to die during the write";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(fileBytes(archive_), before);
    EXPECT_EQ(names(), (Names{"mimetype", "project.meta"}));
    ASSERT_EQ(temporaries().size(), 1u);

    ScopedLogCapture log;
    ASSERT_TRUE(platform::FileHelper::writeFileInArchive(archive_, "project.proto", std::string("scene"),
                                                         true, true));
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(log.at(platform::kLogInfo).size(), 1u); // the removal is reported
    EXPECT_EQ(names(), (Names{"mimetype", "project.meta", "project.proto"}));
}

TEST_F(FileHelperPackage, OnlyTheArchivesOwnTemporariesAreRemoved) {
    const Names kept = {"project.vmra.bak", "project.vmra.abc12", "project.vmra.abc1234",
                        "project.vmra.ab-123", "other.vmra.abc123"};
    for (const std::string& name : kept) std::ofstream(root_ + "/" + name) << "x";
    std::ofstream(root_ + "/project.vmra.Ab3x9Z") << "x";
    EXPECT_EQ(platform::FileHelper::removeStaleArchiveTemporaries(archive_), 1);
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(root_ + "/" + name)) << name;
}

} // namespace
