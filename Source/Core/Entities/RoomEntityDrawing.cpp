// The room entity in the plan: the fill (the floor less the objects' cut-outs) with the
// outlines of the cut-outs over it, the label with the room's name and area, and the
// colours and highlights that show selection, validity and height matches in both views.

#include <GLES3/gl3.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/PolygonBooleans.h"
#include "Math/Triangulation.h"
#include "Math/Units.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;
using Color = math::Vector4<float>;

// The fill's layers and the strokes' place over it.
constexpr std::uint16_t kFillLayers = 8;
constexpr std::uint32_t kStrokesDrawOrder = 5;
constexpr float kStrokesLineWidth = 2.0f;
// The label: its text hangs this high above its node, which keeps a constant size on
// screen, a little less as the view zooms out.
constexpr float kLabelTextHeight = 1.0f;
constexpr float kLabelScaleAttenuation = 0.96f;
constexpr float kLabelFontSize = 40.0f;
constexpr float kHighlightAlpha = 0.5f;
// The second 3D view draws the plan in one fixed colour, and the label in black.
const Color kSecond3DFillColor{0.25882354f, 0.3372549f, 0.4f, 0.09803922f};
const Color kSecond3DLabelColor{0.0f, 0.0f, 0.0f, 1.0f};

const std::uint32_t kPositionsOnly = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D);

ECapturingMode capturingMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->capturingMode() : eCapturingNone;
}

// The segments of each ring of the cut-outs, the closing one included, at height z.
void appendOutlines(const RoomEntity::MultiPolygon2D& cutOuts, float z, std::vector<Vec3>& out) {
    const auto addRing = [&](const math::Ring2<float>& ring) {
        if (ring.empty()) return;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            out.push_back({ring[i].x, ring[i].y, z});
            out.push_back({ring[i + 1].x, ring[i + 1].y, z});
        }
        out.push_back({ring.back().x, ring.back().y, z});
        out.push_back({ring.front().x, ring.front().y, z});
    };
    for (const math::Polygon<>& polygon : cutOuts) {
        addRing(polygon.outer);
        for (const math::Ring2<float>& inner : polygon.inners) addRing(inner);
    }
}

Color withAlpha(const Color& c, float alpha) {
    return {c.x, c.y, c.z, alpha};
}

