#include "GUI/Editor/BuildViewController.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QResizeEvent>
#include <cmath>
#include <cstdlib>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Types.h"
#include "GUI/Editor/EditorTutorialHooks.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TouchTranslator.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "Platform/Assert.h"

namespace editor {

namespace {

const toolkit::ScreenRegistry::Registration
    kRegistration(QString::fromLatin1(BuildViewController::kScreenName), {},
                  []() -> toolkit::ViewController* { return new BuildViewController; });

// The projects menu's tutorial is over once the editor was reached.
constexpr int kTutorialStageEditorReached = 2;
constexpr const char* kProjectsMenuTutorialProjectKey = "projects_menu_tutorial_project";
// A wheel notch as the core's GUI layer counts it.
constexpr double kWheelDeltaPerNotch = 120.0;

// The editor is made only once the core runs: a missing global is a programming error,
// which stops the program rather than letting it draw into nothing.
template <typename T> T& required(T* object, const char* what) {
    if (object == nullptr) [[unlikely]] {
        platform::assertionFailed(__FILE__, __LINE__, what, "the editor needs the running core");
        std::abort();
    }
    return *object;
}

bindings::Application& globalApp() {
    return required(shell::AppGlobals::shared().app(), "app");
}

bindings::ProjectManager& globalProjectManager() {
    return required(shell::AppGlobals::shared().projectManager, "projectManager");
}

double contentScale() {
    return toolkit::DeviceProfile::current().scale();
}

// The core's code of a digit key (0 for every other key).
std::int32_t nativeDigit(int qtKey) {
    switch (qtKey) {
    case Qt::Key_1:
        return 18;
    case Qt::Key_2:
        return 19;
    case Qt::Key_3:
        return 20;
    case Qt::Key_4:
        return 21;
    case Qt::Key_6:
        return 22;
    case Qt::Key_5:
        return 23;
    default:
        return 0;
    }
}

// The core's modifier bits: 1 command or control, 2 alternate, 4 shift.
std::uint32_t modifierBits(Qt::KeyboardModifiers modifiers) {
    std::uint32_t bits = 0;
    if (modifiers & Qt::ControlModifier) bits |= 1u;
    if (modifiers & Qt::AltModifier) bits |= 2u;
    if (modifiers & Qt::ShiftModifier) bits |= 4u;
    return bits;
}

} // namespace

BuildViewController::BuildViewController(QWidget* parent)
    : ViewController(parent), app_(globalApp()), projectManager_(globalProjectManager()), constraints_(this),
      initialSenderButton_(std::make_unique<toolkit::Button>()) {
    setObjectName(QString::fromLatin1(kScreenName));
    senderButton_ = initialSenderButton_.get();
    state.lastPixelsPerUnitUsed = app_.getPixelsPerUnit();
    renderingTimer_ =
        std::make_unique<toolkit::Coalescer>(required(toolkit::Scheduler::instance(), "scheduler"),
                                             kRepaintDelay, [this] { glkViewNeedsDisplay(); });
    glkView_ = new toolkit::RenderView(this);
    glkView_->setObjectName(QStringLiteral("glkView"));
    glkView_->setGeometry(rect());
    touches_ = new toolkit::TouchTranslator(glkView_, *this);
    contextualSlider_ = std::make_unique<editorpanels::SliderView>();
    contextualSlider_->setObjectName(QStringLiteral("contextualSlider"));
}

BuildViewController::~BuildViewController() {
    // No frame may be drawn, nor a timer fire, into a screen that is going.
    renderingTimer_.reset();
    if (glkView_) glkView_->setDraw(this, {});
}

bool BuildViewController::isRepaintPending() const {
    return renderingTimer_->isPending();
}

// --- Frames -----------------------------------------------------------------------------

void BuildViewController::drawInRect(const QRectF& points) {
    // The core's render target starts at the size it was made with, while the view may be
    // smaller than the screen (a desktop window); the plan's scale depends on it.
    giveRenderSize(points.size());
    app_.update(kUpdateElapsed);

    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* gl = context->functions();
        gl->glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }

    const double s = contentScale();
    const bindings::RectF pixels{points.x() * s, points.y() * s, points.width() * s, points.height() * s};
    bindings::ArchitectureScene& scene = app_.getArchitectureScene();
    scene.setRect(pixels);
    scene.render(pixels);
    scene.blit(pixels);

    app_.onFrameSwapped();
}

void BuildViewController::repaintRequested() {
    renderingTimer_->request();
}

void BuildViewController::glkViewNeedsDisplay() {
    setNeedsDisplay();
}

void BuildViewController::setNeedsDisplay() {
    glkView_->requestRedraw();
    emit displayRequested();
}

// --- Touches ----------------------------------------------------------------------------

void BuildViewController::touchesBegan(const std::vector<toolkit::Touch>& touches) {
    forwardTouches(TouchStep::Began, touches);
}

void BuildViewController::touchesMoved(const std::vector<toolkit::Touch>& touches) {
    forwardTouches(TouchStep::Moved, touches);
}

void BuildViewController::touchesEnded(const std::vector<toolkit::Touch>& touches) {
    forwardTouches(TouchStep::Ended, touches);
}

void BuildViewController::touchesCancelled(const std::vector<toolkit::Touch>& touches) {
    // The core knows no cancelled touch: the finger simply left.
    forwardTouches(TouchStep::Ended, touches);
}

