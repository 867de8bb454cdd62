// The layer graph of Source/, checked on every #include line:
//   1 Utilities, Math, Platform   (one layer; they may include each other)
//   2 Architecture | Engine3D     (side by side; neither includes the other)
//   3 Core
//   4 GUI/Bindings | GUI/CommunityClient, 5 GUI/Toolkit, 6 the screens under GUI/
// A folder may include its own layer and the layers below. Nothing below GUI includes Qt,
// nor do GUI/Bindings and GUI/CommunityClient; GUI/Toolkit builds on Qt and the
// foundation only, and so does GUI/CommunityClient without Qt (the bridge and the
// community client never include each other). GUI/CommunityClient/Screens, the community
// client's own screens, is a screen folder. The screens,
// their tests included, never touch a core class: they include no Core, Architecture or
// Engine3D header and reach the core through GUI/Bindings (and its test kit).
// GUI/Tutorial and GUI/Onboarding (one library) include among the screens only each other,
// GUI/AppShell, GUI/Toolkit and GUI/Bindings: the editor comes in through an interface they
// declare, other screens by their registered names. GUI/Tutorial/Flags (the step tables and
// flags the app shell links) includes the toolkit only, and the app shell includes nothing
// else of the tutorial, so that the libraries form no cycle.
// GUI/EditorPanels never includes GUI/Editor: the editor screen hosts the panels, which
// reach it only through their delegate interfaces and view-controller pointers. The rest of
// GUI/AppShell never includes GUI/AppShell/Screens, the small library above the shell of the
// shell's parts that use other screens' classes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The layer of a folder path relative to Source/ ("Core/Tests", "GUI/Editor"), or none.
std::optional<Layer> layerOf(const std::string& relative) {
    static const std::map<std::string, int> kLevels = {
        {"Utilities", 1},   {"Math", 1}, {"Platform", 1},     {"Architecture", 2},
        {"Engine3D", 2},    {"Core", 3}, {"GUI/Bindings", 4}, {"GUI/CommunityClient", 4},
        {"GUI/Toolkit", 5},
    };
    std::string first = relative.substr(0, relative.find('/'));
    if (first == "GUI") {
        std::string rest = relative.size() > 4 ? relative.substr(4) : "";
        std::string second = rest.substr(0, rest.find('/'));
        if (second.empty()) return std::nullopt;
        std::string key = "GUI/" + second;
        const std::string screens = key + "/Screens";
        if (key == "GUI/CommunityClient" &&
            (rest == "CommunityClient/Screens" || startsWith(relative, screens + "/")))
            return Layer{6, screens};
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

bool isTutorialLibrary(const std::string& layer) {
    return layer == "GUI/Tutorial" || layer == "GUI/Onboarding";
}

// The tutorial's own rules for an include of `header` (layer `to`) from the folder
// `folder` (layer `from`), or an empty text when they allow it.
std::string tutorialViolation(const std::string& folder, const Layer& from, const std::string& header,
                              const Layer& to) {
    const bool toFlags = startsWith(header, "GUI/Tutorial/Flags/");
    const bool fromFlags = folder == "GUI/Tutorial/Flags" || startsWith(folder, "GUI/Tutorial/Flags/");
    if (fromFlags && to.level > 1 && to.name != "GUI/Toolkit" && !toFlags)
        return "GUI/Tutorial/Flags includes " + to.name + ", beyond the toolkit";
    if (isTutorialLibrary(from.name) && to.level == 6 && !isTutorialLibrary(to.name) &&
        to.name != "GUI/AppShell")
        return from.name + " includes the screen " + to.name +
               ": the tutorial reaches other screens through interfaces and screen names";
    if (from.name == "GUI/AppShell" && isTutorialLibrary(to.name) && !toFlags)
        return "GUI/AppShell includes " + to.name + " beyond GUI/Tutorial/Flags";
    return {};
}

// The panels' rule for an include from layer `from` of layer `to`, or an empty text.
std::string editorPanelsViolation(const Layer& from, const Layer& to) {
    if (from.name == "GUI/EditorPanels" && to.name == "GUI/Editor")
        return "GUI/EditorPanels includes GUI/Editor: the panels reach the editor through their delegates";
    return {};
}

// The shell's rule for an include of `header` from the folder `folder`, or an empty text.
std::string shellScreensViolation(const std::string& folder, const std::string& header) {
    const bool fromShell = folder == "GUI/AppShell" || startsWith(folder, "GUI/AppShell/");
    const bool fromScreens = folder == "GUI/AppShell/Screens" || startsWith(folder, "GUI/AppShell/Screens/");
    if (fromShell && !fromScreens && startsWith(header, "GUI/AppShell/Screens/"))
        return "GUI/AppShell includes GUI/AppShell/Screens, the library above it";
    return {};
}

// Whether `line` can be a preprocessor directive: its first non-blank character is '#'.
// The include patterns match such lines alone; the regular expression, slow, is kept for them.
bool mayBeDirective(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\n\v\f\r");
    return first != std::string::npos && line[first] == '#';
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
        const std::string folder = fs::path(relative).parent_path().generic_string();
        const std::optional<Layer> from = layerOf(folder);
        if (!from) continue;

        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!mayBeDirective(line) || !std::regex_search(line, m, kInclude)) continue;
            const std::string header = m[2];
            const std::string where = relative + ":" + std::to_string(number) + ": ";
            if (m[1] == "<") {
                if (from->level <= 4 && isQtHeader(header))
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
            else if (from->name == "GUI/CommunityClient" && to->level > 1 && to->name != from->name)
                violations.push_back(where + "GUI/CommunityClient includes " + to->name +
                                     ", beyond the foundation");
            else if (from->name == "GUI/Bindings" && to->name == "GUI/CommunityClient")
                violations.push_back(where + "GUI/Bindings includes its sibling GUI/CommunityClient");
            else if (from->level == 6 && (to->level == 2 || to->level == 3))
                violations.push_back(where + from->name + " includes " + to->name +
                                     ": screens reach the core through GUI/Bindings");
            else if (to->level == 2 && from->level == 2 && to->name != from->name)
                violations.push_back(where + from->name + " includes its sibling " + to->name);
            else if (const std::string reason = tutorialViolation(folder, *from, header, *to);
                     !reason.empty())
                violations.push_back(where + reason);
            else if (const std::string panels = editorPanelsViolation(*from, *to); !panels.empty())
                violations.push_back(where + panels);
            else if (const std::string shell = shellScreensViolation(folder, header); !shell.empty())
                violations.push_back(where + shell);
        }
    }
    return violations;
}

