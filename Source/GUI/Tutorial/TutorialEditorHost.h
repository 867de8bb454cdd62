#pragma once
// What the guided tutorial asks of the editor it runs in: the editor's controls by their
// role in the tutorial, its catalogue browser, and the few editor operations the steps
// call. The editor implements it; the tutorial holds it without owning it, and the
// editor owns the tutorial, so the host outlives every call. Tests and the harness use
// FakeTutorialEditor. Main thread.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/Bindings/ObjectInformation.h"

class QWidget;

namespace toolkit {
class Button;
class CollectionView;
} // namespace toolkit

namespace tutorial {

// The editor's controls the tutorial points at, restricts to or changes.
enum class TutorialControl {
    // The view bar.
    Plan,
    Up,
    Down,
    // The tool bar.
    Room,
    Architecture,
    Objects,
    Textures,
    // The contextual menu; DimensionsImage is the image view inside Dimensions.
    WallDimension,
    Dimensions,
    DimensionsImage,
    Altitude,
    // The editor's own: the two tutorial buttons, the tool-bar button whose browser is
    // open (none when closed) and the contextual slider.
    TutorialButton,
    HomeButton,
    SenderButton,
    ContextualSlider,
};

// The catalogue browser's contents, which the tutorial's catalogue steps set.
struct TutorialBrowserFields {
    enum class CollectionType { Objects, Textures };

    std::vector<bindings::CategoryInformation> categories;
    std::optional<bindings::CategoryInformation> category;
    std::vector<bindings::ObjectInformation> objects;
    std::vector<bindings::MaterialInformation> materials;
    QString headerTitle;
    CollectionType collectionType = CollectionType::Objects;
};

class TutorialEditorHost {
public:
    // Told whether a browser's opening animation ran to its end.
    using OpenCompletion = std::function<void(bool finished)>;

    virtual ~TutorialEditorHost() = default;

    // The control of `role`; the buttons are toolkit::Buttons. Null only for the sender
    // button while no browser is open.
    virtual QWidget* control(TutorialControl role) = 0;
    virtual toolkit::CollectionView* browserCollectionView() = 0;

    // Enables every button of the editor's bars, the browser header and the contextual
    // menu (and the surface's taps) when `disabled` is false, disables them when it is
    // true; `exception`, when given, is enabled in either case.
    virtual void disableAllButtons(bool disabled, QWidget* exception) = 0;
    // Styles the two tutorial buttons and wires them to the tutorial.
    virtual void setupTutorialButton() = 0;
    virtual void setupHomeButton() = 0;

    // The tool bar: toggles `button` (deselecting the others), or deselects the others.
    virtual void toggleToolBarButton(toolkit::Button& button) = 0;
    virtual void deselectOtherToolBarButtons(toolkit::Button& button) = 0;
    // Sets the tool bar's alpha (1.0 with a tool selected, 0.7 without).
    virtual void setToolBarAlpha(double alpha) = 0;

    // The catalogue browser, opened on its home level from `sender`.
    virtual void openJoineryBrowser(toolkit::Button* sender, OpenCompletion completion) = 0;
    virtual void openObjectsBrowser(const QString& category, toolkit::Button* sender,
                                    OpenCompletion completion) = 0;
    virtual void openTexturesBrowser(toolkit::Button* sender, OpenCompletion completion) = 0;
    virtual void resetBrowserToHome() = 0;
    virtual void closeBrowser() = 0;
    // `mode` is the browser header's mode as the editor numbers it.
    virtual void configureBrowserHeader(int mode, const QString& title, bool isRoot, bool showsPipette) = 0;
    virtual TutorialBrowserFields& browserFields() = 0;

    virtual void refreshSliderValue() = 0;
    // Switches the core's tool to `tool`, showing `selectedMessage` or `unselectedMessage`
    // (text keys) by `sender`'s selected state.
    virtual void switchTracerTool(int tool, toolkit::Button* sender, const QString& selectedMessage,
                                  const QString& unselectedMessage) = 0;
    virtual void requestRedraw() = 0;

    // Disarms the six steps that only their predecessor arms (the welcome's reset).
    virtual void resetWelcomeStepFlags() = 0;
    // Offers to leave the tutorial, from the top-most screen of the key window.
    virtual void presentTutorialSkipPopUpOnTopController() = 0;
    // Leaves the editor for the projects menu.
    virtual void presentProjectsMenu() = 0;
    virtual bool isApplicationInBackground() const = 0;
};

} // namespace tutorial
