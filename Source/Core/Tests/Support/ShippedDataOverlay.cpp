/*
 * Builds the folder from symbolic links to the shipped entries, going one level deeper wherever
 * the test needs a real directory to write into.
 */
#include "Core/Tests/Support/ShippedDataOverlay.h"

#include <filesystem>

namespace velmora_test {

// The target must not hold these entries yet: create_symlink throws when the name exists.
void overlayShippedData(const std::string& dataFolder, bool copyTextures) {
    namespace fs = std::filesystem;
    const fs::path shipped(VELMORA_DATA_DIR);
    const fs::path data(dataFolder);
    fs::create_directories(data / "Database/Models");
    fs::create_directories(data / "Materials");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        // These two were created above as real directories; as links, files a test adds would land
        // in the shipped data.
        if (name != "Database" && name != "Materials") fs::create_symlink(entry.path(), data / name);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "Database")) {
        const fs::path name = entry.path().filename();
        if (name == "Models") continue;
        if (name == "Textures" && copyTextures)
            fs::copy(entry.path(), data / "Database/Textures", fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), data / "Database" / name);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "Materials"))
        fs::create_symlink(entry.path(), data / "Materials" / entry.path().filename());
}

} // namespace velmora_test
