// The material file prepared for the model service: texture aliases and alpha maps written
// into the exporter's file, the blocks read from it, and the reduction of large exports to
// 83 materials and flat-colour stand-ins with the OBJ file's references rewritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Tests/SketchFabUploaderTestSupport.h"
#include "Platform/Logger.h"

namespace {

using sketchfab_test::Block;
using sketchfab_test::blockText;
using sketchfab_test::materialFile;
using sketchfab_test::UploaderEnvironment;
using utilities::SketchFabUploader;
using Color = SketchFabUploader::Color;

std::string readFile(const std::string& path) {
    return velmora_test::readFile(path);
}

// ---- Files that are not reduced ----

struct RewriteCase {
    const char* fixture;
    std::string table;
    std::string mtl;
    std::string expected;
    std::set<std::string> textures;
};

std::string hundredPlainMaterials() {
    std::vector<Block> blocks;
    for (int i = 0; i < 100; ++i)
        blocks.push_back(
            {"m" + std::to_string(i), "0.5 0.5 0.5", i % 3 == 0 ? "tile" + std::to_string(i) + ".jpg" : ""});
    return materialFile(blocks);
}

std::set<std::string> texturesOfHundredPlainMaterials() {
    std::set<std::string> textures;
    for (int i = 0; i < 100; i += 3) textures.insert("tile" + std::to_string(i) + ".jpg");
    return textures;
}

TEST(SketchFabUploaderMaterials, RewritesAliasedAndAlphaTextureLinesOnly) {
    const RewriteCase cases[] = {
        {"100 plain materials stay byte for byte", "", hundredPlainMaterials(), hundredPlainMaterials(),
         texturesOfHundredPlainMaterials()},
        {"a png absent from the table gets an alpha map; PNG and jpg do not",
         "tile.jpg;1;2;3;0;0\n",
         "# header\n\nnewmtl glass\nKd 1 1 1\nmap_Kd glass.png\nillum 2\n\n"
         "newmtl upper\nmap_Kd glass.PNG\n\nnewmtl plain\nmap_Kd glass.jpg\n\n",
         "# header\n\nnewmtl glass\nKd 1 1 1\nmap_Kd glass.png\nmap_d glass.png\n\nillum 2\n\n"
         "newmtl upper\nmap_Kd glass.PNG\n\nnewmtl plain\nmap_Kd glass.jpg\n\n",
         {"glass.png", "glass.PNG", "glass.jpg"}},
        {"a png the table says has no alpha gets no alpha map",
         "glass.png;1;2;3;0;0\n",
         "newmtl glass\nmap_Kd glass.png\n\n",
         "newmtl glass\nmap_Kd glass.png\n\n",
         {"glass.png"}},
        {"an alias replaces the diffuse and the ambient texture",
         "oak.jpg;120;80;40;0;0;oak_print.jpg\n",
         "newmtl floor\nmap_Ka oak.jpg\nmap_Kd oak.jpg\n\n",
         "newmtl floor\nmap_Ka oak_print.jpg\nmap_Kd oak_print.jpg\n\n",
         {"oak_print.jpg"}},
        {"an alias takes its entry's alpha flag",
         "oak.jpg;120;80;40;0;1;oak_print.jpg\n",
         "newmtl floor\nmap_Kd oak.jpg\n\n",
         "newmtl floor\nmap_Kd oak_print.jpg\nmap_d oak_print.jpg\n\n\n",
         {"oak_print.jpg"}},
        {"a name that contains an aliased one is another texture",
         "oak.jpg;120;80;40;0;0;oak_print.jpg\n",
         "newmtl floor\nmap_Kd oak.jpg\n\nnewmtl door\nmap_Kd darkoak.jpg\n\nnewmtl note\nKd 1 1 1\n# "
         "oak.jpg\n\n",
         "newmtl floor\nmap_Kd oak_print.jpg\n\nnewmtl door\nmap_Kd darkoak.jpg\n\nnewmtl note\nKd 1 1 1\n# "
         "oak.jpg\n\n",
         {"oak_print.jpg", "darkoak.jpg"}},
        {"lines separated by carriage returns",
         "",
         "newmtl glass\rmap_Kd glass.png\r\rnewmtl wood\rmap_Kd wood.jpg\r\r",
         "newmtl glass\rmap_Kd glass.png\nmap_d glass.png\n\r\rnewmtl wood\rmap_Kd wood.jpg\r\r",
         {"glass.png", "wood.jpg"}},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        UploaderEnvironment environment;
        SketchFabUploader& uploader = environment.makeUploader(&c.table);
        velmora_test::writeFile(uploader.mtlPath, c.mtl);

        uploader.processMaterials();

        EXPECT_EQ(readFile(uploader.mtlPath), c.expected);
        EXPECT_EQ(uploader.exportTextures, c.textures);
    }
}

TEST(SketchFabUploaderMaterials, WorksWithoutATextureTable) {
    UploaderEnvironment environment;
    SketchFabUploader& uploader = environment.makeUploader(nullptr);
    EXPECT_TRUE(uploader.colorByTexture.empty());
    EXPECT_TRUE(uploader.textureHasAlpha.empty());
    EXPECT_TRUE(uploader.textureAliases.empty());

    velmora_test::writeFile(uploader.mtlPath, "newmtl glass\nmap_Kd glass.png\n\n");
    uploader.processMaterials();
    EXPECT_EQ(readFile(uploader.mtlPath), "newmtl glass\nmap_Kd glass.png\nmap_d glass.png\n\n\n");
    EXPECT_EQ(uploader.exportTextures, std::set<std::string>{"glass.png"});
}

// ---- Reading the blocks ----

// The group whose list holds the material; "" when none does.
std::string groupOf(const SketchFabUploader::ParsedMaterials& parsed, const std::string& name) {
    for (const auto& [group, names] : parsed.groups)
        if (std::find(names.begin(), names.end(), name) != names.end()) return group;
    return "";
}

TEST(SketchFabUploaderMaterials, ReadsEachBlocksColourOpacityAndGroup) {
    struct Row {
        const char* block;
        const char* group;
        Color color;
        float opacity;
    };
    const Color white{255, 255, 255, 255};
    const Row rows[] = {
        {"newmtl m\nKd 0.5 0.25 1\n", "Color", {127, 63, 255, 255}, 1.0f},
        {"newmtl m\nKd 0.5 0.25\n", "Color", white, 1.0f},
        {"newmtl m\nKd 0.5 0.25 1 0\n", "Color", white, 1.0f},
        {"newmtl m\nKd  0.5 0.5 0.5\n", "Color", white, 1.0f}, // a double blank makes four parts
        {"newmtl m\nd 0.4\n", "Color", white, 0.4f},
        {"newmtl m\nmap_Kd tile.jpg\n", "Texture", white, 1.0f},
        {"newmtl m\nmap_Ka tile.jpg\n", "Texture", white, 1.0f},
        {"newmtl m_Wall_Entity_Material\nmap_Kd tile.jpg\n", "Walls", white, 1.0f},
        {"newmtl m_Wall_Entity_Material\nmap_Kd glass.png\n", "Walls", white, 1.0f},
        {"newmtl m_Wall_Entity_Material\nmap_Kd fence.png\n", "Texture Alpha", white, 1.0f},
        {"newmtl m_Room_Entity_Material\nKd 0 0 0\n", "Rooms", {0, 0, 0, 255}, 1.0f},
        {"newmtl m_Room_Entity_Material\nmap_Kd fence.png\n", "Texture Alpha", white, 1.0f},
    };
    UploaderEnvironment environment;
    const std::string table = "tile.jpg;1;2;3;0;0\nfence.png;90;90;90;0;1\n";
    SketchFabUploader& uploader = environment.makeUploader(&table);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.block);
        const SketchFabUploader::ParsedMaterials parsed =
            uploader.parseMaterials(std::string(row.block) + "\n");
        ASSERT_EQ(parsed.materials.size(), 1u);
        const SketchFabUploader::MaterialInfo& material = parsed.materials.begin()->second;
        EXPECT_EQ(groupOf(parsed, material.name), row.group);
        EXPECT_EQ(material.color, row.color);
        EXPECT_FLOAT_EQ(material.opacity, row.opacity);
    }
}

