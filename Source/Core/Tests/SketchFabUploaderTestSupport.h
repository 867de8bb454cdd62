#pragma once
// Shared pieces of the uploader's tests: an uploader on the Linux facade whose resource and
// temporary folders are fresh folders (so a test chooses the texture table), material
// blocks written as the OBJ exporter writes them, and a process locale set for a scope.

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "Core/Export/SketchFabUploader.h"
#include "Platform/LogCapture.h"
#include "Platform/NetworkManager.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/RefusingNetworkManager.h"

namespace sketchfab_test {

// A network that is never reached: the material preparation sends nothing.
using OfflineNetworkManager = velmora_test::RefusingNetworkManager;

// The facade on fresh data and temporary folders; `table` (when given) is written as the
// texture table before the uploader is made.
class UploaderEnvironment {
public:
    UploaderEnvironment() {
        isolated.env.set("VELMORA_DATA_PATH", isolated.root / "data");
        isolated.env.set("VELMORA_TEMP_PATH", isolated.root / "tmp");
        facade = std::make_unique<velmora_test::RecordingFacade>();
    }
    ~UploaderEnvironment() {
        uploader.reset();
        facade.reset();
    }

    std::string tablePath() const { return isolated.root / "data/Database/colorFromTexture.csv"; }

    utilities::SketchFabUploader& makeUploader(const std::string* table) {
        if (table) velmora_test::writeFile(tablePath(), *table);
        uploader = std::make_unique<utilities::SketchFabUploader>(std::make_unique<OfflineNetworkManager>());
        return *uploader;
    }

    velmora_test::IsolatedEnvironment isolated;
    std::unique_ptr<velmora_test::RecordingFacade> facade;
    std::unique_ptr<utilities::SketchFabUploader> uploader;
};

// One material block as the exporter writes it, with its closing empty line.
struct Block {
    std::string name;
    std::string kd = "0.8 0.6 0.4";
    std::string texture; // map_Kd line when not empty
    std::string opacity = "1";
};

inline std::string blockText(const Block& block) {
    std::string text =
        "newmtl " + block.name + "\nKd " + block.kd + "\nKs 0 0 0\nd " + block.opacity + "\nNs 0\nillum 2\n";
    if (!block.texture.empty()) text += "map_Kd " + block.texture + "\n";
    return text;
}

inline std::string materialFile(const std::vector<Block>& blocks) {
    std::string text = "# material file\n\n";
    for (const Block& block : blocks) text += blockText(block) + "\n";
    return text;
}

// Sets the process locale (all categories) for a scope, as a user's session does.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// The locale whose decimal separator is a comma; scripts/deps.sh installs it.
inline constexpr const char* kCommaLocale = "fr_FR.UTF-8";

} // namespace sketchfab_test
