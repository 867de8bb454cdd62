// The guided tutorial's animations: the tutorial's own happy path played on the real
// editor over the real core, as a user goes through it, its masks kept out of the
// pictures. Each step that has an animated twin (its "_gif" step) is recorded from just
// before its action to just after, 10 frames a second, and written under the twin's
// picture name, framed round the step's target and what the action changes on screen.
#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <string>

#include "CaptureStage.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/TutorialScenario.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/TutorialSteps.h"

namespace helpmedia::capture {

namespace {

using editor::testing::TutorialScenario;

class TutorialGifs : public CaptureStage {
protected:
    // The capture as the scenario's stage: its clock, with the frames recorded on the way.
    class Stage : public editor::testing::TutorialStage {
    public:
        explicit Stage(TutorialGifs& fixture) : fixture_(fixture) {}
        void run(double seconds) override {
            // While a recorded drag holds the button, each of the scenario's moves is given
            // a frame of its own: the drag plays at a hand's pace, not in three frames.
            if (fixture_.recording() && fixture_.pointerDown()) seconds = std::max(seconds, kDragMoveSeconds);
            fixture_.wait(seconds);
        }
        editor::BuildViewController& editor() override { return *fixture_.screen; }
        bindings::Application& app() override { return *fixture_.app; }

    private:
        static constexpr double kDragMoveSeconds = 0.1;
        TutorialGifs& fixture_;
    };

    // The shipped tutorial project, whose opening starts the tutorial.
    void openProject() override { openShippedTutorialProject(QSize(kWindowWidth, kWindowHeight)); }

    // The masks are left out of the pictures only: made invisible for the grab, then
    // given back their alpha and their clicks, so that the scenario's clicks on them (its
    // hole, its dim) act as a user's do. An invisible mask would let the clicks through.
    void beforeGrab() override {
        hidden_ = TutorialScenario::shownMask();
        if (!hidden_) return;
        shownAlpha_ = toolkit::alphaOf(hidden_);
        tookClicks_ = !hidden_->testAttribute(Qt::WA_TransparentForMouseEvents);
        toolkit::setAlpha(hidden_, 0.0);
    }
    const QWidget* leftOutOfPictures() const override { return hidden_.data(); }
    // The click on the dim that a step's card asks for before its action (a step whose
    // target alone does not end it) is no part of what the animation shows: the pointer
    // shows from the action's first press on.
    bool showsPointer(const QWidget*, std::optional<bool> down) override {
        if (dimClick_ == DimClick::None) return true;
        if (dimClick_ == DimClick::Ahead) {
            if (down == false) dimClick_ = DimClick::Done;
            return false;
        }
        if (down != true) return false;
        dimClick_ = DimClick::None;
        return true;
    }
    void afterGrab() override {
        if (!hidden_) return;
        toolkit::setAlpha(hidden_, shownAlpha_);
        hidden_->setAttribute(Qt::WA_TransparentForMouseEvents, !tookClicks_);
        hidden_.clear();
    }

    // The animation of the step `key` shows (its "_gif" twin's picture), or empty.
    static QString animationOf(const QString& key) {
        const std::optional<tutorial::TutorialContent> twin =
            tutorial::scene3dTutorialContents().find(key + QStringLiteral("_gif"));
        return twin ? twin->image : QString();
    }

    // Where the shown step's target lies in the window; empty for a step ended on the dim.
    QRect shownTarget() const {
        tutorial::TutorialMask* mask = TutorialScenario::shownMask();
        QWidget* holder = mask ? mask->hiddenTargetHolderView() : nullptr;
        if (!holder || !mask->hasHole()) return {};
        return QRect(holder->mapTo(screen->window(), QPoint(0, 0)), holder->size());
    }

    Stage stage{*this};
    QPointer<tutorial::TutorialMask> hidden_;
    double shownAlpha_ = 1.0;
    bool tookClicks_ = true;
    enum class DimClick { None, Ahead, Done };
    DimClick dimClick_ = DimClick::None;
};

TEST_F(TutorialGifs, EachAnimatedStepAsTheUserDoesIt) {
    TutorialScenario scenario(stage);
    followPointer();

    // The last step with an animation: the scenario stops after it.
    int last = -1;
    const auto& steps = TutorialScenario::happyPath();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
        if (!animationOf(QLatin1String(steps[static_cast<size_t>(i)].key)).isEmpty()) last = i;
    ASSERT_GE(last, 0) << "no step of the happy path has an animation";

    // Steps that share an animation (the roof's browser opened, then the roof dropped) are
    // recorded as one.
    QString animation;
    QRect target;
    scenario.beforeAction = [&](int, const QString& key) {
        const QString name = animationOf(key);
        if (name.isEmpty()) return;
        target = target.united(shownTarget());
        if (name == animation) return;
        animation = name;
        target = shownTarget();
        record();
        const tutorial::TutorialStepSpec* step = tutorial::findTutorialStep(key);
        dimClick_ = step && !step->tap ? DimClick::Ahead : DimClick::None;
    };
    QStringList written;
    scenario.afterAction = [&](int index, const QString& key) {
        if (animation.isEmpty() || animationOf(key) != animation) return;
        const size_t next = static_cast<size_t>(index) + 1;
        if (next < steps.size() && animationOf(QLatin1String(steps[next].key)) == animation) return;
        // The outcome settles before the last frame.
        wait(0.5);
        finishRecording(animation, target);
        written << animation;
        animation.clear();
    };
    for (int i = 0; i <= last; ++i) {
        const std::string wrong = scenario.runStep(i);
        ASSERT_EQ(wrong, "") << "step " << steps[static_cast<size_t>(i)].key;
        ASSERT_FALSE(HasFatalFailure()) << "while recording " << animation.toStdString();
    }
    EXPECT_EQ(written.size(), 10) << written.join(QLatin1Char(' ')).toStdString();
}

} // namespace

} // namespace helpmedia::capture
