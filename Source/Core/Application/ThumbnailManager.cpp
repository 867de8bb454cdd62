/*
 * Draws the current building into an off-screen GL surface and returns the pixels or writes them
 * to an image file. The capture methods save the modes they change, set their own, and call
 * renderView, which leaves its frame in mSurface. They put the modes back before they use the
 * result, which works because the surface belongs to this class and outlives the restoring.
 * readPixels then takes the frame once and frees it, so each read needs a renderView of the same
 * size before it. File output goes through writeCapture, which replaces the target only after a
 * complete temporary file exists.
 */
#include "Core/Application/ThumbnailManager.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"
#include "Math/Rect.h"
#include "Math/Units.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

using Vector3 = math::Vector3<float>;

// The thumbnail's view: the fixed turn formed from cos 15° and sin 15° applied to +y, a
// direction 30 degrees above the horizon, (0.4330127, -0.75, 0.5).
constexpr math::Quaternion<float> kThumbnailTurn{-0.25f, -0.0669873f, 0.25f, 0.9330127f};

// The one slot shared by setFileFault and stepFails, returned by reference so that the setter can
// replace it. As a function-local static it is built on first use and keeps its content until it
// is set again.
std::function<bool(ThumbnailManager::FileStep, const std::string&)>& fileFault() {
    static std::function<bool(ThumbnailManager::FileStep, const std::string&)> fault;
    return fault;
}

bool stepFails(ThumbnailManager::FileStep step, const std::string& path) {
    return fileFault() && fileFault()(step, path);
}

GLuint boundFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return static_cast<GLuint>(framebuffer);
}

// Valid (maximum at least minimum on every axis) and wider and deeper than half a metre.
bool usable(const math::AABB3<float>& box) {
    if (box.isEmpty()) return false;
    const Vector3 size = box.size();
    // Height is not tested and the comparison is strict: 0.6 by 4 passes even when flat, 0.5 by 4
    // does not. Callers may divide by either extent once this holds.
    return size.x > ThumbnailManager::kMinUsableExtent && size.y > ThumbnailManager::kMinUsableExtent;
}

Application* application() {
    return Application::getInstance();
}

void updateApplication() {
    if (Application* app = application()) app->update(0.0f);
}

// Without an application the answer is plan mode, and setEditionMode does nothing, so the callers'
// save and restore pairs need no null checks of their own.
EEditionModeState editionMode() {
    Application* app = application();
    return app != nullptr ? app->editionModeState.get() : arch::eEditionModePlan;
}

void setEditionMode(EEditionModeState mode) {
    if (Application* app = application()) app->editionModeState.set(mode);
}

// A default-constructed box stands for no application or no building; callers test the result with
// usable() or isEmpty() before they rely on its measures.
math::AABB3<float> currentStoreyBox() {
    Application* app = application();
    arch::Architecture* building = app != nullptr ? app->getCurrentArchitecture() : nullptr;
    return building != nullptr ? building->currentStoreyAABB() : math::AABB3<float>{};
}

} // namespace

// The off-screen framebuffer a capture is drawn into, at the capture's size.
struct ThumbnailManager::Surface {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    // Storage is allocated before the attachments are checked, because a framebuffer without it is
    // not complete. The caller's framebuffer binding is put back, while the renderbuffer binding
    // is left at 0.
    Surface(int w, int h) : width(w), height(h) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        const GLuint previous = boundFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // An incomplete framebuffer is recorded, not thrown: renderView then skips the drawing and
        // readPixels returns false.
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, previous);
    }
    // Needs the GL context current, like the constructor. Copying is deleted because two copies
    // would delete the same GL names twice.
    ~Surface() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool complete = false;
};

ThumbnailManager::ThumbnailManager() {
    sInstance = this;
}

ThumbnailManager::~ThumbnailManager() {
    releaseSurface();
    // Cleared only while it still points here, so destroying an older instance after a newer one
    // was made leaves the newer one registered.
    if (sInstance == this) sInstance = nullptr;
}

