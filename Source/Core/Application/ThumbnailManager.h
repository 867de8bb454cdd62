#pragma once
// Off-screen captures of the current project through the normal renderer: the 3D thumbnail
// every project package stores, the printable plan image of the current storey, and
// screenshots of the current view.
//
// While it captures it publishes a capturing mode (eCapturing3D for the thumbnail,
// eCapturingPlan for the plan image and plan screenshots, eCapturingScreenshot3D for 3D
// screenshots) that the entities read, with dependency recording, to hide their editing
// aids; it is eCapturingNone otherwise. In the thumbnail and plan modes the scene's
// background is white for the capture.
//
// A capture moves the camera manager, the application's edition mode and, for the
// thumbnail, the current storey, renders one frame at the capture's size into an
// off-screen surface of its own and puts everything back before it returns: the user's view
// is unchanged afterwards (the listeners of those properties see the change and its
// reversal). The render target takes the capture's size for the frame, so that the
// viewport, the camera's aspect and the plan zoom follow it, and then its own size again.
// Pixels are RGBA, 8 bits per channel, top row first, 4 × width bytes per row.
//
// Images are written through a temporary file beside the target ("plan.name.jpg" through
// "plan_tmp.jpg"), flushed and renamed over the target in one step: the previous image
// stays whole until the new one is complete, and a failed rename reports failure.
//
// The application makes the one instance at start-up; the constructor makes it
// getInstance(), the destructor clears it. Main thread only, with the GL context current;
// a capture renders synchronously between two frames of the normal loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Services/EditorHost.h"
#include "Math/AABB3.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace core {

class ThumbnailManager : public utilities::PropertyOwner {
public:
    using CapturingMode = ECapturingMode;
    using Vector3 = math::Vector3<float>;

    // A plan image of a storey without a usable box: this size and zoom.
    static constexpr int kDefaultPlanImageSize = 100;
    static constexpr float kDefaultPlanOrthoSize = 10.0f;
    // The plan camera's height above the storey's centre.
    static constexpr float kPlanImageHeight = 100.0f;
    // The box framed when the current storey has none that is usable: (-5, -5, 0) to (5, 5, 2).
    static constexpr float kDefaultBoxHalfWidth = 5.0f;
    static constexpr float kDefaultBoxHeight = 2.0f;
    // A box counts when both its x and y extents exceed this (metres).
    static constexpr float kMinUsableExtent = 0.5f;
    // JPEG and WebP quality of written images.
    static constexpr int kImageQuality = 70;

    ThumbnailManager();
    ~ThumbnailManager();
    ThumbnailManager(const ThumbnailManager&) = delete;
    ThumbnailManager& operator=(const ThumbnailManager&) = delete;

    static ThumbnailManager* getInstance() { return sInstance; }

    // The mode, registering the read.
    CapturingMode getCapturingMode() { return capturingMode.get(); }

    // One frame of `width` × `height` pixels with the camera manager moved to `position` and
    // its plan zoom set to `orthoSize` (not clamped), kept in the off-screen surface until
    // readPixels. False, and nothing drawn, when no site or no building is loaded.
    bool renderView(const Vector3& position, int width, int height, float orthoSize);
    // The last frame's pixels (width × height of it); false when none is held. The surface
    // is freed afterwards.
    bool readPixels(int width, int height, std::vector<std::uint8_t>& pixels);

    // The eye and target that show `box` at `aspect` (width / height) from 30 degrees above
    // the horizon, looking north-west; the camera node is placed there.
    void frameStorey(const math::AABB3<float>& box, float aspect, Vector3& eye, Vector3& target);

    // The 3D thumbnail of the storey a thumbnail shows (the second highest level), `width`
    // × `height` pixels; `pixels` stays empty when nothing was rendered.
    void renderProjectThumbnail(std::vector<std::uint8_t>& pixels, int width, int height);
    // The plan of the current storey written to `path` (format from its extension).
    bool savePlanImage(const std::string& path);
    // The current view at the render target's size written to `path`; the failures of the
    // file steps are logged at ERROR.
    bool takeScreenshot(const std::string& path);

    // The temporary file an image is written through: the target's folder, its name without
    // extensions, "_tmp." and its last extension ("a/b/plan.name.jpg": "a/b/plan_tmp.jpg").
    static std::string temporaryPathOf(const std::string& path);

    // ---- Fault injection, for tests ----
    // The file steps of writing an image: the image saved to the temporary file, the
    // temporary file renamed over the target.
    enum class FileStep { kSaveImage, kRename };
    // Called before each step with the file it writes; a true answer makes the step fail as
    // if the file system had refused it. An empty function (the default) fails nothing.
    static void setFileFault(std::function<bool(FileStep, const std::string&)> fault);

private:
    struct Surface;
    // The pixels rendered last to the temporary file, then renamed over `path`. False at
    // the first step that fails; the temporary file does not outlive a failure. `logFailures`
    // names the failed step at ERROR (as the screenshot's).
    bool writeCapture(const std::string& path, int width, int height, bool logFailures);
    void setCapturingMode(CapturingMode mode);
    void releaseSurface();

    static inline ThumbnailManager* sInstance = nullptr;
    std::unique_ptr<Surface> mSurface;

public:
    utilities::BasicProperty<CapturingMode, ThumbnailManager, &ThumbnailManager::emptySlot> capturingMode{
        this, eCapturingNone};
};

} // namespace core
