// The wall entity's colours: the plan fill and stroke of a cut piece and of the level
// below, the hatching, an invalid piece, a selected or edited piece, the top face in 3D,
// and the fixed colours of the second 3D view.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Architecture/Walls/Node.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/Tests/WallEntityTestSupport.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/Texture.h"

namespace {

using core::WallEntity;
using Color = core::SkinManager::Color;

// Gives each skin colour its own value, then checks which one the wall entity's materials end up
// with. Each test changes some state (the level, the selection, the validity, the hatching flag or
// the view mode), calls frame() and only then reads the sub-entities' materials back, so a change
// made after frame() would not show in the checks that follow. The fixture provides one piece and
// its entity. Colours are compared exactly, alpha included, and shaders by file name or selection
// mask; no pixels are read.
class WallEntityColors : public wall_test::WallFrame {
protected:
    void SetUp() override {
        WallFrame::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it is tested
        // again here before the skin and the tools are used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Distinct colours, so that each rule shows which one it took.
        skin->wallStrokeColor.set(kStroke);
        skin->wallBelowStrokeColor.set(kBelowStroke);
        skin->wallFillColor.set(kFill);
        skin->wallBelowFillColor.set(kBelowFill);
        skin->wallFillInvalidColor.set(kFillInvalid);
        skin->invalidColor.set(kInvalid);
        skin->accentuationColor.set(kAccent);
        skin->dimensionLineSelectedColor.set(kPaint);
        skin->wallStrokeWidth.set(2.0f);
        skin->wallStrokeSelectedWidth.set(4.0f);
        // Hatching starts off so that the plan fill uses the plain colour program; the hatching
        // test turns it on itself.
        skin->wallFillWithHatching.set(false);
        piece = wall({0, 0}, {4, 0});
        entity = entityOf(piece);
    }

    // The name an explicit program was chosen by: its vertex shader's file, ".../<name>.vsh".
    static std::string programOf(core::SubEntity* sub) {
        engine3D::ShaderProgram* program = sub->material()->getShaderProgram();
        // Without an explicit program the name is empty, so a comparison with a real name fails
        // instead of dereferencing null.
        if (program == nullptr || program->getVertexShader() == nullptr) return std::string();
        const std::string& path = program->getVertexShader()->getPath();
        const std::size_t slash = path.find_last_of('/');
        const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        // "shaders/DiffuseColor.vsh" is first cut to "DiffuseColor.vsh", then to "DiffuseColor". A
        // name without ".vsh" stays whole, since rfind then gives npos.
        return file.substr(0, file.rfind(".vsh"));
    }
    static Color diffuse(core::SubEntity* sub) { return sub->material()->getDiffuseColor(); }

