#pragma once
// The base of every piece of the building model: control points, nodes, node lists,
// walls, rooms, objects, plan images, wires and comments.
//
// An element has an id, a kind (and the type mask of its chain of classes), the storey
// that owns it, a validity, a lazily computed bounding box that feeds the storey's
// spatial indices, the objects attached to it, a user-data slot in which the scene
// entity that shows it keeps itself, and a destroyed flag that turns true when it is
// deleted. It converts to its concrete class through the `as...` operations instead of
// casts.
//
// Elements are created and deleted only by their storey, which registers their ids in
// the building; the constructor registers nothing, the destructor releases the id.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Architecture/ElementType.h"
#include "Architecture/Identifier.h"
#include "Architecture/Validity.h"
#include "Math/AABB3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/DirtySlotProperty.h"

namespace proto::arch {
class Element;
}

namespace arch {

class Architecture;
class Comment;
class ConstraintSurface;
class ControlPoint;
class Node;
class NodeList;
class Object;
class Plan;
class Room;
class Storey;
class Structure;
class Wall;
class Wire;

class Element : public Identifier, public utilities::PropertyOwner {
public:
    ~Element() override;

    EElementType type() const { return type_; }
    std::uint32_t typeMask() const { return typeMask_; }
    // True when the element's chain of classes includes `type`.
    bool hasTypeInMask(EElementType type) const { return typeMaskHas(typeMask_, type); }
    Storey* storey() const { return storey_; }
    // The storey's building, or null for an element without a storey.
    Architecture* architecture() const;

    // Read with dependency recording. The setters store and notify only on a change;
    // they make no undo command.
    EValidity validity() { return validity_.get(); }
    void setValidity(EValidity validity) { validity_.set(validity); }
    void* userData() { return userData_.get(); }
    void setUserData(void* data) { userData_.set(data); }

    // The objects whose constraints refer to this element, read with dependency
    // recording. Adding an object already listed, or removing one that is not, does
    // nothing.
    const std::vector<Object*>& objects() { return objects_.get(); }
    void addObject(Object* object);
    void removeObject(Object* object);

    // True once the element is being deleted; read with dependency recording, so a
    // computed value that holds on to the element recomputes when it goes.
    bool destroyed() { return destroyed_.get(); }

    // The bounding box, computed by computeAABB when first read and after its inputs
    // changed.
    const math::AABB3<float>& aabb() { return aabb_.get(); }
    // The box under which the element was last placed in its storey's spatial index;
    // empty until the box first changed.
    const math::AABB3<float>& lastAABB() const { return lastAABB_; }
    // True while the box is being computed (the spatial index then passes it over).
    bool isEvaluatingAABB() const { return aabb_.isEvaluating(); }

    // "<id> <kind name>", the id printed signed (-1 for no id).
    virtual std::string toString() const;

    // Each concrete class answers its own conversion with itself; walls and rooms also
    // answer asStructure. Everything else answers null.
    virtual const Node* asNode() const { return nullptr; }
    virtual const Room* asRoom() const { return nullptr; }
    virtual const NodeList* asNodeList() const { return nullptr; }
    virtual const Wall* asWall() const { return nullptr; }
    virtual const Structure* asStructure() const { return nullptr; }
    virtual const Object* asObject() const { return nullptr; }
    virtual const Plan* asPlan() const { return nullptr; }
    virtual const ControlPoint* asControlPoint() const { return nullptr; }
    virtual const Wire* asWire() const { return nullptr; }
    virtual const Comment* asComment() const { return nullptr; }
    virtual Node* asNode() { return nullptr; }
    virtual Room* asRoom() { return nullptr; }
    virtual NodeList* asNodeList() { return nullptr; }
    virtual Wall* asWall() { return nullptr; }
    virtual Structure* asStructure() { return nullptr; }
    virtual Object* asObject() { return nullptr; }
    virtual Plan* asPlan() { return nullptr; }
    virtual ControlPoint* asControlPoint() { return nullptr; }
    virtual Wire* asWire() { return nullptr; }
    virtual Comment* asComment() { return nullptr; }

    // Appends the surfaces this element offers to objects; the caller passes an empty
    // vector. The base offers none.
    virtual void constraintSurfaces(std::vector<ConstraintSurface>& surfaces);

    // Called by the storey's destroy operations just before the element is removed; no
    // class of the model needs it yet.
    virtual void aboutToBeRemoved() {}

    // Writes `super` (the identifier) only.
    void save(proto::arch::Element* message) const;
    // Reads the identifier (an empty one when `super` is absent), resets the validity to
    // eValid, and registers the id in the building unless it is already used there.
    void load(const proto::arch::Element& message);

protected:
    // For concrete classes: type 0 and mask 1 until they set their own.
    Element(Storey* storey, Id id);

    // The concrete class's box; elements kept in no spatial index return the empty box.
    virtual math::AABB3<float> computeAABB() = 0;
    // The box changed: the base remembers it as lastAABB. Indexed classes move their
    // index entry first, then call the base.
    virtual void onAABBChanged();
    // The box became dirty or may have; indexed classes mark themselves pending.
    virtual void onAABBDirtyChanged() {}

    void setType(EElementType type) { type_ = type; }
    void addToTypeMask(EElementType type) { typeMask_ |= typeMaskBit(type); }

private:
    friend class Storey;
    // Keeps the storey's list of invalid elements current (Storey::invalidElements).
    void onValidityChanged();

    math::AABB3<float> aabbBinding() { return computeAABB(); }
    void onAABBChangedNonVirtual() { onAABBChanged(); }
    void onAABBDirtyChangedNonVirtual() { onAABBDirtyChanged(); }

    EElementType type_ = eElementTypeElement;
    Storey* const storey_;
    utilities::BasicProperty<EValidity, Element, &Element::onValidityChanged> validity_{this, eValid};
    // How many times the storey lists it (registerElement less unregisterElement), and its
    // place in the storey's list of invalid elements (kNotInvalid when not there).
    static constexpr std::size_t kNotInvalid = ~std::size_t{0};
    std::uint32_t storeyListings_ = 0;
    std::size_t invalidSlot_ = kNotInvalid;
    std::uint32_t typeMask_ = typeMaskBit(eElementTypeElement);
    utilities::BasicProperty<void*, Element, &Element::emptySlot> userData_{this, nullptr};
    utilities::BasicVectorProperty<Object*, Element> objects_{this};
    utilities::BasicProperty<bool, Element, &Element::emptySlot> destroyed_{this, false};
    math::AABB3<float> lastAABB_;
    utilities::DirtySlotProperty<math::AABB3<float>, Element, &Element::aabbBinding,
                                 &Element::onAABBChangedNonVirtual, &Element::onAABBDirtyChangedNonVirtual>
        aabb_{this};
};

} // namespace arch