void ThumbnailManager::setFileFault(std::function<bool(FileStep, const std::string&)> fault) {
    fileFault() = std::move(fault);
}

void ThumbnailManager::setCapturingMode(CapturingMode mode) {
    if (capturingMode.mutableValue() != mode) capturingMode.set(mode);
}

void ThumbnailManager::releaseSurface() {
    mSurface.reset();
}

// ---- One frame ----

bool ThumbnailManager::renderView(const Vector3& position, int width, int height, float orthoSize) {
    Application* app = application();
    arch::Architecture* building = app != nullptr ? app->getCurrentArchitecture() : nullptr;
    // Refuses zero sizes before the aspect divides by the height. A building found here also
    // proves that app is not null, which the unchecked uses of app below rely on.
    if (building == nullptr || width <= 0 || height <= 0) return false;
    app->update(0.0f);

    CameraManager* cameras = CameraManager::getInstance();
    const float savedOrthoSize = cameras != nullptr ? cameras->orthoSize.get() : 0.0f;
    const Vector3 savedPosition = cameras != nullptr ? cameras->getPosition() : Vector3{0, 0, 0};
    if (cameras != nullptr) {
        cameras->setPosition(position);
        if (engine3D::Camera* camera = cameras->getCamera())
            camera->setAspect(static_cast<float>(width) / static_cast<float>(height));
        cameras->setOrthoSize(orthoSize);
    }

    engine3D::ArchitectureScene* scene = app->getArchitectureScene();
    const CapturingMode mode = capturingMode.mutableValue();
    // 3D screenshots keep the scene's own colour. The present colour is read before white is set,
    // since it is what goes back after the frame.
    const bool white = mode == eCapturing3D || mode == eCapturingPlan;
    const math::Vector4<float> background =
        scene != nullptr ? scene->getClearColor() : math::Vector4<float>{1, 1, 1, 1};
    if (white && scene != nullptr) scene->setClearColor({1.0f, 1.0f, 1.0f, 1.0f});

    // The render target takes the capture's size for this frame: the viewport, the camera's
    // aspect and the plan zoom follow it, and the entities measure their screen sizes on it.
    engine3D::RenderTarget* target = app->getRenderTarget();
    const int ownWidth = target != nullptr ? target->getWidth() : 0;
    const int ownHeight = target != nullptr ? target->getHeight() : 0;
    if (target != nullptr) target->resize(width, height);
    app->update(0.0f);

    // The old surface goes first because make_unique would build the new one while the old still
    // held its storage. At 8 bytes per pixel for colour and depth, a 1920 × 1080 frame takes about
    // 16.6 MB.
    releaseSurface();
    mSurface = std::make_unique<Surface>(width, height);
    if (scene != nullptr && mSurface->complete) {
        const GLuint previous = boundFramebuffer();
        engine3D::RenderDriver::pushState();
        glBindFramebuffer(GL_FRAMEBUFFER, mSurface->framebuffer);
        const math::Rect<int> rect{0, 0, width, height};
        scene->render(rect);
        // Bound a second time so that blit starts with the capture's surface bound, whatever
        // render left behind.
        glBindFramebuffer(GL_FRAMEBUFFER, mSurface->framebuffer);
        scene->blit(rect);
        engine3D::RenderDriver::popState();
        // Comes after popState so that the caller's framebuffer is the one bound at the end.
        glBindFramebuffer(GL_FRAMEBUFFER, previous);
    }
    if (target != nullptr) target->resize(ownWidth, ownHeight);

    if (white && scene != nullptr) scene->setClearColor(background);
    if (cameras != nullptr) {
        // The capture's zoom was set without the clamp; the saved one goes back through it. The
        // position follows, so both are restored whether or not the frame could be drawn.
        cameras->setOrthoSizeClamped(savedOrthoSize);
        cameras->setPosition(savedPosition);
    }
    return true;
}

