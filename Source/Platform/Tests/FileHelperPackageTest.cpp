// Project packages written from a folder, and what a failed or interrupted archive write
// leaves behind: the previous package, whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/AtomicFileWriter.h"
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
    // The temporary files of our writes beside the package.
    Names temporaries() const {
        Names out;
        for (const auto& e : fs::directory_iterator(root_)) {
            const std::string name = e.path().filename().string();
            if (platform::AtomicFileWriter::isTemporaryOf(name, "project.vmra")) out.push_back(name);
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

// A save cleans up after an interrupted one, but only what this program creates: files
// the user keeps beside a package, whatever their names, survive it.
TEST_F(FileHelperPackage, SavingRemovesOurLeftoversAndNothingElse) {
    const Names kept = {"project.vmra.backup",
                        "project.vmra.notes1",
                        "project.vmra.Ab3x9Z",
                        ".project.vmra.velmora-tmp-Ab3x9",
                        ".project.vmra.velmora-tmp-Ab3x9Z7",
                        ".other.vmra.velmora-tmp-Ab3x9Z",
                        "project.vmra.velmora-tmp-Ab3x9Z"};
    for (const std::string& name : kept) std::ofstream(root_ + "/" + name) << "the user's " << name;
    std::ofstream(root_ + "/.project.vmra.velmora-tmp-Ab3x9Z") << "left by a killed save";
    write("project.meta", "meta");

    ScopedLogCapture log;
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(log.at(platform::kLogInfo).size(), 1u);
    for (const std::string& name : kept)
        EXPECT_EQ(fileBytes(root_ + "/" + name), "the user's " + name) << name;
}

// Counts the archive writes: each one renames a whole temporary over the package.
struct WriteCounter {
    WriteCounter() {
        count = 0;
        names.clear();
        platform::AtomicFileWriter::setBeforeRenameHook([](const char* temporary) {
            ++count;
            names.push_back(fs::path(temporary).filename().string());
        });
    }
    ~WriteCounter() { platform::AtomicFileWriter::setBeforeRenameHook(nullptr); }
    static inline int count = 0;
    static inline Names names;
};

TEST_F(FileHelperPackage, APackageIsWrittenInOneArchiveWrite) {
    for (int i = 0; i < 200; ++i)
        write("Textures/t" + std::to_string(i) + ".webp", "texture " + std::to_string(i));
    {
        WriteCounter writes;
        ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
        EXPECT_EQ(WriteCounter::count, 1);
        ASSERT_EQ(WriteCounter::names.size(), 1u);
        EXPECT_TRUE(platform::AtomicFileWriter::isTemporaryOf(WriteCounter::names[0], "project.vmra"))
            << WriteCounter::names[0];
    }
    Names listed = names();
    ASSERT_EQ(listed.size(), 201u);
    EXPECT_EQ(listed[0], "mimetype");
    EXPECT_EQ(entry("Textures/t137.webp"), "texture 137");
}

// A package is a new file after every save (the temporary renamed over it), yet it keeps
// the permissions its owner gave it; a new one gets what the umask allows.
TEST_F(FileHelperPackage, SavingKeepsThePackagesPermissions) {
    write("project.meta", "meta");
    const mode_t previousMask = umask(027);
    const bool created = platform::FileHelper::createPackage(archive_, folder_);
    umask(previousMask);
    ASSERT_TRUE(created);
    EXPECT_EQ(fs::status(archive_).permissions(), fs::perms(0640));

    fs::permissions(archive_, fs::perms(0604));
    ASSERT_TRUE(platform::FileHelper::writeFileInArchive(archive_, "project.proto", std::string("scene"),
                                                         true, true));
    EXPECT_EQ(fs::status(archive_).permissions(), fs::perms(0604));
}

// Links below a project folder stay out of its package and out of its copies: a link to
// a private key would otherwise travel with a shared project.
TEST_F(FileHelperPackage, SymbolicLinksAreNeitherPackedNorCopied) {
    const std::string outside = root_ + "/outside";
    fs::create_directories(outside + "/folder");
    std::ofstream(outside + "/id_rsa") << "PRIVATE KEY";
    std::ofstream(outside + "/folder/secret") << "secret";
    write("project.meta", "meta");
    write("Textures/wood.webp", "wood");
    fs::create_symlink(outside + "/id_rsa", folder_ + "/key.webp");
    fs::create_symlink(outside + "/id_rsa", folder_ + "/Textures/key.webp");
    fs::create_symlink(outside + "/folder", folder_ + "/linked");
    fs::create_symlink(outside + "/gone", folder_ + "/dangling");

    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folder_));
    Names listed = names();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Names{"Textures/wood.webp", "mimetype", "project.meta"}));

    const std::string copy = root_ + "/copy";
    ASSERT_TRUE(platform::FileHelper::copyDirectory(folder_, copy));
    Names copied;
    for (const auto& e : fs::recursive_directory_iterator(copy))
        copied.push_back(fs::relative(e.path(), copy).string());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (Names{"Textures", "Textures/wood.webp", "project.meta"}));
}