TEST(SketchFabUploaderMaterials, StoresTheLastBlockWithoutAnEmptyLineAfterIt) {
    UploaderEnvironment environment;
    SketchFabUploader& uploader = environment.makeUploader(nullptr);
    const SketchFabUploader::ParsedMaterials parsed =
        uploader.parseMaterials("Kd 1 1 1\nnewmtl a\nKd 1 0 0\n\nnewmtl b\nnewmtl c\nKd 0 1 0");
    ASSERT_EQ(parsed.materials.size(), 2u);
    EXPECT_EQ(parsed.materials.at("a").text, "newmtl a\nKd 1 0 0\n");
    // A second "newmtl" inside the unfinished block renames it and stays in its text.
    EXPECT_EQ(parsed.materials.at("c").text, "newmtl b\nnewmtl c\nKd 0 1 0\n");
    EXPECT_EQ(parsed.materials.at("c").color, (Color{0, 255, 0, 255}));
}

// ---- Reduction ----

// An export of 101 materials, written in an order unlike the order of the groups:
//   11 plain colours c00..c09 and "mtl" (c05 with opacity 0.4), all dropped;
//   75 textured t00..t74 (textures tex00..tex74, tex74 not in the table): t00..t70 kept,
//      t71..t74 dropped;
//   3 more materials of a texture: t00b and t00c (tex00, whose first is kept), t74b
//      (tex74, whose first is dropped);
//   5 walls (two textured) and 5 rooms, all kept;
//   2 materials of the alpha texture fence.png, kept first.
struct ReductionFixture {
    std::vector<Block> blocks;
    std::string table;
    std::string obj;

