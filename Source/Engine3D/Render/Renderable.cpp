#include "Engine3D/Render/Renderable.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Scene.h"

namespace engine3D {

using Matrix4f = math::Matrix4<float>;
using Vector3f = math::Vector3<float>;
using Box = math::AABB3<float>;

namespace {

constexpr std::uint32_t kObjectIdMask = 0xFFFFFF;
std::uint32_t sNextObjectId = 1;

std::uint32_t takeObjectId() {
    const std::uint32_t id = sNextObjectId;
    sNextObjectId = (sNextObjectId & kObjectIdMask) + 1;
    if (sNextObjectId > kObjectIdMask) sNextObjectId = 1; // 0 stays the clear colour
    return id;
}

// Interned keys: every distinct ordered list of lights gets its own number, never reused,
// so equal keys mean equal lists. Sums of addresses or of per-light numbers would collide
// ({1, 4} and {2, 3}; or an order swapped) and make the lit pass keep another renderable's
// lights. The tables grow with the distinct light sets in use (about one per room, as each
// room lights its own parts), so they are hashed: a lookup costs the same in a large house
// as in a small one.
std::size_t mixHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

struct LightListHash {
    std::size_t operator()(const std::vector<Light*>& lights) const {
        std::size_t seed = lights.size();
        for (const Light* light : lights) seed = mixHash(seed, std::hash<const Light*>{}(light));
        return seed;
    }
};

struct KeyPairHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& keys) const {
        return mixHash(std::hash<std::uint64_t>{}(keys.first), std::hash<std::uint64_t>{}(keys.second));
    }
};

std::uint64_t internLightList(const std::vector<Light*>& lights) {
    if (lights.empty()) return 0;
    static auto* keys = new std::unordered_map<std::vector<Light*>, std::uint64_t, LightListHash>();
    const auto [it, added] = keys->try_emplace(lights, keys->size() + 1);
    return it->second;
}

std::uint32_t internKeyPair(std::uint64_t lightsKey, std::uint64_t shadowLightsKey) {
    if (lightsKey == 0 && shadowLightsKey == 0) return 0;
    static auto* keys =
        new std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, std::uint32_t, KeyPairHash>();
    const auto [it, added] =
        keys->try_emplace({lightsKey, shadowLightsKey}, static_cast<std::uint32_t>(keys->size() + 1));
    return it->second;
}

