#pragma once
// A stand-in editor for the guided tutorial's tests and harness sample: the controls the
// tutorial uses, as real toolkit::Buttons named by their role ("room", "wallDimension"),
// the contextual slider, and a catalogue of 13 cells of 100 points, three a row, three
// rows on screen (items 0 to 8) and the rest below. Every host operation is written to its call log
// ("closeBrowser", "disableAllButtons true wallDimension") and does what a test can see: restricting enables
// and disables the buttons, the tool bar toggles and deselects, a browser opened from a button makes it the
// sender button (closing clears it), the welcome reset writes its six flags, the skip pop-up is the
// application's skip alert from the top-most screen. The two tutorial buttons are wired, once set up, to the
// tutorial given with setTutorial(). Main thread.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "GUI/Toolkit/ViewController.h"
#include "GUI/Tutorial/TutorialEditorHost.h"

namespace toolkit {
class CollectionViewDataSource;
}

namespace tutorial {

class GuidedTutorial;

class FakeTutorialEditor : public toolkit::ViewController, public TutorialEditorHost {
public:
    FakeTutorialEditor();
    ~FakeTutorialEditor() override;

    // The role's name in the call log and as the control's object name.
    static QString roleName(TutorialControl role);

    void setTutorial(GuidedTutorial* tutorial) { tutorial_ = tutorial; }
    // Each call's line is also handed to `sink` (a test's shared log).
    void setCallSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }
    const QStringList& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    toolkit::Button* button(TutorialControl role);
    bool inBackground = false;
    // What the browsers' openings tell their completions: false as when the opening
    // animation was cut short.
    bool openingsFinish = true;

    QWidget* control(TutorialControl role) override;
    toolkit::CollectionView* browserCollectionView() override;
    void disableAllButtons(bool disabled, QWidget* exception) override;
    void setupTutorialButton() override;
    void setupHomeButton() override;
    void toggleToolBarButton(toolkit::Button& button) override;
    void deselectOtherToolBarButtons(toolkit::Button& button) override;
    void setToolBarAlpha(double alpha) override;
    void openJoineryBrowser(toolkit::Button* sender, OpenCompletion completion) override;
    void openObjectsBrowser(const QString& category, toolkit::Button* sender,
                            OpenCompletion completion) override;
    void openTexturesBrowser(toolkit::Button* sender, OpenCompletion completion) override;
    void resetBrowserToHome() override;
    void closeBrowser() override;
    void configureBrowserHeader(int mode, const QString& title, bool isRoot, bool showsPipette) override;
    TutorialBrowserFields& browserFields() override { return fields_; }
    void refreshSliderValue() override;
    void switchTracerTool(int tool, toolkit::Button* sender, const QString& selectedMessage,
                          const QString& unselectedMessage) override;
    void requestRedraw() override;
    void resetWelcomeStepFlags() override;
    void presentTutorialSkipPopUpOnTopController() override;
    void presentProjectsMenu() override;
    bool isApplicationInBackground() const override { return inBackground; }

protected:
    void viewDidLoad() override;
    void layoutSubviews() override;

private:
    void note(const QString& line);
    QString nameOf(const QWidget* control) const;
    void opened(const QString& line, toolkit::Button* sender, const OpenCompletion& completion);

    std::map<TutorialControl, QWidget*> controls_;
    toolkit::CollectionView* browser_ = nullptr;
    std::unique_ptr<toolkit::CollectionViewDataSource> items_;
    QPointer<toolkit::Button> sender_;
    QPointer<GuidedTutorial> tutorial_;
    TutorialBrowserFields fields_;
    QStringList calls_;
    std::function<void(const QString&)> sink_;
    bool tutorialButtonWired_ = false;
    bool homeButtonWired_ = false;
};

} // namespace tutorial
