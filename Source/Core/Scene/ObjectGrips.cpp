/*
 * Lays out the handles around the selected objects and plans: a contour band, a rotate handle, a
 * move handle, ten scale grips and the size and distance measures. Each frame the edition update
 * reads the dirty property; when it is stale, dirtyBinding reads the selected elements, fills
 * mLayout and lets the place methods move the nodes and set what is visible. Those methods take
 * corners, diagonals and scale from mLayout, so it has to be filled before they run. onAttached
 * builds the nodes, grips and measures, and onDetached takes them down again. Colours follow a
 * second property of their own.
 */
#include "Core/Scene/ObjectGrips.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectBoxFace.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RotateGrip.h"
#include "Core/Entities/ScaleGrip.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Quat = math::Quaternion<float>;
using Corners = std::array<Vec3, 4>;

// The grips shrink on screen a little as the view zooms out.
constexpr float kGripAttenuation = 0.98f;
// The screen direction the move handle prefers: right and down.
constexpr Vec2 kMoveDirection{0.70710677f, -0.70710677f};

// The first four names are those of the sub-entities, made once in onAttached; the four after them
// name the renderables that uploadPart creates at the first layout.
const char* const kFillName = "selectionContourFill";
const char* const kStrokeName = "selectionContourStroke";
const char* const kFillOverlayName = "selectionContourFillOverlay";
const char* const kStrokeOverlayName = "selectionContourStrokeOverlay";
const char* const kFillRenderable = "SelectionContourFill";
const char* const kStrokeRenderable = "SelectionContourStroke";
const char* const kFillOverlayRenderable = "SelectionContourFillOverlay";
const char* const kStrokeOverlayRenderable = "SelectionContourStrokeOverlay";

// Box faces: 0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z.
enum EFace { eFaceMinusX = 0, eFacePlusX, eFaceMinusY, eFacePlusY };