// The smallest box holding the eight corners of `box` placed by `m` (with the division by
// w); an empty box stays empty.
Box transformBox(const Box& box, const Matrix4f& m) {
    if (box.isEmpty()) return box;
    // A placement without projection (w stays 1) and a finite box: each coordinate of a
    // corner is a sum of one term per axis, so its smallest and largest values over the eight
    // corners take each term at its own extreme. The sums run in the order of the matrix
    // product, and a rounded sum grows with its terms: the box is the corners' box exactly.
    if (m.m[3] == 0.0f && m.m[7] == 0.0f && m.m[11] == 0.0f && m.m[15] == 1.0f && std::isfinite(box.min.x) &&
        std::isfinite(box.min.y) && std::isfinite(box.min.z) && std::isfinite(box.max.x) &&
        std::isfinite(box.max.y) && std::isfinite(box.max.z)) {
        float lo[3];
        float hi[3];
        for (int r = 0; r < 3; ++r) {
            const float x0 = m.m[r] * box.min.x, x1 = m.m[r] * box.max.x;
            const float y0 = m.m[4 + r] * box.min.y, y1 = m.m[4 + r] * box.max.y;
            const float z0 = m.m[8 + r] * box.min.z, z1 = m.m[8 + r] * box.max.z;
            lo[r] = std::min(x0, x1) + std::min(y0, y1) + std::min(z0, z1) + m.m[12 + r];
            hi[r] = std::max(x0, x1) + std::max(y0, y1) + std::max(z0, z1) + m.m[12 + r];
        }
        return Box{{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
    }
    Box out;
    for (int i = 0; i < 8; ++i) {
        const Vector3f c = box.corner(i);
        const math::Vector4<float> p = m * math::Vector4<float>{c.x, c.y, c.z, 1.0f};
        out.extend({p.x / p.w, p.y / p.w, p.z / p.w});
    }
    return out;
}

// The inverse-transpose of the upper 3×3 of m, in a 4×4 with (0, 0, 0, 1) around it; zero
// upper 3×3 when singular.
Matrix4f normalMatrixOf(const Matrix4f& m) {
    const auto a = [&m](int r, int c) { return m.at(r, c); };
    float adj[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cofactor of (c, r) gives the adjugate entry (r, c).
            const int r0 = (c + 1) % 3, r1 = (c + 2) % 3;
            const int c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            adj[r][c] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    }
    const float det = a(0, 0) * adj[0][0] + a(0, 1) * adj[1][0] + a(0, 2) * adj[2][0];
    Matrix4f n = Matrix4f::zero();
    n.at(3, 3) = 1.0f;
    if (std::fabs(det) > 0.0f)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) n.at(r, c) = adj[c][r] / det; // transpose of the inverse
    return n;
}

// The names of renderables, one shared copy each. Renderables are many and their names few
// (the fixed names of the entities' parts, the part names of the models in use), so each
// renderable keeps a pointer here instead of a string of its own. The table only grows,
// by the distinct names ever given; its entries never move (a node-based map).
const std::optional<std::string>* internName(const std::string& name) {
    static const std::optional<std::string> kNoName;
    if (name.empty()) return &kNoName;
    static auto* names = new std::unordered_map<std::string, std::optional<std::string>>();
    const auto it = names->find(name);
    if (it != names->end()) return &it->second;
    return &names->try_emplace(name, name).first->second;
}

const std::vector<Light*> kNoLights;

template <typename T> void eraseKeepingOrder(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

void Renderable::setNextObjectId(std::uint32_t id) {
    sNextObjectId = (id & kObjectIdMask) == 0 ? 1 : (id & kObjectIdMask);
}

Renderable::Renderable(const std::string& name) : mObjectId(takeObjectId()), mName(internName(name)) {
    if (RenderEngine* engine = RenderEngine::getInstance()) engine->registerRenderable(this);
}

Renderable::~Renderable() {
    if (mScene != nullptr && isEnabled()) mScene->removeRenderable(this, mRenderLayerWord);
    mScene = nullptr;
    mMaterial.reset();
    setVertexData(nullptr, false);
    if (RenderEngine* engine = RenderEngine::getInstance()) engine->unregisterRenderable(this);
    for (Light* light : getShadowLights()) {
        light->linkedRenderables.remove(this);
        light->shadowCasters.remove(this);
    }
    mDynamicStorage.reset();
}

// ---- Scene and layers ----

void Renderable::setScene(Scene* scene) {
    if (scene == mScene) return;
    if (mScene != nullptr && isEnabled()) mScene->removeRenderable(this, mRenderLayerWord);
    mScene = scene;
    if (mScene != nullptr && isEnabled()) mScene->addRenderable(this, mRenderLayerWord);
}

void Renderable::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    if (enabled)
        mRenderLayerWord |= kEnabledBit;
    else
        mRenderLayerWord &= kLayerBits;
    if (mScene == nullptr) return;
    if (enabled)
        mScene->addRenderable(this, mRenderLayerWord);
    else
        mScene->removeRenderable(this, mRenderLayerWord);
}

void Renderable::setRenderLayers(std::uint16_t mask) {
    mask &= kLayerBits;
    if (!isEnabled()) {
        mRenderLayerWord = mask;
        return;
    }
    const std::uint16_t oldWord = mRenderLayerWord;
    mRenderLayerWord = mask | kEnabledBit;
    if (mScene == nullptr) return;
    const int layers = mScene->getLayerCount();
    for (int i = 0; i < layers; ++i) {
        const std::uint16_t m = mScene->getLayerMask(i);
        const bool was = (oldWord & m & kLayerBits) != 0;
        const bool now = (mRenderLayerWord & m & kLayerBits) != 0;
        if (now && !was)
            mScene->addRenderable(this, m | kEnabledBit);
        else if (was && !now)
            mScene->removeRenderable(this, m | kEnabledBit);
    }
}

// ---- Geometry, material, placement ----

void Renderable::setMaterial(const std::shared_ptr<Material>& material) {
    if (material == mMaterial) return;
    mMaterial = material;
}

void Renderable::setVertexData(VertexData* vertexData, bool owns) {
    if (vertexData == mVertexData) return;
    if (mVertexData != nullptr) {
        mVertexData->removeUser(this);
        if (mOwnsVertexData) delete mVertexData;
    }
    mVertexData = vertexData;
    mOwnsVertexData = owns;
    if (mVertexData != nullptr) {
        mVertexData->addUser(this);
        const Box& box = mVertexData->getAABB();
        mBoundingBox = transformBox(box, mModelMatrix);
        setAABB(box);
    } else {
        mBoundingBox = Box{};
    }
}

void Renderable::updateBoundingBox() {
    if (mVertexData == nullptr) {
        mBoundingBox = Box{};
        return;
    }
    const Box& box = mVertexData->getAABB();
    mBoundingBox = transformBox(box, mModelMatrix);
    setAABB(box);
}

void Renderable::setModelMatrix(const Matrix4f& matrix) {
    mModelMatrix = matrix;
    if (mVertexData == nullptr) return; // owners set vertex data first; nothing to place
    mBoundingBox = transformBox(mVertexData->getAABB(), matrix);
}

Matrix4f Renderable::getNormalMatrix() const {
    if (mVertexData == nullptr || !mVertexData->getLayout().hasAttribute(eVertexAttributeNormal))
        return Matrix4f::identity();
    return normalMatrixOf(mModelMatrix);
}

Vector3f Renderable::getObjectIdColor() const {
    return {static_cast<float>((mObjectId >> 16) & 0xFF) / 256.0f,
            static_cast<float>((mObjectId >> 8) & 0xFF) / 256.0f,
            static_cast<float>(mObjectId & 0xFF) / 256.0f};
}

std::uint32_t Renderable::transformDirtyBinding() {
    const Transform world = worldTransform.get();
    const Vector3f& s = world.scale;
    const int negatives = (s.x < 0) + (s.y < 0) + (s.z < 0);
    mMirrored = negatives % 2 == 1;
    cullFace = mMirrored ? GL_FRONT : GL_BACK;
    setModelMatrix(Matrix4f::makeTransform(world.position, world.scale, world.orientation));
    return transformDirty.nextCount();
}

// ---- Lights ----

Renderable::LightLists& Renderable::lightLists() {
    if (!mLightLists) mLightLists = std::make_unique<LightLists>();
    return *mLightLists;
}

const std::vector<Light*>& Renderable::getLights() const {
    return mLightLists ? mLightLists->lights : kNoLights;
}

const std::vector<Light*>& Renderable::getShadowLights() const {
    return mLightLists ? mLightLists->shadowLights : kNoLights;
}

void Renderable::refreshKeys() {
    mLightsKey = internLightList(getLights());
    mShadowLightsKey = internLightList(getShadowLights());
    mCombinedKey = internKeyPair(mLightsKey, mShadowLightsKey);
}

std::uint32_t Renderable::getLightsKey() const {
    return mCombinedKey;
}

bool Renderable::hasSameLights(const Renderable& other) const {
    return mLightsKey == other.mLightsKey && mShadowLightsKey == other.mShadowLightsKey;
}

void Renderable::setShadowMapCountOfMaterial() {
    if (mMaterial) mMaterial->setShadowMapCount(static_cast<int32_t>(getShadowLights().size()));
}

void Renderable::setPointLightCountOfMaterial() {
    if (mMaterial) mMaterial->setPointLightCount(static_cast<int32_t>(getLights().size()));
}

void Renderable::addShadowLight(Light* light) {
    std::vector<Light*>& shadowLights = lightLists().shadowLights;
    if (std::find(shadowLights.begin(), shadowLights.end(), light) != shadowLights.end()) return;
    shadowLights.push_back(light);
    refreshKeys();
    if (isShadowCaster())
        light->shadowCasters.append(this, 4);
    else
        light->linkedRenderables.append(this, 4);
    setShadowMapCountOfMaterial();
}

void Renderable::removeShadowLight(Light* light) {
    const std::vector<Light*>& shadowLights = getShadowLights();
    if (std::find(shadowLights.begin(), shadowLights.end(), light) != shadowLights.end()) {
        light->linkedRenderables.remove(this);
        light->shadowCasters.remove(this);
        eraseKeepingOrder(mLightLists->shadowLights, light);
        refreshKeys();
    }
    setShadowMapCountOfMaterial();
}

void Renderable::addLight(Light* light) {
    lightLists().lights.push_back(light);
    refreshKeys();
    setPointLightCountOfMaterial();
}

void Renderable::removeLight(Light* light) {
    if (mLightLists) eraseKeepingOrder(mLightLists->lights, light);
    refreshKeys();
    setPointLightCountOfMaterial();
}

void Renderable::clearLights() {
    if (mLightLists) {
        for (Light* light : mLightLists->shadowLights) {
            light->linkedRenderables.remove(this);
            light->shadowCasters.remove(this);
        }
        mLightLists->shadowLights.clear();
        mLightLists->lights.clear();
    }
    refreshKeys();
}

bool Renderable::isShadowCaster() const {
    return mDynamicStorage && mMaterial && !mMaterial->isTransparent();
}

void Renderable::updateShadowCasterLists(bool wasShadowCaster) {
    const bool now = isShadowCaster();
    if (now == wasShadowCaster) return;
    for (Light* light : getShadowLights()) {
        PointerArray<Renderable>& from = now ? light->linkedRenderables : light->shadowCasters;
        PointerArray<Renderable>& to = now ? light->shadowCasters : light->linkedRenderables;
        from.remove(this);
        to.append(this, 4);
    }
}

void Renderable::copyRenderState(const Renderable& other) {
    if (mMaterial && other.mMaterial) mMaterial->copyUniforms(*other.mMaterial);
    // A copy (the scene's batch renderable) stands for renderables that are already the
    // casters or linked renderables of their shadow lights: in those lists itself it would
    // be drawn a second time by the shadow pass. It takes their shadow lights' key, which
    // batching compares, but not the lights, so it never holds a light it is not registered
    // with (one destroyed later could not release it). It leaves the lists it was in.
    if (mLightLists) {
        for (Light* light : mLightLists->shadowLights) {
            light->linkedRenderables.remove(this);
            light->shadowCasters.remove(this);
        }
        mLightLists->shadowLights.clear();
    }
    if (mLightLists || !other.getLights().empty()) lightLists().lights = other.getLights();
    mLightsKey = other.mLightsKey;
    mShadowLightsKey = other.mShadowLightsKey;
    mCombinedKey = other.mCombinedKey;
    auxiliaryFlag = other.auxiliaryFlag;
    sortOrder = other.sortOrder;
    cullFaceEnabled = other.cullFaceEnabled;
    shadowCullFaceEnabled = other.shadowCullFaceEnabled;
    cullFace = other.cullFace;
}

void Renderable::updateSortDistance(const Vector3f& eye) {
    const Vector3f centre = (mBoundingBox.min + mBoundingBox.max) * 0.5f;
    const Vector3f d = centre - eye;
    sortDistance = d.dot(d);
}

void Renderable::updateSortDistanceZ(const Vector3f& eye) {
    const float dz = (mBoundingBox.min.z + mBoundingBox.max.z) * 0.5f - eye.z;
    sortDistance = dz * dz;
}

DynamicStorage* Renderable::createDynamicStorage() {
    mDynamicStorage = std::make_unique<DynamicStorage>();
    return mDynamicStorage.get();
}

void Renderable::setOwner(const TypedPointer& owner) {
    if (owner.pointer == mOwner.pointer) return;
    mOwner = owner;
}

} // namespace engine3D
