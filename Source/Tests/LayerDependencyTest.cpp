// The layer graph of Source/, checked on every #include line:
//   1 Utilities, Math, Platform   (one layer; they may include each other)
//   2 Architecture | Engine3D     (side by side; neither includes the other)
//   3 Core
//   4 GUI/Bindings, 5 GUI/Toolkit, 6 the screens under GUI/
// A folder may include its own layer and the layers below. Nothing below GUI includes Qt,
// nor does GUI/Bindings; GUI/Toolkit builds on Qt and the foundation only. The screens,
// their tests included, never touch a core class: they include no Core, Architecture or
// Engine3D header and reach the core through GUI/Bindings (and its test kit).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    int level;
    std::string name;
};

// The layer of a folder path relative to Source/ ("Core/Tests", "GUI/Editor"), or none.
std::optional<Layer> layerOf(const std::string& relative) {
    static const std::map<std::string, int> kLevels = {
        {"Utilities", 1}, {"Math", 1}, {"Platform", 1},     {"Architecture", 2},
        {"Engine3D", 2},  {"Core", 3}, {"GUI/Bindings", 4}, {"GUI/Toolkit", 5},
    };
    std::string first = relative.substr(0, relative.find('/'));
    if (first == "GUI") {
        std::string rest = relative.size() > 4 ? relative.substr(4) : "";
        std::string second = rest.substr(0, rest.find('/'));
        if (second.empty()) return std::nullopt;
        std::string key = "GUI/" + second;
        auto it = kLevels.find(key);
        return Layer{it != kLevels.end() ? it->second : 6, key};
    }
    auto it = kLevels.find(first);
    if (it == kLevels.end()) return std::nullopt;
    return Layer{it->second, first};
}

bool isQtHeader(const std::string& header) {
    static const std::regex kQt(R"(^Qt[A-Za-z]*(/|$)|^Q[A-Z][A-Za-z]*$|^q[a-z]+\.h$)");
    return std::regex_search(header, kQt);
}

// Every violation under `root` as "file:line: reason".
std::vector<std::string> findViolations(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> violations;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".c" && ext != ".inl") continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        const std::optional<Layer> from = layerOf(fs::path(relative).parent_path().generic_string());
        if (!from) continue;

        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string header = m[2];
            const std::string where = relative + ":" + std::to_string(number) + ": ";
            if (m[1] == "<") {
                if ((from->level < 4 || from->name == "GUI/Bindings") && isQtHeader(header))
                    violations.push_back(where + from->name + " includes Qt <" + header + ">");
                continue;
            }
            const std::optional<Layer> to = layerOf(header);
            if (!to || header.find('/') == std::string::npos) continue;
            if (to->level > from->level)
                violations.push_back(where + from->name + " includes the higher layer " + to->name);
            else if (from->name == "GUI/Toolkit" && to->level > 1 && to->name != from->name)
                violations.push_back(where + "GUI/Toolkit includes " + to->name +
                                     ", beyond Qt and the foundation");
            else if (from->level == 6 && (to->level == 2 || to->level == 3))
                violations.push_back(where + from->name + " includes " + to->name +
                                     ": screens reach the core through GUI/Bindings");
            else if (to->level == 2 && from->level == 2 && to->name != from->name)
                violations.push_back(where + from->name + " includes its sibling " + to->name);
        }
    }
    return violations;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

} // namespace

TEST(LayerDependencies, SourceTreeRespectsTheLayers) {
    const std::vector<std::string> violations = findViolations(fs::path(VELMORA_SOURCE_DIR) / "Source");
    std::string all;
    for (const std::string& v : violations) all += v + "\n";
    EXPECT_TRUE(violations.empty()) << all;
}