// The fixed turn of each scale-grip slot's node in the element's frame: its +z (outwards)
// and +x axes.
struct SlotAxes {
    // Both axes have unit length and are perpendicular; slotRotation derives y from them, so a
    // slot with other axes would not give a pure rotation.
    Vec3 z;
    Vec3 x;
};
// The square root of one half, which gives the diagonal axes unit length.
constexpr float kR = 0.70710677f;
// Slots 0 to 3 are the sides -x, +x, +y, -y, slots 4 to 7 the corners and slots 8 and 9 the top
// and bottom. The y sides come in the opposite order to the box faces, where 2 is -y and 3 is +y.
const std::array<SlotAxes, SceneManager::ObjectGrips::kScaleGripCount> kSlotAxes{{
    {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    {{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    {{-kR, kR, 0.0f}, {kR, kR, 0.0f}},
    {{kR, kR, 0.0f}, {kR, -kR, 0.0f}},
    {{-kR, -kR, 0.0f}, {kR, -kR, 0.0f}},
    {{kR, -kR, 0.0f}, {kR, kR, 0.0f}},
    {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}},
}};

// The corner of each corner slot (4 to 7): C1, C3, C0, C2.
constexpr std::array<std::size_t, 4> kCornerOfSlot{1, 3, 0, 2};

// The diagonal of each corner, in the element's frame.
const std::array<Vec3, 4> kDiagonals{
    {{-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}};

// Surfaces that hold an object without fastening one of its sides.
bool holdsNoSide(const std::string& surface) {
    // The first four names must match exactly, while the rooftop one may stand anywhere in the
    // surface name.
    return surface == "floor" || surface == "Ground" || surface == "topSlabTop" || surface == "ceiling" ||
           surface.find("Boolean_b_rooftop") != std::string::npos;
}

Quat slotRotation(std::size_t slot) {
    // The y axis is z cross x, which keeps the basis right-handed. Slot 8, with z (0, 0, 1) and x
    // (1, 0, 0), gets y (0, 1, 0) and so no turn at all; slot 0 gets y (0, 0, -1).
    const Vec3 z = kSlotAxes[slot].z;
    const Vec3 x = kSlotAxes[slot].x;
    return Quat::fromBasis(x, z.cross(x), z);
}

void setPosition(engine3D::SceneNode& node, const Vec3& position) {
    // The whole transform is copied, changed and set back, so orientation and scale stay as they
    // were.
    math::Transform3<float> t = node.transform.mutableValue();
    t.position = position;
    node.transform.set(t);
}

void setPositionAndRotation(engine3D::SceneNode& node, const Vec3& position, const Quat& rotation) {
    math::Transform3<float> t = node.transform.mutableValue();
    t.position = position;
    t.orientation = rotation;
    node.transform.set(t);
}

engine3D::SceneNode* childNode(engine3D::SceneNode* parent) {
    // The caller owns the node and gives it back through deleteNode. Without a parent it is left
    // hanging free.
    auto* node = new engine3D::SceneNode("");
    if (parent != nullptr) node->setParent(parent);
    return node;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. The node leaves its
// parent before it is deleted, so that the parent keeps no pointer to it.
void deleteNode(engine3D::SceneNode*& node) {
    if (node == nullptr) return;
    node->setParent(nullptr);
    delete node;
    node = nullptr;
}

// Looked up afresh at each call and null as long as any link of the chain is, which is the case
// before the tools are made.
SelectionModel* selectionModel() {
    ToolManager* tools = ToolManager::instance();
    SelectionTool* tool = tools != nullptr ? tools->selectionTool() : nullptr;
    return tool != nullptr ? tool->selectionModel() : nullptr;
}

ECapturingMode capturingMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->capturingMode() : eCapturingNone;
}

} // namespace

// What one selected element contributes to a layout, filled by readElement. Exactly one of the two
// entity pointers is set, and object, constraintType and firstAttachment keep their defaults for a
// plan.
struct SceneManager::ObjectGrips::ElementData {
    ObjectEntity* objectEntity = nullptr;
    PlanEntity* planEntity = nullptr;
    arch::Object* object = nullptr;
    // The placement with its scale made positive.
    math::Transform3<float> transform;
    int constraintType = 0;
    std::optional<arch::ObjectConstraint2> firstAttachment;
    // E and s.
    Vec3 placement{};
    // The grip scale at the placement point: offsets given in grip units are multiplied by it to
    // become lengths in the scene.
    float s = 0.0f;
    // The transformed footprint corners C0..C3, then the bottom and top axis points.
    std::array<Vec3, 6> points{};
    // Whether the element is being scaled, which brings out the scale grips and puts the move
    // handle away.
    bool scaling = false;
};

SceneManager::ObjectGrips::ObjectGrips() : Entity(eTypeElement) {}

// An entity destroyed while still attached takes its grips down here. Inside a destructor the call
// reaches this class's own onDetached, not one of a derived class.
SceneManager::ObjectGrips::~ObjectGrips() {
    if (mRotateGrip != nullptr || mMoveGrip != nullptr) onDetached();
    if (ObjectGripOwner::getInstance() == this) ObjectGripOwner::setInstance(nullptr);
}

// ---- Lifecycle ----

void SceneManager::ObjectGrips::onAttached() {
    // The base class comes first, and the holder node is read after it; the nodes made below hang
    // under that holder.
    Entity::onAttached();
    engine3D::SceneNode* holder = sceneNode.get();

    mRotateGripNode = childNode(holder);
    mRotateGrip = new RotateGrip();
    mRotateGrip->setParentNode(mRotateGripNode);

    mMoveGripNode = childNode(holder);
    mMoveGrip = new TranslateGrip(TranslateGrip::eKindAll, "controlPoint.webp", 37.5f);
    mMoveGrip->onAttached();
    mMoveGripNode->attachMovableObject(mMoveGrip);

    // The slot number ties together a grip's code, its node, its axes in kSlotAxes and its place
    // in placeScaleGrips, so the four have to keep the same order.
    for (std::size_t slot = 0; slot < kScaleGripCount; ++slot) {
        mScaleGrips[slot].node = childNode(holder);
        mScaleGrips[slot].grip = new ScaleGrip(kScaleGripCodes[slot]);
        mScaleGrips[slot].grip->setParentNode(mScaleGrips[slot].node);
    }

    mContourFill = createSubEntity(kFillName);
    mContourStroke = createSubEntity(kStrokeName);
    mContourFillOverlay = createSubEntity(kFillOverlayName);
    mContourStrokeOverlay = createSubEntity(kStrokeOverlayName);
    // The parts start hidden and without geometry, which the first layout uploads. The two fills
    // get their colour from renderingStateDirtyBinding, so only the strokes are coloured here.
    for (SubEntity* part : {mContourFill, mContourStroke, mContourFillOverlay, mContourStrokeOverlay}) {
        part->material()->setShaderProgram("DiffuseColor");
        part->setVisible(false);
    }
    mContourStroke->material()->setDiffuseColor(math::Vector4<float>{0.0f, 0.0f, 0.0f, 1.0f});
    mContourStroke->material()->setLineWidth(1.0f);
    mContourStrokeOverlay->material()->setDiffuseColor(math::Vector4<float>{0.0f, 0.0f, 0.0f, kOverlayAlpha});
    mContourStrokeOverlay->material()->setLineWidth(1.0f);

    mAlignedCotationNode = childNode(holder);
    mCotationNode = childNode(holder);
    for (std::size_t i = 0; i < kCotationCount; ++i) {
        auto* cotation = new ObjectCotationEntity();
        // Entries 0 and 1 measure sizes and hang under the node that turns with the object; the
        // others measure distances and hang under the node that is only moved.
        const bool size = i < 2;
        cotation->construct(kCotationAxes[i],
                            size ? ObjectCotationEntity::kKindSize : ObjectCotationEntity::kKindDistance);
        // A tap on a size measure has nothing to edit.
        if (size) cotation->setFrameFillPickable(false);
        (size ? mAlignedCotationNode : mCotationNode)->attachMovableObject(cotation);
        cotation->onAttached();
        cotation->setVisible(false);
        mCotations[i] = cotation;
    }
}

// Every pointer is tested or nulled on the way, so running this on a half-built or already
// detached entity deletes nothing twice.
void SceneManager::ObjectGrips::onDetached() {
    delete mRotateGrip;
    mRotateGrip = nullptr;
    if (mMoveGrip != nullptr) {
        // The handle is told first, then taken off its node, and only then deleted, so the node is
        // not left holding a dead object.
        mMoveGrip->onDetached();
        if (mMoveGripNode != nullptr) mMoveGripNode->detachMovableObject(mMoveGrip);
        delete mMoveGrip;
        mMoveGrip = nullptr;
    }
    for (ScaleGripSlot& slot : mScaleGrips) {
        delete slot.grip;
        slot.grip = nullptr;
    }
    for (std::size_t i = 0; i < kCotationCount; ++i) {
        ObjectCotationEntity*& cotation = mCotations[i];
        if (cotation == nullptr) continue;
        cotation->onDetached();
        // A measure may already have lost its node, in which case there is nothing to take it off.
        if (engine3D::SceneNode* node = cotation->sceneNode.mutableValue())
            node->detachMovableObject(cotation);
        delete cotation;
        cotation = nullptr;
    }
    // The grips took their own nodes off ours; ours hang under the scene's root, which
    // would delete them again.
    deleteNode(mRotateGripNode);
    deleteNode(mMoveGripNode);
    for (ScaleGripSlot& slot : mScaleGrips) deleteNode(slot.node);
    deleteNode(mAlignedCotationNode);
    deleteNode(mCotationNode);
    // The overlays leave the scene now: it may go before this entity does.
    for (SubEntity* part : {mContourFillOverlay, mContourStrokeOverlay})
        if (part != nullptr)
            for (engine3D::Renderable* r : part->renderables())
                if (r != nullptr) r->setScene(nullptr);
    Entity::onDetached();
}

void SceneManager::ObjectGrips::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                                  float spare) {
    // Nothing to depend on before the tools exist: look again every frame until they do.
    if (mWithoutSelectionModel) dirty.setDirty();
    // The two reads run the layout and the colour bindings when they are stale; their values are
    // not needed. They come before the grips' own updates, so that these work with this frame's
    // positions.
    dirty.get();
    renderingStateDirty.get();
    if (mRotateGrip != nullptr) mRotateGrip->updateApplicationEditionModeState(mode, elapsed, spare);
    for (ScaleGripSlot& slot : mScaleGrips)
        if (slot.grip != nullptr) slot.grip->updateApplicationEditionModeState(mode, elapsed, spare);
    if (mMoveGrip != nullptr) mMoveGrip->updateApplicationEditionModeState(mode, elapsed, spare);
    for (ObjectCotationEntity* cotation : mCotations)
        if (cotation != nullptr) cotation->updateApplicationEditionModeState(mode, elapsed, spare);
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

// ---- Visibility and selection ----

void SceneManager::ObjectGrips::setGripsVisible(bool visible, ObjectEntity* target) {
    if (mRotateGrip != nullptr) mRotateGrip->setVisible(visible);
    if (mMoveGrip != nullptr) mMoveGrip->setVisible(visible);
    for (ScaleGripSlot& slot : mScaleGrips)
        if (slot.grip != nullptr) slot.grip->setVisible(visible);
    for (SubEntity* part : {mContourFill, mContourStroke, mContourFillOverlay, mContourStrokeOverlay})
        if (part != nullptr) part->setVisible(visible);
    // All measures get their target before the first of them changes visibility, so none is shown
    // while still holding an earlier object.
    for (ObjectCotationEntity* cotation : mCotations)
        if (cotation != nullptr) cotation->setTarget(target);
    for (ObjectCotationEntity* cotation : mCotations)
        if (cotation != nullptr) cotation->setVisible(visible);
}

// True only for a selection that is not empty and holds nothing but objects and plans with their
// model element in place. One wall among ten objects gives false. readElement relies on this
// answer, as it uses the element without testing it.
bool SceneManager::ObjectGrips::isObjectOrPlanSelection() {
    SelectionModel* model = selectionModel();
    if (model == nullptr) return false;
    const std::vector<ElementEntity*>& selected = model->getElementEntitySelections();
    if (selected.empty()) return false;
    return std::all_of(selected.begin(), selected.end(), [](ElementEntity* entity) {
        if (entity == nullptr) return false;
        if (ObjectEntity* object = entity->asObjectEntity()) return object->object() != nullptr;
        if (PlanEntity* plan = entity->asPlanEntity()) return plan->plan() != nullptr;
        return false;
    });
}

ObjectCotationEntity* SceneManager::ObjectGrips::distanceCotation(int axis) const {
    // Axes 3 to 6 stand at indices 2 to 5, behind the two size measures: axis 3 gives
    // mCotations[2]. Any other axis gives null.
    if (axis < 3 || axis > 6) return nullptr;
    return mCotations[static_cast<std::size_t>(axis - 1)];
}

// ---- Pure steps ----

int SceneManager::ObjectGrips::chooseMoveGripIndex(const Vec2& placement,
                                                   const std::array<Vec2, 4>& candidates, bool shortSide) {
    // Index 1 is the corner at greatest x and least y, by the order in which placeMoveGrip lists
    // the candidates.
    if (shortSide) return 1;
    int best = -1;
    float bestDot = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // The rotation handle's corner.
        if (i == 2) continue;
        Vec2 direction = candidates[static_cast<std::size_t>(i)] - placement;
        const float length = direction.length();
        // A candidate that falls on the placement point has no direction; it counts as a zero
        // vector and scores 0 instead of dividing by zero.
        direction = length < FLT_EPSILON ? Vec2{} : direction / length;
        const float dot = direction.dot(kMoveDirection);
        if (std::isnan(dot)) continue;
        // With the placement at (0, 0) and candidates at (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) and
        // (-0.5, 0.5), the scores are 0, 1, skipped and -1, so index 1 wins. In a view turned by
        // half a turn index 3 would. Equal scores keep the lower index.
        if (best < 0 || dot > bestDot) {
            best = i;
            bestDot = dot;
        }
    }
    // No direction gave a number: the corner a short side takes.
    return best < 0 ? 1 : best;
}

// Stretches each side of the footprint that is shorter than the minimum, evenly about its middle,
// so the centre stays where it is.
void SceneManager::ObjectGrips::widenToMinimum(Corners& c, float minimum) {
    auto widen = [minimum](Vec3& from, Vec3& to, Vec3& fromSide, Vec3& toSide) {
        const Vec3 along = to - from;
        const float length = along.length();
        // A side of no length has no direction to grow in and is left alone. The negated
        // comparison also turns away a length that is not a number.
        if (!(length < minimum) || length <= FLT_EPSILON) return;
        const Vec3 unit = along / length;
        // With a minimum of 10 and a side of 4 each end moves by 3. The opposite side gets the
        // same shifts, so the footprint stays a parallelogram.
        const Vec3 half = unit * ((minimum - length) * 0.5f);
        to += half;
        toSide += half;
        from -= half;
        fromSide -= half;
    };
    // C0 to C2 (the x side: C2 and C3 one way, C0 and C1 the other), then C0 to C1.
    widen(c[0], c[2], c[1], c[3]);
    // This works on the corners the first call has already moved. That call shifted C0 and C1
    // alike, so the side between them still has its own length.
    widen(c[0], c[1], c[2], c[3]);
}

// ---- Layout ----

SceneManager::ObjectGrips::ElementData SceneManager::ObjectGrips::readElement(ElementEntity* entity) {
    // The entity must have passed isObjectOrPlanSelection: whatever is not an object is taken to
    // be a plan, and neither is tested for null.
    ElementData data;
    math::AABB3<float> box;
    float h = 0.0f;
    if ((data.objectEntity = entity->asObjectEntity()) != nullptr) {
        arch::Object* object = data.objectEntity->object();
        data.object = object;
        data.transform = object->transform();
        box = object->modelBox();
        data.constraintType = object->constraintType();
        const std::vector<arch::ObjectConstraint2>& attachments = object->constraints2();
        if (!attachments.empty()) data.firstAttachment = attachments.front();
        // The footprint is taken at the height of the object's anchor point, in model coordinates;
        // for a plan h stays 0.
        h = object->anchorPoint().z;
        data.scaling = data.objectEntity->isScaling();
    } else {
        data.planEntity = entity->asPlanEntity();
        arch::Plan* plan = data.planEntity->plan();
        data.transform = plan->transform();
        box = plan->localAABB();
        data.scaling = data.planEntity->isScaling();
    }
    // Mirroring plays no part in the contour.
    Vec3& scale = data.transform.scale;
    // With a scale of -1 in x, C0 would land on the side of greater x while its diagonal still
    // pointed to -x, and the band would be drawn into the footprint.
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};

    engine3D::SceneNode* node = entity->sceneNode.get();
    // The world position of the node is preferred, the element's own transform serving when there
    // is no node. The height is then replaced by h.
    data.placement = node != nullptr ? node->worldTransform.get().position : data.transform.position;
    data.placement.z = h;
    EditorCamera* camera = EditorCamera::getInstance();
    data.s = camera != nullptr ? camera->computeGripScale(data.placement, kGripAttenuation) : 1.0f;

    const math::Transform3<float>& m = data.transform;
    const float ownZ = transform.get().position.z;
    // A corner's index is 2 when x is the greatest, plus 1 when y is: C0 (min, min), C1 (min,
    // max), C2 (max, min), C3 (max, max). The diagonals, the contour and the grip slots all count
    // on this order. The last two points lie on the model's own z axis, not at the centre of the
    // box.
    data.points = {m.transformPoint({box.min.x, box.min.y, h}), m.transformPoint({box.min.x, box.max.y, h}),
                   m.transformPoint({box.max.x, box.min.y, h}), m.transformPoint({box.max.x, box.max.y, h}),
                   m.transformPoint({0.0f, 0.0f, box.min.z}),   m.transformPoint({0.0f, 0.0f, box.max.z})};
    // Heights are measured from this entity's own; with it at 3, a point at 3.2 becomes 0.2. x and
    // y are left alone.
    for (Vec3& p : data.points) p.z -= ownZ;
    return data;
}

