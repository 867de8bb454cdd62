#include "Core/Export/SketchFabUploader.h"

#include <utility>

#include "Core/Export/CLocaleNumbers.h"
#include "Platform/FileHelper.h"
#include "Platform/InputFileStream.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/Logger.h"
#include "Platform/NetworkManager.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/StringHelper.h"

namespace utilities {

SketchFabUploader::SketchFabUploader(std::unique_ptr<platform::NetworkManager> network)
    : networkManager(network ? std::move(network) : platform::NetworkManagerCurl::create()) {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string temp = facade ? facade->getTempPath() : std::string();
    if (temp.empty()) {
        // An empty folder would put the work folder at the root of the file system.
        VMR_LOG_ERROR("No temporary folder for Sketchfab uploads");
    } else {
        workFolder = temp + "/VMRA_Sketchfab/";
        zipPath = workFolder + "export.zip";
        objPath = workFolder + "export.obj";
        mtlPath = workFolder + "export.mtl";
        texturesFolder = workFolder + "Textures/";
        if (!platform::FileHelper::exists(workFolder)) platform::FileHelper::mkPath(workFolder);
    }
    if (facade) readTextureTable(facade->getResourcePath() + kTextureTablePath);
}

SketchFabUploader::~SketchFabUploader() = default;

void SketchFabUploader::readTextureTable(const std::string& path) {
    // The table ships with the application but may be replaced by a downloaded copy: it is
    // read through the bounded reader, which refuses anything but a regular file of a
    // sensible size.
    platform::InputFileStream stream;
    std::string text;
    if (!stream.open(path, true) || !stream.readAll(text)) return;
    stream.close();

    std::erase(text, '\r');
    for (const std::string& line : StringHelper::split(text, "\n")) readTextureTableLine(line);
}

void SketchFabUploader::readTextureTableLine(std::string_view line) {
    // Its own plain rules, not the catalogue tables' dialect: ";" fields, no quoting, no
    // header; only lines of 6 or 7 fields are entries.
    const std::vector<std::string> fields = StringHelper::split(line, ";");
    if (fields.size() != 6 && fields.size() != 7) return;

    const Color color{readIntLikeAtoi(fields[1]), readIntLikeAtoi(fields[2]), readIntLikeAtoi(fields[3]),
                      255};
    const bool hasAlpha = readIntLikeAtoi(fields[5]) != 0;
    std::string key = fields[0];
    if (fields.size() == 7) {
        std::string alias = fields[6];
        std::erase(alias, '\n');
        std::erase(alias, '\r');
        // An empty alias (a line ending in ";") would rename the texture to nothing and
        // leave "map_Kd " lines without a name: such a line is a plain entry.
        if (!alias.empty()) {
            textureAliases[key] = alias;
            key = std::move(alias);
        }
    }
    colorByTexture[key] = color;
    textureHasAlpha[key] = hasAlpha;
}

} // namespace utilities
