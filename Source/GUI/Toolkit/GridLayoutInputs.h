#pragma once
// What a screen's size table for its grid reads: the device's screen, the screen's view
// and the grid's own width, the device's native height, the size class, and whether the
// device is a phone held on its side. Read afresh at each layout pass, since a rotation or
// a window resize changes them.
#include <QWidget>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/SizeClass.h"

namespace toolkit {

class ViewController;

struct GridLayoutInputs {
    double screenWidth = 0;     // the device screen's width in points, as it stands now
    double viewWidth = 0;       // the screen's view
    double collectionWidth = 0; // the grid itself
    int nativeHeight = 0;       // the device screen's long side in pixels
    SizeClass::Case sizeClass = SizeClass::Case::Unspecified;
    bool phone = false;
    bool landscape = false;

    // As they stand for `screen` and its `grid` (the view's width while there is no grid).
    static GridLayoutInputs of(const ViewController& screen, const QWidget* grid);
};

} // namespace toolkit
