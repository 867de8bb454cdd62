#pragma once
// A stand-in for the scene exporter, registered while it lives: it records every export
// it is asked for (the options, the path, and whether the editor was in export mode at
// that moment) and writes small files in place of the scene's geometry. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Application/SceneExportService.h"

namespace velmora_test {

class FakeSceneExportService : public core::SceneExportService {
public:
    struct ObjExport {
        core::SceneExportOptions options;
        std::string path;
        bool exporting = false;
    };
    struct VRExport {
        std::vector<core::ObjectEntity*> leftOut;
        std::string path;
    };

    FakeSceneExportService();
    ~FakeSceneExportService() override;
    FakeSceneExportService(const FakeSceneExportService&) = delete;
    FakeSceneExportService& operator=(const FakeSceneExportService&) = delete;

    // Writes a one-triangle OBJ at the path and, unless `materials` is unset, that text as
    // the material file beside it; answers `succeed` (and writes nothing when it is false).
    bool exportObj(const core::SceneExportOptions& options, const std::string& path) override;
    // Writes `description` at the path unless it is unset.
    void exportVR(const std::vector<core::ObjectEntity*>& leftOut, const std::string& path) override;

    // The material file the next exports write; unset: none.
    std::optional<std::string> materials = std::string("newmtl white\nKd 1 1 1\nd 1\n");
    bool succeed = true;
    std::optional<std::string> description = std::string("<scene/>\n");
    // Run at the end of each export of its kind, when set.
    std::function<void()> afterObj;
    std::function<void()> afterVR;

    std::vector<ObjExport> objExports;
    std::vector<VRExport> vrExports;
};

} // namespace velmora_test
