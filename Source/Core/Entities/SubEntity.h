#pragma once
// One named visual part of an entity (a wall side, a room floor, a model part, a grip
// handle): it owns the part's renderables, holds the one material they all share, the two
// lists of lights they receive and a flag set (EProperty) saying whether the part is
// visible and pickable. Everything an entity does to its look goes through its parts,
// which push visibility, pickability, lights and material values down to each renderable;
// each renderable points back to its part (its sub-entity and pick owner), so that a pick
// finds the part and, through it, the entity.
//
// Lights: `addLight` lights are the renderables' shadow lights (each held once);
// `addLightLink` lights are the point lights that light them (no duplicate check).
//
// Every setter compares with what it holds first and does nothing when unchanged, so that
// bindings may call them every frame without dirtying the material.
//
// Created only by Entity::createSubEntity and deleted by its entity; deleting it deletes
// its renderables. The material lives on while others still share it. Main thread only.
//
// Memory: a house has tens of thousands of parts and a change of mode visits them all, so
// what such a visit reads (owner, renderables, material, flags, lights, box) comes first,
// and the name is shared with every part of the same name (see SubEntity.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/SceneGraph/ISubEntity.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace engine3D {
class Light;
class Material;
class Renderable;
class VertexData;
} // namespace engine3D

namespace core {

class Entity;

class SubEntity : public engine3D::ISubEntity, public utilities::PropertyOwner {
public:
    // The bits of `flags`.
    enum EProperty : std::uint32_t {
        // Drives the renderables' enabled state.
        ePropertyVisible = 0x1,
        // Faces lit from outside; set with ePropertySceneAmbient.
        ePropertyOutdoorMark = 0x2,
        // The material takes the scene's ambient colour.
        ePropertySceneAmbient = 0x4,
        // Stored only; callers set it together with setPickable.
        ePropertyPickMark = 0x8,
        // Drives the renderables' pickable flag.
        ePropertyPickable = 0x40,
        // Copied to the renderables' auxiliary flag.
        ePropertyAuxiliaryRenderFlag = 0x80,
    };

    using MaterialPtr = std::shared_ptr<engine3D::Material>;

    // Visible; a new material named `name` with the automatic program's selection mask.
    SubEntity(const std::string& name, Entity* owner);
    // Lets go of every renderable and deletes it, in index order.
    virtual ~SubEntity();
    SubEntity(const SubEntity&) = delete;
    SubEntity& operator=(const SubEntity&) = delete;

    // ---- engine3D::ISubEntity ----
    engine3D::MovableObject* getEntity() const override;
    const math::Transform3<float>& readTransform() override { return transform.get(); }

    const std::string& name() const { return *mName; }
    // Null once the owner has let it go.
    Entity* owner() const { return mOwner; }

    // ---- Renderables ----
    // The renderable at `index`; null out of range or where none was set.
    engine3D::Renderable* renderable(std::size_t index) const;
    const std::vector<engine3D::Renderable*>& renderables() const { return mRenderables; }
    // The vertex data of the renderable at `index`, which must hold one.
    engine3D::VertexData* vertexData(std::size_t index) const;
    // Takes `r` and stores it at `index` (growing the list with nulls), giving it this part's
    // material, flags, owner references and lights; then the owner's box is recomputed. A
    // renderable already at `index` is left as it is: callers remove it first.
    void setRenderable(std::size_t index, std::unique_ptr<engine3D::Renderable> r);
    // setRenderable after the last index.
    void addRenderable(std::unique_ptr<engine3D::Renderable> r);
    // After the renderable at `index` got new geometry: the owner's box is recomputed.
    void renderableChanged(std::size_t index);
    // Takes the linked lights off `r`, clears its sub-entity and drops its first entry; the
    // renderable is handed back to the caller (null when the part did not hold it).
    std::unique_ptr<engine3D::Renderable> removeRenderable(engine3D::Renderable* r);
    // Removes and deletes the renderables, the last one first.
    void destroyRenderables();

