// The screenshot harness over samples of its own, for the harness tests: one that works,
// one that throws, one that paints nothing but a flat colour, and one that needs GL.
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Window.h"

namespace {

using toolkit::ScreenRegistry;
using toolkit::Window;

// Clears itself to a known green.
class GreenGl : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override {
        glClearColor(0.2f, 0.6f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

toolkit::ViewController* labelled(const QString& text, QWidget* extra = nullptr) {
    auto* screen = new toolkit::ViewController();
    auto* column = new QVBoxLayout(screen);
    column->addWidget(new toolkit::AttributedLabel(text, screen));
    if (extra) column->addWidget(extra, 1);
    return screen;
}

const ScreenRegistry::SampleRegistration kPlain("PlainSample", [](Window& window) {
    window.setRootViewController(labelled("A plain sample"));
});
const ScreenRegistry::SampleRegistration kBroken("BrokenSample", [](Window&) {
    throw std::runtime_error("its fake data is missing");
});
const ScreenRegistry::SampleRegistration kBlank("BlankSample", [](Window& window) {
    window.setRootViewController(new toolkit::ViewController());
});
const ScreenRegistry::SampleRegistration kGl(
    "GlSample", [](Window& window) { window.setRootViewController(labelled("A GL sample", new GreenGl())); },
    ScreenRegistry::Desktop, true);

} // namespace

int main(int argc, char** argv) {
    return toolkit::testing::runScreenHarness(argc, argv);
}
