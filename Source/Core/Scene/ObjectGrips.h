#pragma once
// The decorations of a selection made only of furniture or opening objects and background
// plan images: the selection contour (a band drawn around the footprint of the selection,
// a fixed size on screen) and the manipulators placed around it: one rotation handle, one
// move handle, ten resize tabs (four sides, four corners, top and bottom) and the six
// measures of a single selected object (its width and depth, and its four free distances).
//
// The layout is one computed property (`dirty`) whose binding reads the selection, the
// selected elements' placement, box, attachments and validity, the camera, the grips'
// pressed states, the scaling mode, the capture mode and the edition mode, and rebuilds
// everything; the frame reads it, so it runs at most once per frame and only after one of
// those changed. The contour colours are a second one (`renderingStateDirty`) that follows
// the skin's accent colour.
//
// It also receives the rotate and scale grips' gestures (ObjectGripOwner); what those do to
// the model lives with the rotation and scaling of objects.
//
// The scene manager owns exactly one, hangs it on the architecture scene's root node, calls
// onAttached once, updates it every frame before the other grips and calls onDetached
// before it goes. The grips, their nodes and the dimension entities are owned here. Main
// thread, with the GL context current.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Core/Entities/Entity.h"
#include "Core/Entities/ObjectGripOwner.h"
#include "Core/Scene/SceneManager.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/Property.h"

namespace arch {
class Object;
}

namespace engine3D {
class DynamicStorage;
class SceneNode;
} // namespace engine3D

namespace core {

class ElementEntity;
class ObjectCotationEntity;
class ObjectEntity;
class RotateGrip;
class ScaleGrip;
class SubEntity;
class TranslateGrip;

class SceneManager::ObjectGrips : public Entity, public ObjectGripOwner {
public:
    static constexpr std::size_t kScaleGripCount = 10;
    // The position code of each scale-grip slot: the -x, +x, +y and -y sides, the corners
    // (-x, +y), (+x, +y), (-x, -y) and (+x, -y), then the top and the bottom.
    static constexpr std::array<std::uint32_t, kScaleGripCount> kScaleGripCodes{0, 1, 2, 3, 4,
                                                                                6, 5, 7, 8, 17};
    static constexpr std::size_t kCotationCount = 6;
    // The dimension entities' axes; the first two measure the size, the others distances.
    static constexpr std::array<int, kCotationCount> kCotationAxes{0, 1, 3, 4, 5, 6};
    // The overlay layer the two drawn contour parts are registered in, and their place in it.
    static constexpr std::uint16_t kOverlayMask = 0x40;
    static constexpr std::uint32_t kOverlaySortKey = 9;
    // Distances in grip units (multiples of the camera's grip scale s).
    static constexpr float kInnerOffset = 9.0f;
    static constexpr float kOuterOffset = 19.0f;
    static constexpr float kBandMiddle = 14.0f;
    static constexpr float kMinimumSide = 70.0f;
    static constexpr float kHandleReach = 130.0f;
    static constexpr float kSideGripReach = 40.0f;
    static constexpr float kCornerGripReach = 20.0f;
    static constexpr float kEndGripReach = 9.0f;
    // Below this inner side, in metres, the move handle leaves the view-dependent choice.
    static constexpr float kShortSide = 0.3f;
    // The overlay fill's opacity.
    static constexpr float kOverlayAlpha = 0.2f;

    // What the last layout computed, for the frame's readers and the tests: the number of
    // elements laid out, the grip scale, the placement E, the footprint corners C0..C3 after
    // the minimum size, their diagonals D0..D3, the bottom and top centres, the element
    // rotation used (the identity for several elements) and the move handle's candidate.
    struct Layout {
        std::size_t count = 0;
        float s = 0.0f;
        math::Vector3<float> placement{};
        std::array<math::Vector3<float>, 4> corners{};
        std::array<math::Vector3<float>, 4> diagonals{};
        math::Vector3<float> bottom{};
        math::Vector3<float> top{};
        math::Quaternion<float> rotation{};
        int moveGripIndex = -1;
    };

