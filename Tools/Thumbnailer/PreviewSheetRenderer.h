#pragma once
// Draws the pictures of the contact sheet through the engine's object preview scene, so
// that the sheet shows the models as the object detail view shows them: framed, lit from
// the camera, on the preview's grey. Each model is drawn into a framebuffer of its own
// (colour and depth renderbuffers of the cell's size), read back and handed out; the
// caller tiles them (contactSheet).
//
// Needs the platform facade and the resource locator over the data folder (shaders and
// textures are found through it) for as long as it draws. Owns its headless context, the
// render engine and the scene; one thread (the one that created it).

#include <memory>
#include <string>

#include "Common/RgbaImage.h"

namespace platform {
class HeadlessGLContext;
}

namespace engine3D {
class ObjectPreviewScene;
class RenderEngine;
} // namespace engine3D

namespace tools {

class PreviewSheetRenderer {
public:
    // A renderer of `cellSize` × `cellSize` pictures; null with the reason in `whyNot`
    // when no headless context can be made.
    static std::unique_ptr<PreviewSheetRenderer> create(int cellSize, std::string* whyNot);
    ~PreviewSheetRenderer();

    // The preview of the model file at `modelPath`, opaque. False, with the reason in
    // `error`, when the model cannot be read.
    bool render(const std::string& modelPath, RgbaImage& picture, std::string* error);

    // Makes the renderer's context current (its engine's objects belong to it).
    void makeCurrent();
    int cellSize() const { return mCellSize; }

private:
    PreviewSheetRenderer() = default;

    std::unique_ptr<platform::HeadlessGLContext> mContext;
    std::unique_ptr<engine3D::RenderEngine> mEngine;
    std::unique_ptr<engine3D::ObjectPreviewScene> mScene;
    int mCellSize = 0;
};

} // namespace tools
