// Batching of the architecture scene: many small renderables with the same lights and
// uniforms are merged into one batch storage each frame and drawn through one batch
// renderable, so that a house of thousands of wall pieces costs a few draw calls. Also the
// shadow casters of each light and the upload of every batch.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"

namespace engine3D {

namespace {

using Group = PointerArray<Renderable>;

// Which renderables may share a batch.
enum class Policy {
    // Same lights and shadow lights in the same order, same material uniforms.
    eElements,
    // The same, drawn in the same primitive mode (dimension frames mix lines and triangles).
    eDimensionLines,
    // Depth only: every opaque caster of a light together.
    eShadowCasters,
};

Policy policyOf(int layer) {
    switch (layer) {
    case ArchitectureScene::eLayerCotationsFrames:
    case ArchitectureScene::eLayerCotations:
        return Policy::eDimensionLines;
    case ArchitectureScene::eLayerHidden:
        return Policy::eShadowCasters;
    default:
        return Policy::eElements;
    }
}

// The mode a batch is drawn in is that of the storages merged into it, so the dimension
// policy keys on the storage's mode.
GLenum modeOf(const Renderable& r) {
    return r.getDynamicStorage()->primitiveMode();
}

std::uint32_t groupHash(const Renderable& r, Material& material, Policy policy) {
    if (policy == Policy::eShadowCasters) {
        if (!material.isTransparent()) return 0;
        const auto address = reinterpret_cast<std::uintptr_t>(material.getDiffuseTexture().get());
        return static_cast<std::uint32_t>(address ^ (address >> 32));
    }
    std::uint32_t hash = r.getLightsKey() + material.getHash();
    if (policy == Policy::eDimensionLines) hash += static_cast<std::uint32_t>(modeOf(r));
    return hash;
}

bool sameGroup(const Renderable& a, const Renderable& b, Policy policy) {
    const Material& ma = *a.getMaterial();
    const Material& mb = *b.getMaterial();
    if (policy == Policy::eShadowCasters)
        return (!ma.isTransparent() && !mb.isTransparent()) ||
               ma.getDiffuseTexture() == mb.getDiffuseTexture();
    if (!a.hasSameLights(b) || !ma.hasSameUniforms(mb)) return false;
    return policy != Policy::eDimensionLines || modeOf(a) == modeOf(b);
}

// The grouping of one batching call: an open-addressing hash table over the groups, the
// groups in the order they were started (which fixes the batch order, so that a batch
// keeps its slot from frame to frame while the scene is unchanged), and a pool of empty
// group lists. Everything keeps its memory between calls: a steady frame allocates nothing.
class GroupTable {
public:
    GroupTable() = default;
    GroupTable(const GroupTable&) = delete;
    GroupTable& operator=(const GroupTable&) = delete;

    void add(Renderable* renderable, std::uint32_t hash, Policy policy) {
        if ((mGroups.size() + 1) * 2 > mSlots.size()) grow();
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = position(hash);; i = (i + 1) & mask) {
            Slot& slot = mSlots[i];
            if (slot.group == nullptr) {
                Group* group = takeList();
                group->append(renderable, 32);
                slot = {hash, group};
                mGroups.push_back(group);
                return;
            }
            if (slot.hash == hash && sameGroup(*(*slot.group)[0], *renderable, policy)) {
                slot.group->append(renderable, 32);
                return;
            }
        }
    }

    const std::vector<Group*>& groups() const { return mGroups; }

    // Returns every list to the pool, emptied, and empties the table.
    void clear() {
        for (Group* group : mGroups) {
            group->setCount(0);
            mFree.push_back(group);
        }
        mGroups.clear();
        std::fill(mSlots.begin(), mSlots.end(), Slot{});
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        Group* group = nullptr;
    };

    // Fibonacci hashing: the top bits of the product, so that keys differing only in their
    // high bits (texture addresses) spread too.
    std::size_t position(std::uint32_t hash) const {
        return static_cast<std::size_t>((hash * 0x9E3779B1u) >> (32 - mShift));
    }

    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(mSlots.size() * 2, 16));
        old.swap(mSlots);
        mShift = 0;
        while ((std::size_t{1} << mShift) < mSlots.size()) ++mShift;
        const std::size_t mask = mSlots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.group == nullptr) continue;
            std::size_t i = position(slot.hash);
            while (mSlots[i].group != nullptr) i = (i + 1) & mask;
            mSlots[i] = slot;
        }
    }

    Group* takeList() {
        if (mFree.empty()) {
            mOwned.push_back(std::make_unique<Group>());
            return mOwned.back().get();
        }
        Group* group = mFree.back();
        mFree.pop_back();
        return group;
    }

    std::vector<Slot> mSlots;
    int mShift = 0;
    std::vector<Group*> mGroups;
    std::vector<Group*> mFree;
    std::vector<std::unique_ptr<Group>> mOwned;
};

// One per thread: batching on two threads never shares a list.
GroupTable& groupTable() {
    thread_local GroupTable table;
    return table;
}

