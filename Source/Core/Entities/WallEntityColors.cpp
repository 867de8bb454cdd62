// The wall entity's colours, programs, textures and line widths, from the skin: cut pieces
// and the pieces of the level below in their own colours, invalid pieces highlighted, the
// selected or edited piece in the accent colour.

#include <cmath>
#include <vector>

#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"

namespace core {

namespace {

using Color = SkinManager::Color;

constexpr const char* kHatchingImage = "hatching.webp";
constexpr int32_t kWrapRepeat = 1;
// The second 3D view draws the plan in fixed colours.
const Color kSecondViewStrokeColor{0.2f, 0.2f, 0.2f, 1.0f};
// Channels are bytes divided by 255, so 109 becomes about 0.43.
const Color kSecondViewFillColor{109.0f / 255.0f, 143.0f / 255.0f, 180.0f / 255.0f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kInvalidHighlightAlpha = 0.5f;
constexpr float kBottomLineAlpha = 0.3f;

// Replaces the alpha rather than multiplying it, so whatever alpha the skin colour carries is
// dropped.
Color withAlpha(const Color& color, float alpha) {
    return Color{color.x, color.y, color.z, alpha};
}

// Touches the highlight bit alone, leaving the material's other filter bits as they are, and skips
// setFilter when the bit already has the wanted state.
void setHighlighted(engine3D::Material& material, bool on) {
    const int32_t filter = material.getFilter();
    const int32_t next = on ? (filter | engine3D::Material::eFilterHighlight)
                            : (filter & ~engine3D::Material::eFilterHighlight);
    if (next != filter) material.setFilter(next);
}

} // namespace

// Tells whether the wall takes the accent colour without being selected itself. Any one of three
// causes is enough, tested in turn: an object of the wall being dragged, a wall top level with the
// tools' altitude, or a constraint surface on an aligned node.
bool WallEntity::isAccentuated() {
    arch::Wall* piece = wall();
    if (piece == nullptr) return false;
    std::vector<ObjectEntity*> objects;
    objectEntities(objects);
    for (ObjectEntity* object : objects)
        if (object->isDragging()) return true;
    // The top is altitude plus height: a wall at 3.0 with height 2.5 is compared at 5.5.
    if (EntityTools* tools = EntityTools::getInstance()) {
        // NaN (no menu) never matches.
        if (std::fabs(piece->altitude() + piece->height() - tools->wallTopAltitude()) < kLevelTolerance)
            return true;
    }
    if (EntityScene* scene = EntityScene::getInstance()) {
        std::vector<arch::Node*> nodes;
        piece->alignedNodes(nodes);
        for (arch::Node* node : nodes)
            if (scene->hasConstraintSurfaceOf(node)) return true;
    }
    return false;
}

std::uint32_t WallEntity::renderingStateDirtyBinding() {
    SkinManager* skin = SkinManager::getInstance();
    // Without a wall or a skin the materials keep their last look, and the count still moves on.
    if (wall() == nullptr || skin == nullptr) return renderingStateDirty.nextCount();
    // A material load replaces what was set on the faces: set it again after one.
    faceLeftMaterialName.get();
    faceRightMaterialName.get();
    faceTopMaterialName.get();

    // A selected wall loses its selected look during any capture, though isAccentuated can still
    // give it the accent colour.
    const bool selected = capturingMode() == eCapturingNone && isSelected();
    const bool valid = isValid();
    const bool accent = isAccentuated();
    const VisibilityByCurrentStoreyAltitude level = visibilityByCurrentStoreyAltitude.get();
    const Color invalid = skin->invalidColor.get();
    const Color accentuation = skin->accentuationColor.get();

    // Stops before the top face, which shows its state through its program and diffuse colour
    // instead of the highlight filter.
    for (int side = 0; side < arch::kWallFaceTop; ++side) {
        engine3D::Material& material = *mFaces[static_cast<std::size_t>(side)]->material();
        setHighlighted(material, !valid);
        material.setHighlightColor(withAlpha(invalid, kInvalidHighlightAlpha));
    }
    engine3D::Material& top = *mTop->material();
    // Invalidity wins: a wall both invalid and selected gets the invalid colour on top.
    if (!valid) {
        top.setShaderProgram("DiffuseColor");
        top.setDiffuseColor(invalid);
    } else if (!accent && !selected) {
        top.setShaderProgram("auto 3D");
        // Clears the invalid or accent colour an earlier run may have left on the material.
        top.setDiffuseColor(kWhite);
    } else {
        top.setShaderProgram("DiffuseColor");
        top.setDiffuseColor(accentuation);
    }

    mSelectionBottomLine->material()->setDiffuseColor(withAlpha(accentuation, kBottomLineAlpha));
    mSelectionTopLine->material()->setDiffuseColor(accentuation);
    const Color paint = skin->dimensionLineSelectedColor.get();
    mStartPaintLine->material()->setDiffuseColor(paint);
    mEndPaintLine->material()->setDiffuseColor(paint);

    engine3D::Material& stroke = *mStroke->material();
    // The width follows selection alone, so a wall that is merely accentuated keeps the normal
    // stroke.
    stroke.setLineWidth(selected ? skin->wallStrokeSelectedWidth.get() : skin->wallStrokeWidth.get());
    const Color strokeColor =
        level == eAltitudeAtTop ? skin->wallBelowStrokeColor.get() : skin->wallStrokeColor.get();
    stroke.setDiffuseColor(strokeColor);
    mInvisibleStroke->material()->setDiffuseColor(strokeColor);

    engine3D::Material& fill = *mFill->material();
    const bool secondView = editionMode() == arch::eEditionModeSecond3D;
    // The second 3D view uses the hatching even when the skin turns it off.
    if (skin->wallFillWithHatching.get() || secondView) {
        fill.setShaderProgram("DiffuseColorTexture");
        fill.setDiffuseTexture(skin->getImagePath(kHatchingImage, true), true, kWrapRepeat);
        // Returns before the fill colours below, so in this view the plan shows neither
        // invalidity, selection nor level. The faces and top were already coloured above, and the
        // invisible stroke keeps its skin colour.
        if (secondView) {
            stroke.setDiffuseColor(kSecondViewStrokeColor);
            fill.setDiffuseColor(kSecondViewFillColor);
            return renderingStateDirty.nextCount();
        }
    } else {
        fill.setShaderProgram("DiffuseColor");
    }
    // The first matching case decides. A selected wall of the level below is filled with the
    // accent colour, while its stroke keeps the below-level colour chosen above.
    Color fillColor;
    if (!valid)
        fillColor = skin->wallFillInvalidColor.get();
    else if (accent || selected)
        fillColor = accentuation;
    else if (level == eAltitudeAtTop)
        fillColor = skin->wallBelowFillColor.get();
    else
        fillColor = skin->wallFillColor.get();
    fill.setDiffuseColor(fillColor);
    return renderingStateDirty.nextCount();
}

} // namespace core
