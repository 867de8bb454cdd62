#pragma once
// The package writer's world: the editor's scene manager with one site (the loaded scene
// whose state the writer stores) beside the projects world, and readers of the archives
// the writer makes.

#include <zip.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/Tests/Support/EditingHarness.h"

namespace project_test {

class PackageWorld : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world = std::make_unique<ProjectsWorld>();
    }
    void TearDown() override {
        core::Project::setPackageFault({});
        world.reset();
        EditingHarness::TearDown();
    }

    std::unique_ptr<ProjectsWorld> world;
};

// One entry as libzip lists it.
struct ArchiveEntry {
    std::string name;
    std::uint16_t method = 0;
    std::string bytes;
};

// Every entry in index order, read whole; empty when the archive does not open with
// libzip's consistency check or an entry does not read.
inline std::vector<ArchiveEntry> archiveEntries(const std::string& path) {
    std::vector<ArchiveEntry> entries;
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (za == nullptr) return entries;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            zip_discard(za);
            return {};
        }
        ArchiveEntry entry{stat.name, stat.comp_method, std::string(stat.size, '\0')};
        zip_file_t* file = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t n = file != nullptr ? zip_fread(file, entry.bytes.data(), stat.size) : -1;
        char extra = 0;
        const bool whole =
            file != nullptr && n == static_cast<zip_int64_t>(stat.size) && zip_fread(file, &extra, 1) == 0;
        const bool closed = file == nullptr || zip_fclose(file) == 0;
        if (!whole || !closed) {
            zip_discard(za);
            return {};
        }
        entries.push_back(std::move(entry));
    }
    zip_discard(za);
    return entries;
}

inline std::vector<std::string> entryNames(const std::vector<ArchiveEntry>& entries) {
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : entries) names.push_back(entry.name);
    return names;
}

} // namespace project_test