    // ---- Flags ----
    // The first renderable's enabled state (when there is one) and the visible bit; the
    // others take the bit when they are next set.
    void setVisible(bool visible);
    // The pickable bit, then every renderable's pickable flag and owner.
    void setPickable(bool pickable);
    void setAuxiliaryRenderFlag(bool on);
    // Each re-applies the material when the bit changes.
    void setOutdoorMark(bool on);
    void setSceneAmbient(bool on);
    void setPickMark(bool on);
    // Sets or clears `bits`; listeners hear only of a change.
    void setProperty(std::uint32_t bits, bool on);
    bool isVisible() { return (flags.get() & ePropertyVisible) != 0; }

    // ---- Material ----
    MaterialPtr material() const { return mMaterial; }
    const MaterialPtr& alternateMaterial() const { return mAlternateMaterial; }
    // Copies `source` into the alternate material (made on first use); null drops it.
    void setAlternateMaterial(const MaterialPtr& source);
    // Each stores the value and hands it to the material when it differs.
    void setOpacity(float opacity);
    void setShadowIntensityFactor(float factor);
    void setAmbientRatio(float ratio);
    void setSunLightAmbientRatio(float ratio);
    void setShadowCosTheta(float cosTheta);
    // Sends the scene-ambient flag, opacity, ambient colour, shadow-intensity factor,
    // ambient ratio and both light counts to the material.
    void applyMaterial();
    float opacity() const { return mOpacity; }
    float shadowIntensityFactor() const { return mShadowIntensityFactor; }
    float ambientRatio() const { return mAmbientRatio; }
    float sunLightAmbientRatio() const { return mSunLightAmbientRatio; }
    float shadowCosTheta() const { return mShadowCosTheta; }
    // The same for every part: white, alpha 0.
    const std::array<float, 4>& ambientColor() const { return kAmbientColor; }

    // ---- Lights ----
    // Shadow lights: a light the part already holds is ignored.
    void addLight(engine3D::Light* light);
    void removeLight(engine3D::Light* light);
    // Point lights, appended without a duplicate check.
    void addLightLink(engine3D::Light* light);
    void removeLightLink(engine3D::Light* light);
    // Empties both lists here and on every renderable; the material's counts go to 0.
    void clearLights();
    const std::vector<engine3D::Light*>& lights() const { return mLights; }
    const std::vector<engine3D::Light*>& lightLinks() const { return mLightLinks; }

    // ---- Box ----
    // Recomputes `box` as the union of the renderables' local boxes as they are now (read
    // with dependency recording): it follows a renderable that shrinks or goes.
    void updateAABB();
    const math::AABB3<float>& box() const { return mBox; }

    // Makes this part the renderable's owner reference (with its dynamic type, for picking).
    void setPickOwner(engine3D::Renderable* r);

private:
    friend class Entity;
    // For the owner when it lets the part go.
    void releaseOwner() { mOwner = nullptr; }

    static constexpr std::array<float, 4> kAmbientColor{1.0f, 1.0f, 1.0f, 0.0f};

    Entity* mOwner;
    // Owned: taken as unique_ptr, deleted by the destructor and destroyRenderables. Held as
    // plain pointers so that renderables() hands the list out as it is.
    std::vector<engine3D::Renderable*> mRenderables;
    MaterialPtr mMaterial;

public:
    // EProperty bits; visible at construction.
    utilities::BasicProperty<std::uint32_t, SubEntity, &SubEntity::emptySlot> flags{this, ePropertyVisible};

private:
    std::vector<engine3D::Light*> mLights;
    std::vector<engine3D::Light*> mLightLinks;
    math::AABB3<float> mBox;
    // The material's own defaults, so a fresh part leaves its material as it is.
    float mOpacity = 1.0f;
    float mShadowIntensityFactor = 1.0f;
    float mAmbientRatio = 0.3f;
    float mSunLightAmbientRatio = 0.8f;
    float mShadowCosTheta = -0.35f;

public:
    // The part's placement relative to its entity's node; identity unless an owner moves it.
    utilities::BasicProperty<math::Transform3<float>, SubEntity, &SubEntity::emptySlot> transform{
        this, math::Transform3<float>{}};

private:
    const std::string* mName;
    MaterialPtr mAlternateMaterial;
};

} // namespace core
