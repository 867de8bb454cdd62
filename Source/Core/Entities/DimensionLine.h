#pragma once
// The figure both dimension entities (walls and objects) draw in the plan: a measured
// segment between two points with an arrow head at each end, the length written in a
// label at the middle, and a framed gap in the line around the label. The entities compute
// the end points, place and turn the label node and choose the colours; drawDimensionLine
// builds the geometry of the arrows, the line and the frame, writes the label text and
// returns the measured length.
//
// Sizes are given in screen units and multiplied by the screen scale s (scene length per
// screen unit at depth 0), so the figure keeps its size on screen while the plan is
// zoomed. All points lie in the plane z = 11 of the entity's scene node (the entities put
// the label node at z = 12, above the figure).
//
// Each part gets one renderable (index 0), made at the first call in the application's
// architecture scene, in the overlay layer (mask 64), with vertex data of its own
// (GL_DYNAMIC_DRAW, own buffers); later calls refill it in place. Draw orders inside the
// overlay: line 0, arrows 1, frame fill 2, frame border 5 (the label takes 4).
//
// Main thread, with the GL context current.

#include <cstdint>
#include <string>

#include "Math/Vector2.h"

namespace engine3D {
class SceneNode;
}

namespace core {

class Entity;
class Localization;
class SubEntity;
class TextEntity;

// The label text a dimension entity last wrote and what it was written from. A zoom draws
// the figure again at the same length: with this kept, the length is not formatted again
// (a formatting per line and step, with its allocations), and the label keeps its text.
struct DimensionLineText {
    float length = 0.0f;
    bool inMeters = true;
    // Null until a text was written.
    const Localization* localization = nullptr;
    std::string text;
};

// The parts of a dimension entity that the figure is drawn into; the entity owns them.
struct DimensionLineParts {
    SubEntity* arrow = nullptr;
    SubEntity* line = nullptr;
    SubEntity* frameFill = nullptr;
    SubEntity* frameBorder = nullptr;
    TextEntity* label = nullptr;
    // Holds the label; moved only to put the label beside the line.
    engine3D::SceneNode* labelNode = nullptr;
    // Where the entity keeps the label text it last wrote; null to format it at every call.
    DimensionLineText* written = nullptr;

    // The sub-entities "arrow", "line", "frameFill" and "frameBorder" of `entity` (null
    // where it has none), with the label and its node.
    static DimensionLineParts of(const Entity& entity, TextEntity* label, engine3D::SceneNode* labelNode);
};

// Which entity draws: the renderable names differ ("Cotation…" for walls, "Wall…" for
// objects).
enum class DimensionLineNames : std::int32_t {
    eWallDimension = 0,
    eObjectDimension = 1,
};

// The renderable names of one column.
struct DimensionLineRenderableNames {
    const char* line;
    const char* frameFill;
    const char* frameBorder;
    const char* arrows;
};
DimensionLineRenderableNames dimensionLineRenderableNames(DimensionLineNames names);

// Draws the figure from `a` to `b` (in the frame of the entity's scene node) at screen
// scale `s` and returns the measured length. A length of 0.001 or less counts as 0: the
// label is hidden, the figure collapses onto `a` and the frame fill is empty. With
// `labelBesideLine` the frame and the label node move half a frame height to the left of
// the line (seen from a to b), so the framed label sits beside it instead of on it.
float drawDimensionLine(const DimensionLineParts& parts, const math::Vector2<float>& a,
                        const math::Vector2<float>& b, float s, DimensionLineNames names,
                        bool labelBesideLine);

} // namespace core
