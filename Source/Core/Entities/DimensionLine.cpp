#include "Core/Entities/DimensionLine.h"

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "Architecture/UnrecordedReads.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Localization.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Units.h"
#include "Math/Vector3.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

// The plane of the figure in its entity's node.
constexpr float kFigureZ = 11.0f;
// The overlay layer.
constexpr std::uint16_t kOverlayMask = 64;
// Shorter directions count as none.
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();

// In screen units: the line's offset from the measured segment, the arrow's notch, wing
// length and half width, and the margin around the label inside the frame.
constexpr float kLineOffset = 0.01f;
constexpr float kArrowNotch = 8.0f;
constexpr float kArrowWing = 12.0f;
constexpr float kArrowHalfWidth = 4.0f;
constexpr float kFrameMargin = 5.0f;

// How a part's renderable is made the first time.
struct PartStyle {
    const char* name;
    GLenum mode;
    std::uint32_t drawOrder;
    bool cullFace;
};

const std::uint32_t kPositionsOnly = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D);

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

// Gives the part its first renderable around `vertexData`.
void createRenderable(SubEntity& part, const PartStyle& style,
                      std::unique_ptr<engine3D::VertexData> vertexData) {
    auto r = std::make_unique<engine3D::Renderable>(style.name);
    r->setVertexData(vertexData.release(), true);
    r->setRenderLayers(kOverlayMask);
    r->setScene(architectureScene());
    r->sortOrder = style.drawOrder;
    r->cullFaceEnabled = style.cullFace;
    part.setRenderable(0, std::move(r));
}

// The indices of the parts drawn from points: each point once, in order.
constexpr std::array<std::uint16_t, 12> kInOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// A part drawn from a short list of points. Returns the part when its renderable was
// refilled (its box is then due), null otherwise.
template <std::size_t N>
SubEntity* drawPoints(SubEntity* part, const PartStyle& style, const std::array<Vec3, N>& points) {
    static_assert(N <= kInOrder.size());
    if (part == nullptr) return nullptr;
    if (engine3D::Renderable* r = part->renderable(0)) {
        // Same count, same order: only the vertices go to GL again.
        r->getVertexData()->refillInOrder(N, points.data());
        r->updateBoundingBox();
        return part;
    }
    auto vertexData = std::make_unique<engine3D::VertexData>(
        kPositionsOnly, style.mode, GL_DYNAMIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
    vertexData->setData(N, points.data(), N, kInOrder.data());
    createRenderable(*part, style, std::move(vertexData));
    return nullptr;
}

// The frame fill, from a storage of triangles with texture coordinates. Returns the part
// when its renderable was refilled, as drawPoints does.
SubEntity* drawFill(SubEntity* part, const PartStyle& style, const engine3D::DynamicStorage& storage) {
    if (part == nullptr) return nullptr;
    if (engine3D::Renderable* r = part->renderable(0)) {
        engine3D::VertexData& data = *r->getVertexData();
        // The fill keeps its six vertices in order from zoom to zoom: only they go to GL
        // again, as for the other parts. (A storage with a transform or another layout than
        // the one it was made with is handed over whole.)
        if (!storage.isTransformEnabled() &&
            data.getLayout().getAttributeMask() == storage.layout().getAttributeMask())
            data.refillInOrder(storage.vertexCount(), storage.vertexBytes());
        else
            storage.uploadTo(data);
        r->updateBoundingBox();
        return part;
    }
    createRenderable(*part, style, storage.createVertexData(true, true, false));
    return nullptr;
}

std::string lengthText(float length) {
    const Localization* localization = Localization::getInstance();
    if (localization == nullptr) return std::string();
    return localization->localizeDimensions(localization->isInMeters(), length);
}

// Writes the length into the label. With a record of the last text written, the same
// length in the same unit and localization leaves the label as it is, unless its text was
// changed since (the entity may have put a placeholder in to measure it).
void writeLengthText(TextEntity& label, float length, DimensionLineText* written) {
    const Localization* localization = Localization::getInstance();
    if (written == nullptr || localization == nullptr) {
        label.setText(lengthText(length));
        return;
    }
    const bool inMeters = localization->isInMeters();
    if (written->localization != localization || written->inMeters != inMeters || written->length != length) {
        written->text = localization->localizeDimensions(inMeters, length);
        written->localization = localization;
        written->inMeters = inMeters;
        written->length = length;
    }
    label.setText(written->text);
}

Vec3 at(const math::Vector2<float>& p) {
    return {p.x, p.y, kFigureZ};
}

} // namespace

