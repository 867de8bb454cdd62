#pragma once
// What the screen that presents the 3D export screen (the editor) is to it. It asks
// nothing of its presenter yet; the presenter sets itself as the delegate so that later
// operations reach it without a change of wiring. Not owned by the screen.

namespace arexport {

class Export3dViewControllerDelegate {
public:
    virtual ~Export3dViewControllerDelegate() = default;

protected:
    Export3dViewControllerDelegate() = default;
    Export3dViewControllerDelegate(const Export3dViewControllerDelegate&) = default;
    Export3dViewControllerDelegate& operator=(const Export3dViewControllerDelegate&) = default;
};

} // namespace arexport
