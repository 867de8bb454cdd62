#pragma once
// The entity of one catalogue object of the building (furniture, a door or window, a
// lamp, a roof...). For now it is the bare entity: bound to its object, hanging in the
// scene through a node of its own that the storey node puts under the site's node, and
// selectable when made on the active storey node; it shows nothing yet.
//
// It also says where an object's model file lies: modelPath turns a stored catalogue type
// name into the model's path, refusing any name that is not a plain file name.
//
// Made and deleted by the storey node. Main thread only.

#include <memory>
#include <string>

#include "Core/Entities/ElementEntity.h"

namespace arch {
class Object;
}

namespace engine3D {
class SceneNode;
}

namespace core {

class ObjectEntity : public ElementEntity {
public:
    ObjectEntity(arch::Object* object, StoreyNode* storeyNode);
    // Leaves its node and deletes it.
    ~ObjectEntity() override;

    ObjectEntity* asObjectEntity() override { return this; }
    const ObjectEntity* asObjectEntity() const override { return this; }

    // The bound object, null when none (read with dependency recording).
    arch::Object* object();

    // The model file of a catalogue type name: "Database/Models/<type name>.mod" under the
    // resource folder (as a relative path while there is no resource locator). A name that
    // is not a plain file name (empty, holding "/", "\", ".." or NUL, or leading out of the
    // models folder through a link) gives the empty path and one WARNING line naming it:
    // stored files are outside input, and their names must not reach other files.
    static std::string modelPath(const std::string& typeName);

private:
    std::unique_ptr<engine3D::SceneNode> mNode;
};

} // namespace core
