/*
 * Each export call is recorded first, then its small fixed text is written if enabled, and the
 * optional hook runs last, so a hook finds both the record and the closed files.
 */
#include "Core/Tests/Support/FakeSceneExportService.h"

#include <fstream>

#include "Core/Services/EditorHost.h"

namespace velmora_test {

namespace {

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The path with its extension replaced by ".mtl".
std::string materialPath(const std::string& objPath) {
    // A dot counts only after the last slash: "/tmp/a.b/house" becomes "/tmp/a.b/house.mtl", and
    // "house.obj" becomes "house.mtl".
    const std::size_t dot = objPath.rfind('.');
    const std::size_t slash = objPath.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? objPath.substr(0, dot) : objPath) + ".mtl";
}

} // namespace

FakeSceneExportService::FakeSceneExportService() {
    registerService(this);
}

FakeSceneExportService::~FakeSceneExportService() {
    // A service registered later in place of this one stays registered.
    if (registered() == this) registerService(nullptr);
}

bool FakeSceneExportService::exportObj(const core::SceneExportOptions& options, const std::string& path) {
    core::EditorHost* host = core::EditorHost::getInstance();
    objExports.push_back({options, path, host != nullptr && host->isExporting()});
    if (succeed) {
        // With no slash in the path, npos + 1 wraps to 0 and the whole name is kept.
        write(path, "mtllib " + materialPath(path).substr(path.rfind('/') + 1) +
                        "\no mesh - 00000\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl white\nf 1 2 3\n");
        if (materials) write(materialPath(path), *materials);
    }
    if (afterObj) afterObj();
    return succeed;
}

void FakeSceneExportService::exportVR(const std::vector<core::ObjectEntity*>& leftOut,
                                      const std::string& path) {
    vrExports.push_back({leftOut, path});
    if (description) write(path, *description);
    if (afterVR) afterVR();
}

} // namespace velmora_test