    ObjectGrips();
    ~ObjectGrips() override;
    ObjectGrips(const ObjectGrips&) = delete;
    ObjectGrips& operator=(const ObjectGrips&) = delete;

    // ---- Entity ----
    // Makes the grips, their nodes, the four contour parts and the six dimension entities,
    // all hidden until the first layout.
    void onAttached() override;
    // Deletes the grips and dimension entities; the contour parts stay with the entity.
    void onDetached() override;
    // Reads `dirty`, then `renderingStateDirty`, then forwards the frame to the rotation
    // grip, the scale grips in slot order, the move grip and the dimensions in order, and
    // last runs the entity's own update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // ---- ObjectGripOwner: the gestures (ObjectGripsGestures.cpp) ----
    // Each runs inside the command group the selection tool opened for the pan; every move
    // rolls that group back and pushes the whole edit again from the press state.
    //
    // The press: with several elements, snapping is suspended (remembered in
    // snapBeforeRotation); the group is rolled back; the pivot, the centre of the union box
    // of the selected objects and plans, goes to the grip (and is kept here for a rotation
    // without a grip, the two-finger one).
    void rotateGripPressed(RotateGrip* grip) override;
    // Turns every selected element about the pivot to the yaw reached by `angle`, snapped to
    // 15° (half turns for objects set into a wall, with or without snapping); any tilt is
    // dropped and z is kept.
    void rotateGripRotated(RotateGrip* grip, float angle) override;
    // With several elements, each object is fastened to the wall it now touches. An object
    // left invalid rolls the whole group back and ends the pass; validities end at 0.
    // Snapping comes back as it was before the press, also when the release finds no group.
    void rotateGripReleased(RotateGrip* grip) override;
    // Does nothing: a resize starts with its first move.
    void scaleGripPressed(ScaleGrip* grip) override;
    // Resizes every selected element by the drag since the press: the grip's side moves, the
    // opposite one stays; corners keep the proportions (not on roofs); an extent stays
    // between a fifth of the model's and 1000; the mirror sign is kept.
    void scaleGripMoved(ScaleGrip* grip, const math::Vector3<float>& along,
                        const math::Vector3<float>& raw) override;
    // An object left invalid rolls the group back; the shown surfaces are cleared.
    void scaleGripReleased(ScaleGrip* grip) override;
    // The pivot of the last rotation press.
    const math::Vector3<float>& rotationPivot() const { return mRotationPivot; }

    // Shows or hides every grip and the four contour parts, gives every dimension the
    // target, then shows or hides the six dimensions.
    void setGripsVisible(bool visible, ObjectEntity* target);
    // True when the selection holds at least one element entity and each is an object
    // entity with an object or a plan entity with a plan (read with dependency recording).
    bool isObjectOrPlanSelection();

    // The move handle's candidate among the four band corners Q0, Q2, Q3, Q1 (indices 0 to
    // 3), seen on screen from the placement: 1 when a side of the inner contour is short;
    // otherwise the one whose screen direction from the placement is closest to down-right,
    // never 2 (the rotation handle's corner), the lower index on a tie, and 1 when no
    // direction gives a number.
    static int chooseMoveGripIndex(const math::Vector2<float>& placement,
                                   const std::array<math::Vector2<float>, 4>& candidates, bool shortSide);
    // Widens the footprint C0..C3 (C0 (-x, -y), C1 (-x, +y), C2 (+x, -y), C3 (+x, +y)) to
    // `minimum` along each of its two sides where it is narrower, keeping its centre.
    static void widenToMinimum(std::array<math::Vector3<float>, 4>& corners, float minimum);

