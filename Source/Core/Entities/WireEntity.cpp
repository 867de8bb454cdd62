/*
 * Shows one wire in the plan as a two-point line and a transparent four-cornered band along it for
 * picking. The constructor makes both sub-entities with their materials, but no geometry. Each
 * update that passes the gate reads two dirty counters: the first sets visibility and turns the
 * wire's ends into vertices, making the renderables on the first pass that finds a wire and
 * refilling them later; the second only recolours the line. Grip nodes and the entity's own node
 * are owned here and lent to the scene graph as raw pointers, which fixes the order of the
 * destructor.
 */
#include "Core/Entities/WireEntity.h"

#include <GLES3/gl3.h>

#include <array>
#include <limits>
#include <memory>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Validity.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Vector2.h"
#include "Math/Vector4.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

constexpr float kLineWidth = 2.0f;
// Ends closer than 1 cm (squared) give no direction of their own: the band then runs
// along x.
constexpr float kShortestSquared = 0.0001f;
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();
const math::Vector4<float> kRed{1.0f, 0.0f, 0.0f, 1.0f};

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

// The screen-constant scale at the origin; 1 without a camera manager.
float gripScaleAtOrigin() {
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->computeGripScale(Vec3{0.0f, 0.0f, 0.0f}, 1.0f) : 1.0f;
}

// Applied once, when a renderable is made; the refill path leaves layer and scene as they were.
void placeInOverlay(engine3D::Renderable& r) {
    r.setRenderLayers(WireEntity::kOverlayMask);
    r.setScene(architectureScene());
}

} // namespace

WireEntity::WireEntity(arch::Wire* wire, StoreyNode* storeyNode)
    : ElementEntity(wire, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    kind |= eTypeWire;
    setSceneNode(mNode.get());
    // Read once, so the entity, the line and the band agree on whether they can be touched.
    const bool editable = isEditable();
    setSelectable(editable);

    mLine = createSubEntity("wireLine");
    mLine->material()->setShaderProgram("DiffuseColor");
    mLine->material()->setLineWidth(kLineWidth);
    mLine->setPickable(editable);
    mLine->setPickMark(editable);

    mPickingLine = createSubEntity("wirePickingLine");
    mPickingLine->material()->setShaderProgram("DiffuseColor");
    mPickingLine->material()->setDiffuseColor(math::Vector4<float>{0.0f, 0.0f, 0.0f, 0.0f});
    mPickingLine->setPickable(editable);
    mPickingLine->setPickMark(editable);

    ArchitectureSite* site = architectureSite();
    engine3D::SceneNode* siteNode = site != nullptr ? site->sceneNode() : nullptr;
    // The grip nodes are made even without a site, so gripNode gives a node for the entity's whole
    // life, if perhaps one without a parent.
    mGripNodeA = std::make_unique<engine3D::SceneNode>();
    if (siteNode != nullptr) mGripNodeA->setParent(siteNode);
    mGripNodeB = std::make_unique<engine3D::SceneNode>();
    if (siteNode != nullptr) mGripNodeB->setParent(siteNode);
}

WireEntity::~WireEntity() {
    // The site's node owns its children: each grip node leaves it before it is deleted.
    for (std::unique_ptr<engine3D::SceneNode>* grip : {&mGripNodeA, &mGripNodeB}) {
        if ((*grip)->parent.mutableValue() != nullptr) (*grip)->setParent(nullptr);
        grip->reset();
    }
    // The base class was given only a raw pointer to mNode, and its destructor runs after this
    // body, so the pointer is cleared before the node is deleted.
    setSceneNode(nullptr);
    mNode.reset();
}

arch::Wire* WireEntity::wire() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asWire() : nullptr;
}