// Runs when dirty is stale and does the whole layout. The count it returns is only a new value for
// those who follow the property.
std::uint32_t SceneManager::ObjectGrips::dirtyBinding() {
    ++mLayoutRuns;
    // Remembered for the edition update, which marks the property stale again each frame as long
    // as there is no selection model.
    mWithoutSelectionModel = selectionModel() == nullptr;
    if (!isObjectOrPlanSelection()) {
        setGripsVisible(false, nullptr);
        // Clearing the layout keeps corners and scale of an earlier selection from being read
        // later.
        mLayout = Layout{};
        return dirty.nextCount();
    }
    const std::vector<ElementEntity*>& selected = selectionModel()->getElementEntitySelections();
    const std::size_t n = selected.size();

    // Every element widens the running box; the last one's data lays out the rest, which
    // is what laying everything out once per element would leave.
    Vec3 low{FLT_MAX, FLT_MAX, FLT_MAX};
    // The bounds start inside out, so that the first point sets both of them.
    Vec3 high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    ElementData data;
    for (ElementEntity* entity : selected) {
        data = readElement(entity);
        for (const Vec3& p : data.points) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }

    Layout& layout = mLayout;
    layout.count = n;
    layout.s = data.s;
    layout.placement = data.placement;
    const float s = data.s;
    // A single element keeps its own turned footprint. Several share an upright box along the
    // axes: x ranges of 0 to 2 and 5 to 8 give a box from 0 to 8, with its axis at 4. Its
    // footprint lies at the lowest point of them all.
    if (n == 1) {
        layout.corners = {data.points[0], data.points[1], data.points[2], data.points[3]};
        layout.bottom = data.points[4];
        layout.top = data.points[5];
        layout.rotation = data.transform.orientation;
    } else {
        layout.corners = {Vec3{low.x, low.y, low.z}, Vec3{low.x, high.y, low.z}, Vec3{high.x, low.y, low.z},
                          Vec3{high.x, high.y, low.z}};
        const Vec2 centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
        layout.bottom = {centre.x, centre.y, low.z};
        layout.top = {centre.x, centre.y, high.z};
        layout.rotation = Quat::identity();
    }
    // The minimum grows with the grip scale, so it is the band around a small object that stays
    // usable, whatever the zoom. The widening has to come before the offsets below, which start
    // from these corners.
    widenToMinimum(layout.corners, kMinimumSide * s);
    // A diagonal has components of 1, not unit length. An offset of k along it therefore moves
    // both sides meeting at the corner outwards by k, which gives the band the same width all
    // round.
    for (std::size_t i = 0; i < 4; ++i) layout.diagonals[i] = layout.rotation.rotate(kDiagonals[i]);

    Corners outer;
    Corners inner;
    for (std::size_t i = 0; i < 4; ++i) {
        outer[i] = layout.corners[i] + layout.diagonals[i] * (kOuterOffset * s);
        inner[i] = layout.corners[i] + layout.diagonals[i] * (kInnerOffset * s);
    }
    layOutContour(outer, inner);
    const bool capturing = capturingMode() != eCapturingNone;
    mContourFill->setVisible(false);
    mContourStroke->setVisible(false);
    // The overlay pair alone is shown by a layout, and any capturing mode other than none hides
    // that too.
    mContourFillOverlay->setVisible(!capturing);
    mContourStrokeOverlay->setVisible(!capturing);

    EditorCamera* camera = EditorCamera::getInstance();
    const bool gestureActive = camera != nullptr && camera->isCameraGestureActive();
    // Read through the properties, so that a press or a release lays out again.
    const bool rotatePressed = mRotateGrip->pressedPosition.get() != RotateGrip::kUnsetPoint;
    const bool movePressed = mMoveGrip->pressedPosition.get() != TranslateGrip::kUnsetPoint;
    EditorHost* host = EditorHost::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;

    // Each of the two handles is given the other's pressed state, so that holding one puts the
    // other away. The rotate handle also reads the scale of the first scale grip, which has to
    // exist by now.
    placeRotateGrip(data, data.scaling, gestureActive, movePressed);
    placeMoveGrip(data, data.scaling, gestureActive, rotatePressed);
    placeScaleGrips(data, data.scaling, mode, outer);
    // Measures belong to one object; several elements or a plan pass null, which hides them all.
    if (n == 1 && data.objectEntity != nullptr)
        placeCotations(data.objectEntity, data, mode, capturing);
    else
        placeCotations(nullptr, data, mode, capturing);

    if (host != nullptr) host->requestRepaint();
    return dirty.nextCount();
}

