#include "Core/Entities/TextEntity.h"

#include <GLES3/gl3.h>

#include <memory>

#include "Core/Entities/ScreenScale.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Text/FontCache.h"
#include "Engine3D/Text/FontLinux.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// How many pixels a point of text takes in the glyph atlas: the skin's point scale times
// the screen's. A facade that does not know its screen answers 0; the atlas is then drawn
// at one pixel per point rather than not at all.
float rasterScale() {
    double skin = 1.0;
    if (const SkinManager* manager = SkinManager::getInstance()) skin = manager->getPointScale();
    double screen = 1.0;
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        screen = facade->getScreenScale();
    if (!(skin > 0)) skin = 1.0;
    if (!(screen > 0)) screen = 1.0;
    return static_cast<float>(skin * screen);
}

} // namespace

TextEntity::TextEntity() : Entity(eTypeText) {
    mTextSubEntity = createSubEntity("text");
    mTextSubEntity->material()->setShaderProgram("Text");
}

TextEntity::~TextEntity() {
    setText(std::string());
    mFont = nullptr;
    meshDirtyBinding.setDirty();
}

// ---- Owner's setters ----

void TextEntity::setText(const std::string& text) {
    if (text == mText) return;
    mText = text;
    meshDirtyBinding.setDirty();
}

void TextEntity::setHorizontalAlignment(int alignment) {
    if (alignment == mHorizontalAlignment) return;
    mHorizontalAlignment = alignment;
    meshDirtyBinding.setDirty();
}

void TextEntity::setVerticalAlignment(int alignment) {
    if (alignment == mVerticalAlignment) return;
    mVerticalAlignment = alignment;
    meshDirtyBinding.setDirty();
}

void TextEntity::setScene(engine3D::Scene* scene) {
    if (scene == mScene) return;
    mScene = scene;
    meshDirtyBinding.setDirty();
}

void TextEntity::setRenderLayers(unsigned int mask) {
    if (mask == mRenderLayers) return;
    mRenderLayers = mask;
    meshDirtyBinding.setDirty();
}

void TextEntity::setFont(const std::string& name, float size) {
    mFontName = name;
    mFontSize = size;
    fontDirtyBinding.setDirty();
    const std::shared_ptr<engine3D::Material> material = mTextSubEntity->material();
    material->setDiffuseTextureFromFont(name, size, rasterScale());
    material->setLineWidth(size);
    meshDirtyBinding.setDirty();
}

void TextEntity::setColor(const math::Vector4<float>& color) {
    mTextSubEntity->material()->setDiffuseColor(color);
}

void TextEntity::setPartPosition(const math::Vector3<float>& position) {
    if (position == mPartPosition) return;
    mPartPosition = position;
    transformBinding.setDirty();
}

void TextEntity::setDrawOrder(unsigned int order) {
    if (engine3D::Renderable* r = textRenderable()) r->sortOrder = order;
    mDrawOrder = static_cast<float>(order);
}

float TextEntity::width() {
    fontDirtyBinding.get();
    meshDirtyBinding.get();
    return mWidth;
}

float TextEntity::height() {
    fontDirtyBinding.get();
    meshDirtyBinding.get();
    return mHeight;
}

engine3D::Renderable* TextEntity::textRenderable() const {
    return mTextSubEntity->renderable(0);
}

// ---- Entity ----

void TextEntity::setVisible(bool visible) {
    visibility.set(visible ? 1u : 0u);
    Entity::setVisible(visible);
}

bool TextEntity::isVisible() {
    return visibility.get() != 0;
}

bool TextEntity::subEntityTextureSize(SubEntity* subEntity, float& width, float& height) {
    if (mFont == nullptr) return Entity::subEntityTextureSize(subEntity, width, height);
    width = 1.0f;
    height = 1.0f;
    return true;
}

void TextEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    fontDirtyBinding.get();
    meshDirtyBinding.get();
    transformBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
    // The mesh binding has just given the renderable the label's layers: most labels are
    // not in the dimension layer, and stop here without visiting their renderable.
    if ((mRenderLayers & kDimensionLayerMask) == 0) return;
    engine3D::Renderable* r = textRenderable();
    if (r == nullptr || (r->getRenderLayers() & kDimensionLayerMask) == 0) return;
    // The dimension layer is drawn from the storages of its renderables merged in world
    // space, so the storage carries the label's placement of this frame.
    engine3D::DynamicStorage* storage = r->getDynamicStorage();
    storage->setTransform(r->getModelMatrix());
    storage->uploadTo(*r->getVertexData());
}