    // ---- The parts, for the scene manager and the tests ----
    RotateGrip* rotateGrip() const { return mRotateGrip; }
    engine3D::SceneNode* rotateGripNode() const { return mRotateGripNode; }
    ScaleGrip* scaleGrip(std::size_t slot) const { return mScaleGrips[slot].grip; }
    engine3D::SceneNode* scaleGripNode(std::size_t slot) const { return mScaleGrips[slot].node; }
    TranslateGrip* moveGrip() const { return mMoveGrip; }
    engine3D::SceneNode* moveGripNode() const { return mMoveGripNode; }
    SubEntity* contourFill() const { return mContourFill; }
    SubEntity* contourStroke() const { return mContourStroke; }
    SubEntity* contourFillOverlay() const { return mContourFillOverlay; }
    SubEntity* contourStrokeOverlay() const { return mContourStrokeOverlay; }
    ObjectCotationEntity* cotation(std::size_t index) const { return mCotations[index]; }
    engine3D::SceneNode* alignedCotationNode() const { return mAlignedCotationNode; }
    engine3D::SceneNode* cotationNode() const { return mCotationNode; }
    // The distance dimension for axis 3, 4, 5 or 6; null for another axis or before
    // onAttached.
    ObjectCotationEntity* distanceCotation(int axis) const;
    const Layout& layout() const { return mLayout; }
    // How many times the layout binding ran.
    std::uint64_t layoutRuns() const { return mLayoutRuns; }

    // The snapping setting kept while a rotation of several elements turns snapping off.
    bool snapBeforeRotation = false;

private:
    struct ScaleGripSlot {
        engine3D::SceneNode* node = nullptr;
        ScaleGrip* grip = nullptr;
    };
    // What one element contributes to the layout.
    struct ElementData;

    std::uint32_t dirtyBinding();
    std::uint32_t renderingStateDirtyBinding();
    ElementData readElement(ElementEntity* entity);
    void layOutContour(const std::array<math::Vector3<float>, 4>& outer,
                       const std::array<math::Vector3<float>, 4>& inner);
    void placeRotateGrip(const ElementData& data, bool scaling, bool gestureActive, bool movePressed);
    void placeMoveGrip(const ElementData& data, bool scaling, bool gestureActive, bool rotatePressed);
    void placeScaleGrips(const ElementData& data, bool scaling, EEditionModeState mode,
                         const std::array<math::Vector3<float>, 4>& outer);
    // The snapping pass of a resize: the position the resized object slides to against the
    // surfaces its dragged side faces (shown through the scene manager).
    math::Vector3<float> snapResized(arch::Object& object, const math::Transform3<float>& scaled,
                                     const math::Transform3<float>& previous,
                                     const math::Vector3<float>& axis, bool corner, bool threeD);
    void placeCotations(ElementEntity* entity, const ElementData& data, EEditionModeState mode,
                        bool capturing);
    // Gives the part a renderable named `name` with the storage's vertices on the first
    // call, new vertices on later ones.
    void uploadPart(SubEntity* part, const char* name, const engine3D::DynamicStorage& storage, bool overlay);

    engine3D::SceneNode* mRotateGripNode = nullptr;
    RotateGrip* mRotateGrip = nullptr;
    std::array<ScaleGripSlot, kScaleGripCount> mScaleGrips{};
    engine3D::SceneNode* mMoveGripNode = nullptr;
    TranslateGrip* mMoveGrip = nullptr;
    SubEntity* mContourFill = nullptr;
    SubEntity* mContourStroke = nullptr;
    SubEntity* mContourFillOverlay = nullptr;
    SubEntity* mContourStrokeOverlay = nullptr;
    engine3D::SceneNode* mAlignedCotationNode = nullptr;
    engine3D::SceneNode* mCotationNode = nullptr;
    std::array<ObjectCotationEntity*, kCotationCount> mCotations{};
    std::unique_ptr<engine3D::DynamicStorage> mFillStorage;
    std::unique_ptr<engine3D::DynamicStorage> mStrokeStorage;
    Layout mLayout;
    std::uint64_t mLayoutRuns = 0;
    // The last layout found no selection tool to read.
    bool mWithoutSelectionModel = false;
    math::Vector3<float> mRotationPivot{};

public:
    // Dirty counter: the layout of contour, grips and dimensions.
    utilities::Property<std::uint32_t, ObjectGrips, &ObjectGrips::dirtyBinding, &ObjectGrips::emptySlot>
        dirty{this};
    // Dirty counter: the contour fill colours.
    utilities::Property<std::uint32_t, ObjectGrips, &ObjectGrips::renderingStateDirtyBinding,
                        &ObjectGrips::emptySlot>
        renderingStateDirty{this};
};

} // namespace core