void BuildViewController::forwardTouches(TouchStep step, const std::vector<toolkit::Touch>& touches) {
    const auto count = static_cast<std::int32_t>(touches.size());
    for (const toolkit::Touch& touch : touches) {
        const std::int32_t id = touch.id & toolkit::TouchTranslator::kIdMask;
        bindings::GUILayer& layer = app_.getGUILayer();
        switch (step) {
        case TouchStep::Began:
            layer.dispatchTouchBegan(id, count, touch.x, touch.y);
            break;
        case TouchStep::Moved:
            layer.dispatchTouchMoved(id, count, touch.x, touch.y);
            break;
        case TouchStep::Ended:
            layer.dispatchTouchEnded(id, count, touch.x, touch.y);
            break;
        }
    }
    // The core handles the batch at once rather than at the next frame.
    app_.update(kUpdateElapsed);
}

void BuildViewController::wheel(double notches, int x, int y, Qt::KeyboardModifiers) {
    app_.getGUILayer().dispatchWheel(bindings::toEnginePixels(notches * kWheelDeltaPerNotch), x, y);
    app_.update(kUpdateElapsed);
}

void BuildViewController::key(bool pressed, int qtKey, const QString&, Qt::KeyboardModifiers modifiers) {
    bindings::GUILayer& layer = app_.getGUILayer();
    if (pressed)
        layer.dispatchKeyPressed(qtKey, nativeDigit(qtKey), modifierBits(modifiers));
    else
        layer.dispatchKeyReleased(qtKey, nativeDigit(qtKey), modifierBits(modifiers));
    app_.update(kUpdateElapsed);
}

// --- Size -------------------------------------------------------------------------------

void BuildViewController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    // Touches come in window pixels: the render view covers the screen from its origin.
    glkView_->setGeometry(rect());
    if (drawing_) giveRenderSize(QSizeF(size()));
    fitPhotoView(QSizeF(size()));
}

void BuildViewController::giveRenderSize(const QSizeF& points) {
    const double s = contentScale();
    const QSize pixels(bindings::toEnginePixels(points.width() * s),
                       bindings::toEnginePixels(points.height() * s));
    if (pixels == renderSize_) return;
    renderSize_ = pixels;
    app_.setRenderWindowSize(pixels.width(), pixels.height());
}

void BuildViewController::viewWillTransitionToSize(const QSizeF& size) {
    ViewController::viewWillTransitionToSize(size);
    giveRenderSize(size);
    setNeedsDisplay();
    transitionPanels(size);
}

// --- Life cycle -------------------------------------------------------------------------

void BuildViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    buildOutlets();
    // The view may have its size already (a screen loaded as it is shown).
    toolkit::setNeedsLayout(this);
    setUpDelegates();
    updateToolEditBarHeight();
    dropPendingOpenedFile();
}

void BuildViewController::setUpDelegates() {
    projectManagerRegistration_ = projectManager_.setDelegate(this);
    outlets_.toolBar->setDelegate(this);
    setUpCameraControls();
}

void BuildViewController::dropPendingOpenedFile() {
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    if (globals.pendingOpenedFileURL.isEmpty() || !globals.hasPendingOpenedFile) return;
    // The project opened from that file is the one being edited.
    globals.hasPendingOpenedFile = false;
    globals.pendingOpenedFileURL.clear();
}

void BuildViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    attachToCore();
    attachPanels();
    addKeyboardObservers();
    installDropInteractions();
    configureEditor();
}

void BuildViewController::attachToCore() {
    appRegistration_ = app_.setDelegate(this);
    contextualMenuRegistration_ = app_.getContextualMenuInterface().setDelegate(this);
    // Without GL (Qt's offscreen platform) there is nothing to make current; the render
    // view then shows its placeholder.
    toolkit::GlContext::makeCurrent();
    glkView_->setDraw(this, [this](const QRectF& points) { drawInRect(points); });
    drawing_ = true;
    setNeedsDisplay();
}

// The window presents the platform's alerts, so the core needs no root screen here.
void BuildViewController::attachPanels() {
    outlets_.contextualMenu->setSuperViewController(this);
    outlets_.homeBar->setSuperViewController(this);
}

void BuildViewController::installDropInteractions() {
    installCatalogueDrops();
}

void BuildViewController::configureEditor() {
    registerBrowserCells();
    applyEditionModeToPanels(app_.getEditionModeState());
    updateMargin();
    configurePanelsLook();
    updateCameraViewHeight();
    configureDimensionField();
    styleDeveloperButton();
    markEditorReached();
    installGestureRecognizers();
    copySelectedObjectToCopyView();
    showIndoorArea();
}

void BuildViewController::markEditorReached() {
    tutorial::TutorialFlags::setProjectsMenuTutorialState(kTutorialStageEditorReached);
    toolkit::Defaults::standard().setFlag(QString::fromLatin1(kProjectsMenuTutorialProjectKey), false);
    EditorTutorialHooks::current().resetSkipButtonTouched();
}

void BuildViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    layoutContextualMenu();
    styleDeveloperButton();
    updateAutoPanBorders();
    EditorTutorialHooks::current().startTutorialIfNeeded(*this);
    shell::AppGlobals::shared().currentBuildViewController = this;
}

void BuildViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Best effort: the core and the platform layer log their own failures.
    (void)projectManager_.saveCurrentProject();
    app_.saveCurrentProjectThumbnail(false);
    projectManager_.saveCurrentProjectToCloud();
    removeKeyboardObservers();
    tutorial::TutorialFlags(toolkit::Defaults::standard()).setAllTutorialStepsShown(false);
    glkView_->setDraw(this, {});
    drawing_ = false;
    shell::AppGlobals::shared().currentBuildViewController = nullptr;
}

void BuildViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    shell::AppGlobals::shared().shouldShowTutorialProject = false;
    EditorTutorialHooks::current().editorDisappeared();
}

} // namespace editor
