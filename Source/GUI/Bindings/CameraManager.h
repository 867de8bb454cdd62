#pragma once
// The camera's auto-pan bands as the editor sets them: the width, in screen points, of
// the band along each edge of the render view inside which a dragged element makes the
// camera pan. The editor sets them whenever its bars change size. Main thread.

namespace core {
class CameraManager;
}

namespace bindings {

class CameraManager {
public:
    explicit CameraManager(core::CameraManager& manager) : mManager(&manager) {}
    virtual ~CameraManager() = default;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    virtual void setAutoPanLeftBorderSize(float size);
    virtual void setAutoPanRightBorderSize(float size);
    virtual void setAutoPanTopBorderSize(float size);
    virtual void setAutoPanBottomBorderSize(float size);

protected:
    CameraManager() = default;

private:
    friend struct CoreAccess;
    core::CameraManager* mManager = nullptr;
};

} // namespace bindings
