/*
 * Builds the parts that draw the plan lines and the floor outline, then keeps them current once
 * per frame. The update reads each dirty property for its side effect: the binding function behind
 * it does the work and returns a new count. Visibility and colours are decided here, while the
 * geometry rebuilds pass vertex positions to fillLines, which keeps one renderable per part and
 * refills it.
 */
#include "Core/Entities/Grid.h"

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/Units.h"

namespace core {

namespace {

// The line width of each level, the coarsest drawn widest, and of the outline.
constexpr std::array<float, Grid::kLevelCount> kLevelLineWidths{2.5f, 2.0f, 1.5f, 1.0f};
constexpr float kContourLineWidth = 3.0f;
constexpr std::array<const char*, Grid::kLevelCount> kLevelNames{"0", "1", "2", "3"};
// The outline is a guide laid over the 3D view.
constexpr float kContourAlpha = 0.3f;

// The lines carry positions alone; their colour comes from the material.
const std::uint32_t kPositionsOnly = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D);

void prepareMaterial(SubEntity& part, float lineWidth) {
    part.material()->setShaderProgram("DiffuseColor");
    part.material()->setLineWidth(lineWidth);
}

} // namespace

// Both tables run from coarse to fine with matching lengths, since the same positions are picked
// from either. After the 1000 m entry, five spacings give three windows of three, such as 10, 5, 1
// or 1, 0.5, 0.1. The spacings in use stay zero until the plan lines are first built.
Grid::Grid(EntityScene& scene)
    : Entity(eTypeGrid), mScene(scene),
      mSpacings(kLevelCount, 0.0f), mMetricSpacings{1000.0f, 10.0f, 5.0f, 1.0f, 0.5f, 0.1f},
      // 1000 m, then 20, 10, 5 and 1 feet and 6 inches.
      mImperialSpacings{1000.0f, 6.096f, 3.048f, 1.524f, 0.3048f, 0.1524f} {
    for (int i = 0; i < kLevelCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        mLevels[index] = createSubEntity(kLevelNames[index]);
        prepareMaterial(*mLevels[index], kLevelLineWidths[index]);
    }
    mContour = createSubEntity(kContourName);
    prepareMaterial(*mContour, kContourLineWidth);
}

Grid::~Grid() = default;

ArchitectureSite* Grid::currentSite() {
    return mScene.currentSite();
}

bool Grid::isSnapEnabled() {
    SettingsSource* settings = SettingsSource::getInstance();
    return settings != nullptr && settings->getSnap();
}

// The base update runs last, so that it places renderables which the rebuilds above have just
// created or refilled.
void Grid::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    visibleDirtyBinding.get();
    subEntity2DDirtyBinding.get();
    if (mContourWaitsForGroup) {
        // The gesture that held the outline back has ended: catch up with what it changed.
        EditorHost* host = EditorHost::getInstance();
        // Marked before the read below, so the outline catches up in this same frame. The waiting
        // flag is not cleared here: the rebuild function resets it when it finds no group open.
        if (host == nullptr || !host->hasCommandGroup()) subEntity3DDirtyBinding.setDirty();
    }
    subEntity3DDirtyBinding.get();
    renderingStateDirtyBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t Grid::visibleDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    // Without a host the grid acts as in an uncaptured plan view: lines shown, outline hidden.
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;

    // Never on a captured image.
    const bool lines =
        mode == arch::eEditionModePlan && capturing != eCapturing3D && capturing != eCapturingPlan;
    for (SubEntity* level : mLevels) level->setVisible(lines);

    // Each further test runs only while the outline is still wanted, so the plan view never looks
    // up the site here.
    bool outline = mode == arch::eEditionMode3D && capturing == eCapturingNone;
    if (outline && host != nullptr) outline = !host->isInVisitorMode();
    if (outline) outline = EditorCamera::currentPerspectiveState() != ePerspectiveVisit;
    if (outline) {
        // Not on the ground level, whose floor needs no guide.
        ArchitectureSite* site = currentSite();
        const float altitude = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
        // Levels below ground count too: -2.5 m shows the outline just as 2.5 m does. An altitude
        // within the tolerance of zero is ground level, and so is a missing site, which reads as
        // 0.
        outline = altitude < -math::kLengthTolerance || altitude > math::kLengthTolerance;
    }
    mContour->setVisible(outline);
    return visibleDirtyBinding.nextCount();
}

// Without a skin manager the materials keep the colours they have.
std::uint32_t Grid::renderingStateDirtyBindingFunction() {
    if (SkinManager* skin = SkinManager::getInstance()) {
        using Colour = SkinManager::ColorProperty SkinManager::*;
        // The order matters: entry i colours line level i.
        static constexpr std::array<Colour, kLevelCount> kLevelColours{
            &SkinManager::gridDivision_0, &SkinManager::gridDivision_1, &SkinManager::gridDivision_2,
            &SkinManager::gridDivision_3};
        for (std::size_t i = 0; i < kLevelColours.size(); ++i)
            mLevels[i]->material()->setDiffuseColor((skin->*kLevelColours[i]).get());
        const SkinManager::Color accent = skin->accentuationColor.get();
        // The accent's own alpha is replaced, so the outline stays translucent whatever the skin
        // holds.
        mContour->material()->setDiffuseColor(
            SkinManager::Color{accent.x, accent.y, accent.z, kContourAlpha});
    }
    return renderingStateDirtyBinding.nextCount();
}

// The name, mask and draw order count only on the first call for a part; later calls replace the
// vertices and leave them as they were.
void Grid::fillLines(SubEntity& part, const char* name, std::uint16_t mask, std::uint32_t drawOrder,
                     const std::vector<float>& positions) {
    // Three floats make a vertex and two vertices a segment: 12 floats give 4 vertices, so 2
    // lines.
    const std::size_t count = positions.size() / 3;
    if (engine3D::Renderable* r = part.renderable(0)) {
        r->getVertexData()->setVertices(count, positions.data());
        // The box must follow the new vertices before the part is told of the change.
        r->updateBoundingBox();
        part.renderableChanged(0);
        return;
    }
    auto vertexData = std::make_unique<engine3D::VertexData>(
        kPositionsOnly, GL_LINES, GL_DYNAMIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
    vertexData->setVertices(count, positions.data());
    auto r = std::make_unique<engine3D::Renderable>(name);
    // After release() nothing here frees the vertex data; the renderable takes it over.
    r->setVertexData(vertexData.release(), true);
    r->setRenderLayers(mask);
    EditorHost* host = EditorHost::getInstance();
    r->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    r->sortOrder = drawOrder;
    part.addRenderable(std::move(r));
}

} // namespace core
