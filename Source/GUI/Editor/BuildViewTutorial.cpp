// The editor's end of the guided tutorial: the tutorial and its router, owned by the
// editor; the host through which the tutorial reaches the editor's controls, browser and
// operations; the two round buttons; and the life-cycle hooks that start and end it.

#include <QByteArray>
#include <QGuiApplication>
#include <QLatin1String>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/BuildViewTutorialHooks.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialEditorHost.h"
#include "GUI/Tutorial/TutorialHelper.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/TutorialRouter.h"

namespace editor {

using tutorial::TutorialBrowserFields;
using tutorial::TutorialControl;

// The tutorial's view of the editor. The browser's contents the tutorial sets are lent
// as a copy of the editor's (browserFields) and written back before the tutorial next
// reaches the header or the grid, which read the editor's.
class BuildViewController::TutorialHost : public tutorial::TutorialEditorHost {
public:
    // Keeps only a reference. The editor holds this host in tutorialHost_, so the host is made for
    // one editor and must not be used after it.
    explicit TutorialHost(BuildViewController& editor) : editor_(editor) {}

    // Maps a role to the editor's widget. The view is loaded first so that the outlets can be
    // filled, and a bar that is still null gives null instead of being dereferenced, so callers
    // must be ready for null. The widgets stay the editor's.
    QWidget* control(TutorialControl role) override {
        editor_.loadViewIfNeeded();
        const BuildViewOutlets& o = editor_.outlets_;
        switch (role) {
        case TutorialControl::Plan:
            return o.viewBar ? o.viewBar->planButton() : nullptr;
        case TutorialControl::Up:
            return o.viewBar ? o.viewBar->upButton() : nullptr;
        case TutorialControl::Down:
            return o.viewBar ? o.viewBar->downButton() : nullptr;
        case TutorialControl::Room:
            return o.toolBar ? o.toolBar->roomButton() : nullptr;
        case TutorialControl::Architecture:
            return o.toolBar ? o.toolBar->architectureButton() : nullptr;
        case TutorialControl::Objects:
            return o.toolBar ? o.toolBar->objectsButton() : nullptr;
        case TutorialControl::Textures:
            return o.toolBar ? o.toolBar->texturesButton() : nullptr;
        case TutorialControl::WallDimension:
            return o.contextualMenu ? o.contextualMenu->wallDimensionButton() : nullptr;
        case TutorialControl::Dimensions:
            return o.contextualMenu ? o.contextualMenu->dimensionsButton() : nullptr;
        case TutorialControl::DimensionsImage:
            // The image belongs to the dimensions button, so it is reached through it; only the
            // menu itself is checked for null.
            return o.contextualMenu ? o.contextualMenu->dimensionsButton()->contextualImageView() : nullptr;
        case TutorialControl::Altitude:
            return o.contextualMenu ? o.contextualMenu->altitudeButton() : nullptr;
        case TutorialControl::TutorialButton:
            // This outlet and the home button are handed over as they are; nothing is
            // dereferenced, so a null one simply comes back as null.
            return o.tutorialButton;
        case TutorialControl::HomeButton:
            return o.homeButton;
        case TutorialControl::SenderButton:
            // The screen's own unattached button stands for none.
            return editor_.senderButton_ == editor_.initialSenderButton_.get() ? nullptr
                                                                               : editor_.senderButton_.data();
        case TutorialControl::ContextualSlider:
            return editor_.contextualSlider();
        }
        // Reached only by a value that matches no case. The switch has no default, which lets
        // compilers warn when a new role is left out.
        return nullptr;
    }

    toolkit::CollectionView* browserCollectionView() override {
        editor_.loadViewIfNeeded();
        // Ends the loan: the lent values go into the editor's state before the caller can reload
        // the grid, and clearing lent_ stops later calls from writing these old values over newer
        // ones. A further change needs a new call to browserFields.
        giveBackFields();
        lent_ = false;
        return editor_.outlets_.browserCollectionView;
    }

    void disableAllButtons(bool disabled, QWidget* exception) override {
        // The cast gives null both for no exception and for a widget that is not a button, so the
        // editor then gets no exception at all; the last line of this method tells the two cases
        // apart.
        auto* button = qobject_cast<toolkit::Button*>(exception);
        editor_.disableAllButtons(disabled, button);
        // A control that is no button (the dimension image) is enabled all the same.
        if (exception && !button) exception->setEnabled(true);
    }

    void setupTutorialButton() override { editor_.setupTutorialButton(); }
    void setupHomeButton() override { editor_.setupHomeButton(); }

