/*
 * Builds a new tutorial for each test and offers short helpers to steer it and to read what it
 * did. A test arms steps and sets the running state, calls the tutorial or taps a button, then
 * looks at log_, at the manager's mask and key, or at captured output. The running state lives in
 * process-wide globals, so it is reset both before and after a test. A derived fixture has to call
 * this SetUp before its own steps, because the editor, the window and the tutorial are made there.
 */
#pragma once
// The guided tutorial over the stand-in editor in a 1024 × 768 window, the bridge's
// recording doubles and a tutorial manager of its own. One call log holds, in order, the
// doubles' calls ("beginTutorialStep 2"), the editor's ("editor closeBrowser") and the
// tutorial's flag writes ("flag scene3d_go2d=0").
#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/FakeTutorialEditor.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialMask.h"

namespace guided_tutorial_fixture {

using tutorial::TutorialControl;

// The tutorial is built on the editor, the application double and the manager held here, so these
// must outlive it.
class GuidedTutorialFixture : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals::shared().reset();
        editor_ = new tutorial::FakeTutorialEditor();
        window_ = &window(QSize(1024, 768), editor_);
        // The editor settles before its call sink is set, so the calls it makes while first
        // appearing stay out of log_.
        settle();
        editor_->setCallSink([this](const QString& line) { log_.add("editor " + line.toStdString()); });
        app_ = std::make_unique<bindings::testing::RecordingApplication>(log_);
        tutorial_ = std::make_unique<tutorial::GuidedTutorial>(*editor_, *app_, manager_, defaults());
        // Logs the tutorial's flag writes into the same log as the editor's calls, which lets a
        // test check their order relative to each other.
        tutorial_->onFlagWritten = [this](const QString& key, bool armed) {
            log_.add("flag " + key.toStdString() + (armed ? "=1" : "=0"));
        };
        editor_->setTutorial(tutorial_.get());
    }

    // The tutorial goes first, while everything it was built on still exists. The globals are
    // reset so that a running state does not leak into the next test.
    void TearDown() override {
        tutorial_.reset();
        shell::AppGlobals::shared().reset();
        UiTestApp::TearDown();
    }

    // Made anew at each call over the same defaults that the tutorial was given, so both sides see
    // the same flags.
    tutorial::TutorialFlags flags() { return tutorial::TutorialFlags(defaults()); }
    bool armed(const char* key) { return flags().isArmed(QLatin1String(key)); }
    void arm(const char* key, bool value = true) { flags().setArmed(QLatin1String(key), value); }
    // Every editor step unarmed but `keys`.
    void armOnly(const std::vector<const char*>& keys) {
        // Clearing has to come first; done last, it would wipe the keys that were just armed.
        flags().setAllTutorialStepsShown(false);
        for (const char* key : keys) arm(key);
    }
    std::vector<std::string> armedKeys() {
        std::vector<std::string> keys;
        for (const QString& key : tutorial::scene3dTutorialContents().keys())
            if (flags().isArmed(key)) keys.push_back(key.toStdString());
        // Sorted so that an expected list does not depend on the order of the contents' keys.
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    void useTutorialProject(bool tutorial) {
        project_ = bindings::testing::FakeProject::make("tuto-uuid", "Tutorial");
        project_->tutorial = tutorial;
        app_->projectManager.answers.currentProject = project_->project();
    }
    // Static because the state belongs to the shared globals and not to the fixture.
    static void setRunning(bool running) { shell::AppGlobals::shared().shouldShowTutorialProject = running; }
    static bool running() { return shell::AppGlobals::shared().shouldShowTutorialProject; }

    toolkit::Button* button(TutorialControl role) { return editor_->button(role); }
    tutorial::TutorialMask* mask() { return manager_.tutorial(); }
    // An empty string stands for no step presented.
    QString presentedKey() { return manager_.reference().value_or(QString()); }
    // The browser's cell of `item`, or null.
    QWidget* cellAt(int item) {
        toolkit::CollectionView* browser = editor_->browserCollectionView();
        // Only visible cells are searched, so an item scrolled out of view gives null as well. The
        // section is not compared.
        for (toolkit::CollectionViewCell* cell : browser->visibleCells())
            if (auto path = browser->indexPathForCell(cell); path && path->item == item) return cell;
        return nullptr;
    }
    // How often "Present tutorial key - " was written in `output`.
    static int presentations(const std::string& output) {
        int count = 0;
        // Each search starts one character after the last match, so a match is not counted twice.
        // No match at all gives 0.
        for (size_t at = output.find("Present tutorial key - "); at != std::string::npos;
             at = output.find("Present tutorial key - ", at + 1))
            ++count;
        return count;
    }

    // Declared first and so destroyed last: the application double and the callbacks set in SetUp
    // write to it.
    bindings::testing::CallLog log_;
    onboarding::TutorialManager manager_;
    std::unique_ptr<bindings::testing::RecordingApplication> app_;
    std::unique_ptr<tutorial::GuidedTutorial> tutorial_;
    std::shared_ptr<bindings::testing::FakeProject> project_;
    // Plain pointers set in SetUp; the fixture does not delete what they point to.
    tutorial::FakeTutorialEditor* editor_ = nullptr;
    toolkit::Window* window_ = nullptr;
};

} // namespace guided_tutorial_fixture
