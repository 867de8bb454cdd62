// Project packages: writing one of four entries with a 5 MB texture, writing a package
// of 201 entries from a folder, and reading entries back, one archive opening per entry
// or one for them all, against loading the whole package file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/FileHelper.h"

namespace package_bench {

namespace {

using platform::FileHelper;

std::string noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}

// A scratch folder with the entries of a typical package, removed at the end.
struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // No fallback folder: the fixture removes its folder with everything in it.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        package = folder + "/bench.vmra";
        meta = std::string(2000, 'm');
        scene = noise(400 << 10, 1).substr(0, 200 << 10) + std::string(200 << 10, 's'); // half compressible
        texture = noise(5 << 20, 2); // compressed pictures do not deflate
    }
    ~Fixture() { FileHelper::deletePath(folder); }

    // The four entries, one writeFileInArchive each, as the projects code saves a project.
    bool write() const {
        FileHelper::deleteFile(package);
        return FileHelper::writeFileInArchive(package, "mimetype", std::string("application/vmra"), false,
                                              true) &&
               FileHelper::writeFileInArchive(package, "project.meta", meta, true, true) &&
               FileHelper::writeFileInArchive(package, "Textures/wood.webp", texture, true, true) &&
               FileHelper::writeFileInArchive(package, "project.proto", scene, true, true);
    }

    std::string folder, package, meta, scene, texture;
};

void BM_WritePackage4EntriesWith5MBTexture(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        if (!f.write()) state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * int64_t(f.meta.size() + f.scene.size() + f.texture.size()));
}
BENCHMARK(BM_WritePackage4EntriesWith5MBTexture)->Unit(benchmark::kMillisecond);

void BM_ReadOneSmallEntry(benchmark::State& state) {
    Fixture f;
    f.write();
    for (auto _ : state) {
        std::string out;
        if (!FileHelper::readFileFromArchive(f.package, "project.meta", out, true))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ReadOneSmallEntry)->Unit(benchmark::kMillisecond);

void BM_ReadTextureEntry(benchmark::State& state) {
    Fixture f;
    f.write();
    for (auto _ : state) {
        std::string out;
        if (!FileHelper::readFileFromArchive(f.package, "Textures/wood.webp", out, true))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ReadTextureEntry)->Unit(benchmark::kMillisecond);

// The floor of every entry read: the package file loaded whole.
void BM_LoadWholePackageFile(benchmark::State& state) {
    Fixture f;
    f.write();
    for (auto _ : state) {
        std::string out;
        if (!FileHelper::loadFile(f.package, out)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_LoadWholePackageFile)->Unit(benchmark::kMillisecond);

// A project folder of 201 files (a scene, its meta data and 199 small textures) written
// as one package, as the conversion of an unpacked project does.
void BM_CreatePackageOf201Entries(benchmark::State& state) {
    Fixture f;
    const std::string project = f.folder + "/project";
    std::filesystem::create_directories(project + "/Textures");
    std::ofstream(project + "/project.meta", std::ios::binary) << f.meta;
    std::ofstream(project + "/project.proto", std::ios::binary) << f.scene;
    for (int i = 0; i < 199; ++i)
        std::ofstream(project + "/Textures/t" + std::to_string(i) + ".webp", std::ios::binary)
            << noise(8 << 10, uint32_t(i + 10));
    for (auto _ : state) {
        FileHelper::deleteFile(f.package);
        if (!FileHelper::createPackage(f.package, project)) state.SkipWithError("createPackage failed");
    }
}
BENCHMARK(BM_CreatePackageOf201Entries)->Unit(benchmark::kMillisecond);

// A package of 200,000 small entries, written in one pass with libzip.
std::string hugePackage(const Fixture& f) {
    const std::string path = f.folder + "/huge.vmra";
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const char kBytes[] = "entry";
    for (int i = 0; za && i < 200000; ++i) {
        zip_source_t* source = zip_source_buffer(za, kBytes, sizeof kBytes - 1, 0);
        if (zip_file_add(za, ("e/" + std::to_string(i)).c_str(), source, 0) < 0) zip_source_free(source);
    }
    if (za && zip_close(za) != 0) zip_discard(za);
    return path;
}

// 100 entries of a 200,000-entry package, each read on its own (the archive opened per entry).
void BM_Read100EntriesOneByOneFromA200000EntryPackage(benchmark::State& state) {
    Fixture f;
    const std::string package = hugePackage(f);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            std::string out;
            if (!FileHelper::readFileFromArchive(package, "e/" + std::to_string(i * 1999), out, true))
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(out);
        }
    }
}
BENCHMARK(BM_Read100EntriesOneByOneFromA200000EntryPackage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same 100 entries through one reader, as a project load reads its entries.
void BM_Read100EntriesThroughOneReaderFromA200000EntryPackage(benchmark::State& state) {
    Fixture f;
    const std::string package = hugePackage(f);
    for (auto _ : state) {
        FileHelper::ArchiveReader reader;
        if (!reader.open(package, true)) state.SkipWithError("open failed");
        for (int i = 0; i < 100; ++i) {
            std::string out;
            if (!reader.read("e/" + std::to_string(i * 1999), out, true)) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(out);
        }
    }
}
BENCHMARK(BM_Read100EntriesThroughOneReaderFromA200000EntryPackage)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace package_bench