    void toggleToolBarButton(toolkit::Button& button) override {
        // The tool bar works on its own button type only, so a button of another kind is ignored.
        if (auto* tool = qobject_cast<editorpanels::ToolBarButton*>(&button))
            editor_.outlets_.toolBar->toggleButton(tool);
    }
    void deselectOtherToolBarButtons(toolkit::Button& button) override {
        if (auto* tool = qobject_cast<editorpanels::ToolBarButton*>(&button))
            editor_.outlets_.toolBar->deselectOtherButtons(tool);
    }
    void setToolBarAlpha(double alpha) override { toolkit::setAlpha(editor_.outlets_.toolBar, alpha); }

    void openJoineryBrowser(toolkit::Button* sender, OpenCompletion completion) override {
        // The tutorial's completion takes a bool and the editor's takes nothing; finished() adapts
        // one to the other, here and in the two openings below.
        editor_.openJoineryBrowser(sender, finished(std::move(completion)));
    }
    void openObjectsBrowser(const QString& category, toolkit::Button* sender,
                            OpenCompletion completion) override {
        editor_.openObjectsBrowser(sender, category, finished(std::move(completion)));
    }
    void openTexturesBrowser(toolkit::Button* sender, OpenCompletion completion) override {
        editor_.openTexturesBrowser(sender, finished(std::move(completion)));
    }
    void resetBrowserToHome() override { editor_.resetBrowserToHome(); }
    void closeBrowser() override { editor_.closeBrowser(); }
    void configureBrowserHeader(int mode, const QString& title, bool isRoot, bool showsPipette) override {
        // Must come before the header is configured, which reads the editor's state. The loan
        // stays open, unlike in browserCollectionView, so fields changed after this call are still
        // written back at the next chance.
        giveBackFields();
        editor_.configureBrowserHeader(mode, title, isRoot, showsPipette);
    }

    TutorialBrowserFields& browserFields() override {
        // Each call fills the copy afresh from the editor, so a change made through an earlier
        // reference and not yet given back is lost. Set everything in one go, then reach the
        // header or the grid. The reference returned is to the same member every time.
        const BuildState& state = editor_.state;
        fields_.categories = state.categories;
        fields_.category = state.selectedCategory;
        fields_.objects = state.objects;
        fields_.materials = state.materials;
        fields_.headerTitle = state.headerTitle;
        // The tutorial knows two types only: texture becomes Textures, and whatever else the
        // editor shows, its home level included, becomes Objects.
        fields_.collectionType = state.collectionType == editorpanels::CollectionType::texture
                                     ? TutorialBrowserFields::CollectionType::Textures
                                     : TutorialBrowserFields::CollectionType::Objects;
        lent_ = true;
        return fields_;
    }

    void refreshSliderValue() override { editor_.contextualSlider()->refreshValue(); }

    void switchTracerTool(int tool, toolkit::Button* sender, const QString& selectedMessage,
                          const QString& unselectedMessage) override {
        // The keys live through the call, which only reads them.
        const QByteArray selected = selectedMessage.toLatin1();
        // Both keys are converted to Latin-1, so characters outside that set do not survive; the
        // message keys must keep to it.
        const QByteArray unselected = unselectedMessage.toLatin1();
        editor_.switchTracerTool(tool, sender, toolkit::TextKey(selected.constData()),
                                 toolkit::TextKey(unselected.constData()));
    }
    void requestRedraw() override { editor_.setNeedsDisplay(); }
    void resetWelcomeStepFlags() override { editor_.resetWelcomeStepFlags(); }
    void presentTutorialSkipPopUpOnTopController() override {
        editor_.presentTutorialSkipPopUpOnTopController();
    }
    void presentProjectsMenu() override { shell::presentProjectsMenu(editor_); }
    bool isApplicationInBackground() const override {
        // An inactive application is not in the background here; only a hidden or suspended one
        // is.
        const Qt::ApplicationState state = QGuiApplication::applicationState();
        return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    }

private:
    // The browser's opening told as finished: the editor runs its completion only when
    // the opening ran to its end, in the tutorial.
    static BrowserCompletion finished(OpenCompletion completion) {
        // An empty completion stays empty. Wrapped in the lambda it would look like a real one,
        // and calling it would throw std::bad_function_call.
        if (!completion) return {};
        return [completion = std::move(completion)] { completion(true); };
    }

