#pragma once
// The scene exporter behind the application's export seam: each call runs a fresh
// SceneExporter, configured from the application's options, and lets it go afterwards.
//
// The application's start-up registers the process-wide instance (shared()) when no other
// service is registered. Main thread only.

#include <string>
#include <vector>

#include "Core/Application/SceneExportService.h"

namespace core {

class SceneExporter;

class SceneExporterService : public SceneExportService {
public:
    // OBJ export: objects are exported when categories may be skipped (with the exporter's
    // refusal on a low-memory device), the skipped categories are the excluded
    // furnishings, the outdoor flag decides whether rooms with a hidden ceiling are kept,
    // and the root rotation or scale is the exporter's. Mesh names are always numbered;
    // the ground is never exported.
    bool exportObj(const SceneExportOptions& options, const std::string& path) override;
    // The virtual-reality description (SceneExporterServiceVR.cpp).
    void exportVR(const std::vector<ObjectEntity*>& leftOut, const std::string& path) override;

    // An exporter set up as the options ask.
    static void configure(SceneExporter& exporter, const SceneExportOptions& options);

    // The instance the start-up registers.
    static SceneExporterService& shared();
};

} // namespace core