bool ThumbnailManager::readPixels(int width, int height, std::vector<std::uint8_t>& pixels) {
    // The size must match the held frame exactly, and a mismatch drops the frame too: asking an
    // 800 × 600 surface for 800 × 599 returns false, and a second try with the right size then
    // finds nothing.
    if (mSurface == nullptr || !mSurface->complete || width != mSurface->width ||
        height != mSurface->height) {
        releaseSurface();
        return false;
    }
    const GLuint previous = boundFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, mSurface->framebuffer);
    const bool read = engine3D::RenderDriver::readPixels(0, 0, width, height, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    releaseSurface();
    return read;
}

// ---- The thumbnail ----

void ThumbnailManager::frameStorey(const math::AABB3<float>& box, float aspect, Vector3& eye,
                                   Vector3& target) {
    const Vector3 centre = box.center();
    // The direction has length 1 (0.1875 + 0.5625 + 0.25), so the distance below is in the box's
    // own units. It points from the storey to the eye, towards +x, -y and up.
    const Vector3 direction = kThumbnailTurn.rotate({0.0f, 1.0f, 0.0f});
    const Vector3 size = box.size();
    CameraManager* cameras = CameraManager::getInstance();
    engine3D::Camera* camera = cameras != nullptr ? cameras->getCamera() : nullptr;
    const float fovY = camera != nullptr ? camera->getFovY() : math::degreesToRadians(70.0f);
    // Half the depth, plus the distance at which the width fills a horizontal angle taken as fovY
    // × aspect. The default 10 × 10 × 2 box at aspect 1 and 70 degrees gives 5 + 10 / (2 × tan
    // 35°), about 12.14, which puts the eye near (5.26, -9.11, 7.07) for a centre at (0, 0, 1).
    const float distance = size.y * 0.5f + size.x / (2.0f * std::tan(fovY * aspect * 0.5f));
    eye = centre + direction * distance;
    target = centre;
    if (engine3D::SceneNode* node = cameras != nullptr ? cameras->getCameraNode() : nullptr) {
        // Edited as a copy and set back whole, so the property changes once. The eye is then read
        // from the placed transform, so callers get the node's actual position; without a node the
        // computed eye stands.
        math::Transform3<float> placed = node->transform.get();
        placed.lookAt(eye, target, {0.0f, 0.0f, 1.0f});
        node->transform.set(placed);
        eye = placed.position;
    }
}

