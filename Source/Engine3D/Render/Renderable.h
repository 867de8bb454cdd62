#pragma once
// A drawable movable object: one vertex data drawn with one material at the world placement
// it inherits as a movable object. It knows the scene it is registered in and the render
// layers it wants to be drawn in, keeps the model and normal matrices and the world box,
// holds the lights that light it and the lights whose shadows fall on it, and carries the
// flags drawing and picking read (enabled, face culling, pickable, object-id colour, owner).
//
// Every renderable registers itself with the render engine when constructed and
// unregisters when destroyed. It owns its dynamic storage and, when told so, its vertex
// data; it shares its material and its name; it owns neither its scene, its lights nor its
// owner.
//
// Memory: a house holds tens of thousands of renderables, and a frame or a switch of mode
// walks them all, so the object is kept small and what every walk reads sits together at
// its start (placement, box, scene, material, keys, flags). What few walks read lives out
// of line: the name in a process-wide table of names (a model's parts and the entities'
// fixed part names repeat across the house), the two light lists in a block made when the
// first light comes. The normal matrix and the object-id colour are derived where used
// from the model matrix and the object id.
//
// Light sets: each distinct ordered list of lights gets its own key (interned), so equal
// keys mean equal lists and the lit pass may skip an upload on them. Object-id colours come
// from a 24-bit counter that starts at 1 (0 is the object-id image's clear colour).
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <GLES3/gl3.h>

#include "Engine3D/SceneGraph/MovableObject.h"
#include "Math/AABB3.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Utilities/Property.h"

namespace engine3D {

class DynamicStorage;
class Light;
class Material;
class Scene;
class VertexData;

class Renderable : public MovableObject {
public:
    // A pointer with its dynamic type, so a filter can tell a sub-entity from other owners.
    struct TypedPointer {
        const void* pointer = nullptr;
        const std::type_info* type = &typeid(void);
        template <typename T> T* as() const {
            return *type == typeid(T) ? static_cast<T*>(const_cast<void*>(pointer)) : nullptr;
        }
    };

    static constexpr std::uint16_t kEnabledBit = 0x8000;
    static constexpr std::uint16_t kLayerBits = 0x7FFF;

    explicit Renderable(const std::string& name = std::string());
    ~Renderable() override;

    // Empty for a renderable made without a name.
    const std::optional<std::string>& getName() const { return *mName; }

    // ---- Scene and layers ----
    void setScene(Scene* scene);
    Scene* getScene() const { return mScene; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return (mRenderLayerWord & kEnabledBit) != 0; }
    void setRenderLayers(std::uint16_t mask);
    std::uint16_t getRenderLayers() const { return mRenderLayerWord & kLayerBits; }
    // Layer mask with the enabled bit.
    std::uint16_t getRenderLayerWord() const { return mRenderLayerWord; }

    // ---- Geometry, material, placement ----
    void setMaterial(const std::shared_ptr<Material>& material);
    const std::shared_ptr<Material>& getMaterial() const { return mMaterial; }
    // Lets go of the current vertex data (deleting it when owned), then takes `vertexData`.
    void setVertexData(VertexData* vertexData, bool owns);
    VertexData* getVertexData() const { return mVertexData; }
    void updateBoundingBox();
    const math::AABB3<float>& getBoundingBox() const { return mBoundingBox; }
    // Sets the model matrix and, with vertex data, the world box.
    void setModelMatrix(const math::Matrix4<float>& matrix);
    const math::Matrix4<float>& getModelMatrix() const { return mModelMatrix; }
    // The inverse-transpose of the model matrix's upper 3×3 (zero for a singular matrix)
    // when the vertex layout has normals; the identity otherwise.
    math::Matrix4<float> getNormalMatrix() const;
    // Brings the matrices up to date with the world transform.
    void updateTransform() { transformDirty.get(); }
    bool isMirrored() const { return mMirrored; }