    const Color kStroke{0.1f, 0.1f, 0.1f, 1.0f};
    const Color kBelowStroke{0.2f, 0.2f, 0.3f, 1.0f};
    const Color kFill{0.3f, 0.3f, 0.3f, 1.0f};
    const Color kBelowFill{0.8f, 0.8f, 0.7f, 0.6f};
    const Color kFillInvalid{0.9f, 0.2f, 0.2f, 0.8f};
    const Color kInvalid{1.0f, 0.0f, 0.0f, 1.0f};
    const Color kAccent{0.1f, 0.5f, 0.7f, 1.0f};
    const Color kPaint{0.0f, 0.6f, 0.0f, 1.0f};
    arch::Wall* piece = nullptr;
    WallEntity* entity = nullptr;
};

TEST_F(WallEntityColors, TheLevelBelowDrawsInItsOwnColours) {
    struct Case {
        const char* name;
        float level;
        Color stroke;
        Color fill;
    };
    // The piece's top is at 2.5: a level of 1.0 passes through it, while a level equal to the top
    // already counts the piece as below.
    const Case cases[] = {{"cut by the level", 1.0f, kStroke, kFill},
                          {"its top at the level", 2.5f, kBelowStroke, kBelowFill}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tools->wallTopSnapped.set(c.level);
        frame();
        EXPECT_EQ(diffuse(entity->strokeSubEntity()), c.stroke);
        EXPECT_EQ(diffuse(entity->invisibleStrokeSubEntity()), c.stroke);
        EXPECT_EQ(diffuse(entity->fillSubEntity()), c.fill);
        EXPECT_EQ(programOf(entity->fillSubEntity()), "DiffuseColor");
        EXPECT_EQ(entity->strokeSubEntity()->material()->getLineWidth(), 2.0f);
    }
}

TEST_F(WallEntityColors, ASelectedPieceIsAccentedWithAWiderStroke) {
    tools->select(piece);
    frame();
    EXPECT_EQ(diffuse(entity->fillSubEntity()), kAccent);
    EXPECT_EQ(entity->strokeSubEntity()->material()->getLineWidth(), 4.0f);
    EXPECT_EQ(diffuse(entity->startPaintLineSubEntity()), kPaint);

    frame(arch::eEditionMode3D);
    EXPECT_EQ(programOf(entity->face(arch::kWallFaceTop)), "DiffuseColor");
    EXPECT_EQ(diffuse(entity->face(arch::kWallFaceTop)), kAccent);
    EXPECT_EQ(diffuse(entity->selectionTopLineSubEntity()), kAccent);
    // The bottom line keeps the accent's red, green and blue but has an alpha of 0.3, where the
    // top line has the full 1.0.
    EXPECT_EQ(diffuse(entity->selectionBottomLineSubEntity()),
              (Color{kAccent.x, kAccent.y, kAccent.z, 0.3f}));

    // A capture draws the selection as though there were none.
    host->capturing.set(core::eCapturing3D);
    // The piece is still selected here, yet its top face goes back to the white of an unselected
    // one.
    frame(arch::eEditionMode3D);
    EXPECT_EQ(diffuse(entity->face(arch::kWallFaceTop)), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(WallEntityColors, AnUnselectedValidPieceTopsWithTheAutomaticProgramInWhite) {
    frame(arch::eEditionMode3D);
    core::SubEntity* top = entity->face(arch::kWallFaceTop);
    EXPECT_EQ(top->material()->getShaderProgramAutoSelectionMask(), engine3D::Material::kAuto3DMask);
    EXPECT_EQ(diffuse(top), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    // The loop relies on the top face's index coming right after those of the side faces. The
    // filter is a bit mask, so only the highlight bit is tested.
    for (int side = 0; side < arch::kWallFaceTop; ++side)
        EXPECT_EQ(entity->face(side)->material()->getFilter() & engine3D::Material::eFilterHighlight, 0)
            << side;
}

TEST_F(WallEntityColors, EditingTheWallAccentsIt) {
    struct Case {
        const char* name;
        float menuTop;
        bool constraintSurface;
    };
    // The first case accents through the menu's top, equal to the piece's 2.5. The second sets
    // 9.0, which does not match, so only the constraint surface can bring the accent.
    const Case cases[] = {{"the menu edits its top", 2.5f, false},
                          {"a constraint surface on its node", 9.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tools->wallTop.set(c.menuTop);
        std::vector<arch::Node*> nodes;
        piece->alignedNodes(nodes);
        // The first case stores an empty list, so the nodes cannot be what accents the piece
        // there.
        entityScene->constraintSurfaceNodes.set(c.constraintSurface ? nodes : std::vector<arch::Node*>{});
        frame();
        EXPECT_EQ(diffuse(entity->fillSubEntity()), kAccent);
    }
    // NaN compares equal to nothing, so no top height can match the menu's value.
    tools->wallTop.set(std::numeric_limits<float>::quiet_NaN());
    entityScene->constraintSurfaceNodes.set({});
    frame();
    EXPECT_EQ(diffuse(entity->fillSubEntity()), kFill) << "neither";
}

TEST_F(WallEntityColors, AnInvalidPieceIsHighlighted) {
    piece->setValidity(arch::eWallTooShort);
    // Selected as well as invalid, so that the two colours compete and the checks show which one
    // wins.
    tools->select(piece);
    frame();
    EXPECT_EQ(diffuse(entity->fillSubEntity()), kFillInvalid) << "before the selection's accent";
    frame(arch::eEditionMode3D);
    for (int side = 0; side < arch::kWallFaceTop; ++side) {
        SCOPED_TRACE(side);
        const engine3D::Material& material = *entity->face(side)->material();
        EXPECT_NE(material.getFilter() & engine3D::Material::eFilterHighlight, 0);
        // The side faces are highlighted with the invalid colour at half alpha, while the top face
        // below takes it as its diffuse colour at full alpha.
        EXPECT_EQ(material.getHighlightColor(), (Color{kInvalid.x, kInvalid.y, kInvalid.z, 0.5f}));
    }
    EXPECT_EQ(programOf(entity->face(arch::kWallFaceTop)), "DiffuseColor");
    EXPECT_EQ(diffuse(entity->face(arch::kWallFaceTop)), kInvalid);

    // The piece stays selected, so this shows that the highlight follows the validity alone and
    // that its bit is cleared again.
    piece->setValidity(arch::eValid);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(
        entity->face(arch::eWallSideLeft)->material()->getFilter() & engine3D::Material::eFilterHighlight, 0)
        << "valid again";
}

TEST_F(WallEntityColors, TheHatchingFillsWithTheSkinImage) {
    skin->wallFillWithHatching.set(true);
    frame();
    core::SubEntity* fill = entity->fillSubEntity();
    EXPECT_EQ(programOf(fill), "DiffuseColorTexture");
    // An assertion that stops the test, unlike the checks around it.
    ASSERT_NE(fill->material()->getDiffuseTexture(), nullptr);
    EXPECT_NE(skin->getImagePath("hatching.webp", true), "") << "the skin ships the image";
    EXPECT_EQ(diffuse(fill), kFill) << "tinted in the fill colour";
}

TEST_F(WallEntityColors, TheSecondViewUsesFixedColours) {
    frame(arch::eEditionModeSecond3D);
    // The textured program is used here although the fixture has turned hatching off.
    EXPECT_EQ(programOf(entity->fillSubEntity()), "DiffuseColorTexture");
    // Close to kBelowStroke but not equal: blue is 0.2 here and 0.3 there, so a stroke taken from
    // the skin would fail.
    EXPECT_EQ(diffuse(entity->strokeSubEntity()), (Color{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(diffuse(entity->fillSubEntity()),
              (Color{109.0f / 255.0f, 143.0f / 255.0f, 180.0f / 255.0f, 1.0f}));
}

} // namespace
