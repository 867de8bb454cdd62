/*
 * Each picture runs through one sequence: the scene loads a model, draws it into a framebuffer
 * made just for that call, and the pixels are read back before the framebuffer goes. The context,
 * engine and scene are built once in create and reused for each model, so what a render leaves in
 * the scene is still there at the next one. All GL work relies on the renderer's context being
 * current, which render and the destructor see to themselves.
 */
#include "Thumbnailer/PreviewSheetRenderer.h"

#include <GLES3/gl3.h>

#include <vector>

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Scene/ObjectPreviewScene.h"
#include "Platform/Linux/HeadlessGLContext.h"

namespace tools {

namespace {

// A framebuffer with colour and depth renderbuffers of one size, bound while it lives.
class ModelFramebuffer {
public:
    explicit ModelFramebuffer(int size) {
        glGenFramebuffers(1, &mFramebuffer);
        // Index 0 is the colour buffer and index 1 the depth buffer; the storage and attachment
        // calls below rely on that order.
        glGenRenderbuffers(2, mRenderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, mRenderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, mRenderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mRenderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mRenderbuffers[1]);
    }
    // Unbinds before deleting, so framebuffer 0 is bound afterwards, not whichever one was bound
    // before construction. This also runs on the early return in render.
    ~ModelFramebuffer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteRenderbuffers(2, mRenderbuffers);
    }
    // A copy would delete the same GL names a second time.
    ModelFramebuffer(const ModelFramebuffer&) = delete;
    ModelFramebuffer& operator=(const ModelFramebuffer&) = delete;

    // Asks about the framebuffer bound at the moment, so it answers for this object only while no
    // other has been bound since the constructor.
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

private:
    GLuint mFramebuffer = 0;
    GLuint mRenderbuffers[2] = {0, 0};
};

} // namespace

std::unique_ptr<PreviewSheetRenderer> PreviewSheetRenderer::create(int cellSize, std::string* whyNot) {
    std::unique_ptr<PreviewSheetRenderer> renderer(new PreviewSheetRenderer());
    renderer->mCellSize = cellSize;
    // The context comes first because the driver, engine and scene set up below work in it.
    renderer->mContext = platform::HeadlessGLContext::create(cellSize, cellSize, whyNot);
    if (!renderer->mContext) return nullptr;
    engine3D::RenderDriver::initialize();
    renderer->mEngine = std::make_unique<engine3D::RenderEngine>();
    renderer->mEngine->initialize();
    renderer->mScene = std::make_unique<engine3D::ObjectPreviewScene>();
    return renderer;
}

PreviewSheetRenderer::~PreviewSheetRenderer() {
    // When create finds no context it drops the half-built renderer, and this destructor then runs
    // with nothing to make current.
    if (!mContext) return;
    mContext->makeCurrent();
    // The scene's renderables before the engine that registers them.
    mScene.reset();
    mEngine.reset();
}

void PreviewSheetRenderer::makeCurrent() {
    mContext->makeCurrent();
}

bool PreviewSheetRenderer::render(const std::string& modelPath, RgbaImage& picture, std::string* error) {
    makeCurrent();
    mScene->setModel(modelPath, false, nullptr);
    // A failed load is recognised by the scene having no meshes afterwards.
    if (mScene->getMeshes().empty()) {
        mScene->setModel(std::string(), false, nullptr);
        *error = "cannot read the model " + modelPath;
        return false;
    }
    ModelFramebuffer framebuffer(mCellSize);
    if (!framebuffer.complete()) {
        *error = "the picture's framebuffer is incomplete";
        return false;
    }
    // The second frame, as every later one, shows the model as framed for the view.
    for (int frame = 0; frame < 2; ++frame) mScene->render({0, 0, mCellSize, mCellSize});
    std::vector<uint8_t> pixels;
    engine3D::RenderDriver::readPixels(0, 0, mCellSize, mCellSize, pixels);
    // The constructor sets width and height; the swap then hands over the bytes read back without
    // copying them.
    picture = RgbaImage(mCellSize, mCellSize);
    picture.pixels.swap(pixels);
    return true;
}

} // namespace tools