    explicit ReductionFixture(bool repeatedName = false) {
        for (int i = 0; i < 10; ++i) {
            const std::string kd = std::to_string(0.05 * i + 0.1).substr(0, 4) + " 0.4 " +
                                   std::to_string(0.9 - 0.07 * i).substr(0, 4);
            blocks.push_back({"c0" + std::to_string(i), kd, "", i == 5 ? "0.4" : "1"});
            if (repeatedName && i == 4) blocks.push_back({"t00d", "0 0 1"});
        }
        blocks.push_back({"mtl", "0.2 0.4 0.6"});
        for (int i = 0; i < 75; ++i) {
            const std::string id = (i < 10 ? "0" : "") + std::to_string(i);
            blocks.push_back({"t" + id, "1 1 1", "tex" + id + ".jpg"});
            if (i < 74)
                table += "tex" + id + ".jpg;" + std::to_string(3 * i) + ";" + std::to_string(250 - 3 * i) +
                         ";" + std::to_string(i % 7 * 30) + ";0;0\n";
            if (i == 0) {
                blocks.push_back({"t00b", "1 1 1", "tex00.jpg"});
                if (repeatedName) blocks.push_back({"t00d", "1 1 1", "tex00.jpg"});
            }
            if (i == 40) {
                for (int w = 0; w < 5; ++w)
                    blocks.push_back({"w" + std::to_string(w) + "_Wall_Entity_Material", "0.9 0.9 0.9",
                                      w < 2 ? "tex0" + std::to_string(w + 1) + ".jpg" : ""});
                blocks.push_back({"fenceA", "1 1 1", "fence.png"});
            }
        }
        blocks.push_back({"t00c", "1 1 1", "tex00.jpg"});
        blocks.push_back({"t74b", "1 1 1", "tex74.jpg"});
        for (int r = 0; r < 5; ++r)
            blocks.push_back({"r" + std::to_string(r) + "_Room_Entity_Material", "0.7 0.7 0.7"});
        blocks.push_back({"fenceB", "1 1 1", "fence.png"});
        table += "fence.png;90;90;90;0;1\n";

        obj = "mtllib export.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
        for (const Block& block : blocks) obj += "o " + block.name + "\nusemtl " + block.name + "\nf 1 2 3\n";
        obj += "o unknown\nusemtl unknown_material\nf 1 2 3\n";
    }

    // The names kept, in the order of the groups.
    static std::vector<std::string> keptNames() {
        std::vector<std::string> names{"fenceA", "fenceB"};
        for (int w = 0; w < 5; ++w) names.push_back("w" + std::to_string(w) + "_Wall_Entity_Material");
        for (int r = 0; r < 5; ++r) names.push_back("r" + std::to_string(r) + "_Room_Entity_Material");
        for (int i = 0; i <= 70; ++i)
            names.push_back("t" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        return names;
    }

    const Block& block(const std::string& name) const {
        return *std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.name == name; });
    }
};

// The "usemtl" names of an OBJ text, by the object ("o" line) they follow.
std::map<std::string, std::string> materialOfObject(const std::string& obj) {
    std::map<std::string, std::string> materials;
    std::istringstream lines(obj);
    std::string object;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("o ", 0) == 0) object = line.substr(2);
        if (line.rfind("usemtl ", 0) == 0) materials[object] = line.substr(7);
    }
    return materials;
}

std::set<std::string> definedMaterials(const std::string& mtl) {
    std::set<std::string> names;
    std::istringstream lines(mtl);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("newmtl ", 0) == 0) names.insert(line.substr(7));
    return names;
}