// Two saves of one project: the same entries with contents that tell the saves apart.
struct Save {
    char tag;
    std::map<std::string, std::string> entries;
};

Save makeSave(char tag) {
    Save save{tag, {}};
    const char* names[] = {"project.meta",    "project.proto",   "Plans/plan.webp",
                           "Textures/a.webp", "Textures/b.webp", "Textures/c.webp"};
    uint32_t x = static_cast<uint32_t>(tag);
    for (const char* name : names) {
        std::string bytes = std::string(1, tag) + ":" + name + ":";
        // Mostly incompressible, so that writing takes a while and a kill can land in it.
        bytes.resize((tag == 'A' ? 96 : 160) << 10);
        for (size_t i = 8; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
        save.entries[name] = bytes;
    }
    return save;
}

// Kills a process that saves the same package over and over, alternating two saves, at
// a random moment, many times; after every kill the package must hold one save whole.
TEST_F(FileHelperPackage, KilledSavesLeaveOneWholeSave) {
    const Save saves[] = {makeSave('A'), makeSave('B')};
    const std::string folders[] = {root_ + "/A", root_ + "/B"};
    for (int s = 0; s < 2; ++s)
        for (const auto& [name, bytes] : saves[s].entries) {
            fs::create_directories(fs::path(folders[s] + "/" + name).parent_path());
            std::ofstream(folders[s] + "/" + name, std::ios::binary) << bytes;
        }
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folders[0]));

    const char* configured = std::getenv("VELMORA_KILL_ROUNDS");
    const int rounds = configured ? std::atoi(configured) : 50;
    std::mt19937 random(20240611u);
    int mixed = 0;
    int seen[2] = {0, 0};
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ScopedLogCapture quiet;
            for (int i = 1;; ++i) platform::FileHelper::createPackage(archive_, folders[i % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 120000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // Which save is on disk, every entry compared; anything else counts as mixed.
        platform::FileHelper::ArchiveReader reader;
        std::string meta;
        int which = -1;
        if (reader.open(archive_, true) && reader.read("project.meta", meta, true) && !meta.empty())
            which = meta[0] == 'A' ? 0 : 1;
        bool whole = which >= 0 && reader.names().size() == saves[which].entries.size() + 1;
        for (const auto& [name, bytes] : which >= 0 ? saves[which].entries : saves[0].entries) {
            std::string got;
            whole = whole && reader.read(name, got, true) && got == bytes;
        }
        if (whole)
            ++seen[which];
        else
            ++mixed;
    }
    std::printf("%d of %d killed saves left a mixed or unreadable package (%d held save A, %d save B)\n",
                mixed, rounds, seen[0], seen[1]);
    EXPECT_EQ(mixed, 0);

    // What the last kill left behind goes with the next save.
    ScopedLogCapture log;
    ASSERT_TRUE(platform::FileHelper::createPackage(archive_, folders[0]));
    EXPECT_TRUE(temporaries().empty());
}

} // namespace
