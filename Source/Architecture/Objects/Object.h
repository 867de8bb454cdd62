#pragma once
// A furniture or opening object placed in the building. Owned by its storey; its
// constructor registers it there as its last step, which also queues it for the
// storey's object index. Main thread only.
//
// It holds its catalogue model's box, type name and constraint type, its placement and
// the material chosen for each named part of the model, and saves them. It keeps the
// list of surfaces it rests on (without logic yet); the placement derived from them, the
// undoable setter and their saving come with the object constraints.

#include <map>
#include <string>
#include <vector>

#include "Architecture/Element.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Math/Ring2.h"
#include "Math/Transform3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/BasicVectorProperty.h"

namespace proto::arch {
class Object;
}

namespace arch {

struct ObjectSnapshot;

class Object : public Element {
public:
    Object(Storey* storey, Id id);
    // With the values of `values` (its element part is not read).
    Object(Storey* storey, Id id, const ObjectSnapshot& values);

    const Object* asObject() const override { return this; }
    Object* asObject() override { return this; }

    // The catalogue's constraint type, an ObjectConstraintType kept as the number the
    // catalogue gave; eObjectConstraintTypeFloor (0) until set.
    virtual int constraintType() const { return constraintType_; }
    // The model's box in its own space.
    virtual math::AABB3<float> modelBox() { return modelBox_; }
    virtual math::Transform3<float> transform() { return transform_; }
    const std::string& typeName() const { return typeName_; }

    // The material of each named part of the model, read with dependency recording.
    const std::map<std::string, std::string>& materials() { return materials_.get(); }
    void setMaterialsWithoutCommand(const std::map<std::string, std::string>& materials) {
        materials_.set(materials);
    }
    // Undoable; an unchanged map pushes nothing.
    void setMaterials(const std::map<std::string, std::string>& materials);

    // The surfaces the object rests on, read with dependency recording; the first is the
    // primary constraint.
    const std::vector<ObjectConstraint2>& constraints2() { return constraints2_.get(); }
    // The first surface constraint, or null without one; valid until the list changes.
    // Records the dependency.
    const ObjectConstraint2* primaryConstraint2() {
        const std::vector<ObjectConstraint2>& list = constraints2();
        return list.empty() ? nullptr : &list.front();
    }
    // The raw store: the list is replaced (readers told only when it differs). The
    // elements named keep their object lists as they are: the undoable setter, which
    // also moves the object between those lists, comes with the object constraints.
    void setConstraints2WithoutCommand(const std::vector<ObjectConstraint2>& constraints) {
        constraints2_.set(constraints);
    }

    // Writes the element part, the transform, the constraint type, the type name and one
    // "<part>.material" entry per material.
    void save(proto::arch::Object* message);
    // The model box's footprint placed in the plan by the transform's position, yaw and
    // x-y scale: four points, counter-clockwise.
    math::Ring2<float> planOutline();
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
    // The model's box placed by the transform.
    math::AABB3<float> computeAABB() override { return modelBox_.transform(transform_); }
    void onAABBChanged() override;
    void onAABBDirtyChanged() override;

private:
    math::Transform3<float> transform_;
    math::AABB3<float> modelBox_;
    int constraintType_ = 0;
    std::string typeName_;
    utilities::BasicProperty<std::map<std::string, std::string>, Object, &Object::emptySlot> materials_{this};
    utilities::BasicVectorProperty<ObjectConstraint2, Object> constraints2_{this};
};

} // namespace arch