TEST(LayerDependencies, CatchesEveryKindOfViolation) {
    const fs::path root = fs::temp_directory_path() / ("velmora-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "Utilities/Fine.cpp",
          "#include \"Math/Vector2.h\"\n#include <vector>\n#include \"Local.h\"\n");
    write(root / "Core/Fine.cpp", "#include \"Architecture/Storey.h\"\n#include \"Engine3D/Scene.h\"\n");
    write(root / "GUI/Editor/Fine.cpp",
          "#include <QWidget>\n#include \"GUI/Toolkit/View.h\"\n#include \"GUI/Bindings/Application.h\"\n"
          "#include \"GUI/Bindings/Testing/RealCore.h\"\n");
    write(root / "GUI/AppShell/Core.cpp", "#include \"Core/Application/Application.h\"\n");
    write(root / "GUI/AppShell/Tests/Engine.cpp", "#include \"Core/Scene/SceneManager.h\"\n#include "
                                                  "\"Engine3D/Mesh.h\"\n#include \"Architecture/Wall.h\"\n");
    write(root / "Math/Up.cpp", "  #  include \"Core/Application.h\"\n");
    write(root / "Architecture/Sibling.h", "#include \"Engine3D/Mesh.h\"\n");
    write(root / "Engine3D/Tests/Sibling.cpp", "#include \"Architecture/Wall.h\"\n");
    write(root / "Core/Qt.cpp", "#include <QtCore/QString>\n#include <QObject>\n");
    write(root / "GUI/Bindings/Up.cpp", "#include \"GUI/Editor/EditorView.h\"\n");
    write(root / "GUI/Bindings/Qt.h", "#include <QString>\n#include \"Core/Application.h\"\n");
    write(root / "GUI/Toolkit/Fine.cpp",
          "#include <QWidget>\n#include \"Platform/Logger.h\"\n#include \"GUI/Toolkit/Fonts.h\"\n");
    write(root / "GUI/Toolkit/Tests/Down.cpp",
          "#include \"Core/Application.h\"\n#include \"GUI/Bindings/App.h\"\n#include \"Engine3D/Mesh.h\"\n"
          "#include \"Architecture/Wall.h\"\n");

    std::vector<std::string> violations = findViolations(root);
    std::sort(violations.begin(), violations.end());
    fs::remove_all(root);

    const std::vector<std::string> expected = {
        "Architecture/Sibling.h:1: Architecture includes its sibling Engine3D",
        "Core/Qt.cpp:1: Core includes Qt <QtCore/QString>",
        "Core/Qt.cpp:2: Core includes Qt <QObject>",
        "Engine3D/Tests/Sibling.cpp:1: Engine3D includes its sibling Architecture",
        "GUI/AppShell/Core.cpp:1: GUI/AppShell includes Core: screens reach the core through GUI/Bindings",
        "GUI/AppShell/Tests/Engine.cpp:1: GUI/AppShell includes Core: screens reach the core through "
        "GUI/Bindings",
        "GUI/AppShell/Tests/Engine.cpp:2: GUI/AppShell includes Engine3D: screens reach the core through "
        "GUI/Bindings",
        "GUI/AppShell/Tests/Engine.cpp:3: GUI/AppShell includes Architecture: screens reach the core through "
        "GUI/Bindings",
        "GUI/Bindings/Qt.h:1: GUI/Bindings includes Qt <QString>",
        "GUI/Bindings/Up.cpp:1: GUI/Bindings includes the higher layer GUI/Editor",
        "GUI/Toolkit/Tests/Down.cpp:1: GUI/Toolkit includes Core, beyond Qt and the foundation",
        "GUI/Toolkit/Tests/Down.cpp:2: GUI/Toolkit includes GUI/Bindings, beyond Qt and the foundation",
        "GUI/Toolkit/Tests/Down.cpp:3: GUI/Toolkit includes Engine3D, beyond Qt and the foundation",
        "GUI/Toolkit/Tests/Down.cpp:4: GUI/Toolkit includes Architecture, beyond Qt and the foundation",
        "Math/Up.cpp:1: Math includes the higher layer Core",
    };
    EXPECT_EQ(violations, expected);
}
