// The guided tutorial's overlay over the editor, over the real core, in a 1920 × 1080
// window with the tutorial project open (the default project the first launch copies into
// the projects folder), seen in 3D as the tutorial starts it:
//
// - BM_EditorFramesUnderTheMask: editor frames, the core asking for one every 16 ms as it
//   does while its camera moves, each timed from the repaint timer's display request to the
//   frame on screen; four rounds of 10 frames with the step's mask hidden, then 10 with it
//   shown, in turn, so that a change in the machine's load falls on both. The mask is the
//   step "scene3d_go2d": the dim over the whole window, the hole round the view bar's plan
//   button and the ring pulsing around it on the real 60 Hz animation clock. Hidden, it
//   draws nothing, so both halves draw the same scene from the same camera. Counters: the
//   frames without (bare_frame_*) and with (masked_frame_*) the mask, mean, 95th percentile
//   and longest, in ms, what the mask adds to the mean and to the 95th percentile, the
//   process's processor time per frame without and with the mask and what the mask adds
//   to it (which a busy machine disturbs less than the wall time), the paints of the mask
//   and of the ring's own GL view per second (the mask's stay at 0 while its ring draws
//   in that view: no pulse frame dirties the window's backing store), and the core's
//   frames drawn per frame asked for, with and without the mask.
//   Goal: the mask adds at most 16 ms to a frame.
// - BM_PulseWhileTheStepWaits: 5 s of the same step with the editor idle, as while a step
//   waits for the user: the frames the pulse alone puts on screen (per second) and the
//   main thread's time for each turn of the event loop that composed one (mean, 95th
//   percentile, longest, in ms), which is what the user's input may wait behind, and the
//   share of the main thread's time those turns take, the process's processor time per
//   pulse frame (the main thread's and the software rasteriser's), the paints of the mask
//   and of the ring's GL view per second, and the core's frames drawn meanwhile (none:
//   the pulse redraws the ring's box over the view, which shows its last frame).
// - BM_EditorFramesUnderTheMaskAtRest: 40 editor frames as above under the same mask with
//   its pulse stopped (ring and holder at rest, as the mask leaves them while the
//   application is inactive): what the dim and the hole cost without the pulse. It stops
//   the pulse for good, so it runs after the two above.
// - BM_ScriptedHappyPath: the guided tutorial on a new editor (a new core and window, the
//   welcome just come), its happy path driven by the editor's tutorial scenario as a user
//   goes through it, step after step with real input, on the real clock: the wall time of
//   the steps the scenario drives (all 32 of the happy path once it drives them all), the
//   time the scenario itself waits (fades, camera moves, browser openings) and the time
//   beyond it, which is the editor's and the core's work.
//
// One iteration each: the figures are counters. Needs OpenGL ES: run under a virtual X
// server (xvfb-run -a) with EGL on Mesa's software rasteriser, as the GL tests run. The
// engine's vertex array objects are switched off, since the render view draws in a context
// of its own that shares the start-up context's buffers and textures but not its vertex
// arrays.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "EditorBenchStage.h"
#include "Engine3D/Render/RenderDriver.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/BuildViewTutorialHooks.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Editor/Testing/TutorialScenario.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "Platform/MainThreadQueue.h"

namespace tutorial_overlay_bench {

using bench::mean;
using bench::milliseconds;
using bench::percentile;
using bench::processFor;
using bench::processUntil;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrameMs = 16;
// The editor's frames: rounds without and with the mask, each of so many frames (or at most
// so long).
constexpr int kRounds = 4;
constexpr int kFramesPerRound = 10;
constexpr int kRoundLimitMs = 10000;
constexpr int kPulseRunMs = 5000;
constexpr const char* kWelcomeStep = "scene3d_welcome";
constexpr const char* kPulsingStep = "scene3d_go2d";

// The core as the launch screen makes it on a first launch, in scratch storage, the tutorial
// project current and the editor presented on it in a window of the benchmark's size.
struct OverlayStage {
    QTemporaryDir storage;
    platform::MainThreadQueue queue;
    toolkit::Scheduler scheduler{queue};
    shell::RealCoreFactory factory;
    std::unique_ptr<toolkit::Window> window;
    editor::BuildViewController* screen = nullptr;
    QString error;

