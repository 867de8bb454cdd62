#include "Core/Entities/StoreyNode.h"

#include <algorithm>
#include <map>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNodeListener.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Entities/WallEntityFills.h"
#include "Core/Entities/WireEntity.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Assert.h"

namespace core {

namespace {

// An entity for `element`: the pool's last one, rebound by `rebind`, or a new one.
template <typename E, typename Bound, typename Rebind>
E* pooledOrNew(std::vector<E*>& pool, Bound* element, StoreyNode* node, Rebind rebind) {
    if (pool.empty()) return new E(element, node);
    E* entity = pool.back();
    pool.pop_back();
    rebind(*entity, element);
    return entity;
}

} // namespace

// The element entity's links to its storey node live here, beside the node.
ArchitectureSite* ElementEntity::architectureSite() const {
    return mStoreyNode != nullptr ? mStoreyNode->site() : nullptr;
}

bool ElementEntity::isEditable() const {
    return mStoreyNode != nullptr && mStoreyNode->isActive();
}

StoreyNode::StoreyNode(arch::Storey* storey, ArchitectureSite* site) : mSite(site), mStorey(storey) {
    mStorey->addListener(this);
}

StoreyNode::~StoreyNode() {
    // Let the storey finish rebuilding its walls while this node still hears of it: a wall
    // that a pending rebuild deletes must leave the pending list before entities are made.
    mStorey->walls();
    mStorey->removeListener(this);
    // Settle what the storey announced last, so that every entity is either registered or
    // pooled, then delete both kinds.
    wallEntities.get();
    for (WallEntity* entity : mWallEntityPool) delete entity;
    mWallEntityPool.clear();
    controlPointEntities.get();
    for (ControlPointEntity* entity : mControlPointEntityPool) delete entity;
    mControlPointEntityPool.clear();
    while (!mEntities.empty()) {
        ElementEntity* entity = mEntities.back();
        removeElementEntity(entity);
        delete entity;
    }
    mRunning = false;
}

// ---- What the storey tells ----

void StoreyNode::elementRemoved(arch::Element* element) {
    if (EntityTools* tools = EntityTools::getInstance()) tools->elementRemoved(element);
}

void StoreyNode::wallCreated(arch::Wall* wall) {
    mPendingWalls.push_back(wall);
    wallEntities.setDirty();
}

void StoreyNode::wallDestroyed(arch::Wall* wall) {
    if (ElementEntity* entity = ElementEntity::of(wall))
        if (WallEntity* wallEntity = entity->asWallEntity()) mRemovedWallEntities.push_back(wallEntity);
    // A wall that goes before its entity was made never gets one.
    const auto pending = std::find(mPendingWalls.begin(), mPendingWalls.end(), wall);
    if (pending != mPendingWalls.end()) mPendingWalls.erase(pending);
    wallEntities.setDirty();
}

void StoreyNode::roomCreated(arch::Room* room) {
    addElementEntity(new RoomEntity(room, this));
}

void StoreyNode::roomDestroyed(arch::Room* room) {
    ElementEntity* entity = ElementEntity::of(room);
    RoomEntity* roomEntity = entity != nullptr ? entity->asRoomEntity() : nullptr;
    if (roomEntity == nullptr) return;
    removeElementEntity(roomEntity);
    delete roomEntity;
}

void StoreyNode::nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) {
    if (EntityTools* tools = EntityTools::getInstance()) tools->nodeListSplit(nodeList, splitNode, newNode);
}

void StoreyNode::objectCreated(arch::Object* object) {
    addHungEntity(new ObjectEntity(object, this));
}

void StoreyNode::objectDestroyed(arch::Object* object) {
    ElementEntity* entity = ElementEntity::of(object);
    removeHungEntity(entity != nullptr ? entity->asObjectEntity() : nullptr);
}

void StoreyNode::planCreated(arch::Plan* plan) {
    ElementEntity* previous = ElementEntity::of(plan);
    removeHungEntity(previous != nullptr ? previous->asPlanEntity() : nullptr);
    addHungEntity(new PlanEntity(plan, this));
}

void StoreyNode::planDestroyed(arch::Plan* plan) {
    ElementEntity* entity = ElementEntity::of(plan);
    removeHungEntity(entity != nullptr ? entity->asPlanEntity() : nullptr);
}

