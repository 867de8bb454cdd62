#pragma once
// The editor screen: the render view the core draws into, and the user interface's end of
// the main road: every frame, every touch on the render view and every core event of the
// open project passes through it.
//
// - Frames on demand: the core asks for one with repaintRequested; requests are merged
//   into at most one pending frame every 16 ms, and a request made while a frame is drawn
//   (from inside its update) arms the next one, so animations run at that pace and stop
//   when the core stops asking.
// - Touches: the render view's input (TouchTranslator) goes to the core's GUI layer in
//   window pixels, one call per changed touch and one update per batch; a cancelled
//   touch is sent as ended. The render view fills the window from its origin, so window
//   pixels are render-view pixels.
// - The render size follows the view: given with the first frame, at every size
//   transition, and at any other resize while it is shown (a presented screen is not told
//   of its window's transitions).
// - Appearing makes the screen the delegate of the application, the contextual menu and
//   the project manager and draws a first frame; leaving saves the project, its
//   thumbnail and its cloud copy, and stops drawing.
//
// Made by name ("BuildViewController") once the core runs (it reads the core at
// creation), shown as the root of a navigation controller (presentEditor). Main thread.

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <memory>

#include "GUI/Bindings/ApplicationDelegate.h"
#include "GUI/Bindings/ContextualMenuInterfaceDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/ProjectManagerDelegate.h"
#include "GUI/Editor/BuildState.h"
#include "GUI/Toolkit/TouchSink.h"
#include "GUI/Toolkit/ViewController.h"

namespace bindings {
class Application;
class ProjectManager;
} // namespace bindings

namespace toolkit {
class Coalescer;
class RenderView;
class TouchTranslator;
} // namespace toolkit

namespace editor {

class BuildViewController : public toolkit::ViewController,
                            public bindings::ApplicationDelegate,
                            public bindings::ContextualMenuInterfaceDelegate,
                            public bindings::ProjectManagerDelegate,
                            private toolkit::TouchSink {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "BuildViewController";
    // The pace of frames on demand.
    static constexpr double kRepaintDelay = 0.016;
    // What every update of the core is given.
    static constexpr float kUpdateElapsed = 100.0f;
    // The frame's clear colour, each of red, green and blue.
    static constexpr float kClearGrey = 0.85f;

    // Needs the core running (the globals' app and project manager).
    explicit BuildViewController(QWidget* parent = nullptr);
    ~BuildViewController() override;

    BuildState state;

    // The render view (made with the screen).
    toolkit::RenderView* glkView() const { return glkView_; }

    // Draws one frame into the bound framebuffer: update, clear, the scene's rectangle,
    // render and blit in pixels, then the core counts the frame. `points` is the render
    // view's rectangle. The render view calls it on each display pass while the screen
    // is its delegate.
    void drawInRect(const QRectF& points);
    // Whether the render view draws through the screen (from appearing to leaving).
    bool isDrawingFrames() const { return drawing_; }
    // A frame is waiting for the repaint timer.
    bool isRepaintPending() const;

    // The core asks for a frame.
    void repaintRequested() override;

public slots:
    // The repaint timer fired: the render view is marked for display.
    void glkViewNeedsDisplay();

signals:
    // The render view was marked for display.
    void displayRequested();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The render view's input, as the core's touches.
    void touchesBegan(const std::vector<toolkit::Touch>& touches) override;
    void touchesMoved(const std::vector<toolkit::Touch>& touches) override;
    void touchesEnded(const std::vector<toolkit::Touch>& touches) override;
    void touchesCancelled(const std::vector<toolkit::Touch>& touches) override;
    void wheel(double notches, int x, int y, Qt::KeyboardModifiers modifiers) override;
    void key(bool pressed, int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) override;
    enum class TouchStep { Began, Moved, Ended };
    void forwardTouches(TouchStep step, const std::vector<toolkit::Touch>& touches);

    void setNeedsDisplay();
    // Gives the core the render size of `points` (truncated pixels) unless it has it.
    void giveRenderSize(const QSizeF& points);

    // Loading.
    void setUpDelegates();
    void updateToolEditBarHeight();
    void dropPendingOpenedFile();
    // Appearing.
    void attachToCore();
    void attachPanels();
    void addKeyboardObservers();
    void installDropInteractions();
    void configureEditor();
    void registerBrowserCells();
    void applyEditionModeToPanels();
    void updateMargin();
    void configurePanelsLook();
    void updateCameraViewHeight();
    void configureDimensionField();
    void styleDeveloperButton();
    void markEditorReached();
    void installGestureRecognizers();
    void copySelectedObjectToCopyView();
    void showIndoorArea();
    void layoutContextualMenu();
    void updateAutoPanBorders();
    // Leaving.
    void removeKeyboardObservers();

    bindings::Application& app_;
    bindings::ProjectManager& projectManager_;
    toolkit::RenderView* glkView_ = nullptr;
    toolkit::TouchTranslator* touches_ = nullptr;
    std::unique_ptr<toolkit::Coalescer> renderingTimer_;
    bool drawing_ = false;
    // The render size the core was given last, in pixels.
    QSize renderSize_;
    bindings::DelegateRegistration appRegistration_;
    bindings::DelegateRegistration contextualMenuRegistration_;
    bindings::DelegateRegistration projectManagerRegistration_;
};

} // namespace editor
