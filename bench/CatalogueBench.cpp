// The catalogue at start-up and while the user searches it: loading generated tables of
// a tenth of and a full large catalogue (objects / materials / categories / tags:
// 500 / 200 / 30 / 50 and 5,000 / 2,000 / 300 / 500), and searches over them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/DatabaseManagerLanguages.h"
#include "Platform/Logger.h"

namespace catalogue_bench {

namespace {

// Drops the catalogue's INFO lines so that they do not weigh on the figures.
class SilentSink : public platform::LogSink {
public:
    void write(int, std::string_view, int, std::string_view) override {}
};

// Words of generated titles: half of them take the Unicode path of the search fold.
const std::vector<std::string> kWords = {"Étagère",  "chaise",     "Canapé", "table",  "lampe",
                                         "Fenêtre",  "porte",      "Bureau", "lit",    "Armoire",
                                         "tabouret", "Plafonnier", "évier",  "Commode"};
const std::vector<std::string> kAdjectives = {"en chêne",  "d'angle", "haute", "basse",   "murale",
                                              "à tiroirs", "vitrée",  "ronde", "pliante", "laquée"};

std::string title(size_t i) {
    return kWords[i % kWords.size()] + " " + kAdjectives[(i / kWords.size()) % kAdjectives.size()] + " " +
           std::to_string(i);
}

std::string titleFields(const std::string& text) {
    std::string fields;
    for (size_t i = 0; i < core::kCatalogueLanguageCount; ++i) fields += ";" + text;
    return fields;
}

// The four tables of a catalogue with `objects` objects and the other tables in
// proportion, in a temporary folder removed at the end.
class GeneratedCatalogue {
public:
    explicit GeneratedCatalogue(size_t objects) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-catalogue-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort(); // no fallback: the folder is removed at the end
        folder_ = pattern;
        const size_t materials = objects * 2 / 5;
        const size_t categories = objects * 3 / 50;
        const size_t tags = objects / 10;
        std::string languages;
        for (std::string_view code : core::kCatalogueLanguages) {
            languages += ';';
            languages += code;
        }

        std::ofstream categoryTable(folder_ + "/categories.csv");
        categoryTable << "id;parentId;tervaneOrder" << languages << "\n";
        const char* const roots[] = {"objects", "furnishings", "joineries", "materials"};
        for (const char* root : roots) categoryTable << root << ";;0" << titleFields(root) << "\n";
        for (size_t c = 0; c < categories; ++c)
            categoryTable << "cat" << c << ";" << roots[c % 4] << ";" << c << titleFields(title(c)) << "\n";

        std::ofstream tagTable(folder_ + "/tags.csv");
        tagTable << "id;key" << languages << "\n";
        for (size_t t = 0; t < tags; ++t) tagTable << t << ";tag" << t << titleFields(title(t * 7)) << "\n";

        std::ofstream objectTable(folder_ + "/objects.csv");
        objectTable << "bddOrder;id;constraintType;tervaneCategoryId;furnishingId;tervaneOrder;"
                       "furnishingOrder;tag_id;"
                       "icon;forceNew;hasVRMapping;VRMapping"
                    << languages << "\n";
        // Category c hangs under roots[c % 4]: objects, furnishings, joineries, materials.
        const size_t perRoot = categories / 4;
        for (size_t o = 0; o < objects; ++o)
            objectTable << o << ";object_" << o << ";0;cat" << 4 * (o % perRoot) << ";cat"
                        << 4 * (o % perRoot) + 1 << ";" << o % 97 << ";" << o % 89 << ";tag" << o % tags
                        << " tag" << (o * 3) % tags << ";;0;0;" << titleFields(title(o)) << "\n";

        std::ofstream materialTable(folder_ + "/materials.csv");
        materialTable << "bddOrder;id;categoryId;tervaneOrder;tag_id;hasVRMapping;VRMapping\n";
        for (size_t m = 0; m < materials; ++m)
            materialTable << m << ";" << (m % 2 ? "erable_" : "oak_") << m << ";cat" << 4 * (m % perRoot) + 3
                          << ";" << m % 50 << ";;0;\n";
    }
    ~GeneratedCatalogue() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

void BM_CatalogueInit(benchmark::State& state) {
    SilentSink sink;
    platform::LogSink* previous = platform::Logger::setSink(&sink);
    const GeneratedCatalogue tables(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        core::DatabaseManager catalogue;
        catalogue.init(tables.folder(), "fr");
        benchmark::DoNotOptimize(catalogue.getObjects().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    platform::Logger::setSink(previous);
}
BENCHMARK(BM_CatalogueInit)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Searches as the user types them, over a loaded catalogue: a word beginning among the
// objects (it also begins a tag name), and an accented query among the material ids.
template <bool kObjects> void searchCatalogue(benchmark::State& state) {
    SilentSink sink;
    platform::LogSink* previous = platform::Logger::setSink(&sink);
    const GeneratedCatalogue tables(static_cast<size_t>(state.range(0)));
    core::DatabaseManager catalogue;
    catalogue.init(tables.folder(), "fr");
    size_t found = 0;
    for (auto _ : state) {
        found = kObjects ? catalogue.getObjectsBySearch("éta", "objects").size()
                         : catalogue.getMaterialsBySearch("ÉRABLE", "materials").size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    platform::Logger::setSink(previous);
}

void BM_CatalogueObjectSearch(benchmark::State& state) {
    searchCatalogue<true>(state);
}
BENCHMARK(BM_CatalogueObjectSearch)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CatalogueMaterialSearch(benchmark::State& state) {
    searchCatalogue<false>(state);
}
BENCHMARK(BM_CatalogueMaterialSearch)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace catalogue_bench