    OverlayStage() {
        if (!bench::makeRealCore(storage, factory, error)) return;
        if (!openTutorialProject()) return;
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.scale = 1;
        toolkit::DeviceProfile::current().set(values);
        window = std::make_unique<toolkit::Window>();
        window->resize(kWidth, kHeight);
        window->setRootViewController(new toolkit::ViewController);
        window->show();
        window->makeKey();
        // The pulse rests while the application is inactive: the window takes the focus, as
        // the user's window has it.
        window->activateWindow();
        if (!processUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
                          5000)) {
            error = QStringLiteral("the application never became active");
            return;
        }
        processFor(200);
        // The editor runs its guided tutorial in the tutorial project, as the application's
        // start-up has it.
        editor::BuildViewTutorialHooks::install();
        screen = new editor::BuildViewController;
        // The count lives only as long as this constructor: so does the connection's context.
        int swaps = 0;
        QObject firstFrame;
        QObject::connect(screen->glkView(), &toolkit::RenderView::frameSwapped, &firstFrame,
                         [&swaps] { ++swaps; });
        editor::presentEditor(*window->rootViewController(), screen, false);
        if (!screen->glkView()->hasSurface()) {
            error = QStringLiteral("the editor has no GL surface");
            return;
        }
        if (!processUntil([&] { return swaps > 0; }))
            error = QStringLiteral("the editor's first frame never came");
        processFor(500);
    }
    ~OverlayStage() {
        window.reset();
        shell::AppGlobals::shared().releaseCore();
    }
    OverlayStage(const OverlayStage&) = delete;
    OverlayStage& operator=(const OverlayStage&) = delete;

    bool openTutorialProject() {
        bindings::ProjectManager& projects = *shell::AppGlobals::shared().projectManager;
        std::optional<bindings::Project> tutorial;
        for (const bindings::Project& project : projects.getProjects("", ""))
            if (project.getIsTutoProject()) tutorial = project;
        if (!tutorial) {
            error = QStringLiteral("no tutorial project among the default projects");
            return false;
        }
        if (!projects.setCurrentProject(*tutorial)) {
            error = QStringLiteral("the tutorial project does not open");
            return false;
        }
        return true;
    }

    // The mask of the pulsing step, on screen and pulsing, reached as the user reaches it:
    // the welcome the editor's appearance started, dismissed by a click on its dim. Null
    // (with `error` said) when it does not come.
    tutorial::TutorialMask* pulsingMask() {
        onboarding::TutorialManager& manager = onboarding::TutorialManager::shared();
        const auto presented = [&manager](const char* key) {
            return manager.reference() && *manager.reference() == QLatin1String(key) && manager.tutorial() &&
                   manager.tutorial()->isPulsing();
        };
        if (!presented(kPulsingStep)) {
            if (!processUntil([&] { return presented(kWelcomeStep); }, 5000)) {
                error = QStringLiteral("the tutorial's welcome never came");
                return nullptr;
            }
            QWidget* welcome = manager.tutorial();
            toolkit::testing::tap(welcome, QPoint(welcome->width() * 3 / 4, welcome->height() * 3 / 4));
            if (!processUntil([&] { return presented(kPulsingStep); }, 5000)) {
                error = QStringLiteral("the step after the welcome never pulsed");
                return nullptr;
            }
        }
        return manager.tutorial();
    }
};

// The processor time of the whole process (the main thread, the software rasteriser's
// threads), in ms: unlike the wall time, a busy machine leaves it alone.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The stage of the benchmarks, made on first use; a benchmark may start a new one.
std::unique_ptr<OverlayStage> gStage;

