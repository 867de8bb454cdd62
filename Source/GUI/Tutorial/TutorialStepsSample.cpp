// The screenshot harness's samples of the guided tutorial's steps over the stand-in
// editor: the plan button (step 2), a catalogue cell (step 16), a card without target
// (step 23) and the closing card (step 58), each presented by the tutorial's own recipe.
#include <QPointer>
#include <memory>

#include "GUI/Bindings/Application.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/FakeTutorialEditor.h"
#include "GUI/Tutorial/GuidedTutorial.h"

namespace tutorial {

namespace {

// No core behind: the steps only announce themselves to it.
class StepsSampleApplication : public bindings::Application {
public:
    StepsSampleApplication() : Application(NoCore{}) {}
    void beginTutorialStep(std::int32_t) override {}
    void clearSelection() override {}
};

class TutorialStepsSample : public FakeTutorialEditor {
public:
    explicit TutorialStepsSample(const char* key) : key_(QLatin1String(key)) {}

protected:
    // The step comes once the editor stands where the user sees it.
    void viewDidAppear(bool animated) override {
        FakeTutorialEditor::viewDidAppear(animated);
        if (tutorial_ || !window()) return;
        if (auto* window = qobject_cast<toolkit::Window*>(this->window())) window->makeKey();
        tutorial_ = std::make_unique<GuidedTutorial>(*this, app_, manager_, toolkit::Defaults::standard());
        setTutorial(tutorial_.get());
        QPointer<GuidedTutorial> tutorial(tutorial_.get());
        const QString key = key_;
        tutorial_->armTutorialStep(key, [tutorial, key] {
            if (tutorial) tutorial->presentStep(key);
        });
    }

private:
    QString key_;
    StepsSampleApplication app_;
    onboarding::TutorialManager manager_;
    std::unique_ptr<GuidedTutorial> tutorial_;
};

void registerStepsSample(const char* name, const char* key) {
    toolkit::ScreenRegistry::registerSample(QLatin1String(name), [key](toolkit::Window& window) {
        window.setRootViewController(new TutorialStepsSample(key));
    });
}

const bool kStepsSamplesRegistered = [] {
    registerStepsSample("TutorialStepsSample", "scene3d_go2d");
    registerStepsSample("TutorialStepsSampleCell", "scene3d_open_door");
    registerStepsSample("TutorialStepsSampleBlank", "scene3d_select_sofa");
    registerStepsSample("TutorialStepsSampleEnd", "scene3d_end");
    return true;
}();

} // namespace

} // namespace tutorial