void ThumbnailManager::renderProjectThumbnail(std::vector<std::uint8_t>& pixels, int width, int height) {
    pixels.clear();
    Application* app = application();
    arch::Architecture* building = app != nullptr ? app->getCurrentArchitecture() : nullptr;
    if (building == nullptr || width <= 0 || height <= 0) return;

    // The thumbnail shows the level below the top one: the top level is the roof line of the
    // highest rooms.
    const int storeyCount = static_cast<int>(building->storeyDescs().size());
    // The count is made signed first, as an unsigned size minus 2 would wrap for short buildings.
    // Four levels show index 2, two show index 0, and one or none are held at 0.
    const int shown = std::max(storeyCount - 2, 0);
    const int savedStorey = app->currentStoreyIndex.get();
    if (shown != savedStorey) app->setCurrentStoreyByIndex(shown);

    const CapturingMode savedMode = capturingMode.mutableValue();
    const EEditionModeState savedEditionMode = editionMode();
    if (savedEditionMode != arch::eEditionMode3D) setEditionMode(arch::eEditionMode3D);
    // Runs after the storey and edition mode changes and before the box is taken, so that the box
    // is measured on the state the thumbnail will show.
    updateApplication();

    math::AABB3<float> box = currentStoreyBox();
    if (!usable(box))
        box = {{-kDefaultBoxHalfWidth, -kDefaultBoxHalfWidth, 0.0f},
               {kDefaultBoxHalfWidth, kDefaultBoxHalfWidth, kDefaultBoxHeight}};

    CameraManager* cameras = CameraManager::getInstance();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    engine3D::Camera* camera = cameras != nullptr ? cameras->getCamera() : nullptr;
    const std::int32_t savedPerspective = cameras != nullptr ? cameras->getPerspectiveCameraState() : 0;
    if (cameras != nullptr)
        cameras->setPerspectiveCameraState(static_cast<std::int32_t>(PerspectiveCameraState::Thumbnail));
    if (camera != nullptr) {
        camera->setAspect(aspect);
        // Halved again after the frame instead of being saved. Scaling by 2 is exact in floating
        // point, so the old value returns as long as both lines run and nothing else sets the far
        // plane in between.
        camera->setFar(camera->getFar() * 2.0f);
    }

    Vector3 eye;
    Vector3 target;
    frameStorey(box, aspect, eye, target);
    setCapturingMode(eCapturing3D);
    if (cameras != nullptr) cameras->setThumbnailView(eye, target);

    // The plan zoom is passed as 0 because this view uses the perspective camera; renderView puts
    // the user's zoom back itself.
    const bool rendered = renderView(eye, width, height, 0.0f);

    setCapturingMode(savedMode);
    if (editionMode() != savedEditionMode) setEditionMode(savedEditionMode);
    if (camera != nullptr) camera->setFar(camera->getFar() * 0.5f);
    updateApplication();
    if (cameras != nullptr) cameras->setPerspectiveCameraState(savedPerspective);

    // Reading can wait until the view is restored, since the frame sits in mSurface. A failed read
    // may have left something in the vector, so it is emptied to keep the rule that empty means no
    // image.
    if (rendered && !readPixels(width, height, pixels)) pixels.clear();
    if (shown != savedStorey) app->setCurrentStoreyByIndex(savedStorey);
}

// ---- Images ----

std::string ThumbnailManager::temporaryPathOf(const std::string& path) {
    using utilities::StringHelper;
    // The extension stays last because the image format follows from it. Targets that differ only
    // after the first dot share one temporary file ("plan.a.jpg" and "plan.b.jpg" both use
    // "plan_tmp.jpg"), so they must be written one after the other.
    const std::string folder = StringHelper::getParentPath(path);
    const std::string name =
        StringHelper::getFileNameWithoutExtensions(path) + "_tmp." + StringHelper::getFileExtension(path);
    // A bare file name stays in the working folder, not at the root of the file system.
    return folder.empty() ? name : folder + "/" + name;
}

bool ThumbnailManager::writeCapture(const std::string& path, int width, int height, bool logFailures) {
    std::vector<std::uint8_t> pixels;
    // Consumes the held frame whatever happens later, so a retry needs a new render. A failure
    // here returns before any file is touched and is not logged, even with logFailures.
    if (!readPixels(width, height, pixels)) return false;
    const std::string temporary = temporaryPathOf(path);
    const platform::PixelSource source{pixels.data(), width, height, width * 4, platform::ImageLayout::kRGBA};
    // The order matters: a failed save skips the sync, and the sync comes before the rename so
    // that the target's name does not come to stand for data still unwritten. The source only
    // points into `pixels`, which must live until the save returns.
    const bool saved =
        !stepFails(FileStep::kSaveImage, temporary) &&
        platform::ImageFile::saveImageToFile(source, platform::PixelRendering{width, height, 0.0f, {}},
                                             temporary, kImageQuality) &&
        platform::FileHelper::syncFile(temporary);
    if (!saved) {
        platform::FileHelper::deleteFile(temporary);
        if (logFailures)
            VMR_LOG_ERROR("ThumbnailManager::takeScreenshot: platform::FileHelper::saveImageToFile error");
        return false;
    }
    // One rename replaces the previous image: there is never a moment without a file, and a
    // refused rename leaves the previous image as it was.
    if (stepFails(FileStep::kRename, path) || !platform::FileHelper::moveFile(temporary, path)) {
        platform::FileHelper::deleteFile(temporary);
        if (logFailures)
            VMR_LOG_ERROR("ThumbnailManager::takeScreenshot: platform::FileHelper::rename error");
        return false;
    }
    // Syncing the folder makes the rename itself last through a power loss. The new image is
    // already in place, so this step does not affect the result; a bare "plan.jpg" syncs ".".
    const std::string folder = utilities::StringHelper::getParentPath(path);
    platform::FileHelper::syncFolder(folder.empty() ? std::string(".") : folder);
    return true;
}