class SketchFabUploaderReduction : public ::testing::Test {
protected:
    // Writes the fixture's files and prepares them.
    void process(const ReductionFixture& fixture) {
        uploader_ = &environment_.makeUploader(&fixture.table);
        velmora_test::writeFile(uploader_->mtlPath, materialFile(fixture.blocks));
        velmora_test::writeFile(uploader_->objPath, fixture.obj);
        uploader_->processMaterials();
        mtl_ = readFile(uploader_->mtlPath);
        obj_ = readFile(uploader_->objPath);
    }

    UploaderEnvironment environment_;
    SketchFabUploader* uploader_ = nullptr;
    std::string mtl_;
    std::string obj_;
};

TEST_F(SketchFabUploaderReduction, KeepsTheFirst83InGroupOrderWithTheirTexts) {
    const ReductionFixture fixture;
    process(fixture);

    std::string kept;
    std::set<std::string> textures;
    for (const std::string& name : ReductionFixture::keptNames()) {
        std::string text = blockText(fixture.block(name));
        // Alpha textures carry their alpha map ahead of the texture line.
        if (fixture.block(name).texture == "fence.png")
            text.replace(text.find("map_Kd"), 0, "map_d fence.png\n");
        kept += "\n" + text;
        if (!fixture.block(name).texture.empty()) textures.insert(fixture.block(name).texture);
    }
    ASSERT_EQ(mtl_.substr(0, kept.size()), kept);
    EXPECT_EQ(mtl_.substr(kept.size(), 17), "\nnewmtl fake_mat_");
    EXPECT_EQ(uploader_->exportTextures, textures);
    EXPECT_EQ(uploader_->maxKeptMaterials, 83);
}

TEST_F(SketchFabUploaderReduction, WritesFakeMaterialsInAscendingProductWithSixDecimals) {
    process(ReductionFixture());

    const std::string kept = mtl_.substr(0, mtl_.find("\nnewmtl fake_mat_"));
    const std::regex fake("\nnewmtl fake_mat_(\\d+)_(\\d+)_(\\d+)_255\nKd (\\S+) (\\S+) (\\S+)\nKs 0 0 0\nd "
                          "1.000000\nillum 1\n");
    std::string rest = mtl_.substr(kept.size());
    long previousProduct = -1;
    int count = 0;
    std::smatch match;
    while (std::regex_search(rest, match, fake, std::regex_constants::match_continuous)) {
        long product = 1;
        for (int c = 0; c < 3; ++c) {
            const int component = std::stoi(match[c + 1]);
            product *= component;
            char expected[32];
            std::snprintf(expected, sizeof expected, "%f", static_cast<double>(component / 255.0f));
            EXPECT_EQ(match[c + 4].str(), expected);
        }
        EXPECT_GE(product, previousProduct) << match[0];
        previousProduct = product;
        ++count;
        rest = match.suffix().str();
    }
    EXPECT_EQ(rest, "") << "not a fake material";
    EXPECT_GE(count, 2);
    EXPECT_NE(
        mtl_.find("\nnewmtl fake_mat_255_255_255_255\nKd 1.000000 1.000000 1.000000\nKs 0 0 0\nd 1.000000\n"
                  "illum 1\n"),
        std::string::npos);
}

TEST_F(SketchFabUploaderReduction, PointsReferencesAtKeptFirstsAndFakeMaterials) {
    const ReductionFixture fixture;
    process(fixture);
    const std::map<std::string, std::string> used = materialOfObject(obj_);
    const std::set<std::string> defined = definedMaterials(mtl_);

    for (const std::string& name : ReductionFixture::keptNames()) EXPECT_EQ(used.at(name), name);
    // Merged materials whose first was kept use it.
    EXPECT_EQ(used.at("t00b"), "t00");
    EXPECT_EQ(used.at("t00c"), "t00");
    // Fewer than 17 distinct colours each make a cluster of their own: a dropped colour is
    // replaced by exactly its own colour.
    EXPECT_EQ(used.at("mtl"), "fake_mat_51_102_153_255");
    EXPECT_EQ(used.at("c00"), "fake_mat_25_102_229_255");
    EXPECT_EQ(used.at("t72"), "fake_mat_216_34_60_255"); // the table's colour of tex72.jpg
    // An untextured material that is not opaque takes white, whatever its colour.
    EXPECT_EQ(used.at("c05"), "fake_mat_255_255_255_255");
    // A texture missing from the table counts as white, for its first and for the merged one.
    EXPECT_EQ(used.at("t74"), "fake_mat_255_255_255_255");
    EXPECT_EQ(used.at("t74b"), "fake_mat_255_255_255_255");

    // A name the material file does not know is left alone; every other one is defined.
    EXPECT_EQ(used.at("unknown"), "unknown_material");
    for (const auto& [object, material] : used) {
        SCOPED_TRACE(object);
        if (object != "unknown") {
            EXPECT_TRUE(defined.count(material)) << material;
        }
    }
    // Every other line is copied as it was, and "usemtl" keeps its keyword.
    EXPECT_EQ(obj_.rfind("mtllib export.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\no c00\nusemtl ", 0), 0u);
    EXPECT_EQ(obj_.find("usefake"), std::string::npos);
}

