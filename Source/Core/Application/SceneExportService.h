#pragma once
// How the application core reaches the scene exporter without knowing its class: the
// exporter's side registers one service at start-up, the exports of the current project
// call it. The service writes the current scene's geometry; the application decides the
// folders, the options and what is done with the files afterwards. Without a registered
// service every OBJ export fails and no virtual-reality description is written.
//
// The registered service is not owned; it must stay registered only while it lives.
// Main thread only.

#include <string>
#include <vector>

namespace core {

class ObjectEntity;

// The options of one OBJ export, each with the exporter's own default.
struct SceneExportOptions {
    // Leave out the objects whose catalogue category is in `skippedCategories`.
    bool skipCategories = false;
    // When false: rooms with a hidden ceiling, walls that bound no room with a visible
    // ceiling and the objects resting on a room with a hidden ceiling are left out.
    bool exportOutdoor = true;
    // Export the ground as a mesh named "Ground".
    bool exportGround = false;
    // Name each mesh "<element name> - <running number>".
    bool uniqueMeshNames = true;
    // Write every texture coordinate v as 1 - v.
    bool flipTextureV = false;
    std::vector<std::string> skippedCategories;
    // The root transform: a rotation about the x axis (radians) or a uniform scale; the
    // identity when both keep their defaults. Each setter replaces the other.
    float rootRotationX = 0.0f;
    float rootScale = 1.0f;

    void setRootRotation(float radians) {
        rootRotationX = radians;
        rootScale = 1.0f;
    }
    void setRootScale(float factor) {
        rootRotationX = 0.0f;
        rootScale = factor;
    }
};

class SceneExportService {
public:
    virtual ~SceneExportService() = default;

    // Writes the current scene as an OBJ file at `path` and its material file beside it
    // (the same name with ".mtl"); false when the export could not be written.
    virtual bool exportObj(const SceneExportOptions& options, const std::string& path) = 0;
    // Writes the virtual-reality description of the current scene at `path`, with the
    // exporter's default options, leaving out the listed objects.
    virtual void exportVR(const std::vector<ObjectEntity*>& leftOut, const std::string& path) = 0;

    // The registered service, or null; null unregisters.
    static SceneExportService* registered() { return slot(); }
    static void registerService(SceneExportService* service) { slot() = service; }

private:
    static SceneExportService*& slot() {
        static SceneExportService* sService = nullptr;
        return sService;
    }
};

} // namespace core