bool ThumbnailManager::savePlanImage(const std::string& path) {
    const CapturingMode savedMode = capturingMode.mutableValue();
    const EEditionModeState savedEditionMode = editionMode();
    if (savedEditionMode != arch::eEditionModePlan) setEditionMode(arch::eEditionModePlan);

    Vector3 position{0.0f, 0.0f, kPlanImageHeight};
    const math::AABB3<float> box = currentStoreyBox();
    // Any non-empty box centres the camera, but only a usable one sets the size and zoom below: a
    // 0.4 × 8 storey is centred and still drawn at the default 100 × 100.
    if (!box.isEmpty()) position = box.center() + Vector3{0.0f, 0.0f, kPlanImageHeight};
    setCapturingMode(eCapturingPlan);

    int width = kDefaultPlanImageSize;
    int height = kDefaultPlanImageSize;
    float orthoSize = kDefaultPlanOrthoSize;
    Application* app = application();
    engine3D::RenderTarget* target = app != nullptr ? app->getRenderTarget() : nullptr;
    if (usable(box) && target != nullptr && target->getWidth() > 0 && target->getHeight() > 0) {
        const Vector3 size = box.size();
        const float ratio = std::fabs(size.x / size.y);
        const float targetWidth = static_cast<float>(target->getWidth());
        const float targetHeight = static_cast<float>(target->getHeight());
        // Fits the storey's shape inside the render target. On a 1000 × 800 target (1.25), a 20 ×
        // 10 storey has ratio 2 and gives 1000 × 500 with zoom 22; a 10 × 20 one has ratio 0.5 and
        // gives 400 × 800 with zoom 11. A side so thin that it truncates to 0 is refused by
        // renderView.
        if (ratio > targetWidth / targetHeight) {
            width = target->getWidth();
            height = static_cast<int>(targetWidth / ratio);
        } else {
            height = target->getHeight();
            width = static_cast<int>(ratio * targetHeight);
        }
        orthoSize = std::fabs(size.x) * 1.1f;
    }
    const bool rendered = renderView(position, width, height, orthoSize);

    // Restored before the result is looked at, so a refused render also leaves the modes as they
    // were.
    setCapturingMode(savedMode);
    if (editionMode() != savedEditionMode) setEditionMode(savedEditionMode);
    updateApplication();
    if (!rendered) return false;
    return writeCapture(path, width, height, false);
}

bool ThumbnailManager::takeScreenshot(const std::string& path) {
    const CapturingMode savedMode = capturingMode.mutableValue();
    setCapturingMode(editionMode() != arch::eEditionModePlan ? eCapturingScreenshot3D : eCapturingPlan);

    Application* app = application();
    engine3D::RenderTarget* target = app != nullptr ? app->getRenderTarget() : nullptr;
    CameraManager* cameras = CameraManager::getInstance();
    // Without a render target the size stays 0 × 0, which renderView refuses, so no separate check
    // is needed.
    const int width = target != nullptr ? target->getWidth() : 0;
    const int height = target != nullptr ? target->getHeight() : 0;
    // Passing the camera's present position and horizontal extent keeps the user's framing. The
    // null test comes first because the arguments dereference cameras.
    const bool rendered =
        cameras != nullptr && renderView(cameras->getPosition(), width, height, cameras->getOrthoExtents().x);

    setCapturingMode(savedMode);
    updateApplication();
    if (!rendered) return false;
    return writeCapture(path, width, height, true);
}

} // namespace core
