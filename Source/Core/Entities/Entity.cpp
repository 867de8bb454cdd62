/*
 * Keeps an entity's named parts and passes visibility, lights, material parameters and box updates
 * on to them in a loop over the part map. Making or deleting parts bumps a revision counter that
 * the placement binding reads, so the next per-frame update visits the changed set of renderables.
 * Selection and drop-target state live in one reactive bit set, changed through a single setter.
 * The scene manager hears of attachment and dropped materials only while one is registered.
 */
#include "Core/Entities/Entity.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Core/Entities/EntityScene.h"
#include "Core/Entities/SubEntity.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Assert.h"

namespace core {

namespace {

// The name under which a dropped material is remembered: its diffuse texture's name when
// it has one, else its own; the part after the last "/", cut before the first image
// extension found (tested in a fixed order, so "tile.jpg.png" gives "tile").
std::string recentMaterialName(const engine3D::Material& material) {
    std::string name = material.hasTexture(0) ? material.getTexture(0)->getPath() : material.getName();
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    static constexpr std::array<std::string_view, 4> kExtensions = {".webp", ".jpg", ".jpeg", ".png"};
    // The loop goes on after a hit, so stacked extensions fall one after the other: "a.png.webp"
    // becomes "a.png" at the first test and "a" at the last.
    for (const std::string_view extension : kExtensions) {
        const std::size_t at = name.find(extension);
        if (at != std::string::npos) name.resize(at);
    }
    return name;
}

} // namespace

Entity::Entity(std::uint32_t kindBits) : kind(kindBits) {}

Entity::~Entity() {
    // Runs while this class's members still exist, since partsChanged writes mPartsRevision. The
    // derived classes are already gone, so a virtual call on the entity from a part's destructor
    // reaches the version of this class.
    destroySubEntities();
}

// ---- Hooks ----

void Entity::onAttached() {
    if (EntityScene* scene = EntityScene::getInstance()) scene->entityAttached(this);
}

void Entity::onDetached() {
    if (EntityScene* scene = EntityScene::getInstance()) scene->entityDetached(this);
}

void Entity::setVisible(bool visible) {
    for (const auto& entry : mSubEntities) entry.second->setVisible(visible);
}

bool Entity::isVisible() {
    // Stops at the first visible part, so the parts after it in name order are not read.
    for (const auto& entry : mSubEntities)
        if (entry.second->isVisible()) return true;
    return false;
}

bool Entity::isVisibleNoBinding() {
    for (const auto& entry : mSubEntities)
        if ((entry.second->flags.mutableValue() & SubEntity::ePropertyVisible) != 0) return true;
    return false;
}

// Reaches the parts that exist now. The entity keeps no list of lights, and createSubEntity hands
// none to a part made later.
void Entity::addLight(engine3D::Light* light) {
    for (const auto& entry : mSubEntities) entry.second->addLight(light);
}

void Entity::removeLight(engine3D::Light* light) {
    for (const auto& entry : mSubEntities) entry.second->removeLight(light);
}

void Entity::addLightLink(engine3D::Light* light) {
    for (const auto& entry : mSubEntities) entry.second->addLightLink(light);
}

void Entity::removeLightLink(engine3D::Light* light) {
    for (const auto& entry : mSubEntities) entry.second->removeLightLink(light);
}

void Entity::clearLights() {
    for (const auto& entry : mSubEntities) entry.second->clearLights();
}

bool Entity::acceptsDrop(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {
    return true;
}

bool Entity::isSelected() {
    return (state.get() & eStateSelected) != 0;
}

void Entity::pressed(SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) {}

bool Entity::released(SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) {
    return false;
}

bool Entity::moved(SubEntity*, const math::Vector3<float>&, const math::Vector2<float>&) {
    return false;
}

bool Entity::dragEntered(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {
    return true;
}

void Entity::dragExited(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {}

void Entity::dropped(SubEntity*, const math::Vector3<float>&, const MaterialPtr& material, bool) {
    if (!material) return;
    if (EntityScene* scene = EntityScene::getInstance())
        scene->addRecentMaterial(recentMaterialName(*material));
}

void Entity::dragMoved(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {}

bool Entity::subEntityTextureSize(SubEntity* subEntity, float& width, float& height) {
    // Holding the shared pointer here keeps the material alive while its texture is read. A null
    // part takes the same path as a part without material.
    const MaterialPtr material = subEntity != nullptr ? subEntity->material() : nullptr;
    if (material && material->hasTexture(0)) {
        const auto& texture = material->getTexture(0);
        width = static_cast<float>(texture->getWidth());
        height = static_cast<float>(texture->getHeight());
        return true;
    }
    width = -1.0f;
    height = -1.0f;
    return false;
}

void Entity::updateApplicationEditionModeState(EEditionModeState, float, float) {
    // The value is dropped on purpose: reading the property is what runs the binding when
    // something it depends on has changed.
    renderablesDirty.get();
}

std::uint32_t Entity::renderablesDirtyBinding() {
    // Read first so that the binding depends on the set of parts, even when there are none yet.
    // Without it, a part added later would not make the binding run again.
    mPartsRevision.get();
    for (const auto& entry : mSubEntities)
        for (engine3D::Renderable* r : entry.second->renderables())
            if (r != nullptr) r->transformDirty.get();
    return renderablesDirty.nextCount();
}

// ---- Sub-entities ----

SubEntity* Entity::createSubEntity(const std::string& name) {
    const auto it = mSubEntities.find(name);
    // Checked before the new part is allocated, as the map holds one part per name.
    VMR_ASSERT(it == mSubEntities.end(), it->second, "Entity::createSubEntity: a second part named \"%s\"",
               name.c_str());
    auto* subEntity = new SubEntity(name, this);
    mSubEntities.insert(name, subEntity);
    partsChanged();
    return subEntity;
}

void Entity::destroySubEntity(SubEntity* subEntity) {
    const auto it = mSubEntities.find(subEntity->name());
    // The pointer is compared as well as the name, because another entity may own a part with the
    // same name.
    VMR_ASSERT_VOID(it != mSubEntities.end() && it->second == subEntity,
                    "Entity::destroySubEntity: \"%s\" is not a part of this entity",
                    subEntity->name().c_str());
    // Hidden and released while still in the map, then erased, then deleted. The iterator found
    // above is used by the erase, so neither call may add or remove parts of this entity.
    subEntity->setVisible(false);
    subEntity->releaseOwner();
    mSubEntities.erase(it);
    delete subEntity;
    partsChanged();
}

void Entity::destroySubEntities() {
    // Each part leaves the map before it goes, so nothing reached from its destructor finds
    // it there.
    while (!mSubEntities.empty()) {
        // The first entry is looked up afresh each round, so no iterator is held across a delete.
        // The pointer is copied out before the erase makes the entry invalid.
        const auto first = mSubEntities.begin();
        SubEntity* subEntity = first->second;
        mSubEntities.erase(first);
        delete subEntity;
    }
    partsChanged();
}

bool Entity::hasSubEntity(const SubEntity* subEntity) const {
    // Compares addresses without reading through the argument, unlike destroySubEntity, which asks
    // it for its name.
    return std::any_of(mSubEntities.begin(), mSubEntities.end(),
                       [subEntity](const auto& entry) { return entry.second == subEntity; });
}

std::vector<SubEntity*> Entity::visibleSubEntities() {
    std::vector<SubEntity*> visible;
    for (const auto& entry : mSubEntities)
        if (entry.second->isVisible()) visible.push_back(entry.second);
    return visible;
}

// ---- Flags and state ----

void Entity::setSelectable(bool selectable) {
    mFlags = selectable ? (mFlags | kSelectable) : (mFlags & ~kSelectable);
}

void Entity::setDraggable(bool draggable) {
    mFlags = draggable ? (mFlags | kDraggable) : (mFlags & ~kDraggable);
}

void Entity::setState(std::uint32_t bits, bool on) {
    const std::uint32_t current = state.mutableValue();
    // The other bits are kept: with state 0x5 (selected and drop target), clearing 0x1 leaves 0x4.
    state.set(on ? (current | bits) : (current & ~bits));
}

void Entity::setSelected(bool selected) {
    // Blocks unselecting too: an entity made unselectable while selected keeps its bit, so
    // unselect it before calling setSelectable(false).
    if (!isSelectable()) return;
    // Set before the hooks run, so that an override of onSelected or onUnselected already reads
    // the new state.
    setState(eStateSelected, selected);
    if (selected)
        onSelected();
    else
        onUnselected();
}

// ---- Box ----

void Entity::updateAABB() {
    // Rebuilt from a fresh box each time rather than grown from the stored one, so it can shrink
    // when a part does.
    math::AABB3<float> box;
    for (const auto& entry : mSubEntities) {
        entry.second->updateAABB();
        box.merge(entry.second->box());
    }
    setAABB(box);
}

math::AABB3<float> Entity::sceneNodeAABB() {
    engine3D::SceneNode* node = sceneNode.get();
    return node != nullptr ? node->aabb.get() : math::AABB3<float>{};
}

// ---- Forwarded ----

void Entity::setShadowIntensityFactor(float factor) {
    for (const auto& entry : mSubEntities) entry.second->setShadowIntensityFactor(factor);
}

void Entity::setAmbientRatio(float ratio) {
    for (const auto& entry : mSubEntities) entry.second->setAmbientRatio(ratio);
}

void Entity::setSunLightAmbientRatio(float ratio) {
    for (const auto& entry : mSubEntities) entry.second->setSunLightAmbientRatio(ratio);
}

void Entity::setAuxiliaryRenderFlag(bool on) {
    for (const auto& entry : mSubEntities) entry.second->setAuxiliaryRenderFlag(on);
}

} // namespace core
