// The model-service material preparation on the export of a large house: a generated
// material file of 100 materials (rewritten in place for its alpha textures) or 150
// (reduced to 83 and flat colours, with every "usemtl" line of the OBJ file rewritten),
// beside an OBJ file of a one-storey grid house of 10 × 10, 20 × 20 or 30 × 30 cells. Each
// cell holds what the exporter writes for it: two walls of six faces, a floor and a
// ceiling, a door of five parts and a table of three, 8 vertices and 12 triangles a part.
// The counters give the OBJ's size, to read the growth of the time (real time: the files
// are read, written and flushed to the disk) with its lines.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/Export/SketchFabUploader.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Utilities/StringHelper.h"

namespace sketch_fab_uploader_bench {

namespace {

using utilities::SketchFabUploader;
using utilities::StringHelper;

constexpr int kPartsPerCell = 2 * 6 + 2 + 5 + 3;

// The name of material i of n: tagged walls and rooms, an alpha texture, textured
// materials (some sharing a texture), and plain colours.
std::string materialName(int i) {
    if (i % 10 == 0) return StringHelper::format("wall%d_Wall_Entity_Material", i);
    if (i % 10 == 1) return StringHelper::format("room%d_Room_Entity_Material", i);
    return StringHelper::format("material%d", i);
}

std::string materialFile(int count) {
    std::string text = "# material file\n\n";
    for (int i = 0; i < count; ++i) {
        text += "newmtl " + materialName(i) + "\n";
        text +=
            StringHelper::format("Kd %.6f %.6f %.6f\nKs 0 0 0\nd %s\nNs 0\nillum 2\n", (i * 37 % 255) / 255.0,
                                 (i * 91 % 255) / 255.0, (i * 53 % 255) / 255.0, i % 17 == 5 ? "0.4" : "1");
        if (i % 10 == 2)
            text += "map_Kd fence.png\n";
        else if (i % 10 >= 3 && i % 10 <= 6)
            text += StringHelper::format("map_Kd tex%d.jpg\n", i < 10 ? i : i / 2);
        text += "\n";
    }
    return text;
}

std::string textureTable(int count) {
    std::string table = "fence.png;90;90;90;0;1\n";
    for (int i = 0; i < count; ++i)
        table += StringHelper::format("tex%d.jpg;%d;%d;%d;0;0\n", i, i * 13 % 256, i * 29 % 256, i * 7 % 256);
    return table;
}

// The OBJ of the grid house; `lines` receives its number of lines.
std::string objFile(int cells, int materials, int64_t& lines) {
    std::string text = "# export\nmtllib export.mtl\n";
    lines = 2;
    int part = 0;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            for (int p = 0; p < kPartsPerCell; ++p, ++part) {
                text += StringHelper::format("o cell_%d_%d_part_%d\n", x, y, p);
                for (int v = 0; v < 8; ++v)
                    text += StringHelper::format("v %d.%d %d.%d %d\n", x * 4, v, y * 4, p, v % 2);
                for (int v = 0; v < 8; ++v) text += StringHelper::format("vt 0.%d 0.%d\n", v, p % 10);
                for (int v = 0; v < 8; ++v) text += "vn 0 0 1\n";
                text += "usemtl " + materialName(part % materials) + "\n";
                for (int f = 0; f < 12; ++f) {
                    const int base = part * 8 + 1;
                    text += StringHelper::format("f %d/%d/%d %d/%d/%d %d/%d/%d\n", base + f % 8, base + f % 8,
                                                 base + f % 8, base + (f + 1) % 8, base + (f + 1) % 8,
                                                 base + (f + 1) % 8, base + (f + 2) % 8, base + (f + 2) % 8,
                                                 base + (f + 2) % 8);
                }
                lines += 1 + 24 + 1 + 12;
            }
    return text;
}

// The Linux facade without its console lines, which would mix with the benchmark's output.
class QuietFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int, const std::string&) override {}
};

// A scratch folder as the data, temporary and storage roots of a Linux facade.
struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // No fallback folder: the fixture removes its folder with everything in it.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        for (const char* name : {"VELMORA_DATA_PATH", "VELMORA_TEMP_PATH", "VELMORA_BACKUP_PATH",
                                 "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            setenv(name, (folder + "/" + name).c_str(), 1);
        std::filesystem::create_directories(folder + "/XDG_RUNTIME_DIR");
        std::filesystem::permissions(folder + "/XDG_RUNTIME_DIR", std::filesystem::perms::owner_all);
        platform::FileHelper::saveFile(folder + "/VELMORA_DATA_PATH/Database/colorFromTexture.csv",
                                       textureTable(80));
        facade = std::make_unique<QuietFacade>();
        uploader = std::make_unique<SketchFabUploader>();
    }
    ~Fixture() {
        uploader.reset();
        facade.reset();
        platform::FileHelper::deletePath(folder);
    }

    std::string folder;
    platform::ScopedLogCapture quiet;
    std::unique_ptr<QuietFacade> facade;
    std::unique_ptr<SketchFabUploader> uploader;
};

void BM_ProcessMaterials(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const int materials = static_cast<int>(state.range(1));
    Fixture f;
    int64_t lines = 0;
    const std::string obj = objFile(cells, materials, lines);
    const std::string mtl = materialFile(materials);
    for (auto _ : state) {
        state.PauseTiming();
        if (!platform::FileHelper::saveFile(f.uploader->mtlPath, mtl) ||
            !platform::FileHelper::saveFile(f.uploader->objPath, obj))
            state.SkipWithError("cannot write the export");
        state.ResumeTiming();
        f.uploader->processMaterials();
    }
    state.counters["obj_lines"] = static_cast<double>(lines);
    state.counters["obj_megabytes"] = static_cast<double>(obj.size()) / (1 << 20);
}
BENCHMARK(BM_ProcessMaterials)
    ->ArgNames({"cells", "materials"})
    ->ArgsProduct({{10, 20, 30}, {100, 150}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

} // namespace sketch_fab_uploader_bench