// Takes the outer corners as a and the inner ones as b, and fills the space between them; plain
// and overlay parts show the same geometry.
void SceneManager::ObjectGrips::layOutContour(const Corners& a, const Corners& b) {
    if (!mFillStorage) mFillStorage = std::make_unique<engine3D::DynamicStorage>();
    if (!mStrokeStorage) mStrokeStorage = std::make_unique<engine3D::DynamicStorage>();

    engine3D::DynamicStorage& fill = *mFillStorage;
    fill.reset(GL_TRIANGLES, 24, false, true, false);
    fill.setVertexCount(0);
    // One quad for each side, in the order -x, +x, -y, +y, meeting its neighbours along the corner
    // diagonals. All four run clockwise seen from above an unturned footprint; a quad listed the
    // other way would face away from the rest.
    fill.addQuad(a[1], b[1], b[0], a[0]);
    fill.addQuad(b[3], a[3], a[2], b[2]);
    fill.addQuad(b[0], b[2], a[2], a[0]);
    fill.addQuad(a[1], a[3], b[3], b[1]);
    fill.generateTexCoords(math::Transform3<float>{});

    engine3D::DynamicStorage& stroke = *mStrokeStorage;
    stroke.reset(GL_LINES, 16, false, false, false);
    stroke.setVertexCount(0);
    // GL_LINES takes the vertices in separate pairs, so each corner appears twice: four edges for
    // the outer outline, then four for the inner one.
    stroke.appendVertices(
        {a[0], a[2], a[2], a[3], a[3], a[1], a[1], a[0], b[0], b[2], b[2], b[3], b[3], b[1], b[1], b[0]});

    uploadPart(mContourFill, kFillRenderable, fill, false);
    uploadPart(mContourStroke, kStrokeRenderable, stroke, false);
    uploadPart(mContourFillOverlay, kFillOverlayRenderable, fill, true);
    uploadPart(mContourStrokeOverlay, kStrokeOverlayRenderable, stroke, true);
}

