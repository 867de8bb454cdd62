// The dimension figure on the headless context: its geometry against the measured label,
// the renderables of both naming columns, lengths that count as zero, labels wider than
// the line, the label beside the line, refilling on a second call, and the label text an
// entity keeps from drawing to drawing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "FigureTestSupport.h"

namespace {

using core::DimensionLineNames;
using core::drawDimensionLine;
using label_test::FigureEntity;
using label_test::UnitSettings;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr float kTolerance = 1e-5f;

void expectPoints(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected,
                  const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << what << " point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, kTolerance) << what << " point " << i;
    }
}

class DimensionLineFrame : public label_test::LabelFrame {
protected:
    void SetUp() override {
        LabelFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        settings = std::make_unique<UnitSettings>(true);
        localization = std::make_unique<core::Localization>();
        figure = std::make_unique<FigureEntity>(*scene->getRootNode(), scene.get());
    }
    void TearDown() override {
        figure.reset();
        localization.reset();
        settings.reset();
        LabelFrame::TearDown();
    }

    std::unique_ptr<UnitSettings> settings;
    std::unique_ptr<core::Localization> localization;
    std::unique_ptr<FigureEntity> figure;
};

// A = (0, 0), B = (4, 0) at s = 0.01: every point of the figure from the label's measured
// width w and height h (at w = 40, h = 20 the gap runs from 1.775 to 2.225 and the frame is
// 0.45 × 0.25).
TEST_F(DimensionLineFrame, DrawsTheFigureAroundTheMeasuredLabel) {
    const float s = 0.01f;
    const float length = drawDimensionLine(figure->parts(), {0.0f, 0.0f}, {4.0f, 0.0f}, s,
                                           DimensionLineNames::eWallDimension, false);
    EXPECT_EQ(length, 4.0f);
    EXPECT_TRUE(figure->label->isVisible());
    EXPECT_EQ(figure->label->text(), "4.00 m");

    const float w = figure->label->width();
    const float h = figure->label->height();
    ASSERT_GT(w, 20.0f);
    ASSERT_GT(h, 10.0f);
    const float g = 2.0f - s * (w + 5.0f) / 2.0f;
    const float t = s * (h + 5.0f) / 2.0f;
    const float y = 0.0001f;
    expectPoints(figure->points("line"), {{0.08f, y, 11}, {g, y, 11}, {3.92f, y, 11}, {4.0f - g, y, 11}},
                 "line");
    expectPoints(figure->points("frameBorder"),
                 {{4.0f - g, y + t, 11}, {4.0f - g, y - t, 11}, {g, y - t, 11}, {g, y + t, 11}}, "frame");
    EXPECT_NEAR((4.0f - g) - g, s * (w + 5.0f), kTolerance);
    expectPoints(figure->points("arrow"),
                 {{0, 0, 11},
                  {0.12f, -0.04f, 11},
                  {0.08f, 0, 11},
                  {0.12f, 0.04f, 11},
                  {0, 0, 11},
                  {0.08f, 0, 11},
                  {4, 0, 11},
                  {3.88f, 0.04f, 11},
                  {3.92f, 0, 11},
                  {3.88f, -0.04f, 11},
                  {4, 0, 11},
                  {3.92f, 0, 11}},
                 "arrows");
    // The fill: two triangles over the frame.
    engine3D::VertexData* fill = figure->part("frameFill")->vertexData(0);
    EXPECT_EQ(fill->getVertexCount(), 6u);
    EXPECT_NEAR(fill->getAABB().min.x, g, kTolerance);
    EXPECT_NEAR(fill->getAABB().max.x, 4.0f - g, kTolerance);
    EXPECT_NEAR(fill->getAABB().min.y, y - t, kTolerance);
    EXPECT_NEAR(fill->getAABB().max.y, y + t, kTolerance);
}