DimensionLineParts DimensionLineParts::of(const Entity& entity, TextEntity* label,
                                          engine3D::SceneNode* labelNode) {
    const auto find = [&entity](const char* name) -> SubEntity* {
        const auto it = entity.subEntities().find(name);
        return it != entity.subEntities().end() ? it->second : nullptr;
    };
    return {find("arrow"), find("line"), find("frameFill"), find("frameBorder"), label, labelNode};
}

DimensionLineRenderableNames dimensionLineRenderableNames(DimensionLineNames names) {
    if (names == DimensionLineNames::eObjectDimension)
        return {"WallArrowLine", "WallBorder", "WallBorderLine", "WallArrows"};
    return {"CotationArrowLine", "CotationBorder", "CotationBorderLine", "CotationArrows"};
}

float drawDimensionLine(const DimensionLineParts& parts, const math::Vector2<float>& a,
                        const math::Vector2<float>& b, float s, DimensionLineNames names,
                        bool labelBesideLine) {
    const Vec3 A = at(a);
    Vec3 B = at(b);
    float length = (B - A).length();
    const bool measured = length > math::kLengthTolerance;
    if (!measured) {
        length = 0.0f;
        B = A;
    }

    // The label first: the frame is sized around the text it will show.
    float w = 0.0f;
    float h = 0.0f;
    if (parts.label != nullptr) {
        // Shown or hidden only on a change: a redraw at the same length (a zoom) leaves the
        // label and its parts alone.
        if ((parts.label->visibility.mutableValue() != 0) != measured) parts.label->setVisible(measured);
        writeLengthText(*parts.label, length, parts.written);
        h = parts.label->height();
        w = parts.label->width();
    }

    const Vec3 d = B - A;
    const Vec3 u = d.length() > kDirectionEpsilon ? d.normalized() : Vec3{};
    const Vec3 v{-u.y, u.x, 0.0f};
    const float lw = kLineOffset * s;
    const float notch = kArrowNotch * s;
    const float g = length / 2 - s * (w + kFrameMargin) / 2;
    const float t = s * (h + kFrameMargin) / 2;

    // The two halves of the segment, from the arrow notches to the label gap.
    const std::array<Vec3, 4> line = {A + u * notch + v * lw, A + u * g + v * lw, B - u * notch + v * lw,
                                      B - u * g + v * lw};

    const Vec3 P = B - u * g + v * lw;
    const Vec3 Q = A + u * g + v * lw;
    std::array<Vec3, 4> frame = {P + v * t, P - v * t, Q - v * t, Q + v * t};
    if (labelBesideLine) {
        for (Vec3& corner : frame) corner += v * t;
        if (parts.labelNode != nullptr) parts.labelNode->translate(v * t);
    }

    const float wing = kArrowWing * s;
    const float half = kArrowHalfWidth * s;
    const std::array<Vec3, 12> arrows = {
        A, A + u * wing - v * half, A + u * notch, A + u * wing + v * half, A, A + u * notch,
        B, B - u * wing + v * half, B - u * notch, B - u * wing - v * half, B, B - u * notch,
    };

    // Reused from call to call: only its vertices are made anew. Its layout is set once: a
    // reset builds a layout again, with allocations, on every line of every zoom.
    thread_local engine3D::DynamicStorage fill;
    if (!fill.isInitialized()) fill.reset(GL_TRIANGLES, 6, false, true, false);
    fill.setVertexCount(0);
    if (measured) {
        // The quad's two triangles (0, 1, 2) and (2, 3, 0), written in place rather than
        // appended from a list made for them.
        constexpr std::array<std::size_t, 6> kQuadCorners = {0, 1, 2, 2, 3, 0};
        fill.setVertexCount(kQuadCorners.size());
        for (std::size_t i = 0; i < kQuadCorners.size(); ++i) fill.setPosition(i, frame[kQuadCorners[i]]);
        fill.generateTexCoords(math::Transform3<float>{});
    }

    const DimensionLineRenderableNames named = dimensionLineRenderableNames(names);
    SubEntity* refilled[] = {
        drawPoints(parts.line, {named.line, GL_LINES, 0, true}, line),
        drawFill(parts.frameFill, {named.frameFill, GL_TRIANGLES, 2, false}, fill),
        drawPoints(parts.frameBorder, {named.frameBorder, GL_LINE_LOOP, 5, true}, frame),
        drawPoints(parts.arrow, {named.arrows, GL_TRIANGLES, 1, true}, arrows),
    };
    // The entity's box is the union over all its parts: it is made again once, after the
    // last part, rather than once per refilled part. (A renderable made here gave the box
    // its share already.) The parts' boxes are what the drawing made, not what it depends
    // on: the binding that draws does not read them.
    for (SubEntity* part : refilled)
        if (part != nullptr) {
            const arch::UnrecordedReads unrecorded;
            part->renderableChanged(0);
            break;
        }
    return length;
}

} // namespace core