// A Core folder's rank (0 for Core's root files), or -1 for a folder missing from the map.
int coreRank(const std::string& relative) {
    static const std::map<std::string, int> kRanks = {
        {"Services", 1}, {"Catalogue", 2}, {"Entities", 3},    {"Scene", 4},
        {"Tools", 5},    {"Projects", 6},  {"Application", 7}, {"Export", 8},
    };
    const std::string rest = relative.substr(5); // after "Core/"
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return 0;
    auto it = kRanks.find(rest.substr(0, slash));
    return it == kRanks.end() ? -1 : it->second;
}

bool isCoreTest(const std::string& relative) {
    return relative.rfind("Core/Tests/", 0) == 0 || relative.find("/Tests/") != std::string::npos;
}

// Every include under `root`'s Core that points to a higher Core folder, as "file -> header",
// and every Core folder missing from the map, as "file: ...".
std::vector<std::string> findCoreUpwardIncludes(const fs::path& root) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"(Core/[^"]+)")re");
    std::vector<std::string> found;
    if (!fs::exists(root / "Core")) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Core")) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (isCoreTest(relative)) continue;
        const int from = coreRank(relative);
        if (from < 0) {
            found.push_back(relative + ": a Core folder missing from the layer map");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!mayBeDirective(line) || !std::regex_search(line, m, kInclude)) continue;
            const std::string header = m[1];
            if (isCoreTest(header)) continue;
            if (coreRank(header) > from) found.push_back(relative + " -> " + header);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The Core includes that pointed up when the folders were layered. Remove a row when its