// ---- Bindings ----

std::uint32_t TextEntity::fontDirtyBindingFunction() {
    if (mFont != nullptr) {
        mFont = nullptr;
        meshDirtyBinding.setDirty();
    }
    // setFont gave the material the atlas of the cache's font for this name and size (an
    // empty name none): take that same font.
    if (mTextSubEntity->material()->hasTexture(0)) {
        engine3D::Font* font =
            engine3D::FontCache::getInstance().getFont(mFontName, mFontSize, rasterScale());
        if (font != mFont) {
            mFont = font;
            mFontName = font->getName();
            mFontSize = font->getSize();
            meshDirtyBinding.setDirty();
        }
    }
    return fontDirtyBinding.nextCount();
}

std::uint32_t TextEntity::meshDirtyBindingFunction() {
    engine3D::Renderable* existing = textRenderable();
    // The first mesh is built in a renderable of its own, which the text part then takes.
    std::unique_ptr<engine3D::Renderable> made =
        existing != nullptr ? nullptr : std::make_unique<engine3D::Renderable>("Text");
    engine3D::Renderable* r = existing != nullptr ? existing : made.get();
    engine3D::DynamicStorage* storage = r->getDynamicStorage();
    if (storage == nullptr) storage = r->createDynamicStorage();
    if (!storage->isInitialized()) storage->reset(GL_TRIANGLES, 0, true, true, false);

    // Without a font there is nothing to draw: glyphs laid out with a font since let go
    // would be drawn without their atlas.
    storage->setVertexCount(0);
    mWidth = 0.0f;
    mHeight = 0.0f;
    if (mFont != nullptr)
        mFont->buildText(mText, *storage, mHorizontalAlignment, mVerticalAlignment, &mWidth, &mHeight);

    if (existing == nullptr) {
        createTextRenderable(std::move(made));
    } else {
        storage->uploadTo(*r->getVertexData());
        r->updateBoundingBox();
        mTextSubEntity->renderableChanged(0);
        r->setRenderLayers(static_cast<std::uint16_t>(mRenderLayers));
        r->setScene(mScene);
    }
    return meshDirtyBinding.nextCount();
}

void TextEntity::createTextRenderable(std::unique_ptr<engine3D::Renderable> renderable) {
    engine3D::Renderable* r = renderable.get();
    // The storage's layout is the one drawn: positions, normals and texture coordinates.
    std::unique_ptr<engine3D::VertexData> vertexData =
        r->getDynamicStorage()->createVertexData(true, true, false);
    r->setVertexData(vertexData.release(), true);
    r->sortOrder = static_cast<std::uint32_t>(mDrawOrder);
    mTextSubEntity->addRenderable(std::move(renderable));
    // The layers first, so that joining the scene puts it straight into them.
    r->setRenderLayers(static_cast<std::uint16_t>(mRenderLayers));
    r->setScene(mScene);
    r->transform.set(math::Transform3<float>{});
}

math::Transform3<float> TextEntity::transformBindingFunction() {
    math::Transform3<float> result;
    result.position = mPartPosition;
    // The size query below answers for the font of the moment.
    fontDirtyBinding.get();
    EditorCamera* camera = EditorCamera::getInstance();
    if (keepsScreenSize.get() && isVisible() && camera != nullptr) {
        if (engine3D::SceneNode* node = sceneNode.get()) {
            // An orthographic view scales every label alike, wherever it is: the one shared
            // scale, and no read of the label's placement, which a zoom moves.
            ScreenScale& shared = ScreenScale::get();
            math::Vector3<float> k;
            if (shared.sameAtEveryDepth()) {
                k = shared.atDepthZero();
            } else {
                const math::Vector3<float> position = node->worldTransform.get().position;
                const float depth = (position - camera->getCameraTransform().position).length();
                k = camera->getScreenScaleAtDistance(depth);
            }
            float w = 0.0f;
            float h = 0.0f;
            if (subEntityTextureSize(mTextSubEntity, w, h)) result.scale = {k.x * h, k.y, k.z * w};
        }
    }
    mTextSubEntity->transform.set(result);
    return result;
}

} // namespace core
