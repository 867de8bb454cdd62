// Fuzzes reading a project package: listing its entries, looking them up and reading
// them, with and without logging, and turning each entry name into a path through the
// containment check. The first byte picks the input:
//  - odd: the rest is the package file itself;
//  - even: the rest is a list of (offset, byte) pairs written over a valid package with
//    a stored and a deflated entry, which reaches deep into the archive quickly.
// Every entry is read a second time through one ArchiveReader, which must agree.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"

namespace {

struct Scratch {
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-fuzz-package-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        template_ = folder + "/template.vmra";
        package = folder + "/package.vmra";
        platform::FileHelper::mkPath(folder + "/root");
        const std::string text(300, 't');
        platform::FileHelper::writeFileInArchive(template_, "mimetype", std::string("application/vmra"),
                                                 false, false);
        platform::FileHelper::writeFileInArchive(template_, "Textures/wood.webp", text, true, false);
        platform::FileHelper::loadFile(template_, templateBytes);
    }
    ~Scratch() { platform::FileHelper::deletePath(folder); }

    std::string folder;
    std::string template_;
    std::string package;
    std::string templateBytes;
};

Scratch* g_scratch = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::ScopedLogCapture quiet;
    static Scratch scratch;
    g_scratch = &scratch;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    platform::ScopedLogCapture quiet;
    std::string bytes;
    if (data[0] & 1) {
        bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    } else {
        bytes = g_scratch->templateBytes;
        for (size_t i = 1; i + 2 < size && !bytes.empty(); i += 3)
            bytes[(data[i] | data[i + 1] << 8) % bytes.size()] = static_cast<char>(data[i + 2]);
    }
    std::ofstream(g_scratch->package, std::ios::binary | std::ios::trunc) << bytes;

    // One reader for the whole archive must agree with the per-call reads below.
    platform::FileHelper::ArchiveReader reader;
    const bool opened = reader.open(g_scratch->package, true);
    std::vector<std::string> names;
    if (platform::FileHelper::listFilesInArchive(g_scratch->package, names) != opened) std::abort();
    if (opened && reader.names() != names) std::abort();
    names.push_back("mimetype");
    const std::string root = g_scratch->folder + "/root";
    for (size_t i = 0; i < names.size() && i < 16; ++i) {
        std::string out = "x";
        const bool exists = platform::FileHelper::fileExistInArchive(g_scratch->package, names[i]);
        const bool read =
            platform::FileHelper::readFileFromArchive(g_scratch->package, names[i], out, i % 2 == 0);
        if (!read && out != "x") std::abort(); // a failed read hands back nothing
        if (read && !exists) std::abort();
        if (read && out.size() - 1 > platform::FileHelper::kMaxArchiveEntrySize) std::abort();
        std::string again;
        if (reader.read(names[i], again, false) != read || (read && "x" + again != out)) std::abort();
        if (const auto path = platform::containedPath(root, names[i])) {
            if (path->compare(0, root.size() + 1, root + "/") != 0) std::abort();
            if (path->find("/../") != std::string::npos || path->ends_with("/..")) std::abort();
        }
    }
    return 0;
}