// Makes batch i ready for a group that starts with `first`: a kept pair is emptied and takes
// the group's state; a missing one is made. Grows the pools when a group needs more batches
// than there were groups.
void startBatch(PointerArray<DynamicStorage>& storages, PointerArray<Renderable>& renderables, std::size_t i,
                const Renderable& first) {
    if (storages.capacity() <= i || renderables.capacity() <= i) {
        storages.reserve(i + 1);
        renderables.reserve(i + 1);
    }
    DynamicStorage*& storage = storages.slot(i);
    Renderable*& batch = renderables.slot(i);
    const DynamicStorage& model = *first.getDynamicStorage();
    if (storage && batch && batch->getVertexData()) {
        storage->setVertexCount(0);
        // A vertex data keeps the mode it was made with: a batch that now holds another
        // mode (lines after triangles) needs a new one, or its lines would draw as triangles.
        if (batch->getVertexData()->getPrimitiveMode() != model.primitiveMode()) {
            storage->reset(model.primitiveMode(), 0, model.hasNormals(), model.hasTexCoords(),
                           model.hasTangents());
            batch->setVertexData(storage->createVertexData(true, true, true).release(), true);
        }
        batch->copyRenderState(first);
        return;
    }
    delete storage;
    delete batch;
    storage = new DynamicStorage();
    storage->reset(model.primitiveMode(), 0, model.hasNormals(), model.hasTexCoords(), model.hasTangents());
    batch = new Renderable();
    batch->setMaterial(std::make_shared<Material>());
    batch->setVertexData(storage->createVertexData(true, true, true).release(), true);
    batch->copyRenderState(first);
}

} // namespace

void ArchitectureScene::batchRenderQueue(int layer, Frustum& frustum, bool cull,
                                         const PointerArray<Renderable>& queue,
                                         PointerArray<Renderable>& visible,
                                         PointerArray<DynamicStorage>& storages,
                                         PointerArray<Renderable>& renderables) {
    const PointerArray<Renderable>* source = &queue;
    if (cull) {
        cullRenderQueue(frustum, queue, visible);
        source = &visible;
    }
    const Policy policy = policyOf(layer);
    GroupTable& table = groupTable();
    for (Renderable* renderable : *source) {
        const DynamicStorage* storage = renderable->getDynamicStorage();
        if (storage == nullptr || storage->vertexCount() == 0) continue;
        Material* material = renderable->getMaterial().get();
        if (material == nullptr) continue; // a batch is drawn with its first item's material
        // Blended geometry cannot share an opaque batch; the elements layer draws it with
        // layer 5's transparent items. Dimension lines are batched whatever their alpha.
        if (material->isTransparent() && policy != Policy::eDimensionLines) continue;
        table.add(renderable, groupHash(*renderable, *material, policy), policy);
    }

    // The dimensions change with every camera move, so their batches are made anew.
    if (layer == eLayerCotations) {
        deleteBatches(storages, renderables);
        storages.shrinkToFit();
        renderables.shrinkToFit();
    }
    storages.reserve(table.groups().size());
    renderables.reserve(table.groups().size());

    std::size_t batch = 0;
    for (const Group* group : table.groups()) {
        const Renderable& first = *(*group)[0];
        startBatch(storages, renderables, batch, first);
        for (const Renderable* renderable : *group) {
            const DynamicStorage& part = *renderable->getDynamicStorage();
            // A full batch: the group goes on in a further one. (Checked here rather than
            // left to append's refusal, which warns, as it would every frame.) A part larger
            // than any batch can hold is refused by append, logged and left out.
            const std::size_t held = storages.slot(batch)->vertexCount();
            if (held > 0 && held + part.vertexCount() > DynamicStorage::kMaxAppendedVertices)
                startBatch(storages, renderables, ++batch, first);
            storages.slot(batch)->append(part);
        }
        ++batch;
    }
    storages.setCount(batch);
    renderables.setCount(batch);
    table.clear();
}

void ArchitectureScene::deleteBatches(PointerArray<DynamicStorage>& storages,
                                      PointerArray<Renderable>& renderables) {
    for (std::uint64_t i = 0; i < storages.capacity(); ++i) {
        delete storages.slot(i);
        storages.slot(i) = nullptr;
    }
    for (std::uint64_t i = 0; i < renderables.capacity(); ++i) {
        delete renderables.slot(i);
        renderables.slot(i) = nullptr;
    }
    storages.setCount(0);
    renderables.setCount(0);
}

void ArchitectureScene::prepareShadowCasters(Light& light, bool shadows) {
    if (!shadows || !light.castShadows || !light.isEnabled() || light.shadowMap == nullptr) return;
    // The caster batches are pools like the scene's own.
    light.casterBatches.setKeepSpare(true);
    light.casterRenderables.setKeepSpare(true);
    if (&light == getActiveSunLight()) {
        // The sun's frustum covers the whole house: only what falls inside it is drawn.
        light.fitShadowFrustum();
        batchRenderQueue(eLayerHidden, light.frustum, true, light.shadowCasters, light.visibleRenderables,
                         light.casterBatches, light.casterRenderables);
        cullRenderQueue(light.frustum, light.linkedRenderables, light.visibleRenderables);
        sortQueue(light.visibleRenderables, SortOrder::eShadowCasters);
    } else {
        batchRenderQueue(eLayerHidden, light.frustum, false, light.shadowCasters, light.visibleRenderables,
                         light.casterBatches, light.casterRenderables);
        sortQueue(light.linkedRenderables, SortOrder::eShadowCasters);
    }
}

void ArchitectureScene::uploadBatches(const PointerArray<DynamicStorage>& storages,
                                      PointerArray<Renderable>& renderables) {
    const std::uint64_t count = std::min(storages.count(), renderables.count());
    for (std::uint64_t j = 0; j < count; ++j) {
        VertexData* vertexData = renderables[j]->getVertexData();
        if (vertexData) storages[j]->uploadTo(*vertexData);
    }
}

void ArchitectureScene::uploadAllBatches(bool shadows) {
    for (std::size_t layer = 0; layer < kLayerCount; ++layer)
        uploadBatches(mBatchStorages[layer], mBatchRenderables[layer]);
    if (!shadows) return;
    for (Light* light : LightRegistry::getInstance().getLights())
        if (light->castShadows && light->isEnabled() && light->shadowMap != nullptr)
            uploadBatches(light->casterBatches, light->casterRenderables);
}

} // namespace engine3D