TEST_F(DimensionLineFrame, WritesTheLengthInTheUnitsOfTheSettings) {
    for (const bool metric : {true, false}) {
        settings->inMeters = metric;
        drawDimensionLine(figure->parts(), {0.0f, 0.0f}, {4.0f, 0.0f}, 0.01f,
                          DimensionLineNames::eWallDimension, false);
        EXPECT_EQ(figure->label->text(), localization->localizeDimensions(metric, 4.0f));
    }
    EXPECT_EQ(figure->label->text(), "13' 1''");
}

// An entity that keeps the text it wrote: each drawing still leaves the label with the
// text of its own length in the unit of the moment, whatever came before it.
TEST_F(DimensionLineFrame, AKeptLabelTextFollowsTheLengthTheUnitAndTheLabel) {
    struct Case {
        const char* name;
        // Run between the first drawing (4 m, metric, s = 0.01) and the last one.
        std::function<void()> between;
        Vec2 b;
        float s;
        bool metric;
    };
    const std::vector<Case> cases = {
        {"zoomed", [] {}, {4.0f, 0.0f}, 0.02f, true},
        {"another length", [] {}, {3.0f, 0.0f}, 0.01f, true},
        {"a length just apart", [] {}, {std::nextafter(4.0f, 5.0f), 0.0f}, 0.01f, true},
        {"the other unit", [] {}, {4.0f, 0.0f}, 0.01f, false},
        {"the label's text replaced", [this] { figure->label->setText("1,0 m"); }, {4.0f, 0.0f}, 0.02f, true},
        {"no length, then the same again",
         [this] {
             drawDimensionLine(figure->parts(), {0.0f, 0.0f}, {0.0f, 0.0f}, 0.01f,
                               DimensionLineNames::eWallDimension, false);
         },
         {4.0f, 0.0f},
         0.01f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->inMeters = true;
        core::DimensionLineText written;
        core::DimensionLineParts parts = figure->parts();
        parts.written = &written;
        drawDimensionLine(parts, {0.0f, 0.0f}, {4.0f, 0.0f}, 0.01f, DimensionLineNames::eWallDimension,
                          false);
        ASSERT_EQ(figure->label->text(), "4.00 m");
        c.between();
        settings->inMeters = c.metric;
        const float length =
            drawDimensionLine(parts, {0.0f, 0.0f}, c.b, c.s, DimensionLineNames::eWallDimension, false);
        EXPECT_EQ(figure->label->text(), localization->localizeDimensions(c.metric, length));
        EXPECT_EQ(written.text, figure->label->text());
    }
}

TEST_F(DimensionLineFrame, MakesOneRenderablePerPartInTheOverlay) {
    struct Expected {
        const char* part;
        const char* wallName;
        const char* objectName;
        GLenum mode;
        std::uint32_t drawOrder;
        bool cullFace;
        std::size_t vertices;
    };
    const std::vector<Expected> table = {
        {"line", "CotationArrowLine", "WallArrowLine", GL_LINES, 0, true, 4},
        {"frameFill", "CotationBorder", "WallBorder", GL_TRIANGLES, 2, false, 6},
        {"frameBorder", "CotationBorderLine", "WallBorderLine", GL_LINE_LOOP, 5, true, 4},
        {"arrow", "CotationArrows", "WallArrows", GL_TRIANGLES, 1, true, 12},
    };
    for (const DimensionLineNames names :
         {DimensionLineNames::eWallDimension, DimensionLineNames::eObjectDimension}) {
        FigureEntity entity(*scene->getRootNode(), scene.get());
        drawDimensionLine(entity.parts(), {0.0f, 0.0f}, {4.0f, 0.0f}, 0.01f, names, false);
        for (const Expected& e : table) {
            SCOPED_TRACE(e.part);
            const core::SubEntity* part = entity.part(e.part);
            ASSERT_EQ(part->renderables().size(), 1u);
            const engine3D::Renderable* r = part->renderable(0);
            EXPECT_EQ(*r->getName(), names == DimensionLineNames::eWallDimension ? e.wallName : e.objectName);
            EXPECT_EQ(r->getScene(), scene.get());
            EXPECT_EQ(r->getRenderLayers(), label_test::kOverlayMask);
            EXPECT_EQ(r->sortOrder, e.drawOrder);
            EXPECT_EQ(r->cullFaceEnabled, e.cullFace);
            EXPECT_EQ(r->getMaterial(), part->material());
            const engine3D::VertexData* data = r->getVertexData();
            EXPECT_EQ(data->getPrimitiveMode(), e.mode);
            EXPECT_EQ(data->getVertexCount(), e.vertices);
            EXPECT_TRUE(data->usesGLBuffers());
            EXPECT_FALSE(data->usesSharedIndexBuffer());
        }
    }
}

// Up to 0.001 the length counts as zero: the label is hidden and reads 0, everything
// collapses onto A and the fill is empty.
TEST_F(DimensionLineFrame, ALengthOfAThousandthOrLessCountsAsZero) {
    struct Case {
        const char* name;
        Vec2 a;
        Vec2 b;
        bool zero;
    };
    for (const Case& c : {Case{"equal points", {1.0f, 1.0f}, {1.0f, 1.0f}, true},
                          Case{"a thousandth apart", {0.0f, 0.0f}, {0.001f, 0.0f}, true},
                          Case{"just over", {1.0f, 1.0f}, {1.0f, 1.0011f}, false}}) {
        SCOPED_TRACE(c.name);
        const float length =
            drawDimensionLine(figure->parts(), c.a, c.b, 0.01f, DimensionLineNames::eWallDimension, false);
        const bool zero = c.zero;
        EXPECT_EQ(length, zero ? 0.0f : (Vec3{c.b.x - c.a.x, c.b.y - c.a.y, 0.0f}).length());
        EXPECT_EQ(figure->label->isVisible(), !zero);
        EXPECT_EQ(figure->label->text(), localization->localizeDimensions(true, length));
        EXPECT_EQ(figure->part("frameFill")->vertexData(0)->getVertexCount(), zero ? 0u : 6u);
        if (!zero) continue;
        EXPECT_EQ(figure->label->text(), "0.00 m");
        for (const char* part : {"line", "frameBorder", "arrow"})
            for (const Vec3& p : figure->points(part)) EXPECT_EQ(p, (Vec3{c.a.x, c.a.y, 11.0f})) << part;
    }
}

// A label wider than the line makes the gap distance negative; nothing is clamped, so the
// halves run back over the gap.
TEST_F(DimensionLineFrame, LeavesTheGapUnclampedForALabelWiderThanTheLine) {
    const float s = 0.01f;
    drawDimensionLine(figure->parts(), {0.0f, 0.0f}, {0.1f, 0.0f}, s, DimensionLineNames::eObjectDimension,
                      false);
    const float g = 0.05f - s * (figure->label->width() + 5.0f) / 2.0f;
    ASSERT_LT(g, 0.0f);
    const float y = 0.0001f;
    expectPoints(figure->points("line"), {{0.08f, y, 11}, {g, y, 11}, {0.02f, y, 11}, {0.1f - g, y, 11}},
                 "line");
}

// Beside the line (on its left, seen from A to B) the frame and the label node move by
// half a frame height; on the line neither does.
TEST_F(DimensionLineFrame, PutsTheFramedLabelBesideTheLineWhenAsked) {
    const float s = 0.02f;
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside" : "on the line");
        figure->placeLabel({0.0f, 1.5f, 12.0f});
        drawDimensionLine(figure->parts(), {0.0f, 0.0f}, {0.0f, 3.0f}, s,
                          DimensionLineNames::eObjectDimension, beside);
        const float t = s * (figure->label->height() + 5.0f) / 2.0f;
        const float g = 1.5f - s * (figure->label->width() + 5.0f) / 2.0f;
        // u = (0, 1), v = (-1, 0).
        const float x = -0.01f * s - (beside ? t : 0.0f);
        expectPoints(figure->points("frameBorder"),
                     {{x - t, 3.0f - g, 11}, {x + t, 3.0f - g, 11}, {x + t, g, 11}, {x - t, g, 11}}, "frame");
        const Vec3 node = figure->labelNode->transform.get().position;
        EXPECT_NEAR(node.x, beside ? -t : 0.0f, kTolerance);
        EXPECT_EQ(node.y, 1.5f);
        EXPECT_EQ(node.z, 12.0f);
        // The line itself stays on the measured segment.
        EXPECT_NEAR(figure->points("line")[0].x, -0.01f * s, kTolerance);
    }
}

