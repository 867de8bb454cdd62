#pragma once
// What surrounds the house: the ground. It carries the ground's material (empty for the
// default ground) and offers the two horizontal surfaces on which an object rests when
// it stands on no element: "Ground" (the plane z = 0) and "Virtual2D" (a plane at the
// altitude of the current site's current level). Neither surface belongs to an element.
//
// The building creates the environment with id 1, registers it and owns it; a load
// replaces it by a new one. Main thread only.

#include <string>
#include <vector>

#include "Architecture/Identifier.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace proto::arch {
class Environment;
}

namespace arch {

class Architecture;
class ConstraintSurface;

class Environment : public Identifier, public utilities::PropertyOwner {
public:
    static constexpr const char* kGroundSurfaceName = "Ground";
    static constexpr const char* kVirtual2DSurfaceName = "Virtual2D";

    Environment(Architecture* architecture, Id id);
    // Releases the id in the building.
    ~Environment() override;

    Architecture* architecture() const { return architecture_; }

    // The ground's material name, read with dependency recording.
    const std::string& material() { return material_.get(); }
    // Stores the name, notifying only when its content differs.
    void setMaterialWithoutCommand(const std::string& name) { material_.set(name); }
    // Undoable: pushes a property command into the building's command group. With
    // `onlyIfChanged`, an unchanged name makes no command.
    void setMaterial(const std::string& name, bool onlyIfChanged);

    // Writes the identifier and one "material" entry.
    void save(proto::arch::Environment* message);
    // Reads the identifier and the material from the "material" entries (the last one
    // wins; other keys are ignored). The building's registry is not changed.
    void load(const proto::arch::Environment& message);

    // The plane z = 0 over the whole float range.
    static ConstraintSurface groundConstraintSurface();
    // The plane at the current site's level altitude (read with dependency recording; 0
    // without a site).
    static ConstraintSurface virtual2DConstraintSurface();
    // Appends "Ground", then "Virtual2D".
    static void constraintSurfaces(std::vector<ConstraintSurface>& surfaces);

private:
    Architecture* const architecture_;
    utilities::BasicProperty<std::string, Environment, &Environment::emptySlot> material_{this};
};

} // namespace arch
