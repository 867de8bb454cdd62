#pragma once
// The depth grid picking rasterises one renderable into: 61 × 61 cells around the touch
// point, each holding the nearest depth of the renderable's triangles there.
//
// Triangles come in pick space, (X, Y, Z, W) after the pick matrix, the projection, the
// view and the model matrix: X / W and Y / W are grid coordinates (0 to 61 across the pick
// window, the touch point at 30.5) and Z / W is the depth (0 on the near plane). A grid
// point (column, row) is covered when it lies strictly inside the triangle and beyond the
// near plane.
//
// The part of a triangle in front of the camera's near plane is cut away before anything
// is projected, so a triangle that reaches behind the camera is rasterised by the part
// the camera sees, never by its mirror image. A triangle too small to contain a grid point
// (thin lines, far-away details) still counts: it marks the grid point nearest the centre
// of its part inside the grid, so a small object under the finger can be picked.
//
// One grid per picking call, reused from renderable to renderable; main thread.

#include <vector>

#include <GLES3/gl3.h>

#include "Engine3D/Scene/PickHit.h"
#include "Math/Vector4.h"

namespace engine3D {

class PickDepthGrid {
public:
    using Vertex = math::Vector4<double>;

    // Every cell empty.
    PickDepthGrid();

    // Rasterises one triangle, lowering the depth of every cell it covers. Faces are culled
    // as the renderable draws them: with culling off only degenerate triangles are skipped;
    // with GL_BACK the clockwise ones too, with GL_FRONT the counter-clockwise ones.
    void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c, bool cullFaceEnabled,
                     GLenum cullFace);

    // No cell holds a depth.
    bool isEmpty() const { return !mWritten; }
    // The depth of a cell; kPickEmptyDepth where nothing covers it.
    float depthAt(int row, int column) const {
        return mDepth[static_cast<std::size_t>(row * kPickGridSide + column)];
    }
    // Hands the kPickGridCells depths over and leaves the grid empty.
    std::vector<float> takeDepths();
    // Empties every cell.
    void clear();

private:
    void store(int row, int column, double depth);

    std::vector<float> mDepth;
    bool mWritten = false;
};

} // namespace engine3D