void StoreyNode::wireCreated(arch::Wire* wire) {
    addHungEntity(new WireEntity(wire, this));
}

void StoreyNode::wireDestroyed(arch::Wire* wire) {
    ElementEntity* entity = ElementEntity::of(wire);
    removeHungEntity(entity != nullptr ? entity->asWireEntity() : nullptr);
}

void StoreyNode::commentCreated(arch::Comment* comment) {
    addHungEntity(new CommentEntity(comment, this));
}

void StoreyNode::commentDestroyed(arch::Comment* comment) {
    ElementEntity* entity = ElementEntity::of(comment);
    removeHungEntity(entity != nullptr ? entity->asCommentEntity() : nullptr);
}

// ---- Entities ----

void StoreyNode::addElementEntity(ElementEntity* entity) {
    mEntities.push_back(entity);
    mEntitiesSettled.forget();
    entity->setStoreyNode(this);
    entity->onAttached();
    const std::vector<StoreyNodeListener*> listeners = mListeners;
    for (StoreyNodeListener* listener : listeners) listener->elementEntityAdded(entity);
}

void StoreyNode::removeElementEntity(ElementEntity* entity) {
    // Searched from the end: the teardown removes the last entity each time.
    const auto registered = std::find(mEntities.rbegin(), mEntities.rend(), entity);
    VMR_ASSERT_VOID(registered != mEntities.rend(), "StoreyNode::removeElementEntity: entity not registered");
    const std::vector<StoreyNodeListener*> listeners = mListeners;
    for (StoreyNodeListener* listener : listeners) listener->elementEntityRemoved(entity);
    entity->onDetached();
    // A listener may have changed the list meanwhile.
    const auto still = std::find(mEntities.rbegin(), mEntities.rend(), entity);
    if (still != mEntities.rend()) mEntities.erase(std::next(still).base());
}

void StoreyNode::updateEntities(EEditionModeState mode, float elapsed, float extra) {
    core::updateEntities(mEntities, mEntitiesSettled, mode, elapsed, extra);
    core::updateEntities(mWallEntityPool, mWallEntityPoolSettled, mode, elapsed, extra);
    core::updateEntities(mControlPointEntityPool, mControlPointEntityPoolSettled, mode, elapsed, extra);
}

void StoreyNode::appendElementEntities(std::vector<ElementEntity*>& out) const {
    out.insert(out.end(), mEntities.begin(), mEntities.end());
}

void StoreyNode::addListener(StoreyNodeListener* listener) {
    mListeners.push_back(listener);
}

void StoreyNode::removeListener(StoreyNodeListener* listener) {
    const auto registered = std::find(mListeners.begin(), mListeners.end(), listener);
    VMR_ASSERT_VOID(registered != mListeners.end(), "StoreyNode::removeListener: listener not registered");
    mListeners.erase(registered);
}

void StoreyNode::hang(ElementEntity* entity) {
    engine3D::SceneNode* node = entity->sceneNode.get();
    engine3D::SceneNode* siteNode = mSite != nullptr ? mSite->sceneNode() : nullptr;
    if (node != nullptr && siteNode != nullptr && node->parent.get() != siteNode) node->setParent(siteNode);
}

void StoreyNode::unhang(ElementEntity* entity) {
    engine3D::SceneNode* node = entity->sceneNode.get();
    if (node != nullptr && node->parent.get() != nullptr) node->setParent(nullptr);
}

void StoreyNode::addHungEntity(ElementEntity* entity) {
    addElementEntity(entity);
    hang(entity);
}

void StoreyNode::removeHungEntity(ElementEntity* entity) {
    if (entity == nullptr) return;
    unhang(entity);
    removeElementEntity(entity);
    delete entity;
}

// ---- Activation ----

void StoreyNode::activate() {
    requestActivation(kActive);
}

void StoreyNode::deactivate() {
    requestActivation(kInactive);
}

void StoreyNode::requestActivation(int state) {
    if (mChangingActivation) {
        mQueuedActivation.push_back(state);
        return;
    }
    mChangingActivation = true;
    mActivation = state;
    // The states have no actions, so nothing can queue a request yet; the loop keeps the
    // order should they get some.
    for (std::size_t i = 0; i < mQueuedActivation.size(); ++i) mActivation = mQueuedActivation[i];
    mQueuedActivation.clear();
    mChangingActivation = false;
}