// include goes; never add one (move the seam down into Services instead).
const std::vector<std::string> kCoreUpwardIncludes = {
    // Application's start-up registers the exporter service.
    "Core/Application/ApplicationStartup.cpp -> Core/Export/SceneExporterService.h",
    // The entities' meshes are cut by the scene's boolean engine.
    "Core/Entities/GroundEntityMesh.cpp -> Core/Scene/Boolean3D.h",
    "Core/Entities/ObjectEntityModel.cpp -> Core/Scene/Boolean3D.h",
    "Core/Entities/ObjectEntityModel.cpp -> Core/Scene/ObjectBooleanManager.h",
    "Core/Entities/ObjectEntityRoofBooleans.cpp -> Core/Scene/Boolean3D.h",
    "Core/Entities/ObjectEntityRoofClipVolumes.cpp -> Core/Scene/Boolean3D.h",
    "Core/Entities/RoomEntityCutOuts.cpp -> Core/Scene/Boolean3D.h",
    "Core/Entities/WallEntityFaceMeshes.cpp -> Core/Scene/Boolean3D.h",
    // A project's thumbnail is drawn by the application's thumbnail manager.
    "Core/Projects/ProjectThumbnail.cpp -> Core/Application/ThumbnailManager.h",
    // Loading a site reads previous-generation files and the scene's version.
    "Core/Scene/ArchitectureSiteManager.cpp -> Core/Projects/PreviousProjectFile.h",
    "Core/Scene/SceneManagerState.cpp -> Core/Projects/SceneVersion.h",
    // The scene's input component and grips hand gestures to the tools and the selection.
    "Core/Scene/GUIInteractionComponent.cpp -> Core/Tools/SelectionModel.h",
    "Core/Scene/GUIInteractionComponent.cpp -> Core/Tools/SelectionTool.h",
    "Core/Scene/GUIInteractionComponent.cpp -> Core/Tools/Tool.h",
    "Core/Scene/GUIInteractionComponent.cpp -> Core/Tools/ToolManager.h",
    "Core/Scene/GUIInteractionComponentDrops.cpp -> Core/Tools/ContextualMenuInterface.h",
    "Core/Scene/GUIInteractionComponentDrops.cpp -> Core/Tools/SelectionModel.h",
    "Core/Scene/GUIInteractionComponentDrops.cpp -> Core/Tools/SelectionTool.h",
    "Core/Scene/GUIInteractionComponentDrops.cpp -> Core/Tools/Tool.h",
    "Core/Scene/GUIInteractionComponentDrops.cpp -> Core/Tools/ToolManager.h",
    "Core/Scene/ObjectGrips.cpp -> Core/Tools/SelectionModel.h",
    "Core/Scene/ObjectGrips.cpp -> Core/Tools/SelectionTool.h",
    "Core/Scene/ObjectGrips.cpp -> Core/Tools/ToolManager.h",
    "Core/Scene/ObjectGripsGestures.cpp -> Core/Tools/SelectionModel.h",
    "Core/Scene/ObjectGripsGestures.cpp -> Core/Tools/SelectionTool.h",
    "Core/Scene/ObjectGripsGestures.cpp -> Core/Tools/ToolManager.h",
    "Core/Scene/SetSelectionsCommand.h -> Core/Tools/SelectionModel.h",
};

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
    write(root / "GUI/Tutorial/Up.cpp",
          "#include \"GUI/Editor/BuildViewController.h\"\n#include \"GUI/Onboarding/TipList.h\"\n"
          "#include \"GUI/AppShell/Alerts.h\"\n#include \"GUI/Bindings/App.h\"\n"
          "#include \"GUI/Tutorial/Flags/TutorialFlags.h\"\n");
    write(root / "GUI/Onboarding/Tests/Up.cpp",
          "#include \"GUI/Projects/ProjectsMenu.h\"\n#include \"GUI/Tutorial/TutorialManager.h\"\n");
    write(root / "GUI/Tutorial/Flags/Up.cpp",
          "#include \"GUI/AppShell/Alerts.h\"\n#include \"GUI/Bindings/App.h\"\n"
          "#include \"GUI/Tutorial/TutorialManager.h\"\n#include \"GUI/Toolkit/Defaults.h\"\n"
          "#include \"GUI/Tutorial/Flags/TutorialContents.h\"\n#include \"Utilities/CSV.h\"\n#include "
          "<QString>\n");
    write(root / "GUI/AppShell/Tutorial.cpp",
          "#include \"GUI/Tutorial/TutorialManager.h\"\n#include \"GUI/Onboarding/TipList.h\"\n"
          "#include \"GUI/Tutorial/Flags/TutorialFlags.h\"\n");
    write(
        root / "GUI/AppShell/Tests/Menu.cpp",
        "#include \"GUI/AppShell/Alerts.h\"\n#include \"GUI/AppShell/Screens/Developer/DeveloperMenu.h\"\n");
    write(root / "GUI/AppShell/Screens/Menu.cpp", "#include \"GUI/AppShell/Alerts.h\"\n");
    write(root / "GUI/EditorPanels/Up.cpp",
          "#include \"GUI/Toolkit/Button.h\"\n#include \"GUI/Editor/BuildViewController.h\"\n");
    write(root / "GUI/CommunityClient/Down.cpp",
          "#include <QString>\n#include \"GUI/Bindings/Localizer.h\"\n#include \"Core/Application.h\"\n"
          "#include \"GUI/Toolkit/View.h\"\n#include \"GUI/CommunityClient/Screens/SignIn.h\"\n"
          "#include \"Platform/Logger.h\"\n#include \"GUI/CommunityClient/ProfileUser.h\"\n#include "
          "<vector>\n");
    write(root / "GUI/CommunityClient/Tests/Qt.cpp", "#include <QObject>\n");
    write(root / "GUI/CommunityClient/Screens/SignIn.cpp",
          "#include <QWidget>\n#include \"GUI/CommunityClient/ProfileUser.h\"\n#include "
          "\"GUI/Toolkit/View.h\"\n"
          "#include \"GUI/Bindings/Localizer.h\"\n#include \"Core/Application.h\"\n");
    write(root / "GUI/CommunityClient/Screens/Tests/Engine.cpp", "#include \"Engine3D/Mesh.h\"\n");
    write(root / "GUI/Bindings/Community.cpp", "#include \"GUI/CommunityClient/ProfileUser.h\"\n");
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
        "GUI/AppShell/Tests/Menu.cpp:2: GUI/AppShell includes GUI/AppShell/Screens, the library above it",
        "GUI/AppShell/Tutorial.cpp:1: GUI/AppShell includes GUI/Tutorial beyond GUI/Tutorial/Flags",
        "GUI/AppShell/Tutorial.cpp:2: GUI/AppShell includes GUI/Onboarding beyond GUI/Tutorial/Flags",
        "GUI/Bindings/Community.cpp:1: GUI/Bindings includes its sibling GUI/CommunityClient",
        "GUI/Bindings/Qt.h:1: GUI/Bindings includes Qt <QString>",
        "GUI/Bindings/Up.cpp:1: GUI/Bindings includes the higher layer GUI/Editor",
        "GUI/CommunityClient/Down.cpp:1: GUI/CommunityClient includes Qt <QString>",
        "GUI/CommunityClient/Down.cpp:2: GUI/CommunityClient includes GUI/Bindings, beyond the foundation",
        "GUI/CommunityClient/Down.cpp:3: GUI/CommunityClient includes Core, beyond the foundation",
        "GUI/CommunityClient/Down.cpp:4: GUI/CommunityClient includes the higher layer GUI/Toolkit",
        "GUI/CommunityClient/Down.cpp:5: GUI/CommunityClient includes the higher layer "
        "GUI/CommunityClient/Screens",
        "GUI/CommunityClient/Screens/SignIn.cpp:5: GUI/CommunityClient/Screens includes Core: screens reach "
        "the core through GUI/Bindings",
        "GUI/CommunityClient/Screens/Tests/Engine.cpp:1: GUI/CommunityClient/Screens includes Engine3D: "
        "screens reach the core through GUI/Bindings",
        "GUI/CommunityClient/Tests/Qt.cpp:1: GUI/CommunityClient includes Qt <QObject>",
        "GUI/EditorPanels/Up.cpp:2: GUI/EditorPanels includes GUI/Editor: the panels reach the editor "
        "through their delegates",
        "GUI/Onboarding/Tests/Up.cpp:1: GUI/Onboarding includes the screen GUI/Projects: the tutorial "
        "reaches "
        "other screens through interfaces and screen names",
        "GUI/Toolkit/Tests/Down.cpp:1: GUI/Toolkit includes Core, beyond Qt and the foundation",
        "GUI/Toolkit/Tests/Down.cpp:2: GUI/Toolkit includes GUI/Bindings, beyond Qt and the foundation",
        "GUI/Toolkit/Tests/Down.cpp:3: GUI/Toolkit includes Engine3D, beyond Qt and the foundation",
        "GUI/Toolkit/Tests/Down.cpp:4: GUI/Toolkit includes Architecture, beyond Qt and the foundation",
        "GUI/Tutorial/Flags/Up.cpp:1: GUI/Tutorial/Flags includes GUI/AppShell, beyond the toolkit",
        "GUI/Tutorial/Flags/Up.cpp:2: GUI/Tutorial/Flags includes GUI/Bindings, beyond the toolkit",
        "GUI/Tutorial/Flags/Up.cpp:3: GUI/Tutorial/Flags includes GUI/Tutorial, beyond the toolkit",
        "GUI/Tutorial/Up.cpp:1: GUI/Tutorial includes the screen GUI/Editor: the tutorial reaches other "
        "screens through interfaces and screen names",
        "Math/Up.cpp:1: Math includes the higher layer Core",
    };
    EXPECT_EQ(violations, expected);
}

