// The screenshot harness's samples of the 3D export screen, in its navigation stack as the
// editor shows it: nothing chosen; 3D printing chosen, its panel turned to the objects
// question with the objects marked; the brick models chosen.
#include <functional>

#include "GUI/ARExport/Export3dView.h"
#include "GUI/ARExport/Export3dViewController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace arexport {

namespace export3d_sample {

void showScreen(toolkit::Window& window, const std::function<void(Export3dViewController&)>& choose) {
    auto* screen = new Export3dViewController();
    auto* navigation = new toolkit::NavigationController(screen);
    window.setRootViewController(navigation);
    screen->loadViewIfNeeded();
    if (choose) choose(*screen);
}

const toolkit::ScreenRegistry::SampleRegistration
    kNothingChosen(QStringLiteral("Export3d"), [](toolkit::Window& window) { showScreen(window, {}); });

const toolkit::ScreenRegistry::SampleRegistration
    kPrinting(QStringLiteral("Export3dPrinting"), [](toolkit::Window& window) {
        showScreen(window, [](Export3dViewController& screen) {
            screen.print3dView()->selectedButton()->click();
            screen.print3dView()->withSelectedButton()->click();
        });
    });

const toolkit::ScreenRegistry::SampleRegistration
    kBricks(QStringLiteral("Export3dBricks"), [](toolkit::Window& window) {
        showScreen(window,
                   [](Export3dViewController& screen) { screen.lego3dView()->selectedButton()->click(); });
    });

} // namespace export3d_sample

} // namespace arexport