void SceneManager::ObjectGrips::uploadPart(SubEntity* part, const char* name,
                                           const engine3D::DynamicStorage& storage, bool overlay) {
    // Only the first layout creates a renderable. Later ones write into its existing vertex data,
    // which fits because the contour has the same number of vertices each time.
    engine3D::Renderable* renderable = part->renderables().empty() ? nullptr : part->renderable(0);
    if (renderable == nullptr) {
        auto owned = std::make_unique<engine3D::Renderable>(name);
        renderable = owned.get();
        renderable->setVertexData(storage.createVertexData(true, true, false).release(), true);
        if (overlay) {
            // The layer first, so that joining the scene puts it straight into it.
            renderable->setRenderLayers(kOverlayMask);
            EditorHost* host = EditorHost::getInstance();
            renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
            renderable->sortOrder = kOverlaySortKey;
        }
        part->addRenderable(std::move(owned));
        return;
    }
    storage.uploadTo(*renderable->getVertexData());
    // The vertices have moved, so the old bounding box no longer encloses them; the part is told
    // after the box is right.
    renderable->updateBoundingBox();
    part->renderableChanged(0);
}

void SceneManager::ObjectGrips::placeRotateGrip(const ElementData& data, bool scaling, bool gestureActive,
                                                bool movePressed) {
    const Layout& layout = mLayout;
    const float s = layout.s;
    bool restsOnRoofObject = false;
    // Only the first attachment counts, and it has to be to an object whose own constraint type is
    // 5.
    if (data.firstAttachment && data.firstAttachment->element != nullptr)
        if (arch::Object* support = data.firstAttachment->element->asObject())
            restsOnRoofObject = support->constraintType() == 5;
    // Types of 10 and above do not get the handle. On a support of type 5 only an object of type 9
    // keeps it: type 4 there hides it, type 9 does not.
    const bool shown = !gestureActive && data.constraintType < 10 && !movePressed &&
                       !(restsOnRoofObject && data.constraintType != 9);
    mRotateGrip->setVisible(shown);

    setPosition(*mRotateGripNode, layout.placement);
    // While scaling, a scale grip stands at the same corner C3, so the handle is pushed further
    // out by a reach that follows the size of that grip. Otherwise it sits in the middle of the
    // band.
    const float k = scaling ? kHandleReach * mScaleGrips[0].grip->scale().x : 0.0f;
    const Vec3 band = layout.corners[3] + layout.diagonals[3] * (kBandMiddle * s);
    const Vec3 handle = band + layout.diagonals[3] * k;
    // The node only moves: the handle is placed in its frame.
    const math::Transform3<float> nodeFrame = mRotateGripNode->transform.mutableValue();
    // For an unturned node at (10, 5, 0) and a handle at (12, 6, 0) this gives (2, 1, 0). The node
    // has to be moved before, as its frame is read after the move.
    mRotateGrip->setPosition(nodeFrame.inverse().transformPoint(handle));
    const Quat quarter = Quat::fromAxisAngle({0.0f, 0.0f, 1.0f}, -std::numbers::pi_v<float> / 2.0f);
    // The quarter turn clockwise applies first, in the element's frame, and the element's rotation
    // after it.
    mRotateGrip->setOrientation(layout.rotation * quarter);
}