TEST(LayerDependencies, CoreFoldersPointDownExceptTheListedIncludes) {
    const std::vector<std::string> found = findCoreUpwardIncludes(fs::path(VELMORA_SOURCE_DIR) / "Source");
    std::vector<std::string> allowed = kCoreUpwardIncludes;
    std::sort(allowed.begin(), allowed.end());
    std::vector<std::string> added, gone;
    std::set_difference(found.begin(), found.end(), allowed.begin(), allowed.end(),
                        std::back_inserter(added));
    std::set_difference(allowed.begin(), allowed.end(), found.begin(), found.end(), std::back_inserter(gone));
    std::string text;
    for (const std::string& a : added) text += "points up: " + a + "\n";
    for (const std::string& g : gone) text += "no longer there, remove its row: " + g + "\n";
    EXPECT_TRUE(added.empty() && gone.empty()) << text;
}

TEST(LayerDependencies, CatchesACoreIncludeThatPointsUp) {
    const fs::path root = fs::temp_directory_path() / ("velmora-core-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "Core/Entities/Up.cpp", "#include \"Core/Scene/SceneManager.h\"\n"
                                         "#include \"Core/Services/EditorHost.h\"\n"
                                         "#include \"Core/Entities/Other.h\"\n");
    write(root / "Core/Services/Up.h",
          "#include \"Core/Catalogue/Object.h\"\n#include \"Core/Localization.h\"\n");
    write(root / "Core/Localization.cpp", "#include \"Core/Services/EditorHost.h\"\n");
    write(root / "Core/Export/Down.cpp",
          "#include \"Core/Application/Application.h\"\n#include \"Core/Tools/Tool.h\"\n");
    write(root / "Core/Scene/Tests/AnyTest.cpp", "#include \"Core/Export/SceneExporter.h\"\n");
    write(root / "Core/Tests/Support/Kit.h", "#include \"Core/Application/Application.h\"\n");
    write(root / "Core/Tools/Kit.cpp", "#include \"Core/Tools/Tests/Fake.h\"\n");
    write(root / "Core/Widgets/New.cpp", "#include \"Core/Services/EditorHost.h\"\n");

    const std::vector<std::string> found = findCoreUpwardIncludes(root);
    fs::remove_all(root);

    const std::vector<std::string> expected = {
        "Core/Entities/Up.cpp -> Core/Scene/SceneManager.h",
        "Core/Localization.cpp -> Core/Services/EditorHost.h",
        "Core/Services/Up.h -> Core/Catalogue/Object.h",
        "Core/Widgets/New.cpp: a Core folder missing from the layer map",
    };
    EXPECT_EQ(found, expected);
}
