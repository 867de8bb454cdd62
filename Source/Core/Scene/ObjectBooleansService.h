#pragma once
// The scene's answers to what the building model asks about the boolean volumes of
// objects (arch::ObjectBooleans), taken from the object boolean manager.
//
// The cut volumes of a model are the manager's volumes of the model file
// "Database/Models/<type name>.mod" in the resource folder, the path under which the
// objects' entities load their models; each becomes an arch::CutVolume with the volume's
// type as its kind, its name, the outer rings of its outline in space and its plane, in
// model coordinates. The answer for a type name is one vector kept here for the life of
// this object and brought up to date in place when the model's volumes have grown; each
// answer reads the manager's volumes revision, so a computed value built on it is
// computed again when volumes arrive.
//
// The roof cut volumes of objects are the scene manager's object clip volumes with every
// flag off; the floor and ceiling cut-outs are the volumes of that kind of the object
// entity's model, placed by the transform the model passes, with no extra turn. Both need
// the editor context's scene manager and its current site with the object's entity, and
// append nothing without them, as the model behaves without a scene (no object cuts a
// room or a slab).
//
// Made by the application after the manager, which it must not outlive, over the
// application's editor context, and registered with arch::ModelServices::setObjectBooleans
// at start-up; tests do the same. The destructor clears that registration when it is this
// object. Main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Objects/CutVolume.h"
#include "Architecture/Services/ObjectBooleans.h"

namespace core {

class Boolean3D;
class EditorContext;
class ObjectBooleanManager;

class ObjectBooleansService : public arch::ObjectBooleans {
public:
    ObjectBooleansService(ObjectBooleanManager& manager, const EditorContext& context);
    ~ObjectBooleansService() override;
    ObjectBooleansService(const ObjectBooleansService&) = delete;
    ObjectBooleansService& operator=(const ObjectBooleansService&) = delete;

    // The model file of a catalogue type name: "Database/Models/<type name>.mod" through
    // the resource locator (as it is when there is none). Only a key: nothing is read.
    static std::string modelPath(const std::string& typeName);
    // A volume as the model sees it.
    static arch::CutVolume cutVolume(const Boolean3D& volume);

    void roofCutVolumes(const std::vector<arch::Object*>& objects, const math::AABB3<float>& box,
                        std::vector<math::ConvexVolume>& cutting,
                        std::vector<math::ConvexVolume>& protecting) override;
    void cutOuts(arch::Object* object, arch::EObjectBooleanKind kind,
                 const math::Transform3<float>& transform,
                 std::vector<math::MultiPolygon<>>& volumes) override;
    const std::vector<arch::CutVolume>& cutVolumesOfModel(const std::string& typeName) override;

private:
    struct Model {
        // How many of the manager's volumes `volumes` holds.
        std::size_t converted = 0;
        std::vector<arch::CutVolume> volumes;
    };

    ObjectBooleanManager& manager_;
    const EditorContext& context_;
    std::map<std::string, Model> models_;
};

} // namespace core
