/*
 * Gathers the measurements in one pass from the current device profile, the screen and its grid,
 * as a snapshot that does not follow later changes.
 */
#include "GUI/Toolkit/GridLayoutInputs.h"

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

GridLayoutInputs GridLayoutInputs::of(const ViewController& screen, const QWidget* grid) {
    const DeviceProfile& device = DeviceProfile::current();
    GridLayoutInputs inputs;
    inputs.screenWidth = device.screenSize().width();
    inputs.viewWidth = screen.width();
    inputs.collectionWidth = grid ? grid->width() : screen.width();
    inputs.nativeHeight = device.nativeHeight();
    inputs.sizeClass = screen.traitCollection().toCase();
    // Independent of landscape: a tablet can give phone false with landscape true.
    inputs.phone = device.isPhone();
    inputs.landscape = device.isLandscape(screen.window());
    return inputs;
}

} // namespace toolkit