OverlayStage& stage() {
    if (!gStage) gStage = std::make_unique<OverlayStage>();
    return *gStage;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What one run of the event loop put on screen.
struct Run {
    // The editor's frames, display request to frame on screen.
    std::vector<double> frames;
    // The turns of the event loop that put a frame on screen, whatever asked for it.
    std::vector<double> composingTurns;
    int swaps = 0;
    int maskPaints = 0;
    // The paints of the ring's own GL view, when the mask draws its ring in one.
    int ringPaints = 0;
    // The render view's paints: the core's frames drawn.
    int viewPaints = 0;
    double seconds = 0;
    // The process's processor time over the run, in ms.
    double cpuMs = 0;
};

// The event loop for at most `limitMs`; when `editorFrames` is not 0, the core asks for a frame
// every 16 ms until that many have come.
Run runFor(int limitMs, int editorFrames, tutorial::TutorialMask* mask) {
    editor::BuildViewController& screen = *stage().screen;
    Run run;
    QObject context;
    QElapsedTimer requested;
    bool waiting = false;
    QObject::connect(&screen, &editor::BuildViewController::displayRequested, &context, [&] {
        if (waiting) return;
        requested.start();
        waiting = true;
    });
    QObject::connect(screen.glkView(), &toolkit::RenderView::frameSwapped, &context, [&] {
        ++run.swaps;
        if (!waiting) return;
        run.frames.push_back(milliseconds(requested));
        waiting = false;
    });
    PaintCounter counter;
    if (mask) mask->installEventFilter(&counter);
    PaintCounter ringCounter;
    QPointer<QWidget> ring = mask ? static_cast<tutorial::TutorialMask*>(mask)->pulseRingView() : nullptr;
    if (ring) ring->installEventFilter(&ringCounter);

    const int paintsBefore = screen.glkView()->frameCount();
    const double cpuBefore = processCpuMs();
    QElapsedTimer pace;
    pace.start();
    int asked = 0;
    const auto enough = [&] {
        return editorFrames > 0 && static_cast<int>(run.frames.size()) >= editorFrames;
    };
    while (pace.elapsed() < limitMs && !enough()) {
        if (editorFrames > 0 && pace.elapsed() >= static_cast<qint64>(kFrameMs) * asked) {
            screen.repaintRequested();
            ++asked;
        }
        const int before = run.swaps;
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (run.swaps > before) run.composingTurns.push_back(milliseconds(turn));
    }
    run.seconds = static_cast<double>(pace.nsecsElapsed()) / 1e9;
    processUntil([&] { return !waiting; }, 2000);
    run.cpuMs = processCpuMs() - cpuBefore;
    if (mask) mask->removeEventFilter(&counter);
    if (ring) ring->removeEventFilter(&ringCounter);
    run.maskPaints = counter.paints;
    run.ringPaints = ringCounter.paints;
    run.viewPaints = screen.glkView()->frameCount() - paintsBefore;
    return run;
}

void report(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
    state.counters[name + "_mean_ms"] = mean(values);
    state.counters[name + "_p95_ms"] = percentile(values, 0.95);
    state.counters[name + "_max_ms"] = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Rounds of editor frames with the step's mask hidden, then shown, in turn, so that a change
// in the machine's load falls on both.
void BM_EditorFramesUnderTheMask(benchmark::State& state) {
    if (!stage().error.isEmpty()) return state.SkipWithError(qPrintable(stage().error));
    tutorial::TutorialMask* mask = stage().pulsingMask();
    if (!mask) return state.SkipWithError(qPrintable(stage().error));
    std::vector<double> bare;
    std::vector<double> masked;
    int maskPaints = 0;
    int ringPaints = 0;
    double maskedSeconds = 0;
    double bareCpuMs = 0;
    double maskedCpuMs = 0;
    int bareCoreFrames = 0;
    int maskedCoreFrames = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (const bool shown : {false, true}) {
                mask->setVisible(shown);
                processFor(300);
                const Run run = runFor(kRoundLimitMs, kFramesPerRound, mask);
                std::vector<double>& frames = shown ? masked : bare;
                frames.insert(frames.end(), run.frames.begin(), run.frames.end());
                (shown ? maskedCoreFrames : bareCoreFrames) += run.viewPaints;
                (shown ? maskedCpuMs : bareCpuMs) += run.cpuMs;
                if (!shown) continue;
                maskPaints += run.maskPaints;
                ringPaints += run.ringPaints;
                maskedSeconds += run.seconds;
            }
        }
        mask->setVisible(true);
    }
    if (bare.empty() || masked.empty()) return state.SkipWithError("no editor frame came");
    report(state, "bare_frame", bare);
    report(state, "masked_frame", masked);
    state.counters["bare_frames"] = static_cast<double>(bare.size());
    state.counters["masked_frames"] = static_cast<double>(masked.size());
    state.counters["added_mean_ms"] = mean(masked) - mean(bare);
    state.counters["added_p95_ms"] = percentile(masked, 0.95) - percentile(bare, 0.95);
    state.counters["bare_cpu_per_frame_ms"] = bareCpuMs / static_cast<double>(bare.size());
    state.counters["masked_cpu_per_frame_ms"] = maskedCpuMs / static_cast<double>(masked.size());
    state.counters["added_cpu_per_frame_ms"] =
        maskedCpuMs / static_cast<double>(masked.size()) - bareCpuMs / static_cast<double>(bare.size());
    state.counters["mask_paints_per_s"] = maskedSeconds > 0 ? maskPaints / maskedSeconds : 0;
    state.counters["ring_view_paints_per_s"] = maskedSeconds > 0 ? ringPaints / maskedSeconds : 0;
    // The core's frames drawn (draw callbacks) per frame asked for: above one, something
    // other than the core's requests made the view draw.
    state.counters["bare_core_frames_per_frame"] = static_cast<double>(bareCoreFrames) / bare.size();
    state.counters["masked_core_frames_per_frame"] = static_cast<double>(maskedCoreFrames) / masked.size();
}

