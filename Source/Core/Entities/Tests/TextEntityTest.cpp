// Text labels on the headless context: when the glyph mesh is rebuilt, how the font is
// resolved and let go, the screen-size scale, the draw order, and the per-frame upload of
// labels in the dimension layer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/Text/Font.h"
#include "LabelTestSupport.h"

namespace {

using core::TextEntity;
using label_test::kDimensionMask;
using label_test::kFont;
using label_test::kOverlayMask;
using label_test::Label;
using Vec3 = math::Vector3<float>;

class TextEntityFrame : public label_test::LabelFrame {
protected:
    // A label showing `text` in the skin font at 20, built once.
    std::unique_ptr<Label> builtLabel(const std::string& text = "4.00 m",
                                      unsigned int layers = kOverlayMask) {
        std::unique_ptr<Label> label = makeLabel({0.0f, 0.0f, 12.0f}, layers);
        (*label)->setFont(kFont, 20.0f);
        (*label)->setText(text);
        label->update();
        return label;
    }
    static std::uint32_t rebuilds(const Label& label) { return label.entity->meshDirtyBinding.cachedValue(); }
    static engine3D::DynamicStorage& storageOf(const Label& label) {
        return *label.entity->textRenderable()->getDynamicStorage();
    }
};

// Each comparing setter rebuilds the mesh for a new value only; the font setter always
// does (it re-textures as well).
TEST_F(TextEntityFrame, RebuildsTheMeshOnceForEachChange) {
    struct Case {
        const char* setter;
        std::function<void(TextEntity&)> same;
        std::function<void(TextEntity&)> changed;
        std::uint32_t rebuildsForSame;
    };
    engine3D::Scene* drawn = scene.get();
    const std::vector<Case> cases = {
        {"text", [](TextEntity& t) { t.setText("4.00 m"); }, [](TextEntity& t) { t.setText("5.00 m"); }, 0},
        {"horizontal alignment", [](TextEntity& t) { t.setHorizontalAlignment(2); },
         [](TextEntity& t) { t.setHorizontalAlignment(0); }, 0},
        {"vertical alignment", [](TextEntity& t) { t.setVerticalAlignment(2); },
         [](TextEntity& t) { t.setVerticalAlignment(1); }, 0},
        {"scene", [drawn](TextEntity& t) { t.setScene(drawn); }, [](TextEntity& t) { t.setScene(nullptr); },
         0},
        {"render layers", [](TextEntity& t) { t.setRenderLayers(kOverlayMask); },
         [](TextEntity& t) { t.setRenderLayers(kDimensionMask); }, 0},
        {"font", [](TextEntity& t) { t.setFont(kFont, 20.0f); },
         [](TextEntity& t) { t.setFont(kFont, 30.0f); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        std::unique_ptr<Label> label = builtLabel();
        const std::uint32_t built = rebuilds(*label);
        c.same(*label->entity);
        c.same(*label->entity);
        label->update();
        EXPECT_EQ(rebuilds(*label), built + c.rebuildsForSame);
        c.changed(*label->entity);
        label->update();
        label->update();
        EXPECT_EQ(rebuilds(*label), built + c.rebuildsForSame + 1);
    }
}

TEST_F(TextEntityFrame, WithoutAFontTheRenderableExistsEmptyAndMeasuresNothing) {
    std::unique_ptr<Label> label = makeLabel();
    (*label)->setText("4.00 m");
    label->update();

    engine3D::Renderable* r = (*label)->textRenderable();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r->getName(), "Text");
    EXPECT_TRUE(storageOf(*label).isInitialized());
    EXPECT_EQ(storageOf(*label).vertexCount(), 0u);
    EXPECT_EQ(r->getVertexData()->getVertexCount(), 0u);
    EXPECT_EQ((*label)->font(), nullptr);
    EXPECT_EQ((*label)->width(), 0.0f);
    EXPECT_EQ((*label)->height(), 0.0f);
    // Without a font the part has no texture to size it by: no screen-size scale.
    EXPECT_EQ((*label)->transformBinding.get().scale, (Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(TextEntityFrame, AnEmptyFontNameClearsTheAtlasAndTheNextUpdateLetsTheFontGo) {
    std::unique_ptr<Label> label = builtLabel();
    const std::shared_ptr<engine3D::Material> material = (*label)->textSubEntity()->material();
    ASSERT_NE((*label)->font(), nullptr);
    EXPECT_EQ((*label)->font()->getTexture(), material->getTexture(0));
    EXPECT_EQ(material->getLineWidth(), 20.0f);
    EXPECT_GT(storageOf(*label).vertexCount(), 0u);
    EXPECT_GT((*label)->width(), 0.0f);

    (*label)->setFont("", 20.0f);
    EXPECT_FALSE(material->hasTexture(0));
    label->update();
    EXPECT_EQ((*label)->font(), nullptr);
    // The glyphs laid out with the font go with it: they would be drawn without their atlas.
    EXPECT_EQ(storageOf(*label).vertexCount(), 0u);
    EXPECT_EQ((*label)->width(), 0.0f);
    EXPECT_EQ((*label)->height(), 0.0f);
}

// A size asked right after a new font is measured with that font, not the previous one.
TEST_F(TextEntityFrame, MeasuresWithAFontSetSinceTheLastUpdate) {
    std::unique_ptr<Label> label = makeLabel();
    (*label)->setText("1,0 m");
    (*label)->setFont(kFont, 20.0f);
    const float width20 = (*label)->width();
    const float height20 = (*label)->height();
    EXPECT_GT(width20, 20.0f);
    EXPECT_GT(height20, 10.0f);
    (*label)->setFont(kFont, 40.0f);
    EXPECT_NEAR((*label)->width(), 2.0f * width20, 2.0f);
    EXPECT_NEAR((*label)->height(), 2.0f * height20, 2.0f);
}

// The glyph atlas is drawn at the size times the skin's point scale and the screen scale; a
// facade that answers 0 for its screen gets one pixel per point. Each case asks the font
// cache for a size of its own, since the cache keeps the first font made for a size.
TEST_F(TextEntityFrame, RasterisesAtTheSkinAndScreenScales) {
    core::SkinManager skin;
    resources->isolated.env.set("VELMORA_SCREEN_SCALE", "2");
    // The facade reads its screen overrides when it is made.
    resources->facade = std::make_unique<velmora_test::RecordingFacade>();
    std::unique_ptr<Label> label = makeLabel();
    (*label)->setFont(kFont, 17.5f);
    label->update();
    ASSERT_NE((*label)->font(), nullptr);
    EXPECT_EQ((*label)->font()->getPixelSize(),
              std::ceil(17.5f * static_cast<float>(skin.getPointScale()) * 2.0f));

    class UnknownScreen : public velmora_test::RecordingFacade {
    public:
        double getScreenScale() override { return 0.0; }
    };
    resources->facade = std::make_unique<UnknownScreen>();
    (*label)->setFont(kFont, 19.25f);
    label->update();
    ASSERT_NE((*label)->font(), nullptr);
    EXPECT_EQ((*label)->font()->getPixelSize(), std::ceil(19.25f * static_cast<float>(skin.getPointScale())));
}

// The "text" part is scaled by the screen scale at the label's own distance from the
// camera (in an orthographic view the same at every distance), and follows a zoom.
TEST_F(TextEntityFrame, ScalesByTheScreenScaleAtTheLabelsDistance) {
    usePlanCamera(32.0f);
    std::unique_ptr<Label> label = makeLabel({1.0f, 2.0f, 12.0f});
    // Before a font there is no size to scale by; the scale comes with the font.
    label->update();
    EXPECT_EQ((*label)->transformBinding.get(), math::Transform3<float>{});
    (*label)->setFont(kFont, 20.0f);
    label->update();
    const float distance = std::sqrt(1.0f + 4.0f + 38.0f * 38.0f);
    const math::Transform3<float> scaled = (*label)->transformBinding.get();
    EXPECT_EQ(scaled.scale, editorCamera->getScreenScaleAtDistance(distance));
    EXPECT_NEAR(scaled.scale.x, 1.0f / 32.0f, 1e-6f);
    EXPECT_NEAR(scaled.scale.y, 1.0f / 32.0f, 1e-6f);
    EXPECT_NEAR(scaled.scale.z, 1.0f / 32.0f, 1e-6f);
    EXPECT_EQ((*label)->textSubEntity()->transform.get(), scaled);

    usePlanCamera(64.0f);
    label->update();
    EXPECT_NEAR((*label)->transformBinding.get().scale.x, 1.0f / 64.0f, 1e-6f);

    // In perspective the scale grows with the distance.
    usePerspectiveCamera({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f});
    label->update();
    const float near = (*label)->transformBinding.get().scale.x;
    label->node->setPositionZ(2.0f);
    label->update();
    EXPECT_NEAR(editorCamera->depthsAsked.back(), std::sqrt(5.0f + 18.0f * 18.0f), 1e-4f);
    EXPECT_NEAR((*label)->transformBinding.get().scale.x / near,
                std::sqrt(5.0f + 18.0f * 18.0f) / std::sqrt(5.0f + 64.0f), 1e-3f);
}

TEST_F(TextEntityFrame, KeepsItsOwnSizeWhenToldSoOrHidden) {
    struct Case {
        const char* name;
        bool keepsScreenSize;
        bool visible;
        bool scaled;
    };
    for (const Case& c : {Case{"keeping and shown", true, true, true},
                          Case{"not keeping", false, true, false}, Case{"hidden", true, false, false}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Label> label = builtLabel();
        (*label)->setKeepsScreenSize(c.keepsScreenSize);
        (*label)->setVisible(c.visible);
        label->update();
        EXPECT_EQ((*label)->isVisible(), c.visible);
        EXPECT_EQ((*label)->transformBinding.get() != math::Transform3<float>{}, c.scaled);
        EXPECT_EQ((*label)->textSubEntity()->transform.get() != math::Transform3<float>{}, c.scaled);
        // Back to keeping and shown, the scale returns at the next update.
        (*label)->setKeepsScreenSize(true);
        (*label)->setVisible(true);
        label->update();
        EXPECT_NE((*label)->textSubEntity()->transform.get(), math::Transform3<float>{});
    }
}

TEST_F(TextEntityFrame, TakesItsDrawOrderAtCreationOrAtOnce) {
    std::unique_ptr<Label> label = makeLabel();
    (*label)->setDrawOrder(4);
    (*label)->setFont(kFont, 20.0f);
    label->update();
    ASSERT_NE((*label)->textRenderable(), nullptr);
    EXPECT_EQ((*label)->textRenderable()->sortOrder, 4u);
    (*label)->setDrawOrder(7);
    EXPECT_EQ((*label)->textRenderable()->sortOrder, 7u);
    EXPECT_EQ((*label)->drawOrder(), 7u);
}

// The dimension layer is drawn from world-space storages, so a label there hands its
// placement to its storage and uploads it every frame; a label elsewhere uploads only when
// its mesh changes.
TEST_F(TextEntityFrame, UploadsEveryFrameOnlyInTheDimensionLayer) {
    struct Case {
        const char* layer;
        unsigned int mask;
        int uploadsPerFrame;
    };
    for (const Case& c : {Case{"overlay", kOverlayMask, 0}, Case{"dimensions", kDimensionMask, 1}}) {
        SCOPED_TRACE(c.layer);
        std::unique_ptr<Label> label = builtLabel("4.00 m", c.mask);
        engine3D::testing::GLCallCounter counter;
        for (int frame = 0; frame < 3; ++frame) label->update();
        EXPECT_EQ(counter.counts().vertexUploads, 3 * c.uploadsPerFrame);
        const engine3D::DynamicStorage& storage = storageOf(*label);
        EXPECT_EQ(storage.isTransformEnabled(), c.uploadsPerFrame > 0);
        if (storage.isTransformEnabled()) {
            const math::Matrix4<float>& model = (*label)->textRenderable()->getModelMatrix();
            for (int i = 0; i < 16; ++i) EXPECT_EQ(storage.transform().m[i], model.m[i]) << i;
        }
    }
}

TEST_F(TextEntityFrame, ClampsItsColour) {
    std::unique_ptr<Label> label = builtLabel();
    (*label)->setColor({1.5f, -0.5f, 0.25f, 2.0f});
    EXPECT_EQ((*label)->textSubEntity()->material()->getDiffuseColor(),
              (math::Vector4<float>{1.0f, 0.0f, 0.25f, 1.0f}));
}

// "1,0 m" in black on the white plan, seen from the plan camera at two zooms: its dark
// pixels stay inside the box the text was laid out in, centred on the label, and its width
// in pixels does not change.
TEST_F(TextEntityFrame, DrawsDarkTextInsideItsBoxAtTheSamePixelWidthAtAnyZoom) {
    addWhitePlan();
    std::unique_ptr<Label> label = makeLabel();
    (*label)->setFont(kFont, 20.0f);
    (*label)->setColor({0.0f, 0.0f, 0.0f, 1.0f});
    (*label)->setText("1,0 m");
    const float w = (*label)->width();
    const float h = (*label)->height();

    std::vector<int> widths;
    for (const float orthoSize : {5.0f, 10.0f}) {
        SCOPED_TRACE(orthoSize);
        usePlanCamera(static_cast<float>(kSize) / orthoSize);
        label->update();
        const engine3D::testing::Picture picture = draw();
        const label_test::PixelBox dark = label_test::boxOf(picture, label_test::isDark);
        ASSERT_GT(dark.count, 40);
        // One screen unit is one pixel here: the laid-out box, centred on the picture, with
        // a pixel of rounding on each side.
        const float centre = kSize / 2.0f;
        EXPECT_GE(dark.minX, std::floor(centre - w / 2.0f) - 1.0f);
        EXPECT_LE(dark.maxX, std::ceil(centre + w / 2.0f) + 1.0f);
        EXPECT_GE(dark.minY, std::floor(centre - h / 2.0f) - 1.0f);
        EXPECT_LE(dark.maxY, std::ceil(centre + h / 2.0f) + 1.0f);
        EXPECT_NEAR(dark.width(), w, 2.0f);
        widths.push_back(dark.width());
        EXPECT_TRUE(picture.at(2, 2)[0] > 235 && picture.at(253, 253)[0] > 235) << "the white plan around it";
    }
    EXPECT_NEAR(widths[0], widths[1], 1);
}

} // namespace