TEST_F(SketchFabUploaderReduction, DefinesEveryReferencedMaterialWhenANameIsRepeated) {
    // "t00d" is a second material of tex00 (merged) and, in a later block of the same name,
    // a plain colour among the others: the colours after it are still kept or replaced.
    process(ReductionFixture(true));
    const std::set<std::string> defined = definedMaterials(mtl_);
    for (const auto& [object, material] : materialOfObject(obj_)) {
        SCOPED_TRACE(object);
        if (object != "unknown") {
            EXPECT_TRUE(defined.count(material)) << material;
        }
    }
}

TEST_F(SketchFabUploaderReduction, StoresALastBlockWithNoEmptyLineAfterIt) {
    // A 102nd material, dropped like the other plain colours, ends the file without an
    // empty line (or any line break): its references must still name a material of the new
    // file.
    ReductionFixture fixture;
    fixture.blocks.push_back({"z_last", "0.3 0.3 0.3"});
    fixture.obj += "o z_last\nusemtl z_last\nf 1 2 3\n";
    uploader_ = &environment_.makeUploader(&fixture.table);
    std::string mtlText = materialFile(fixture.blocks);
    mtlText.resize(mtlText.size() - 2); // ends with "illum 2", no line break
    velmora_test::writeFile(uploader_->mtlPath, mtlText);
    velmora_test::writeFile(uploader_->objPath, fixture.obj);
    uploader_->processMaterials();

    const std::string used = materialOfObject(readFile(uploader_->objPath)).at("z_last");
    EXPECT_EQ(used, "fake_mat_76_76_76_255");
    EXPECT_TRUE(definedMaterials(readFile(uploader_->mtlPath)).count(used));
}

TEST_F(SketchFabUploaderReduction, WritesTheSameFilesUnderACommaDecimalLocale) {
    const ReductionFixture fixture;
    process(fixture);
    const std::string mtlInC = mtl_;
    const std::string objInC = obj_;

    sketchfab_test::ScopedLocale locale(sketchfab_test::kCommaLocale);
    ASSERT_TRUE(locale.active()) << sketchfab_test::kCommaLocale << " is missing: run scripts/deps.sh";
    ASSERT_EQ(std::atof("0.5"), 0.0) << "the locale reads a dot as the end of a number";
    UploaderEnvironment again;
    uploader_ = &again.makeUploader(&fixture.table);
    velmora_test::writeFile(uploader_->mtlPath, materialFile(fixture.blocks));
    velmora_test::writeFile(uploader_->objPath, fixture.obj);
    uploader_->processMaterials();

    EXPECT_EQ(readFile(uploader_->mtlPath), mtlInC);
    EXPECT_EQ(readFile(uploader_->objPath), objInC);
}

// ---- Failures ----

TEST(SketchFabUploaderMaterials, LogsFilesItCannotReadAndLeavesTheRest) {
    struct Case {
        const char* fixture;
        bool writeMtl;
        int level;
        const char* message; // "%s" stands for the path
        bool objPath;
    };
    const Case cases[] = {
        {"no material file", false, platform::kLogInfo, "Error opening '%s' for Sketchfab", false},
        {"a reduced export without its OBJ file", true, platform::kLogError, "Cant load file %s", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const ReductionFixture fixture;
        UploaderEnvironment environment;
        SketchFabUploader& uploader = environment.makeUploader(&fixture.table);
        if (c.writeMtl) velmora_test::writeFile(uploader.mtlPath, materialFile(fixture.blocks));
        uploader.exportTextures = {"stale.jpg"};

        platform::ScopedLogCapture log;
        uploader.processMaterials();

        const std::string path = c.objPath ? uploader.objPath : uploader.mtlPath;
        const std::string message = std::regex_replace(c.message, std::regex("%s"), path);
        EXPECT_TRUE(log.contains(c.level, message)) << message;
        EXPECT_FALSE(uploader.exportTextures.count("stale.jpg"));
        EXPECT_FALSE(std::filesystem::exists(uploader.objPath));
    }
}

} // namespace