    // ---- Lights ----
    // Adds a shadow light once; registers with it as caster or linked renderable.
    void addShadowLight(Light* light);
    void removeShadowLight(Light* light);
    // Appends without a duplicate check.
    void addLight(Light* light);
    void removeLight(Light* light);
    // Leaves every light; the material's counts stay.
    void clearLights();
    const std::vector<Light*>& getLights() const;
    const std::vector<Light*>& getShadowLights() const;
    // Keys of the two lists: equal keys mean equal lists, 0 an empty list.
    std::uint64_t getLightListKey() const { return mLightsKey; }
    std::uint64_t getShadowLightListKey() const { return mShadowLightsKey; }
    // One key for both lists (the scene batches renderables with equal keys).
    std::uint32_t getLightsKey() const;
    // True when both renderables have the same lights and shadow lights, in order.
    bool hasSameLights(const Renderable& other) const;
    // After a change of material transparency or dynamic storage: moves this renderable to
    // the right list of each shadow light. `wasShadowCaster`: isShadowCaster() before it.
    void updateShadowCasterLists(bool wasShadowCaster);
    // Has a dynamic storage and an opaque material.
    bool isShadowCaster() const;

    // Copies the material uniforms, the lights, the key of the shadow lights, the flags and
    // the cull face of `other`; leaves every shadow light's lists (the copy is not drawn
    // into shadow maps as a caster or linked renderable) and keeps no shadow light.
    void copyRenderState(const Renderable& other);
    void updateSortDistance(const math::Vector3<float>& eye);
    void updateSortDistanceZ(const math::Vector3<float>& eye);

    DynamicStorage* createDynamicStorage();
    bool hasDynamicStorage() const { return mDynamicStorage != nullptr; }
    DynamicStorage* getDynamicStorage() const { return mDynamicStorage.get(); }

    // ---- Picking and owner ----
    void setPickable(bool pickable) { mPickable = pickable; }
    bool isPickable() const { return mPickable; }
    template <typename T> void setOwner(T* owner) { setOwner(TypedPointer{owner, &typeid(*owner)}); }
    void setOwner(const TypedPointer& owner);
    const TypedPointer& getOwner() const { return mOwner; }
    // The owner that picking reports: the same as getOwner.
    const TypedPointer& getPickOwner() const { return mOwner; }

    // The colour of the object-id pass: the 24-bit id as (r, g, b) / 256.
    math::Vector3<float> getObjectIdColor() const;
    std::uint32_t getObjectId() const { return mObjectId; }
    // The id the next renderable takes (1 to 0xFFFFFF; 0 is skipped); for tests.
    static void setNextObjectId(std::uint32_t id);

private:
    friend class RenderEngine;

    // The two light lists, made with the first light and kept once made (a part that
    // loses its lights on a change of mode usually gets them back on the next).
    struct LightLists {
        std::vector<Light*> lights;
        std::vector<Light*> shadowLights;
    };

    std::uint32_t transformDirtyBinding();
    LightLists& lightLists();
    void setShadowMapCountOfMaterial();
    void setPointLightCountOfMaterial();
    void refreshKeys();

    // Read by every placement update, batching and pass: first, together.
    math::Matrix4<float> mModelMatrix = math::Matrix4<float>::identity();
    math::AABB3<float> mBoundingBox;
    std::uint16_t mRenderLayerWord = kEnabledBit;
    bool mOwnsVertexData = false;
    bool mPickable = false;
    bool mMirrored = false;

public:
    // Read and written directly by the engine and the entities. Beside the enabled bit: a
    // switch of mode sets both on the renderables it shows or hides.
    bool auxiliaryFlag = false;

private:
    std::uint32_t mCombinedKey = 0;
    Scene* mScene = nullptr;
    std::shared_ptr<Material> mMaterial;
    VertexData* mVertexData = nullptr;
    std::unique_ptr<DynamicStorage> mDynamicStorage;
    std::uint64_t mLightsKey = 0;
    std::uint64_t mShadowLightsKey = 0;

public:
    // Read and written directly by the engine and the entities.
    std::uint32_t sortOrder = 0;
    float sortDistance = 0.0f;
    GLenum cullFace = GL_BACK;
    bool cullFaceEnabled = true;
    bool shadowCullFaceEnabled = true;

private:
    std::uint32_t mObjectId = 0;
    TypedPointer mOwner;
    std::unique_ptr<LightLists> mLightLists;
    // Shared with every renderable of the same name (see the table in Renderable.cpp).
    const std::optional<std::string>* mName;
    // The place in the engine's registry, which finds it there without a search.
    std::size_t mEngineSlot = static_cast<std::size_t>(-1);

public:
    // Changes on every re-evaluation; reading it brings the matrices, the world box, the
    // mirroring and the cull face up to date with the world transform.
    utilities::Property<std::uint32_t, Renderable, &Renderable::transformDirtyBinding, &Renderable::emptySlot>
        transformDirty{this};
};

} // namespace engine3D