void SceneManager::ObjectGrips::placeMoveGrip(const ElementData&, bool scaling, bool gestureActive,
                                              bool rotatePressed) {
    Layout& layout = mLayout;
    const float s = layout.s;
    auto band = [&](std::size_t i) { return layout.corners[i] + layout.diagonals[i] * (kBandMiddle * s); };
    // The order is C0, C2, C3, C1, not that of the corners. chooseMoveGripIndex skips index 2
    // because C3 holds the rotate handle, so the order and that index go together.
    const std::array<Vec3, 4> candidates{band(0), band(2), band(3), band(1)};
    auto inner = [&](std::size_t i) { return layout.corners[i] + layout.diagonals[i] * (kInnerOffset * s); };
    // The sides are measured between the inner corners, one along x and one along y, against a
    // length that does not change with the grip scale.
    const bool shortSide =
        (inner(0) - inner(2)).length() < kShortSide || (inner(0) - inner(1)).length() < kShortSide;

    int index = 1;
    EditorCamera* editorCamera = EditorCamera::getInstance();
    engine3D::Camera* camera = editorCamera != nullptr ? editorCamera->getCamera() : nullptr;
    // Without a camera nothing can be projected, and the handle takes C2 just as it does for a
    // short side.
    if (!shortSide && camera != nullptr) {
        auto project = [camera](const Vec3& p) {
            const Vec3 ndc = camera->worldToScreen(p).ndc;
            return Vec2{ndc.x, ndc.y};
        };
        std::array<Vec2, 4> onScreen;
        for (std::size_t i = 0; i < 4; ++i) onScreen[i] = project(candidates[i]);
        index = chooseMoveGripIndex(project(layout.placement), onScreen, false);
    }
    layout.moveGripIndex = index;
    setPosition(*mMoveGripNode, candidates[static_cast<std::size_t>(index)]);
    mMoveGrip->setVisible(!gestureActive && !rotatePressed && !scaling);
}