void BM_PulseWhileTheStepWaits(benchmark::State& state) {
    if (!stage().error.isEmpty()) return state.SkipWithError(qPrintable(stage().error));
    tutorial::TutorialMask* mask = stage().pulsingMask();
    if (!mask) return state.SkipWithError(qPrintable(stage().error));
    processFor(300);
    Run run;
    for (auto _ : state) run = runFor(kPulseRunMs, 0, mask);
    report(state, "pulse_turn", run.composingTurns);
    state.counters["pulse_frames_per_s"] = run.swaps / run.seconds;
    double busy = 0;
    for (const double turn : run.composingTurns) busy += turn;
    state.counters["composing_share"] = busy / (run.seconds * 1000);
    state.counters["cpu_per_pulse_frame_ms"] = run.swaps > 0 ? run.cpuMs / run.swaps : 0;
    state.counters["mask_paints_per_s"] = run.maskPaints / run.seconds;
    state.counters["ring_view_paints_per_s"] = run.ringPaints / run.seconds;
    state.counters["core_frames"] = run.viewPaints;
}

// The same step's mask at rest, as the mask leaves it while the application is inactive:
// its animation stopped for good, so this one runs last.
void BM_EditorFramesUnderTheMaskAtRest(benchmark::State& state) {
    if (!stage().error.isEmpty()) return state.SkipWithError(qPrintable(stage().error));
    tutorial::TutorialMask* mask = stage().pulsingMask();
    if (!mask) return state.SkipWithError(qPrintable(stage().error));
    toolkit::Animator::shared().stop(mask);
    mask->setRippleAlpha(0);
    mask->setRippleScale(1);
    mask->setHolderScale(1);
    processFor(300);
    Run run;
    for (auto _ : state) run = runFor(kRounds * kRoundLimitMs, kRounds * kFramesPerRound, mask);
    if (run.frames.empty()) return state.SkipWithError("no editor frame came");
    report(state, "rest_frame", run.frames);
    state.counters["rest_frames"] = static_cast<double>(run.frames.size());
    state.counters["mask_paints_per_s"] = run.maskPaints / run.seconds;
}

