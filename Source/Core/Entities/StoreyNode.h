#pragma once
// The scene side of one storey of the building: it keeps exactly one element entity for
// every element the storey holds (all levels live in the one storey). It listens to the
// storey and, as elements come and go, makes, registers, hangs into the scene,
// unregisters and deletes their entities, telling its own listeners of each entity it
// registers or removes. Rooms, objects, plan images, wires and comments get their entity
// at once; walls and control points, which the model destroys and rebuilds in bursts while
// the user draws, get theirs lazily, when `wallEntities` or `controlPointEntities` is next
// read (every frame, or any earlier lookup), and from pools of entities whose elements
// went, rebound instead of made anew.
//
// It also makes catalogue objects (boxed by their model's meshes) and the background plan
// image in its storey, for the user and for the storey's loader (arch::ElementCreation),
// and keeps an activation state that the site switches as its current node changes: the
// entities made while the node is active are the editable ones.
//
// Owned by its architecture site; nothing of it is saved. Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Services/ElementCreation.h"
#include "Architecture/StoreyListener.h"
#include "Core/Entities/SettledEntities.h"
#include "Core/Services/EEditionModeState.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {
class ControlPoint;
class Storey;
} // namespace arch

namespace core {

class ArchitectureSite;
class ControlPointEntity;
class ElementEntity;
class StoreyNodeListener;
class WallEntity;
class WallEntityFills;

class StoreyNode : public arch::StoreyListener,
                   public arch::ElementCreation,
                   public utilities::PropertyOwner {
public:
    // Starts inactive and listens to `storey`.
    StoreyNode(arch::Storey* storey, ArchitectureSite* site);
    // Stops listening, deletes the pooled entities, then removes and deletes every
    // registered entity, the last registered first.
    ~StoreyNode() override;
    StoreyNode(const StoreyNode&) = delete;
    StoreyNode& operator=(const StoreyNode&) = delete;

    arch::Storey* storey() const { return mStorey; }
    ArchitectureSite* site() const { return mSite; }

    // ---- What the storey tells ----
    // Hands the element to the selection, which forgets it.
    void elementRemoved(arch::Element* element) override;
    // Walls wait for the next read of `wallEntities`.
    void wallCreated(arch::Wall* wall) override;
    void wallDestroyed(arch::Wall* wall) override;
    void roomCreated(arch::Room* room) override;
    void roomDestroyed(arch::Room* room) override;
    // Handed on to the selection unchanged.
    void nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) override;
    void objectCreated(arch::Object* object) override;
    void objectDestroyed(arch::Object* object) override;
    // A plan that already has an entity loses it first.
    void planCreated(arch::Plan* plan) override;
    void planDestroyed(arch::Plan* plan) override;
    void wireCreated(arch::Wire* wire) override;
    void wireDestroyed(arch::Wire* wire) override;
    void commentCreated(arch::Comment* comment) override;
    void commentDestroyed(arch::Comment* comment) override;

    // ---- Entities ----
    // Appends the entity, makes this its storey node, runs its onAttached, then tells the
    // listeners.
    void addElementEntity(ElementEntity* entity);
    // Tells the listeners, runs the entity's onDetached, then takes it off the list. The
    // entity must be registered; it is not deleted.
    void removeElementEntity(ElementEntity* entity);
    // Every registered entity, in registration order.
    const std::vector<ElementEntity*>& entities() const { return mEntities; }
    void appendElementEntities(std::vector<ElementEntity*>& out) const;
    // The entities waiting for reuse; the frame updates them too.
    const std::vector<WallEntity*>& wallEntityPool() const { return mWallEntityPool; }
    const std::vector<ControlPointEntity*>& controlPointEntityPool() const { return mControlPointEntityPool; }
    // The frame's update of the registered entities, then of the pooled walls and control
    // points (see updateEntities). The node keeps what each list's last frame found, so that
    // a frame in which no update can have anything to do looks at none of the entities.
    void updateEntities(EEditionModeState mode, float elapsed, float extra);

