#pragma once
// A short text label in the scene (a line feed starts a new line): the number of a
// comment, the name and area of a room, the value of a dimension line. Its owner creates
// it, attaches it to a scene node of its own choosing and sets its text, font, colour,
// alignments, scene, render layers and draw order; the label rebuilds its glyph mesh
// lazily, at its next per-frame update or size query, when any of these changed. Unless
// told otherwise it scales itself so that the text keeps its size on screen: its mesh is
// laid out in screen units (points) and its "text" part is scaled by the camera's screen
// scale at the label's depth.
//
// The font comes from the engine's font cache by name and size; its glyph atlas is the
// material's diffuse texture, rasterised at the size times the skin's point scale times
// the platform's screen scale.
//
// Not a model element; never saved. Created and deleted by its owner (a comment, room or
// dimension entity), which attaches and detaches it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Entities/Entity.h"
#include "Math/Transform3.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class Font;
class Renderable;
class Scene;
} // namespace engine3D

namespace core {

class TextEntity : public Entity {
public:
    // Kind eTypeText, with the part "text" drawn with the "Text" program.
    TextEntity();
    ~TextEntity() override;

    // Each of these stores the value and marks the mesh for a rebuild when it differs.
    void setText(const std::string& text);
    void setHorizontalAlignment(int alignment);
    void setVerticalAlignment(int alignment);
    void setScene(engine3D::Scene* scene);
    void setRenderLayers(unsigned int mask);
    // Always stores the name and size and marks both the font and the mesh for a rebuild;
    // the material takes the font's glyph atlas at once (an empty name clears it) and the
    // size as its line width.
    void setFont(const std::string& name, float size);
    // The material's diffuse colour (clamped to 0..1).
    void setColor(const math::Vector4<float>& color);
    void setKeepsScreenSize(bool keeps) { keepsScreenSize.set(keeps); }
    // Where the "text" part sits in the node the label hangs on, in the node's units (the
    // origin unless set): an owner that scales a node for its own parts places its label on
    // that node, instead of on a child node of its own.
    void setPartPosition(const math::Vector3<float>& position);
    const math::Vector3<float>& partPosition() const { return mPartPosition; }
    // Applied to the renderable at once when it exists, else when it is made.
    void setDrawOrder(unsigned int order);

    // The size of the laid-out text in screen units, the mesh rebuilt first when it is
    // due (a font set since the last update is resolved before); 0 without a font.
    float width();
    float height();

    const std::string& text() const { return mText; }
    int horizontalAlignment() const { return mHorizontalAlignment; }
    int verticalAlignment() const { return mVerticalAlignment; }
    // The resolved font; null until the font binding found one.
    engine3D::Font* font() const { return mFont; }
    const std::string& fontName() const { return mFontName; }
    float fontSize() const { return mFontSize; }
    engine3D::Scene* scene() const { return mScene; }
    unsigned int renderLayers() const { return mRenderLayers; }
    unsigned int drawOrder() const { return static_cast<unsigned int>(mDrawOrder); }
    SubEntity* textSubEntity() const { return mTextSubEntity; }
    // The text renderable; null before the first mesh build.
    engine3D::Renderable* textRenderable() const;

    // ---- Entity ----
    // Stores the value in `visibility`, then shows or hides every part.
    void setVisible(bool visible) override;
    // `visibility`, read with dependency recording.
    bool isVisible() override;
    // (1, 1) and true once a font is resolved; otherwise the size of the part's texture.
    bool subEntityTextureSize(SubEntity* subEntity, float& width, float& height) override;
    // Resolves the font, rebuilds the mesh and the screen-size scale when due; a label in
    // the dimension layer (mask 0x100) also hands its placement to its storage and uploads
    // it again, since that layer is drawn from storages merged in world space.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // The dimension layer's mask.
    static constexpr unsigned int kDimensionLayerMask = 0x100;

private:
    std::uint32_t fontDirtyBindingFunction();
    std::uint32_t meshDirtyBindingFunction();
    math::Transform3<float> transformBindingFunction();
    // Fills the new text renderable from the storage just filled and hands it to the text part.
    void createTextRenderable(std::unique_ptr<engine3D::Renderable> renderable);

    int mHorizontalAlignment = 2;
    int mVerticalAlignment = 2;
    // Not owned: fonts live in the font cache.
    engine3D::Font* mFont = nullptr;
    std::string mText;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mDrawOrder = 0.0f;
    SubEntity* mTextSubEntity = nullptr;
    std::string mFontName;
    float mFontSize = 0.0f;
    math::Vector3<float> mPartPosition{0.0f, 0.0f, 0.0f};

public:
    // Scale the label to a constant size on screen.
    utilities::BasicProperty<bool, TextEntity, &TextEntity::emptySlot> keepsScreenSize{this, true};
    // Dirty counter: resolves the font from the cache.
    utilities::Property<std::uint32_t, TextEntity, &TextEntity::fontDirtyBindingFunction,
                        &TextEntity::emptySlot>
        fontDirtyBinding{this};
    // Dirty counter: lays the text out and builds or refills the renderable.
    utilities::Property<std::uint32_t, TextEntity, &TextEntity::meshDirtyBindingFunction,
                        &TextEntity::emptySlot>
        meshDirtyBinding{this};
    // The value last given to setVisible.
    utilities::BasicProperty<unsigned int, TextEntity, &TextEntity::emptySlot> visibility{this, 1u};

private:
    engine3D::Scene* mScene = nullptr;
    unsigned int mRenderLayers = 0;

public:
    // The placement of the "text" part: its part position and screen-size scale, also written
    // to the part's transform.
    utilities::Property<math::Transform3<float>, TextEntity, &TextEntity::transformBindingFunction,
                        &TextEntity::emptySlot>
        transformBinding{this};
};

} // namespace core