void StoreyNode::update(float /*elapsed*/) {
    mStorey->walls();
    wallEntities.get();
    controlPointEntities.get();
}

// ---- The lazy entities ----

std::vector<WallEntity*> StoreyNode::wallEntitiesBinding() {
    // The read rebuilds the walls of moved control points, whose announcements land in the
    // two queues below before they are worked through.
    mStorey->walls();
    std::vector<WallEntity*> live = wallEntities.cachedValue();
    // Registering and rebinding entities reads much that this list must not follow.
    arch::UnrecordedReads unrecorded;
    // A listener told below may change the model again: whatever it queues is settled in
    // this same evaluation, since marking this property now would be lost.
    while (!mRemovedWallEntities.empty() || !mPendingWalls.empty()) {
        std::vector<WallEntity*> removed;
        removed.swap(mRemovedWallEntities);
        for (WallEntity* entity : removed) {
            removeElementEntity(entity);
            // From the end: the walls a gesture remakes are the ones it made last.
            const auto at = std::find(live.rbegin(), live.rend(), entity);
            if (at != live.rend()) live.erase(std::next(at).base());
            entity->setWall(nullptr);
            mWallEntityPool.push_back(entity);
            mWallEntityPoolSettled.forget();
        }
        std::vector<arch::Wall*> pending;
        pending.swap(mPendingWalls);
        for (arch::Wall* wall : pending) {
            WallEntity* entity =
                pooledOrNew(mWallEntityPool, wall, this,
                            [](WallEntity& pooled, arch::Wall* bound) { pooled.setWall(bound); });
            addElementEntity(entity);
            live.push_back(entity);
        }
    }
    return live;
}

std::vector<ControlPointEntity*> StoreyNode::controlPointEntitiesBinding() {
    const std::map<arch::Id, arch::ControlPoint*>& points = mStorey->controlPoints();
    std::vector<ControlPointEntity*> live;
    live.reserve(points.size());
    {
        arch::UnrecordedReads unrecorded;
        for (ControlPointEntity* entity : mCurrentControlPointEntities) {
            // A point leaves the storey only by being deleted, which empties its entity's
            // element: one still bound is still in the storey.
            arch::Element* bound = entity->element.get();
            if (bound != nullptr && !bound->destroyed() && bound->storey() == mStorey) {
                live.push_back(entity);
                continue;
            }
            removeElementEntity(entity);
            entity->setElement(nullptr);
            mControlPointEntityPool.push_back(entity);
            mControlPointEntityPoolSettled.forget();
        }
    }
    // The points without an entity of this node, found from the end of the map, where new
    // ids land, until every point beyond the kept ones is found: a gesture that makes a few
    // points looks at a few, whatever the size of the building. The binding follows the
    // map, which changes with every point made or deleted.
    std::size_t missing = points.size() - live.size();
    std::vector<arch::ControlPoint*> unseen;
    {
        arch::UnrecordedReads unrecorded;
        for (auto it = points.rbegin(); missing > 0 && it != points.rend(); ++it) {
            ElementEntity* shown = ElementEntity::of(it->second);
            if (shown != nullptr && shown->asControlPointEntity() != nullptr && shown->storeyNode() == this)
                continue;
            unseen.push_back(it->second);
            --missing;
        }
        // In map order.
        for (auto it = unseen.rbegin(); it != unseen.rend(); ++it) {
            ControlPointEntity* entity = pooledOrNew(
                mControlPointEntityPool, *it, this,
                [](ControlPointEntity& pooled, arch::ControlPoint* bound) { pooled.setElement(bound); });
            addElementEntity(entity);
            live.push_back(entity);
        }
    }
    return live;
}

void StoreyNode::onControlPointEntitiesChanged() {
    mCurrentControlPointEntities = controlPointEntities.cachedValue();
}

WallEntityFills& StoreyNode::wallEntityFills() {
    if (!mWallEntityFills) mWallEntityFills = std::make_unique<WallEntityFills>();
    return *mWallEntityFills;
}

} // namespace core