// A second call refills the renderables in place; a new screen scale (a zoom) resizes the
// arrows, the line offset and the frame while the end points stay.
TEST_F(DimensionLineFrame, RefillsItsRenderablesInPlace) {
    drawDimensionLine(figure->parts(), {0.0f, 0.0f}, {4.0f, 0.0f}, 0.01f, DimensionLineNames::eWallDimension,
                      false);
    std::vector<const engine3D::Renderable*> first;
    std::vector<const engine3D::VertexData*> firstData;
    for (const char* part : {"line", "frameFill", "frameBorder", "arrow"}) {
        first.push_back(figure->part(part)->renderable(0));
        firstData.push_back(figure->part(part)->vertexData(0));
    }
    const float frameHeight = figure->points("frameBorder")[0].y - figure->points("frameBorder")[1].y;

    drawDimensionLine(figure->parts(), {0.0f, 0.0f}, {4.0f, 0.0f}, 0.02f, DimensionLineNames::eWallDimension,
                      false);
    std::size_t i = 0;
    for (const char* part : {"line", "frameFill", "frameBorder", "arrow"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(figure->part(part)->renderables().size(), 1u);
        EXPECT_EQ(figure->part(part)->renderable(0), first[i]);
        EXPECT_EQ(figure->part(part)->vertexData(0), firstData[i]);
        ++i;
    }
    const std::vector<Vec3> arrows = figure->points("arrow");
    EXPECT_EQ(arrows[0], (Vec3{0, 0, 11}));
    EXPECT_EQ(arrows[6], (Vec3{4, 0, 11}));
    EXPECT_NEAR(arrows[1].x, 0.24f, kTolerance);
    EXPECT_NEAR(arrows[1].y, -0.08f, kTolerance);
    EXPECT_NEAR(figure->points("line")[0].y, 0.0002f, kTolerance);
    EXPECT_NEAR(figure->points("frameBorder")[0].y - figure->points("frameBorder")[1].y, 2.0f * frameHeight,
                kTolerance);
    // The box of the figure follows the new geometry.
    EXPECT_NEAR(figure->part("arrow")->box().max.y, 0.08f, kTolerance);
}

// What a GL buffer holds, read back through a mapping.
std::vector<std::uint8_t> bufferBytes(GLenum target, GLuint buffer, std::size_t count) {
    glBindBuffer(target, buffer);
    std::vector<std::uint8_t> out(count);
    if (count > 0)
        if (const void* mapped =
                glMapBufferRange(target, 0, static_cast<GLsizeiptr>(count), GL_MAP_READ_BIT)) {
            std::memcpy(out.data(), mapped, count);
            glUnmapBuffer(target);
        }
    glBindBuffer(target, 0);
    return out;
}

// The frame fill redrawn in place, through zooms and a collapse to no length, holds and
// draws (vertices with their texture coordinates, indices, box) what a first drawing with
// the last arguments makes.
TEST_F(DimensionLineFrame, AFrameFillRedrawnInPlaceHoldsWhatAFirstDrawingMakes) {
    struct Draw {
        Vec2 a;
        Vec2 b;
        float s;
    };
    const Draw last{{1.0f, -1.0f}, {1.0f, 3.0f}, 0.03f};
    struct Case {
        const char* name;
        std::vector<Draw> before;
    };
    const Case cases[] = {
        {"zoomed", {{{1.0f, -1.0f}, {1.0f, 3.0f}, 0.01f}}},
        {"zoomed twice", {{{1.0f, -1.0f}, {1.0f, 3.0f}, 0.01f}, {{1.0f, -1.0f}, {1.0f, 3.0f}, 0.02f}}},
        {"after no length", {{{0.0f, 0.0f}, {4.0f, 0.0f}, 0.01f}, {{2.0f, 2.0f}, {2.0f, 2.0f}, 0.02f}}},
        {"after another line", {{{0.0f, 0.0f}, {4.0f, 0.0f}, 0.03f}}},
    };
    FigureEntity fresh(*scene->getRootNode(), scene.get());
    drawDimensionLine(fresh.parts(), last.a, last.b, last.s, DimensionLineNames::eWallDimension, false);
    const engine3D::VertexData& expected = *fresh.part("frameFill")->vertexData(0);
    const std::size_t count = expected.getVertexCount();
    ASSERT_EQ(count, 6u);
    const std::size_t bytes = count * expected.getLayout().getStride();
    const std::vector<std::uint8_t> expectedBytes(expected.getVertices(), expected.getVertices() + bytes);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureEntity redrawn(*scene->getRootNode(), scene.get());
        for (const Draw& d : c.before)
            drawDimensionLine(redrawn.parts(), d.a, d.b, d.s, DimensionLineNames::eWallDimension, false);
        drawDimensionLine(redrawn.parts(), last.a, last.b, last.s, DimensionLineNames::eWallDimension, false);
        engine3D::VertexData& data = *redrawn.part("frameFill")->vertexData(0);
        ASSERT_EQ(data.getVertexCount(), count);
        ASSERT_EQ(data.getLayout().getAttributeMask(), expected.getLayout().getAttributeMask());
        EXPECT_EQ(std::vector<std::uint8_t>(data.getVertices(), data.getVertices() + bytes), expectedBytes);
        EXPECT_EQ(bufferBytes(GL_ARRAY_BUFFER, data.getVertexBuffer(), bytes), expectedBytes);
        EXPECT_EQ(data.getIndices(), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
        std::vector<std::uint8_t> inOrder(count * sizeof(std::uint16_t));
        const std::vector<std::uint16_t> indices = {0, 1, 2, 3, 4, 5};
        std::memcpy(inOrder.data(), indices.data(), inOrder.size());
        EXPECT_EQ(bufferBytes(GL_ELEMENT_ARRAY_BUFFER, data.getIndexBuffer(), inOrder.size()), inOrder);
        EXPECT_EQ(data.getPositions(), expected.getPositions());
        EXPECT_EQ(redrawn.part("frameFill")->box(), fresh.part("frameFill")->box());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The fill holds the frame's quad as a storage lays a quad out, two triangles (c0, c1, c2)
// and (c2, c3, c0) with planar texture coordinates, byte for byte, along the axes and
// slanted.
TEST_F(DimensionLineFrame, TheFrameFillHoldsTheFramesQuadAsAStorageLaysItOut) {
    struct Case {
        const char* name;
        Vec2 a;
        Vec2 b;
        float s;
    };
    const Case cases[] = {
        {"along x", {0.0f, 0.0f}, {4.0f, 0.0f}, 0.01f},
        {"along -y", {1.0f, 3.0f}, {1.0f, -1.0f}, 0.03f},
        {"slanted", {-1.5f, 0.25f}, {2.0f, 3.5f}, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureEntity drawn(*scene->getRootNode(), scene.get());
        // Twice: the second drawing refills what the first made.
        drawDimensionLine(drawn.parts(), c.a, c.b, c.s / 2.0f, DimensionLineNames::eWallDimension, false);
        drawDimensionLine(drawn.parts(), c.a, c.b, c.s, DimensionLineNames::eWallDimension, false);
        const std::vector<Vec3> border = drawn.points("frameBorder");
        ASSERT_EQ(border.size(), 4u);

        engine3D::DynamicStorage quad;
        quad.reset(GL_TRIANGLES, 6, false, true, false);
        quad.addQuad(std::array<Vec3, 4>{border[0], border[1], border[2], border[3]});
        quad.generateTexCoords(math::Transform3<float>{});
        const std::size_t bytes = quad.vertexCount() * quad.layout().getStride();
        const std::vector<std::uint8_t> expected(quad.vertexBytes(), quad.vertexBytes() + bytes);

        const engine3D::VertexData& data = *drawn.part("frameFill")->vertexData(0);
        ASSERT_EQ(data.getVertexCount(), 6u);
        ASSERT_EQ(data.getLayout().getAttributeMask(), quad.layout().getAttributeMask());
        EXPECT_EQ(std::vector<std::uint8_t>(data.getVertices(), data.getVertices() + bytes), expected);
        EXPECT_EQ(bufferBytes(GL_ARRAY_BUFFER, data.getVertexBuffer(), bytes), expected);
    }
}

// A figure from (-2, 0) to (2, 0) seen from the plan camera at 32 pixels per metre, drawn
// as the plan shows it: red line and arrows, a blue frame around the black label, on the
// white plan. The ends fall on pixel columns 64 and 192 and the line on row 128.
TEST_F(DimensionLineFrame, ShowsArrowsLineAndFramedLabelFromThePlanCamera) {
    addWhitePlan();
    EntityFrame::paintFlat(*figure->part("line")->material(), {0.9f, 0.1f, 0.1f, 1.0f});
    EntityFrame::paintFlat(*figure->part("arrow")->material(), {0.9f, 0.1f, 0.1f, 1.0f});
    EntityFrame::paintFlat(*figure->part("frameFill")->material(), {0.2f, 0.3f, 0.95f, 1.0f});
    EntityFrame::paintFlat(*figure->part("frameBorder")->material(), {0.2f, 0.3f, 0.95f, 1.0f});
    figure->label->setColor({0.0f, 0.0f, 0.0f, 1.0f});
    figure->placeLabel({0.0f, 0.0f, 12.0f});
    const float s = editorCamera->getScreenScaleAtDistance(0.0f).x;
    ASSERT_NEAR(s, 1.0f / 32.0f, 1e-6f);
    drawDimensionLine(figure->parts(), {-2.0f, 0.0f}, {2.0f, 0.0f}, s, DimensionLineNames::eWallDimension,
                      false);
    figure->update();
    const engine3D::testing::Picture picture = draw();

    using engine3D::testing::Seen;
    const auto seen = [&picture](int x, int y) { return engine3D::testing::classify(picture.at(x, y)); };
    // The line is one pixel wide and partly covers the samples of its row: reddish is enough.
    const auto reddish = [&picture](int x, int y) {
        const engine3D::testing::Rgba c = picture.at(x, y);
        return c[0] > c[1] + 60 && c[0] > c[2] + 60;
    };
    const auto seenOnLine = [&reddish](int x) { return reddish(x, 128) || reddish(x, 127); };
    // Inside each arrow head, 7 pixels back from its tip.
    EXPECT_EQ(seen(64 + 7, 127), Seen::eBox);
    EXPECT_EQ(seen(192 - 7, 128), Seen::eBox);
    // Beyond the tips, the plan.
    EXPECT_EQ(seen(64 - 3, 128), Seen::eClear);
    EXPECT_EQ(seen(192 + 3, 128), Seen::eClear);
    // The line between the arrows and the frame, on both sides.
    for (const int x : {80, 90, 166, 176}) EXPECT_TRUE(seenOnLine(x)) << x;

    // The frame: w + 5 by h + 5 pixels around the centre, blue around the dark label.
    const float w = figure->label->width();
    const float h = figure->label->height();
    const label_test::PixelBox frame = label_test::boxOf(picture, [](const engine3D::testing::Rgba& c) {
        return engine3D::testing::classify(c) == Seen::eLine;
    });
    EXPECT_NEAR(frame.width(), w + 5.0f, 2.0f);
    EXPECT_NEAR(frame.height(), h + 5.0f, 2.0f);
    EXPECT_NEAR((frame.minX + frame.maxX) / 2.0f, 128.0f, 1.0f);
    const label_test::PixelBox dark = label_test::boxOf(picture, label_test::isDark);
    ASSERT_GT(dark.count, 40);
    EXPECT_GT(dark.minX, frame.minX);
    EXPECT_LT(dark.maxX, frame.maxX);
    EXPECT_GT(dark.minY, frame.minY);
    EXPECT_LT(dark.maxY, frame.maxY);
}

} // namespace
