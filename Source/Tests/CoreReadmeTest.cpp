// Source/Core/README.md names code: classes, functions, files, folders, in backticks. A
// rename that leaves the map behind makes it lie to the next reader; this keeps every
// name it quotes present in the sources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// Which of `wanted` are identifiers of some header or source file under `root`. Only the
// wanted words are kept: the tree holds millions of words and the README quotes a few
// hundred names.
std::set<std::string> identifiersAmong(const fs::path& root, const std::set<std::string>& wanted) {
    std::array<bool, 256> wordChar{};
    for (int c = 0; c < 256; ++c) wordChar[static_cast<std::size_t>(c)] = std::isalnum(c) != 0 || c == '_';
    const std::unordered_set<std::string_view> lookup(wanted.begin(), wanted.end());
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (found.size() == wanted.size()) break;
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string text = readAll(entry.path());
        const auto isWordChar = [&wordChar](char c) { return wordChar[static_cast<unsigned char>(c)]; };
        for (std::size_t i = 0; i < text.size();) {
            if (!isWordChar(text[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && isWordChar(text[end])) ++end;
            const std::string_view word(text.data() + i, end - i);
            if (lookup.contains(word)) found.emplace(word);
            i = end;
        }
    }
    return found;
}

// Each quoted name of `readme` that the tree under `source` lacks: a path (with a slash or
// a file extension) must exist under `source`, its Core folder or the checkout above it; any other name's
// last part (`arch::Storey` → Storey, `markToBeSaved()` → markToBeSaved) must be an identifier of the
// sources.
std::vector<std::string> missingNames(const fs::path& readme, const fs::path& source) {
    static const std::regex kQuoted("`([^`]+)`");
    struct Quoted {
        std::string name;
        bool path = false;
        std::string identifier; // the last part, for a name that is not a path
    };
    const std::string text = readAll(readme);
    std::vector<Quoted> quoted;
    std::set<std::string> identifiers;
    for (std::sregex_iterator it(text.begin(), text.end(), kQuoted), end; it != end; ++it) {
        const std::string name = (*it)[1].str();
        if (name.find('/') != std::string::npos || name.ends_with(".h")) {
            quoted.push_back({name, true, {}});
            continue;
        }
        std::string last = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        last = last.substr(0, last.find('('));
        identifiers.insert(last);
        quoted.push_back({name, false, last});
    }
    const std::set<std::string> words = identifiersAmong(source, identifiers);
    std::vector<std::string> missing;
    for (const Quoted& q : quoted) {
        if (q.path) {
            if (!fs::exists(source / q.name) && !fs::exists(source / "Core" / q.name) &&
                !fs::exists(source.parent_path() / q.name))
                missing.push_back(q.name);
        } else if (!words.contains(q.identifier)) {
            missing.push_back(q.name);
        }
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