void SceneManager::ObjectGrips::placeScaleGrips(const ElementData& data, bool scaling, EEditionModeState mode,
                                                const Corners& a) {
    if (!scaling) {
        // The nodes stay where they were; the layout that shows the grips again places them all
        // first.
        for (ScaleGripSlot& slot : mScaleGrips) slot.grip->setVisible(false);
        return;
    }
    const Layout& layout = mLayout;
    const float s = layout.s;
    const Quat& q = layout.rotation;
    auto normal = [&q](float x, float y, float z) { return q.rotate(Vec3{x, y, z}); };

    std::array<Vec3, kScaleGripCount> at{};
    // Starts from the middle of the outer side and goes outwards: with a[0] at (-2, -2), a[1] at
    // (-2, 2) and a reach of 1, the grip of an unturned element lands at (-3, 0).
    at[0] = (a[0] + a[1]) * 0.5f + normal(-1.0f, 0.0f, 0.0f) * (kSideGripReach * s);
    at[1] = (a[2] + a[3]) * 0.5f + normal(1.0f, 0.0f, 0.0f) * (kSideGripReach * s);
    at[2] = (a[1] + a[3]) * 0.5f + normal(0.0f, 1.0f, 0.0f) * (kSideGripReach * s);
    at[3] = (a[0] + a[2]) * 0.5f + normal(0.0f, -1.0f, 0.0f) * (kSideGripReach * s);
    for (std::size_t slot = 4; slot < 8; ++slot) {
        const std::size_t corner = kCornerOfSlot[slot - 4];
        // The diagonal is longer than 1, so the reach counts along each of the two sides, not
        // along the diagonal.
        at[slot] = a[corner] + layout.diagonals[corner] * (kCornerGripReach * s);
    }
    at[8] = layout.top + normal(0.0f, 0.0f, 1.0f) * (kEndGripReach * s);
    at[9] = layout.bottom + normal(0.0f, 0.0f, -1.0f) * (kEndGripReach * s);
    for (std::size_t slot = 0; slot < kScaleGripCount; ++slot)
        setPositionAndRotation(*mScaleGrips[slot].node, at[slot], q * slotRotation(slot));

    // The faces fastened to a wall or an object do not resize.
    std::array<bool, 6> attached{};
    // A plan, or an object of constraint type 2, has no fastened face, and all its side and corner
    // grips stay.
    if (data.object != nullptr && data.constraintType != 2) {
        static const std::vector<int> kAllFaces{0, 1, 2, 3, 4, 5};
        for (const arch::ObjectConstraint2& attachment : data.object->constraints2()) {
            if (holdsNoSide(attachment.surfaceId)) continue;
            // Brings the attachment's +y into the box's frame. Without a turn it stays +y; with
            // the attachment turned a quarter anticlockwise about z it becomes +x.
            const Vec3 direction = attachment.transform.orientation.inverse().rotate(Vec3{0.0f, 1.0f, 0.0f});
            const int face = arch::closestBoxFace(direction, kAllFaces);
            // An answer outside 0 to 5 marks nothing, which keeps the index within the array.
            if (face >= 0 && face < 6) attached[static_cast<std::size_t>(face)] = true;
        }
    }
    auto free = [&attached](int face) { return !attached[static_cast<std::size_t>(face)]; };
    const int type = data.constraintType;
    const bool threeD = static_cast<int>(mode) == 1;
    // Listed by slot, not by face. A corner resizes two sides and needs both free: a fastened +y
    // face hides slots 2, 4 and 5. Top and bottom ask only for the 3D mode and the type: type 3
    // has the bottom grip alone, type 5 has both, type 11 has neither.
    const std::array<bool, kScaleGripCount> shown{
        free(eFaceMinusX),
        free(eFacePlusX),
        free(eFacePlusY),
        free(eFaceMinusY),
        free(eFaceMinusX) && free(eFacePlusY),
        free(eFacePlusX) && free(eFacePlusY),
        free(eFaceMinusX) && free(eFaceMinusY),
        free(eFacePlusX) && free(eFaceMinusY),
        threeD && type <= 10 && type != 3,
        threeD && (type == 3 || type == 5),
    };
    for (std::size_t slot = 0; slot < kScaleGripCount; ++slot)
        mScaleGrips[slot].grip->setVisible(shown[slot]);
}