    // What the tutorial set in the lent fields, back into the editor's browser state.
    void giveBackFields() {
        // Without a loan the copy may be old, and writing it would undo what the editor has since
        // set. The collection type and the category's id are written only with a category: the
        // home level was lent as Objects, so giving that back unasked would turn home into an
        // object list.
        if (!lent_) return;
        BuildState& state = editor_.state;
        state.categories = fields_.categories;
        state.selectedCategory = fields_.category;
        // Keeps the id in step with the selected category. With no category the former id stays,
        // although selectedCategory itself has just been emptied.
        if (fields_.category) state.category = QString::fromStdString(fields_.category->getId());
        state.objects = fields_.objects;
        state.materials = fields_.materials;
        state.headerTitle = fields_.headerTitle;
        // The tutorial lends the fields to open a category: its items' type replaces the
        // editor's home level.
        if (fields_.category)
            state.collectionType = fields_.collectionType == TutorialBrowserFields::CollectionType::Textures
                                       ? editorpanels::CollectionType::texture
                                       : editorpanels::CollectionType::object;
    }

    BuildViewController& editor_;
    // A working copy, meaningful only while lent_ is true; the editor's state remains the one that
    // the header and the grid read.
    TutorialBrowserFields fields_;
    // Set by browserFields and cleared by browserCollectionView alone.
    bool lent_ = false;
};

tutorial::TutorialEditorHost& BuildViewController::tutorialHost() {
    // Created on first use and then kept, so the loan recorded in the host survives from one call
    // to the next.
    if (!tutorialHost_) tutorialHost_ = std::make_shared<TutorialHost>(*this);
    return *tutorialHost_;
}

tutorial::GuidedTutorial& BuildViewController::guidedTutorial() {
    // Built on first demand, so merely calling this getter creates a tutorial. Code that must not
    // create one asks hasGuidedTutorial first, as editorDisappeared does.
    if (!guidedTutorial_) {
        guidedTutorial_ = std::make_shared<tutorial::GuidedTutorial>(
            tutorialHost(), app_, onboarding::TutorialManager::shared(), toolkit::Defaults::standard());
        // Mirrors the tutorial's current key into the editor's state, where finishSizeTransition
        // compares it with the roof window step without having to reach the tutorial.
        guidedTutorial_->onTutorialKeyChanged = [this](const QString& key) { state.tutorialKey = key; };
    }
    return *guidedTutorial_;
}

tutorial::TutorialRouter& BuildViewController::tutorialRouter() {
    // Asking for the router also creates the tutorial and the host if needed. The order in which
    // the two arguments are evaluated does not matter, since both getters end at the one stored
    // host.
    if (!tutorialRouter_)
        tutorialRouter_ = std::make_shared<tutorial::TutorialRouter>(guidedTutorial(), tutorialHost());
    return *tutorialRouter_;
}

void BuildViewController::tutorialButtonTouched() {
    guidedTutorial().tutorialButtonTouched();
}

void BuildViewController::homeButtonTouched() {
    guidedTutorial().homeButtonTouched();
}

// --- The life-cycle hooks ------------------------------------------------------------------

void BuildViewTutorialHooks::startTutorialIfNeeded(BuildViewController& editor) {
    // Remembered before the start, because editorDisappeared receives no editor and has to find it
    // here. A later editor replaces the earlier one.
    editor_ = &editor;
    editor.guidedTutorial().startTutorialIfNeeded();
}

void BuildViewTutorialHooks::resetSkipButtonTouched() {
    // The flag sits in the shared helper rather than in an editor, so it outlives a screen and has
    // to be reset explicitly.
    tutorial::TutorialHelper::shared().skipButtonTouched = false;
}

void BuildViewTutorialHooks::enableOnlyTutorialTarget(BuildViewController& editor) {
    // Size transitions come through here too, so this can be what first creates the tutorial.
    editor.guidedTutorial().enableOnlyTutorialTarget();
}

void BuildViewTutorialHooks::reloadTutorialStep(BuildViewController& editor, bool delayed) {
    // The flag is passed on unchanged; the editor sends true after a size transition.
    editor.guidedTutorial().reloadTutorialStep(delayed);
}

void BuildViewTutorialHooks::editorDisappeared() {
    // Does nothing if no editor was started. The second test keeps a closing editor from building
    // a tutorial just to be told that it has ended.
    if (editor_ && editor_->hasGuidedTutorial()) editor_->guidedTutorial().editorDidDisappear();
}

tutorial::TutorialRouter* BuildViewTutorialHooks::tutorialRouter(BuildViewController& editor) {
    // Not null, as it is the address of an object the getter has just ensured. The editor owns it,
    // so the caller must not delete it.
    return &editor.tutorialRouter();
}

void BuildViewTutorialHooks::install() {
    // A local static, because install receives a bare pointer that has to stay valid after this
    // function returns. Calling again registers the same object.
    static BuildViewTutorialHooks hooks;
    EditorTutorialHooks::install(&hooks);
}

} // namespace editor
