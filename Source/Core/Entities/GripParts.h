#pragma once
// What the manipulator grips (rotate, move, resize and wall tabs) build and update alike:
// a part with the skin image, a textured quad renderable, its place in the overlay layer
// (drawn last, without depth test, in the plan and the 3D view alike), whether a grip the
// owner asked for shows now, and the scale that keeps a grip's size on screen. Main thread,
// with the GL context current.

#include <cstdint>
#include <string>

#include "Math/Vector3.h"

namespace engine3D {
class DynamicStorage;
class Renderable;
class SceneNode;
} // namespace engine3D

namespace core {

class SubEntity;

namespace grip_parts {

// The overlay layer.
constexpr std::uint16_t kOverlayMask = 64;
// How much a grip shrinks on screen as the view zooms out, so that a far view is not
// covered by grips.
constexpr float kAttenuation = 0.98f;

// The textured program and the skin image (its high-resolution copy where the screen
// wants it) in slot 0, mipmapped, clamped.
void giveSkinImage(SubEntity& part, const std::string& image);
// A renderable named `name` with vertex data of its own from `quad`, added to `part`,
// which is made pickable.
engine3D::Renderable* addQuad(SubEntity& part, const std::string& name, const engine3D::DynamicStorage& quad);
// Puts the renderable into the application's architecture scene, in the overlay, at
// `order` within it.
void putInOverlay(engine3D::Renderable& renderable, std::uint32_t order);
// Whether a grip the owner asks to show (`requested`) shows: not while a thumbnail is
// captured. Read with dependency recording.
bool shows(bool requested);
// The uniform scale that keeps a grip at `position` the same size on screen; 1 without a
// camera. Read with dependency recording.
float screenScale(const math::Vector3<float>& position);
// Scales the node for its world position (read with dependency recording), keeping its
// position and orientation; returns the scale.
float keepSizeOnScreen(engine3D::SceneNode& node);

} // namespace grip_parts

} // namespace core