void SceneManager::ObjectGrips::placeCotations(ElementEntity* entity, const ElementData& data,
                                               EEditionModeState mode, bool capturing) {
    ObjectEntity* target = entity != nullptr ? entity->asObjectEntity() : nullptr;
    if (target == nullptr) {
        // Targets go first here too, so a measure is not hidden while still tied to an object that
        // may be on its way out.
        for (ObjectCotationEntity* cotation : mCotations) cotation->setTarget(nullptr);
        for (ObjectCotationEntity* cotation : mCotations) cotation->setVisible(false);
        return;
    }
    // Measures appear in the plan mode only, and only for an object the model finds valid.
    const bool shown = static_cast<int>(mode) == 0 && data.object->validity() == arch::eValid && !capturing;
    const math::Transform3<float> world = target->worldTransform.get();
    // Only the turn about z is kept, read from where the object's x axis points: (0, 1, 0) gives a
    // quarter turn. The size measures stay level even for a tilted object.
    const Vec3 xAxis = world.orientation.rotate(Vec3{1.0f, 0.0f, 0.0f});
    const float yaw = std::atan2(xAxis.y, xAxis.x);
    math::Transform3<float> aligned;
    aligned.position = world.position;
    aligned.orientation = Quat::fromAxisAngle({0.0f, 0.0f, 1.0f}, yaw);
    // The object's scale is left out, as it would stretch the measures themselves.
    aligned.scale = {1.0f, 1.0f, 1.0f};
    mAlignedCotationNode->transform.set(aligned);
    // This node is moved but not turned, so the distance measures do not follow the object's
    // rotation.
    setPosition(*mCotationNode, world.position);

    for (ObjectCotationEntity* cotation : mCotations) cotation->setTarget(target);
    // The second size measure is left out for an object of constraint type 2; the other measures
    // share one condition.
    for (std::size_t i = 0; i < kCotationCount; ++i)
        mCotations[i]->setVisible(shown && (i != 1 || data.constraintType != 2));
}

// ---- Colours ----

std::uint32_t SceneManager::ObjectGrips::renderingStateDirtyBinding() {
    SkinManager* skin = SkinManager::getInstance();
    if (skin != nullptr && mContourFill != nullptr) {
        // The read through the property runs this again when the skin's accent changes. The plain
        // fill takes the colour whole, while the overlay keeps its red, green and blue and
        // replaces its alpha.
        const math::Vector4<float> accent = skin->accentuationColor.get();
        mContourFill->material()->setDiffuseColor(accent);
        mContourFillOverlay->material()->setDiffuseColor(
            math::Vector4<float>{accent.x, accent.y, accent.z, kOverlayAlpha});
    }
    return renderingStateDirty.nextCount();
}

} // namespace core