    // Appends; the listener must not be registered twice. Removing takes out the first
    // occurrence of a registered listener.
    void addListener(StoreyNodeListener* listener);
    void removeListener(StoreyNodeListener* listener);

    // ---- Activation ----
    // Inactive (the initial state) and active. A request made while a change is under way
    // is carried out after it.
    void activate();
    void deactivate();
    bool isActive() const { return mRunning && mActivation == kActive; }

    // Once per frame for the site's current node: brings the wall and control-point
    // entities up to date with the storey.
    void update(float elapsed);

    // ---- Creation ----
    // Makes an object of the snapshot in the storey (with an undoable command when asked):
    // its model box is the union of its model's meshes, leaving out roof booleans and plan
    // symbols; a model without meshes is made with a 0.2 m box and an ERROR line. The
    // object's entity exists when it returns.
    arch::Object* createObject(const arch::ObjectSnapshot& snapshot, bool undoable);
    // Makes the plan image of the snapshot in the storey, its box spanning the image's
    // pixels (half of them with high-density images).
    arch::Plan* createPlan(const arch::PlanSnapshot& snapshot, bool undoable);
    // The same, as the storey's loader asks; `storey` must be this node's.
    arch::Object* createObject(arch::Storey& storey, arch::ObjectSnapshot snapshot,
                               bool withCommand) override;
    arch::Plan* createPlan(arch::Storey& storey, arch::PlanSnapshot snapshot, bool withCommand) override;

private:
    static constexpr int kInactive = 0;
    static constexpr int kActive = 1;

    std::vector<WallEntity*> wallEntitiesBinding();
    std::vector<ControlPointEntity*> controlPointEntitiesBinding();
    void onControlPointEntitiesChanged();
    void requestActivation(int state);
    // Puts the entity's own scene node under the site's node, or takes it out.
    void hang(ElementEntity* entity);
    void unhang(ElementEntity* entity);
    // Registers a new entity of an element that has its own scene node, and hangs it.
    void addHungEntity(ElementEntity* entity);
    // Unhangs, removes and deletes the entity of an element, when it has one.
    void removeHungEntity(ElementEntity* entity);

    int mActivation = kInactive;
    bool mRunning = true;
    bool mChangingActivation = false;
    std::vector<int> mQueuedActivation;
    std::vector<StoreyNodeListener*> mListeners;
    ArchitectureSite* const mSite;
    arch::Storey* const mStorey;
    std::vector<ElementEntity*> mEntities;
    std::vector<WallEntity*> mWallEntityPool;
    // Forgotten whenever their list gains an entity.
    SettledEntities mEntitiesSettled;
    SettledEntities mWallEntityPoolSettled;
    SettledEntities mControlPointEntityPoolSettled;
    std::vector<arch::Wall*> mPendingWalls;
    std::vector<WallEntity*> mRemovedWallEntities;

public:
    // The live wall entities, made for the walls added since the last read.
    utilities::Property<std::vector<WallEntity*>, StoreyNode, &StoreyNode::wallEntitiesBinding,
                        &StoreyNode::emptySlot>
        wallEntities{this};

private:
    std::vector<ControlPointEntity*> mControlPointEntityPool;
    std::vector<ControlPointEntity*> mCurrentControlPointEntities;

public:
    // The live control-point entities, one per control point of the storey.
    utilities::Property<std::vector<ControlPointEntity*>, StoreyNode,
                        &StoreyNode::controlPointEntitiesBinding, &StoreyNode::onControlPointEntitiesChanged>
        controlPointEntities{this};

    // The plan fills its wall entities tessellated last, made on first use.
    WallEntityFills& wallEntityFills();

private:
    std::unique_ptr<WallEntityFills> mWallEntityFills;
};

} // namespace core
