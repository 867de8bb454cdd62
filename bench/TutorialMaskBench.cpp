// The tutorial mask over a busy screen: a 1920 × 1080 window whose screen holds 200 child
// widgets (buttons and labels in a grid), one button the step's target. Two benchmarks:
//   showMask   one step coming up: the mask made, its pieces built, the target's snapshot
//              taken, and the whole window painted once;
//   pulseFrame one frame of the pulse: the ripple's and the holder's values moved as a
//              frame of the animation moves them, and the window painted where they changed
//              (the ripple's box), the screen underneath included.
// The pulse frame's goal is under 8 ms, half a frame at 60 Hz. Animations are immediate
// (no timer runs); Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <cmath>
#include <vector>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "MeasuredStep.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 10; // 200 widgets
constexpr int kTargetIndex = 47;

class BusyScreen : public toolkit::ViewController {
public:
    toolkit::Button* target = nullptr;

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        for (int i = 0; i < kColumns * kRows; ++i) {
            QWidget* widget;
            if (i % 2 == 0) {
                auto* button = new toolkit::Button(QStringLiteral("Tool %1").arg(i), this);
                button->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
                button->setTitleColor(Qt::white);
                button->setCornerRadius(6);
                if (i == kTargetIndex - 1) target = button;
                widget = button;
            } else {
                auto* label = new QLabel(QStringLiteral("Item %1").arg(i), this);
                label->setFont(toolkit::Fonts::system(13));
                widget = label;
            }
            widget->setGeometry(20 + (i % kColumns) * 94, 20 + (i / kColumns) * 104, 86, 40);
        }
    }
};

struct Scene {
    toolkit::Animator animator{toolkit::Animator::Mode::Immediate};
    toolkit::Window window;
    BusyScreen* screen = new BusyScreen();

    Scene() {
        window.resize(1920, 1080);
        window.setRootViewController(screen);
        window.show();
        window.makeKey();
        QCoreApplication::processEvents();
        toolkit::layoutIfNeeded(&window);
        window.repaint();
    }

    tutorial::TutorialMask* showMask() {
        auto* mask = new tutorial::TutorialMask();
        mask->setTargetView(screen->target);
        mask->primaryText = QStringLiteral("Open the walls tool");
        mask->secondaryText = QStringLiteral("Tap the button to draw the walls of your room.");
        mask->botType = onboarding::BotType::Play;
        mask->show();
        return mask;
    }
};

void showMask(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        tutorial::TutorialMask* mask = nullptr;
        bench::measuredStep([&] {
            mask = scene.showMask();
            scene.window.repaint();
        });
        state.PauseTiming();
        delete mask;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void pulseFrame(benchmark::State& state) {
    Scene scene;
    tutorial::TutorialMask* mask = scene.showMask();
    scene.window.repaint();
    const QRect box = mask->pulseRect();
    int frame = 0;
    for (auto _ : state) {
        // A 60 Hz frame of the one-second pulse, as the animation sets it.
        const double t = (frame++ % 60) / 60.0;
        const double rise = std::min(t, 0.5) / 0.5;
        const double fall = std::max(t - 0.5, 0.0) / 0.5;
        bench::measuredStep([&] {
            mask->setRippleAlpha(tutorial::TutorialMask::kPulseRippleAlpha * (rise - fall));
            mask->setHolderScale(1 + 0.1 * (rise - fall));
            mask->setRippleScale(1 + 0.1 * rise + 0.5 * fall);
            mask->repaint(box);
        });
    }
    state.counters["repainted_points"] = box.width() * box.height();
}

} // namespace

BENCHMARK(showMask)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(pulseFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    toolkit::Fonts::registerFaces();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
