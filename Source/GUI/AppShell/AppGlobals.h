#pragma once
// What the whole user interface shares: the bridge objects created once per process, the
// project file waiting to be opened, and a few flags.
//
// Process-wide because every screen reads these values and none of them owns them. Who
// writes what: the launch screen's createCore hands the core over (adoptCore) and sets
// projectManager; the program ends the core (releaseCore) after the last life-cycle
// call; the scene delegate sets the pending file and the tracking flag; the editor sets
// and clears currentBuildViewController, the pending file and shouldShowTutorialProject;
// the launch screen makes the trophy banners' queue.
// Tests call reset() between cases. Main thread.

#include <QPointer>
#include <QUrl>
#include <memory>

class QOpenGLContext;

namespace bindings {
class Application;
class ObjectPreviewScene;
class PlatformSpecifications;
class ProjectManager;
} // namespace bindings

namespace toolkit {
class OperationQueue;
class ViewController;
} // namespace toolkit

namespace shell {

// What createCore makes, handed to the globals.
struct CoreObjects {
    std::unique_ptr<bindings::PlatformSpecifications> platformSpecifications;
    std::unique_ptr<bindings::Application> app;
    std::unique_ptr<bindings::ObjectPreviewScene> objectPreviewScene;
};

class AppGlobals {
public:
    // The type the application declares for its project packages (".vmra").
    static constexpr const char* kProjectDocumentTypeIdentifier = "application/x-velmora-project";

    static AppGlobals& shared();

    AppGlobals() = default;
    // A core still held when the process ends (the program releases its own before) is
    // let go without its destructor: the static objects it needs may be gone by then.
    ~AppGlobals();
    AppGlobals(const AppGlobals&) = delete;
    AppGlobals& operator=(const AppGlobals&) = delete;

    // The single way into the core; null until createCore ran.
    bindings::Application* app() const { return core_.app.get(); }
    // Keeps the platform facade's wrapper alive; nobody reads it.
    bindings::PlatformSpecifications* platformSpecifications() const {
        return core_.platformSpecifications.get();
    }
    // The catalogue's 3D preview.
    bindings::ObjectPreviewScene* objectPreviewScene() const { return core_.objectPreviewScene.get(); }

    // Takes the core over (a second call replaces nothing: the first core stays).
    void adoptCore(CoreObjects core);
    // Ends the core: the preview scene, the application, then the facade's wrapper.
    void releaseCore();
    // Everything back to its initial value, the core ended (tests).
    void reset();

    // The projects menu's manager, from the application; null until the launch screen set it.
    bindings::ProjectManager* projectManager = nullptr;
    // The context the core's GL objects belong to (the toolkit's shared one); null when the
    // core was started on a context of its own (headless).
    QOpenGLContext* glContext = nullptr;
    // The editor while it is open.
    QPointer<toolkit::ViewController> currentBuildViewController;
    // A project file handed over at start, parked until the projects menu opens it.
    QUrl pendingOpenedFileURL;
    bool hasPendingOpenedFile = false;
    // The tracking question has been answered.
    bool didRespondToTrackingFlag = false;
    bool shouldShowTutorialProject = false;
    // The trophy banners' line, one at a time; made by the launch screen when it registers
    // for the trophy events, and owned by it (null before, and once it is gone).
    QPointer<toolkit::OperationQueue> trophyBannerQueue;

    // The projects menu is on screen: it sets this when it appears and clears it when it
    // disappears; its deferred tutorial step runs only while it is set. The developer
    // menu's start-tutorial reset sets it too.
    bool isProjectsScreenVisible = false;
    // The catalogue, project and editor lists show the identifiers of their objects and
    // textures. False at start; only the developer menu flips it.
    bool showsCatalogueIds = false;

private:
    CoreObjects core_;
};

// The environment variable that turns the developer tools on in a release build.
inline constexpr const char* kDeveloperModeVariable = "VELMORA_DEVELOPER";

// Whether the developer tools (the developer menu and the buttons that open it) are
// offered: always in a debug build, else only when kDeveloperModeVariable is "1". They
// unlock every trophy and upload with the service's shared token, so users never get them.
bool isDeveloperModeEnabled();

} // namespace shell