// A colour of the skin; white without one.
Color skinColor(SkinManager::ColorProperty SkinManager::*colour) {
    SkinManager* skin = SkinManager::getInstance();
    return skin != nullptr ? (skin->*colour).get() : Color{1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace

// ---- The fill and the cut-outs' outlines ----

std::vector<math::Vector3<float>> RoomEntity::planFillBinding() {
    std::vector<Vec3> positions;
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return positions;
    const float a = contour->altitude();
    const MultiPolygon2D& cutOuts = floorObjectsBooleans.get();
    MultiPolygon2D area;
    if (cutOuts.empty())
        area = bound->fillGeometry();
    else if (!bound->fillGeometry().empty())
        math::difference(bound->fillGeometry(), cutOuts, area);
    std::vector<math::Triangle2<float>> triangles;
    math::triangulateMultiPolygon(area, triangles);
    positions.reserve(triangles.size() * 3);
    for (const math::Triangle2<float>& t : triangles)
        for (const math::Vector2<float>& p : {t.a, t.b, t.c}) positions.push_back({p.x, p.y, a});
    return positions;
}

std::vector<math::Vector3<float>> RoomEntity::planOutlinesBinding() {
    std::vector<Vec3> positions;
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour != nullptr) appendOutlines(floorObjectsBooleans.get(), contour->altitude(), positions);
    return positions;
}

// In the plan only. The upload is a counter of its own (planDrawingDirty), which keeps its
// links to the fill and the outlines while 3D does not read it: coming back to the plan then
// finds it up to date, unless they changed meanwhile, without linking them again or comparing
// what they hold with what was drawn.
std::uint32_t RoomEntity::fillSubEntityDirtyBinding() {
    const std::uint32_t count = fillSubEntityDirty.nextCount();
    if (editionModeState.get() != arch::eEditionModePlan) return count;
    planDrawingDirty.get();
    return count;
}

// Uploads again only what differs from what was drawn.
std::uint32_t RoomEntity::planDrawingDirtyBinding() {
    const std::uint32_t count = planDrawingDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;

    const std::vector<Vec3>& fillPositions = planFill.get();
    SubEntity* fill = subEntity(kFill);
    if (!fill->renderables().empty() && fill->renderables()[0] != nullptr &&
        (!mPlanDrawn || fillPositions != mDrawnFill)) {
        engine3D::Renderable* renderable = fill->renderables()[0];
        engine3D::DynamicStorage storage;
        storage.reset(GL_TRIANGLES, fillPositions.size(), false, false, false);
        if (!fillPositions.empty()) storage.addTriangles(fillPositions);
        if (renderable->getVertexData() != nullptr) storage.uploadTo(*renderable->getVertexData());
        renderable->updateBoundingBox();
        fill->renderableChanged(0);
        mDrawnFill = fillPositions;
    }

    const std::vector<Vec3>& outlines = planOutlines.get();
    SubEntity* strokes = subEntity(kFillOpeningsStrokes);
    if (strokes->renderables().empty()) {
        auto vertexData = std::make_unique<engine3D::VertexData>(
            kPositionsOnly, GL_LINES, GL_DYNAMIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
        vertexData->setVertices(outlines.size(), outlines.data());
        auto renderable = std::make_unique<engine3D::Renderable>("RoomFillOpeningsStrokes");
        renderable->setVertexData(vertexData.release(), true);
        renderable->setRenderLayers(kFillLayers);
        renderable->sortOrder = kStrokesDrawOrder;
        renderable->setEnabled(strokes->isVisible());
        EditorHost* host = EditorHost::getInstance();
        renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
        strokes->addRenderable(std::move(renderable));
        mDrawnOutlines = outlines;
    } else if (engine3D::Renderable* renderable = strokes->renderables()[0];
               renderable != nullptr && (!mPlanDrawn || outlines != mDrawnOutlines)) {
        if (engine3D::VertexData* data = renderable->getVertexData())
            data->setVertices(outlines.size(), outlines.data());
        renderable->updateBoundingBox();
        strokes->renderableChanged(0);
        mDrawnOutlines = outlines;
    }
    mPlanDrawn = true;
    return count;
}

// ---- The label ----

std::uint32_t RoomEntity::textDirtyBinding() {
    const std::uint32_t count = textDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    SettingsSource* settings = SettingsSource::getInstance();
    const bool namesShown = settings == nullptr || settings->getRoomNameDisplayed();
    // The edition mode is read last, so that the plan and 3D read the same inputs in the same
    // order: a switch between them then keeps this binding's links as they are, where reading
    // the mode first would drop the others on entering 3D and link them again on leaving it.
    const bool hidden = capturingMode() != eCapturingNone || isDraggedByItsGrip() ||
                        (!isSelected() && !namesShown) ||
                        visibilityByCurrentStoreyAltitude.get() != eAltitudeCuts || contour == nullptr ||
                        editionModeState.get() != arch::eEditionModePlan;
    if (hidden) {
        mLabel->setVisible(false);
        return count;
    }
    labelContentDirty.get();
    mLabel->setVisible(true);
    return count;
}

// Apart from the label's visibility, which follows the level: showing the label again
// keeps the text and place it had when nothing they depend on changed meanwhile.
std::uint32_t RoomEntity::labelContentDirtyBinding() {
    const std::uint32_t count = labelContentDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;
    mLabel->setText(name() + "\n" + areaText());
    mLabelTextNode->setPositionZ(kLabelTextHeight);
    const math::Vector2<float> at = bound->geometryCentroid();
    math::Transform3<float> placed = mLabelNode->transform.mutableValue();
    placed.position = {at.x, at.y, contour->altitude()};
    mLabelNode->transform.set(placed);
    mLabel->setKeepsScreenSize(false);
    return count;
}

// Apart from the rest of the label, so that a zoom step only scales it again. It follows
// the label's visibility, which textDirty sets (the frame reads textDirty first), rather than
// textDirty itself: a change of the level or the mode that leaves the label as it was then
// does not reach it. The scale is labelScreenScaleDirty's: hiding the label leaves that
// counter's links to the camera in place, and showing it again scales it only when the
// camera or the label's place changed meanwhile.
std::uint32_t RoomEntity::labelScaleDirtyBinding() {
    const std::uint32_t count = labelScaleDirty.nextCount();
    if (mLabel->isVisible()) labelScreenScaleDirty.get();
    return count;
}

std::uint32_t RoomEntity::labelScreenScaleDirtyBinding() {
    const std::uint32_t count = labelScreenScaleDirty.nextCount();
    // The place the scale is computed at.
    labelContentDirty.get();

    // The grip scale at the node's place in the world (read without recording: the text
    // binding that places the node runs first). It includes the screen's scale, which the
    // label's font size already has: it is taken out again. A facade that does not know
    // its screen answers 0, which counts as 1 rather than blowing the label up beyond any
    // float.
    math::Transform3<float> placed = mLabelNode->transform.mutableValue();
    float s = 1.0f;
    if (EditorCamera* camera = EditorCamera::getInstance()) {
        engine3D::SceneNode* parent = mLabelNode->parent.get();
        const Vec3 world = parent != nullptr ? parent->worldTransform.get().transformPoint(placed.position)
                                             : placed.position;
        s = camera->computeGripScale(world, kLabelScaleAttenuation);
    }
    double screen = 1.0;
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        screen = facade->getScreenScale();
    if (!(screen > 0.0)) screen = 1.0;
    s = static_cast<float>(s / screen);
    placed.scale = {2.0f * s, 2.0f * s, 1.0f};
    mLabelNode->transform.set(placed);
    return count;
}

// ---- Colours and highlights ----

// Three groups that depend on different things, so that a change of one (the level the
// user works on moves every room's plan colours) leaves the others' materials untouched.
std::uint32_t RoomEntity::renderingStateDirtyBinding() {
    const std::uint32_t count = renderingStateDirty.nextCount();
    surfaceHighlightsDirty.get();
    labelStyleDirty.get();
    planColoursDirty.get();
    return count;
}

std::uint32_t RoomEntity::surfaceHighlightsDirtyBinding() {
    const std::uint32_t count = surfaceHighlightsDirty.nextCount();
    // The materials' loads replace their highlights: they come back here after each.
    floorMaterial.get();
    ceilingMaterial.get();
    topSlabTopMaterial.get();
    bottomSlabBottomMaterial.get();
    topSlabOpeningsMaterial.get();
    bottomSlabOpeningsMaterial.get();

    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    const bool valid = bound != nullptr && bound->validity() == arch::eValid;

    // The 3D parts light up when the room is selected or invalid, and when the walls the
    // contextual menu acts on end at their level.
    const Color highlight = withAlpha(
        skinColor(valid ? &SkinManager::accentuationColor : &SkinManager::invalidColor), kHighlightAlpha);
    const bool hot = (isSelected() && capturingMode() == eCapturingNone) || !valid;
    EntityTools* tools = EntityTools::getInstance();
    const float wallTop = tools != nullptr ? tools->wallTopAltitude() : 0.0f;
    const float a = contour != nullptr ? contour->altitude() : 0.0f;
    const float slabTop = bound != nullptr ? a + bound->height() + bound->topSlabThickness() : a;
    const bool topHit = std::fabs(slabTop - wallTop) <= math::kLengthTolerance;
    // A floor at 0 would match the ground every wall starts from.
    const bool floorHit =
        std::fabs(a) > math::kLengthTolerance && std::fabs(a - wallTop) <= math::kLengthTolerance;
    const auto light = [&](std::initializer_list<const char*> parts, bool on) {
        for (const char* part : parts) {
            engine3D::Material& material = *subEntity(part)->material();
            material.setFilter(on ? engine3D::Material::eFilterHighlight : engine3D::Material::eFilterNone);
            material.setHighlightColor(highlight);
        }
    };
    light({kTopSlabTop, kTopSlabOpenings, kCeiling}, hot || topHit);
    light({kFloor, kBottomSlabOpenings, kBottomSlabBottom}, hot || floorHit);
    return count;
}

std::uint32_t RoomEntity::labelStyleDirtyBinding() {
    const std::uint32_t count = labelStyleDirty.nextCount();
    subEntity(kFillOpeningsStrokes)->material()->setLineWidth(kStrokesLineWidth);
    if (second3DViewShown()) {
        mLabel->setColor(kSecond3DLabelColor);
        return count;
    }
    mLabel->setColor(skinColor(&SkinManager::roomNameColor));
    SkinManager* skin = SkinManager::getInstance();
    mLabel->setFont(skin != nullptr ? skin->guiFont.get() : std::string(), kLabelFontSize);
    return count;
}

// The only colours that follow the level: the fill and strokes of a room just below it
// are paler.
std::uint32_t RoomEntity::planColoursDirtyBinding() {
    const std::uint32_t count = planColoursDirty.nextCount();
    engine3D::Material& fill = *subEntity(kFill)->material();
    engine3D::Material& strokes = *subEntity(kFillOpeningsStrokes)->material();
    if (second3DViewShown()) {
        fill.setDiffuseColor(kSecond3DFillColor);
        strokes.setDiffuseColor(kSecond3DFillColor);
        return count;
    }
    arch::Room* bound = room();
    const bool valid = bound != nullptr && bound->validity() == arch::eValid;
    const bool below = visibilityByCurrentStoreyAltitude.get() == eAltitudeAtTop;
    Color fillColor = skinColor(below ? &SkinManager::roomBelowFillColor : &SkinManager::roomFillColor);
    if (!valid)
        fillColor = skinColor(&SkinManager::roomFillInvalidColor);
    else if (isSelected() && capturingMode() == eCapturingNone)
        fillColor = skinColor(&SkinManager::accentuationAlphaColor);
    fill.setDiffuseColor(fillColor);
    strokes.setDiffuseColor(
        skinColor(below ? &SkinManager::wallBelowStrokeColor : &SkinManager::wallStrokeColor));
    return count;
}

bool RoomEntity::second3DViewShown() {
    editionModeState.evaluate();
    return isSecond3DView.get();
}

bool RoomEntity::isTerrainBinding() {
    arch::Room* bound = room();
    return bound != nullptr && bound->isTerrain();
}

} // namespace core
