#include "Core/Entities/SubEntity.h"

#include <algorithm>
#include <unordered_set>

#include "Core/Entities/Entity.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Platform/Assert.h"

namespace core {

namespace {

// The names of parts, one shared copy each: parts are many and their names few (an
// entity's fixed part names, the part names of the models in use). The set only grows, by
// the distinct names ever given; its entries never move (a node-based set).
const std::string* internName(const std::string& name) {
    static auto* names = new std::unordered_set<std::string>();
    return &*names->insert(name).first;
}

// Whether `item` was found (and erased).
template <typename T> bool eraseFirst(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

} // namespace

SubEntity::SubEntity(const std::string& name, Entity* owner)
    : mOwner(owner), mMaterial(std::make_shared<engine3D::Material>()), mName(internName(name)) {
    mMaterial->setName(name);
    mMaterial->setShaderProgramAutoSelectionMask(engine3D::Material::kAuto3DMask);
}

SubEntity::~SubEntity() {
    // A renderable never names a dead part: each is let go before it is deleted.
    for (engine3D::Renderable* r : mRenderables) {
        if (r == nullptr) continue;
        r->setSubEntity(nullptr);
        delete r;
    }
    mRenderables.clear();
}

engine3D::MovableObject* SubEntity::getEntity() const {
    return mOwner;
}

// ---- Renderables ----

engine3D::Renderable* SubEntity::renderable(std::size_t index) const {
    return index < mRenderables.size() ? mRenderables[index] : nullptr;
}

engine3D::VertexData* SubEntity::vertexData(std::size_t index) const {
    engine3D::Renderable* r = renderable(index);
    VMR_ASSERT(r != nullptr, nullptr, "SubEntity::vertexData: \"%s\" has no renderable %zu", mName->c_str(),
               index);
    return r->getVertexData();
}

void SubEntity::setRenderable(std::size_t index, std::unique_ptr<engine3D::Renderable> owned) {
    if (mRenderables.size() <= index) mRenderables.resize(index + 1, nullptr);
    engine3D::Renderable* r = owned.release();
    mRenderables[index] = r;
    if (r == nullptr) {
        if (mOwner != nullptr) mOwner->partsChanged();
        return;
    }
    const std::uint32_t bits = flags.mutableValue();
    r->setMaterial(mMaterial);
    r->auxiliaryFlag = (bits & ePropertyAuxiliaryRenderFlag) != 0;
    r->setPickable((bits & ePropertyPickable) != 0);
    setPickOwner(r);
    r->setSubEntity(this);
    r->setEnabled((bits & ePropertyVisible) != 0);
    for (engine3D::Light* light : mLightLinks) r->addLight(light);
    for (engine3D::Light* light : mLights) r->addShadowLight(light);
    if (mOwner != nullptr) {
        mOwner->partsChanged();
        mOwner->updateAABB();
    }
}

void SubEntity::addRenderable(std::unique_ptr<engine3D::Renderable> r) {
    setRenderable(mRenderables.size(), std::move(r));
}

void SubEntity::renderableChanged(std::size_t) {
    if (mOwner != nullptr) mOwner->updateAABB();
}

std::unique_ptr<engine3D::Renderable> SubEntity::removeRenderable(engine3D::Renderable* r) {
    if (r == nullptr) return nullptr;
    for (engine3D::Light* light : mLightLinks) r->removeLight(light);
    r->setSubEntity(nullptr);
    const bool held = eraseFirst(mRenderables, r);
    if (mOwner != nullptr) mOwner->partsChanged();
    return std::unique_ptr<engine3D::Renderable>(held ? r : nullptr);
}

void SubEntity::destroyRenderables() {
    while (!mRenderables.empty()) {
        engine3D::Renderable* r = mRenderables.back();
        mRenderables.pop_back();
        if (r == nullptr) continue;
        for (engine3D::Light* light : mLightLinks) r->removeLight(light);
        r->setSubEntity(nullptr);
        delete r;
    }
    if (mOwner != nullptr) mOwner->partsChanged();
}

// ---- Flags ----

void SubEntity::setVisible(bool visible) {
    if (!mRenderables.empty() && mRenderables.front() != nullptr) mRenderables.front()->setEnabled(visible);
    setProperty(ePropertyVisible, visible);
}

void SubEntity::setPickable(bool pickable) {
    setProperty(ePropertyPickable, pickable);
    for (engine3D::Renderable* r : mRenderables) {
        if (r == nullptr) continue;
        r->setPickable(pickable);
        setPickOwner(r);
    }
}

void SubEntity::setAuxiliaryRenderFlag(bool on) {
    setProperty(ePropertyAuxiliaryRenderFlag, on);
    for (engine3D::Renderable* r : mRenderables)
        if (r != nullptr) r->auxiliaryFlag = on;
}

// The setters and applyMaterial read the flags as they stand (mutableValue, not get): called
// from a binding, a read would make that binding depend on every flag of the part (its
// visibility among them) and run again whenever the part is shown or hidden.
void SubEntity::setOutdoorMark(bool on) {
    if (((flags.mutableValue() & ePropertyOutdoorMark) != 0) == on) return;
    setProperty(ePropertyOutdoorMark, on);
    applyMaterial();
}

void SubEntity::setSceneAmbient(bool on) {
    if (((flags.mutableValue() & ePropertySceneAmbient) != 0) == on) return;
    setProperty(ePropertySceneAmbient, on);
    applyMaterial();
}

void SubEntity::setPickMark(bool on) {
    setProperty(ePropertyPickMark, on);
}

void SubEntity::setProperty(std::uint32_t bits, bool on) {
    const std::uint32_t current = flags.mutableValue();
    flags.set(on ? (current | bits) : (current & ~bits));
}

// ---- Material ----

void SubEntity::setAlternateMaterial(const MaterialPtr& source) {
    if (!source) {
        mAlternateMaterial.reset();
        return;
    }
    if (!mAlternateMaterial) mAlternateMaterial = std::make_shared<engine3D::Material>();
    mAlternateMaterial->copyFrom(*source);
}

void SubEntity::setOpacity(float opacity) {
    if (opacity == mOpacity) return;
    mOpacity = opacity;
    mMaterial->setOpacity(opacity);
}

void SubEntity::setShadowIntensityFactor(float factor) {
    if (factor == mShadowIntensityFactor) return;
    mShadowIntensityFactor = factor;
    mMaterial->setShadowIntensity(factor);
}

void SubEntity::setAmbientRatio(float ratio) {
    if (ratio == mAmbientRatio) return;
    mAmbientRatio = ratio;
    mMaterial->setAmbientRatio(ratio);
}

void SubEntity::setSunLightAmbientRatio(float ratio) {
    if (ratio == mSunLightAmbientRatio) return;
    mSunLightAmbientRatio = ratio;
    mMaterial->setSunLightAmbientRatio(ratio);
}

void SubEntity::setShadowCosTheta(float cosTheta) {
    if (cosTheta == mShadowCosTheta) return;
    mShadowCosTheta = cosTheta;
    mMaterial->setShadowCosTheta(cosTheta);
}

void SubEntity::applyMaterial() {
    // The sun-lit variant of the lighting program is the one that takes the scene's ambient
    // colour.
    mMaterial->setSunLightEnabled((flags.mutableValue() & ePropertySceneAmbient) != 0 ? 1 : 0);
    mMaterial->setOpacity(mOpacity);
    mMaterial->setAmbientColor({kAmbientColor[0], kAmbientColor[1], kAmbientColor[2]});
    mMaterial->setShadowIntensity(mShadowIntensityFactor);
    mMaterial->setAmbientRatio(mAmbientRatio);
    mMaterial->setPointLightCount(static_cast<std::int32_t>(mLightLinks.size()));
    mMaterial->setShadowMapCount(static_cast<std::int32_t>(mLights.size()));
}

// ---- Lights ----

void SubEntity::addLight(engine3D::Light* light) {
    // Held once, as each renderable holds it: a second entry would outlive the one removal
    // that takes the light off the renderables, and hand it to the next renderable set.
    if (std::find(mLights.begin(), mLights.end(), light) != mLights.end()) return;
    mLights.push_back(light);
    for (engine3D::Renderable* r : mRenderables)
        if (r != nullptr) r->addShadowLight(light);
}

void SubEntity::removeLight(engine3D::Light* light) {
    for (engine3D::Renderable* r : mRenderables)
        if (r != nullptr) r->removeShadowLight(light);
    eraseFirst(mLights, light);
}

void SubEntity::addLightLink(engine3D::Light* light) {
    mLightLinks.push_back(light);
    for (engine3D::Renderable* r : mRenderables)
        if (r != nullptr) r->addLight(light);
}

void SubEntity::removeLightLink(engine3D::Light* light) {
    for (engine3D::Renderable* r : mRenderables)
        if (r != nullptr) r->removeLight(light);
    eraseFirst(mLightLinks, light);
}

void SubEntity::clearLights() {
    for (engine3D::Renderable* r : mRenderables)
        if (r != nullptr) r->clearLights();
    mLights.clear();
    mLightLinks.clear();
    mMaterial->setShadowMapCount(0);
    mMaterial->setPointLightCount(0);
}

// ---- Box ----

void SubEntity::updateAABB() {
    // From the empty box each time: a running union would keep the extent of every
    // renderable ever shown, and a pooled entity rebound to a smaller element would keep
    // the largest box it ever had.
    mBox = math::AABB3<float>{};
    for (engine3D::Renderable* r : mRenderables)
        if (r != nullptr) mBox.merge(r->aabb.get());
}

void SubEntity::setPickOwner(engine3D::Renderable* r) {
    if (r->getOwner().pointer == this) return;
    r->setOwner(this);
}

} // namespace core
