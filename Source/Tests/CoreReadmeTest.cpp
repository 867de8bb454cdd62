// Source/Core/README.md names code: classes, functions, files, folders, in backticks. A
// rename that leaves the map behind makes it lie to the next reader; this keeps every
// name it quotes present in the sources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The identifiers of every header and source file under `root`, once each.
std::set<std::string> identifiersUnder(const fs::path& root) {
    const auto isWordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    std::set<std::string> words;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string text = readAll(entry.path());
        for (std::size_t i = 0; i < text.size();) {
            if (!isWordChar(text[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && isWordChar(text[end])) ++end;
            words.emplace(text, i, end - i);
            i = end;
        }
    }
    return words;
}

// Each quoted name of `readme` that the tree under `source` lacks: a path (with a slash or
// a file extension) must exist under `source`, its Core folder or the checkout above it; any other name's
// last part (`arch::Storey` → Storey, `markToBeSaved()` → markToBeSaved) must be an identifier of the
// sources.
std::vector<std::string> missingNames(const fs::path& readme, const fs::path& source) {
    static const std::regex kQuoted("`([^`]+)`");
    const std::set<std::string> words = identifiersUnder(source);
    const std::string text = readAll(readme);
    std::vector<std::string> missing;
    for (std::sregex_iterator it(text.begin(), text.end(), kQuoted), end; it != end; ++it) {
        const std::string name = (*it)[1].str();
        if (name.find('/') != std::string::npos || name.ends_with(".h")) {
            if (!fs::exists(source / name) && !fs::exists(source / "Core" / name) &&
                !fs::exists(source.parent_path() / name))
                missing.push_back(name);
            continue;
        }
        std::string last = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        last = last.substr(0, last.find('('));
        if (!words.contains(last)) missing.push_back(name);
    }
    return missing;
}

TEST(CoreReadme, EveryNameItQuotesIsInTheSources) {
    const fs::path source = fs::path(VELMORA_SOURCE_DIR) / "Source";
    ASSERT_TRUE(fs::exists(source / "Core" / "README.md"));
    EXPECT_EQ(missingNames(source / "Core" / "README.md", source), std::vector<std::string>{});
}

TEST(CoreReadme, CatchesANameOrPathTheSourcesLack) {
    const fs::path root = fs::temp_directory_path() / ("velmora-core-readme-" + std::to_string(::getpid()));
    fs::create_directories(root / "Core" / "Tools");
    std::ofstream(root / "Core" / "Tools" / "WallTracer.h")
        << "namespace core { class WallTracer { void panEnded(); }; }\n";
    std::ofstream(root / "Core" / "README.md")
        << "The `core::WallTracer` ends with `panEnded()` in `Tools/WallTracer.h`; "
           "`RoomTracer` and `Tools/RoomTracer.h` went, `WallTracerX` never was.\n";
    EXPECT_EQ(missingNames(root / "Core" / "README.md", root),
              (std::vector<std::string>{"RoomTracer", "Tools/RoomTracer.h", "WallTracerX"}));
    fs::remove_all(root);
}

} // namespace