bool WireEntity::acceptsDrop(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {
    return false;
}

bool WireEntity::dragEntered(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {
    return false;
}

void WireEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    // The counts are discarded: the reads are made for their effect, running the binding functions
    // that bring line, band and colour up to date.
    lineEntityDirtyBinding.get();
    renderingStateDirtyBinding.get();
    ElementEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t WireEntity::lineEntityDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    // Without a host the view counts as plan, so the line shows.
    const bool plan = host == nullptr || host->editionMode() == arch::eEditionModePlan;
    mLine->setVisible(plan);
    mPickingLine->setVisible(mLine->isVisible());

    arch::Wire* shown = wire();
    // With the wire gone the last geometry stays in place; the visibility above has still been
    // set.
    if (shown == nullptr) return lineEntityDirtyBinding.nextCount();
    const Vec3 start = shown->startPoint();
    const Vec3 end = shown->endPoint();
    const Vec3 lift{0.0f, 0.0f, kLineLift};
    const std::array<Vec3, 2> line = {start + lift, end + lift};
    const Vec3& A = line[0];
    const Vec3& B = line[1];

    // The band's half width across the plan direction. The direction is divided by the 3D
    // length, so a sloping wire's band narrows with its slope.
    Vec3 e = end - start;
    // The limit is compared with the squared length, 0.01 * 0.01. Only the direction is replaced:
    // the corners below still start from the true ends.
    if (e.dot(e) < kShortestSquared) e = Vec3{0.01f, 0.0f, 0.0f};
    const float length = e.length();
    // For e = (3, 0, 4) the length is 5 and d = (0.6, 0), so the band gets 0.6 of its full width.
    const math::Vector2<float> d = length > kDirectionEpsilon
                                       ? math::Vector2<float>{e.x / length, e.y / length}
                                       : math::Vector2<float>{};
    // With line width 2 and a scale of 0.01, h is 0.01. The corners lie 2h to each side, so the
    // band is 0.04 wide, twice the line's nominal width at that scale.
    const float h = mLine->material()->getLineWidth() * 0.5f * gripScaleAtOrigin();
    // The plan direction turned a quarter turn to the left: (1, 0) gives (0, h). Its z is 0, so
    // the band stays at the height of the lifted ends.
    const Vec3 p{-d.y * h, d.x * h, 0.0f};
    // The corners go round the band, A's right and left, then B's left and right; swapping the
    // last two would cross its sides.
    const std::array<Vec3, 4> band = {A - p * 2.0f, A + p * 2.0f, B + p * 2.0f, B - p * 2.0f};

    // Reused from one rebuild to the next: only its vertices are made anew.
    thread_local engine3D::DynamicStorage storage;
    // The storage is shared by all wires rebuilt on this thread, so the previous wire's vertices
    // are dropped first.
    storage.setVertexCount(0);
    // Six vertices: the one quad as two triangles.
    storage.reset(GL_TRIANGLES, 6, false, false, false);
    storage.addQuad(band);

    // Line and band are first made in the same pass, so an existing line renderable means a
    // refill. For each, the vertices come first, then the box computed from them, then the notice
    // to the sub-entity.
    if (engine3D::Renderable* lineRenderable = mLine->renderable(0)) {
        lineRenderable->getVertexData()->setVertices(line.size(), line.data());
        lineRenderable->updateBoundingBox();
        mLine->renderableChanged(0);
        if (engine3D::Renderable* bandRenderable = mPickingLine->renderable(0)) {
            storage.uploadTo(*bandRenderable->getVertexData());
            bandRenderable->updateBoundingBox();
            mPickingLine->renderableChanged(0);
        }
        return lineEntityDirtyBinding.nextCount();
    }

    auto lineData = std::make_unique<engine3D::VertexData>(
        engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D), GL_LINES, GL_DYNAMIC_DRAW,
        engine3D::VertexDataOptions{.useGLBuffers = true});
    lineData->setVertices(line.size(), line.data());
    auto ownedLine = std::make_unique<engine3D::Renderable>("WireLine");
    // Kept because the unique_ptr is moved into the sub-entity below, while the overlay settings
    // still have to be made.
    engine3D::Renderable* lineRenderable = ownedLine.get();
    lineRenderable->setVertexData(lineData.release(), true);
    mLine->setRenderable(0, std::move(ownedLine));
    placeInOverlay(*lineRenderable);

    auto ownedBand = std::make_unique<engine3D::Renderable>("WireLinePicking");
    engine3D::Renderable* bandRenderable = ownedBand.get();
    bandRenderable->setVertexData(storage.createVertexData(false, true, false).release(), true);
    mPickingLine->setRenderable(0, std::move(ownedBand));
    placeInOverlay(*bandRenderable);
    // The band is flat, so it must count from both sides, whatever the winding of its triangles.
    bandRenderable->cullFaceEnabled = false;
    return lineEntityDirtyBinding.nextCount();
}

std::uint32_t WireEntity::renderingStateDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;
    math::Vector4<float> colour = kRed;
    // Red stays when there is no skin manager, as well as during a capture.
    if (isSelected() && capturing == eCapturingNone)
        if (SkinManager* skin = SkinManager::getInstance()) colour = skin->accentuationColor.get();
    mLine->material()->setDiffuseColor(colour);
    return renderingStateDirtyBinding.nextCount();
}

} // namespace core
