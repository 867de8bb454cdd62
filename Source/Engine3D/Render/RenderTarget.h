#pragma once
// The surface the engine draws into, described by its size in pixels, and the viewports
// that lie on it. A resize reaches every viewport that fits the target (the others keep
// their size) and marks the plan background's size-dependent state dirty (see
// PlanBackgroundHost); resizing to the current size does nothing at all.
//
// The application core creates one, sized to the render window, and resizes it with the
// view. Owns neither its viewports nor anything they point to. Main thread, with the GL
// context current: a resize runs inside a saved GL state (RenderDriver::pushState).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine3D {

class Viewport;

class RenderTarget {
public:
    RenderTarget() = default;
    virtual ~RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    std::int32_t getWidth() const { return mWidth; }
    std::int32_t getHeight() const { return mHeight; }

    // Appends the viewport and makes this its render target; a viewport that fits its
    // render target takes this target's size at once.
    void addViewport(Viewport* viewport);
    // The index-th viewport in the order they were added; null (with an ASSERT line) for
    // an index outside the list.
    Viewport* getViewport(std::size_t index) const;
    std::size_t getViewportCount() const { return mViewports.size(); }

    void resize(std::int32_t width, std::int32_t height);

    // Every viewport is complete and neither side is 0.
    virtual bool isComplete() const;
    // Called by resize with the new size: resizes every viewport that fits the target.
    virtual void onResized(std::int32_t width, std::int32_t height);

private:
    std::vector<Viewport*> mViewports;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
};

} // namespace engine3D
