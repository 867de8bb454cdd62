#pragma once
// A furniture or opening object placed in the building. Owned by its storey; its
// constructor registers it there as its last step, which also queues it for the
// storey's object index. Main thread only.
//
// What the wall paths and the indices read of an object (its constraint kind, model
// box, transform, vertical extent) is declared here; the object's own data model
// fills it in.

#include "Architecture/ConstraintSurface.h"
#include "Architecture/Element.h"
#include "Math/Transform3.h"

namespace arch {

class Object : public Element {
public:
    Object(Storey* storey, Id id);

    const Object* asObject() const override { return this; }
    Object* asObject() override { return this; }

    // The catalogue's constraint kind (5: carries slabs and gables); 0 until set.
    virtual int constraintType() const { return 0; }
    // The model's box in its own space.
    virtual math::AABB3<float> modelBox() { return {}; }
    virtual math::Transform3<float> transform() { return {}; }
    // The bottom of the placed box and its extent above it.
    virtual float bottomAltitude();
    virtual float height();
    // Whether the transform is being computed right now (the index then passes the
    // object over).
    virtual bool isTransformEvaluating() const { return false; }
    // The surface the object would rest on without `element`.
    virtual ConstraintSurface constraintWithout(Element* element) { return {}; }
    // Re-placing: snaps the object again, at its current transform, onto `surface`
    // (also ignoring `excluded` when given) and stores the resulting constraints with an
    // undo command. Snapping comes with the object's constraints; until then the object
    // stays where it is and nothing is pushed.
    virtual void replaceOn(const ConstraintSurface& surface, Element* excluded) {}

protected:
    math::AABB3<float> computeAABB() override { return {}; }
    void onAABBChanged() override;
    void onAABBDirtyChanged() override;
};

} // namespace arch