// The scenario's surroundings in the benchmark: the real clock, whose time runs while the
// event loop turns, so that the run takes what it takes a user who does each step at once.
class RealClockStage : public editor::testing::TutorialStage {
public:
    explicit RealClockStage(OverlayStage& stage) : stage_(stage) {}
    void run(double seconds) override {
        waited += seconds;
        processFor(static_cast<int>(std::lround(seconds * 1000)));
    }
    editor::BuildViewController& editor() override { return *stage_.screen; }
    bindings::Application& app() override { return *shell::AppGlobals::shared().app(); }

    // The time the scenario asked for (fades, camera moves, waits for a step), in seconds.
    double waited = 0;

private:
    OverlayStage& stage_;
};

// The steps of the happy path the scenario drives, from the first.
int drivenSteps() {
    int steps = 0;
    while (editor::testing::TutorialScenario::isDriven(steps)) ++steps;
    return steps;
}

// The happy path on a new editor whose welcome has just come.
void BM_ScriptedHappyPath(benchmark::State& state) {
    gStage.reset();
    OverlayStage& fresh = stage();
    if (!fresh.error.isEmpty()) return state.SkipWithError(qPrintable(fresh.error));
    RealClockStage clock(fresh);
    editor::testing::TutorialScenario scenario(clock);
    int done = 0;
    scenario.afterAction = [&done](int index, const QString&) { done = index + 1; };
    std::string wrong;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        wrong = scenario.runSteps(drivenSteps());
        seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    }
    state.counters["steps"] = done;
    state.counters["happy_path_steps"] = editor::testing::TutorialScenario::kHappyPathSteps;
    state.counters["wall_s"] = seconds;
    state.counters["asked_s"] = clock.waited;
    state.counters["beyond_asked_s"] = seconds - clock.waited;
    if (!wrong.empty()) state.SkipWithError(wrong.c_str());
}

BENCHMARK(BM_EditorFramesUnderTheMask)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PulseWhileTheStepWaits)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorFramesUnderTheMaskAtRest)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScriptedHappyPath)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A stream buffer over a file descriptor of its own.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char byte = static_cast<char>(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        std::streamsize written = 0;
        while (written < size) {
            const ssize_t n = ::write(fd_, data + written, static_cast<size_t>(size - written));
            if (n <= 0) break;
            written += n;
        }
        return written;
    }

private:
    int fd_;
};

} // namespace tutorial_overlay_bench

// The editor needs a GL window: Qt's X11 platform unless the caller chose one. The program's
// own standard output (the core's and the tutorial's console lines, written to the
// descriptor itself) goes nowhere while the stage lives; the results print on the original
// standard output in the format asked for (--benchmark_format).
int main(int argc, char** argv) {
    toolkit::GlContext::configure();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::cout.flush();
    std::fflush(stdout);
    const int resultsFd = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (resultsFd < 0 || nowhere < 0 || ::dup2(nowhere, STDOUT_FILENO) < 0) {
        std::perror("TutorialOverlayBench: standard output");
        return 1;
    }
    ::close(nowhere);
    tutorial_overlay_bench::DescriptorBuffer buffer(resultsFd);
    std::ostream results(&buffer);
    // Made once by the library, which keeps it.
    benchmark::BenchmarkReporter* reporter = benchmark::CreateDefaultDisplayReporter();
    reporter->SetOutputStream(&results);
    reporter->SetErrorStream(&results);
    benchmark::RunSpecifiedBenchmarks(reporter);
    tutorial_overlay_bench::gStage.reset();
    results.flush();
    std::fflush(stdout);
    ::dup2(resultsFd, STDOUT_FILENO);
    ::close(resultsFd);
    benchmark::Shutdown();
    return 0;
}
