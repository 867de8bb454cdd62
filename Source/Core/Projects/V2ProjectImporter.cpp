/*
 * Turns a project message of the previous generation into a scene of the current model and stores
 * it in the package of an existing project record. `import` drives the work: it checks sizes,
 * converts, lets the model's validation judge the result, and only then writes the scene, a new
 * identifier, the meta data and the thumbnail. The conversion first reads the message into plain
 * records, with y negated and material keys adapted, and then writes furniture, control points,
 * rooms and free walls in that order. One counter numbers the elements, and a `claimed` mark on
 * each wall keeps walls taken up by rooms from being written again as free ones, so the rooms must
 * come first.
 */
#include "Core/Projects/V2ProjectImporter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/architecture.pb.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Math/Units.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"
#include "Utilities/UuidHelper.h"

namespace {

using Importer = V2ProjectImporter;

// The value the model reads as "no element".
constexpr std::uint32_t kNoElement = 4294967295u;
// Openings face one way whatever their wall: a rotation of -90 degrees about z.
constexpr float kHalfRoot2 = 0.70710677f;
// How far beside its wall's axis an opening is placed, in metres.
constexpr float kOpeningOffset = 0.05f;
// Lower bound for a wall length that may be used as a divisor when its normal is computed.
constexpr float kMachineEpsilon = std::numeric_limits<float>::epsilon();

// Removes the first ".jpg" wherever it stands, so "grass.jpg" becomes "grass". The search is
// case-sensitive, and names with other endings pass unchanged.
std::string textureName(const std::string& diffuseMap) {
    std::string texture = diffuseMap;
    const std::size_t at = texture.find(".jpg");
    if (at != std::string::npos) texture.erase(at, 4);
    return texture;
}

std::vector<Importer::V2Material>
readMaterials(const google::protobuf::RepeatedPtrField<archi_pb::Material>& materials, bool room) {
    // Adds ".material" to each key, which is the form that `makeAnchorSide` looks for: "sa"
    // becomes "sa.material". For rooms, "ceiling_bottom" is renamed first and so ends up as
    // "ceiling.material". Order and duplicates are kept.
    std::vector<Importer::V2Material> records;
    records.reserve(static_cast<std::size_t>(materials.size()));
    for (const archi_pb::Material& material : materials) {
        Importer::V2Material record = Importer::readMaterial(material);
        if (room && record.key == "ceiling_bottom") record.key = "ceiling";
        record.key += ".material";
        records.push_back(std::move(record));
    }
    return records;
}

void addMaterialEntries(proto::arch::MetaData& metaData, const std::vector<Importer::V2Material>& materials) {
    for (const Importer::V2Material& material : materials) {
        proto::arch::MetaDataKeyValue* entry = metaData.add_custom_data();
        entry->set_key(material.key);
        entry->set_value_string(material.texture);
    }
}

void setVector3(proto::math::Vector3f& vector, float x, float y, float z) {
    vector.set_x(x);
    vector.set_y(y);
    vector.set_z(z);
}

// Writes the no-element value into all six references, so the object hangs on no node list, node
// or other object.
void setUnconstrained(proto::arch::ObjectConstraint& constraint) {
    constraint.set_node_anchor_side(0);
    constraint.mutable_position_from_center()->set_x(0.0f);
    constraint.mutable_position_from_center()->set_y(0.0f);
    constraint.mutable_nodelist_id()->set_value(kNoElement);
    constraint.mutable_prev_node_id()->set_value(kNoElement);
    constraint.mutable_object_id()->set_value(kNoElement);
    constraint.mutable_secondary_nodelist_id()->set_value(kNoElement);
    constraint.mutable_secondary_prev_node_id()->set_value(kNoElement);
    constraint.mutable_secondary_object_id()->set_value(kNoElement);
}

// An object with the empty identifier, its type, materials and no constraint.
proto::arch::Object* addObject(proto::arch::Storey& storey, const std::string& type,
                               const std::vector<Importer::V2Material>& materials) {
    proto::arch::Object* object = storey.add_objects();
    // Creates the nested base messages without giving them a number. Objects therefore never
    // advance the conversion's counter.
    object->mutable_super()->mutable_super();
    object->set_type_name(type);
    addMaterialEntries(*object->mutable_meta_data(), materials);
    setUnconstrained(*object->mutable_constraint());
    return object;
}

// Tells whether an id can be used directly as an index. With a count of 4, ids 0 to 3 pass, and -1
// and 4 do not.
bool isPosition(std::int32_t id, std::size_t count) {
    return id >= 0 && static_cast<std::size_t>(id) < count;
}

// An opening already written on a room wall: its type and the exact bits of its position
// (minus zero counted as zero, so that equal coordinates give equal keys).
using OpeningKey = std::tuple<std::string, std::uint32_t, std::uint32_t>;

std::uint32_t coordinateBits(float value) {
    // Minus zero compares equal to zero, so this assignment drops its sign. The case is common:
    // reading an opening negates y, which turns 0 into minus zero.
    if (value == 0.0f) value = 0.0f;
    std::uint32_t bits = 0;
    // Copying the bytes gives the exact bit pattern without reading a float through a pointer of
    // another type, which the language does not allow.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// ---- Records ----

Importer::V2Material V2ProjectImporter::readMaterial(const archi_pb::Material& material) {
    // A field absent from the message leaves the record's default in place. The uv scale is only
    // logged and does not reach the record.
    V2Material record;
    if (material.has_key()) record.key = material.key();
    if (material.has_diffuse_map()) record.texture = textureName(material.diffuse_map());
    if (material.has_uv_scale())
        VMR_LOG_INFO("Material has uv_scale: %.2f x %.2f", static_cast<double>(material.uv_scale().x()),
                     static_cast<double>(material.uv_scale().y()));
    return record;
}

// Negating y mirrors the plan, so the rotation changes sign too, and a quarter turn is added: an
// old rotation of 0 becomes -90 degrees. The x and y scales trade places, and mirroring is
// expressed as a negative second factor, so a mirrored scale of (2, 3, 1) becomes (3, -2, 1).
Importer::V2Furniture V2ProjectImporter::readFurniture(const archi_pb::Furniture& furniture) {
    V2Furniture record;
    record.type = furniture.database_id();
    record.position[0] = furniture.position().x();
    record.position[1] = -furniture.position().y();
    record.rotation = math::degreesToRadians(-90.0f) - furniture.rotation();
    record.mirrored = furniture.is_mirrored();
    if (furniture.has_scale()) {
        record.scale[0] = furniture.scale().y();
        record.scale[1] = record.mirrored ? -furniture.scale().x() : furniture.scale().x();
        record.scale[2] = furniture.scale().z();
    }
    record.materials = readMaterials(furniture.materials(), false);
    return record;
}

// Swaps the x and y scales as for furniture, but leaves the sign alone. The two flags are kept as
// they are because `addJoineryObject` needs them for the sign of the scale and, in the case of
// `orientationChanged`, for the side of the wall as well.
Importer::V2JoineryWork V2ProjectImporter::readJoineryWork(const archi_pb::JoineryWork& joinery) {
    V2JoineryWork record;
    record.type = joinery.database_id();
    record.position[0] = joinery.position().x();
    record.position[1] = -joinery.position().y();
    if (joinery.has_scale()) {
        record.scale[0] = joinery.scale().y();
        record.scale[1] = joinery.scale().x();
        record.scale[2] = joinery.scale().z();
    }
    record.mirrored = joinery.is_mirrored();
    record.orientationChanged = joinery.is_orientation_changed();
    record.materials = readMaterials(joinery.materials(), false);
    return record;
}

// Points have y negated just like openings and furniture. All three must agree, or openings would
// no longer lie on their walls.
Importer::V2ControlPoint V2ProjectImporter::readControlPoint(const archi_pb::CtrlPoint& point) {
    V2ControlPoint record;
    record.id = point.id();
    record.position[0] = point.point().x();
    record.position[1] = -point.point().y();
    return record;
}

// The ends are copied unchecked and may name nothing; that is sorted out where the wall is used.
// Visibility, thickness and height keep the record's defaults when the message leaves them out.
Importer::V2Wall V2ProjectImporter::readWall(const archi_pb::Wall& wall) {
    V2Wall record;
    record.id = wall.id();
    record.start = wall.start_point();
    record.end = wall.end_point();
    record.openings.reserve(static_cast<std::size_t>(wall.joinery_works_size()));
    for (const archi_pb::JoineryWork& joinery : wall.joinery_works())
        record.openings.push_back(readJoineryWork(joinery));
    if (wall.has_visibility()) record.visible = wall.visibility();
    if (wall.has_thickness()) record.thickness = wall.thickness();
    if (wall.has_height()) record.height = wall.height();
    record.materials = readMaterials(wall.materials(), false);
    return record;
}

// The wall ids are taken over in their listed order, with repeats and unknown ids. `sortRoomWalls`
// later turns them into the chain that is actually written.
Importer::V2Room V2ProjectImporter::readRoom(const archi_pb::Room& room) {
    V2Room record;
    if (room.has_caption()) record.caption = room.caption();
    record.walls.assign(room.walls().begin(), room.walls().end());
    record.materials = readMaterials(room.materials(), true);
    return record;
}

// ---- Objects ----

proto::arch::Object* V2ProjectImporter::addFurnitureObject(proto::arch::Storey& storey,
                                                           const V2Furniture& furniture) {
    proto::arch::Object* object = addObject(storey, furniture.type, furniture.materials);
    proto::math::Transform3f* transform = object->mutable_transform();
    setVector3(*transform->mutable_position(), furniture.position[0], furniture.position[1], 0.0f);
    // A turn about z by an angle r is the quaternion (0, 0, sin(r/2), cos(r/2)). For -90 degrees,
    // z is about -0.707 and w about 0.707.
    const float half = furniture.rotation / 2.0f;
    proto::math::Quaternionf* orientation = transform->mutable_orientation();
    orientation->set_x(0.0f);
    orientation->set_y(0.0f);
    orientation->set_z(std::sin(half));
    orientation->set_w(std::cos(half));
    setVector3(*transform->mutable_scale(), furniture.scale[0], furniture.scale[1], furniture.scale[2]);
    return object;
}

// Places an opening at its own position, shifted a little to one side of the wall's axis. `start`
// and `end` must be the ends in the direction in which `wall` is traversed, since the normal is
// computed from them and corrected with `wall.reversed`.
proto::arch::Object* V2ProjectImporter::addJoineryObject(proto::arch::Storey& storey,
                                                         const V2JoineryWork& joinery, const V2Wall& wall,
                                                         const V2ControlPoint& start,
                                                         const V2ControlPoint& end) {
    proto::arch::Object* object = addObject(storey, joinery.type, joinery.materials);
    float scaleY = joinery.scale[1];
    // Each flag turns the second scale factor over, so an opening that is both mirrored and
    // changed in orientation keeps its original sign.
    if (joinery.mirrored) scaleY = -scaleY;
    if (joinery.orientationChanged) scaleY = -scaleY;

    const float dx = end.position[0] - start.position[0];
    const float dy = end.position[1] - start.position[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    float nx = 0.0f;
    float ny = 0.0f;
    // When both ends coincide there is no direction to take a normal from. It stays zero, which
    // avoids a division by zero and leaves the opening exactly at its stored position.
    if (length > kMachineEpsilon) {
        // The normal is the wall's direction turned by -90 degrees. A wall from (0, 0) to (4, 0)
        // gives (0, -1) and thus an offset of (0, -0.05). Traversed from (4, 0) to (0, 0) it gives
        // (0, 1), and the flip below brings the offset back to (0, -0.05).
        nx = dy / length;
        ny = -dx / length;
    }
    float ox = kOpeningOffset * nx;
    float oy = kOpeningOffset * ny;
    // A reversed wall has its ends exchanged, which turns the normal over: turning the
    // offset back keeps the opening on the side of the wall's stored direction.
    if (wall.reversed != joinery.orientationChanged) {
        ox = -ox;
        oy = -oy;
    }

    proto::math::Transform3f* transform = object->mutable_transform();
    setVector3(*transform->mutable_position(), joinery.position[0] + ox, joinery.position[1] + oy, 0.0f);
    proto::math::Quaternionf* orientation = transform->mutable_orientation();
    orientation->set_x(-0.0f);
    orientation->set_y(-0.0f);
    orientation->set_z(-kHalfRoot2);
    orientation->set_w(kHalfRoot2);
    setVector3(*transform->mutable_scale(), joinery.scale[0], scaleY, joinery.scale[2]);
    return object;
}

// ---- Walls and rooms ----

void V2ProjectImporter::sortRoomWalls(V2Room& room, std::vector<V2Wall>& walls, std::size_t pointCount) {
    // Puts the room's walls into an order in which each starts where the one before it ends,
    // turning walls round where needed. The chain is left empty on failure, and the caller takes
    // that as the sign to drop the room. Only the links between neighbours are checked, so a
    // single wall is a valid chain by itself.
    room.chain.clear();
    const std::size_t count = room.walls.size();
    if (count == 0) return;

    std::vector<V2Wall> candidates;
    candidates.reserve(count);
    for (const std::int32_t id : room.walls) {
        // The ids in a room are positions in the wall list; a wall's own id field plays no part in
        // this lookup.
        if (!isPosition(id, walls.size())) continue;
        V2Wall& wall = walls[static_cast<std::size_t>(id)];
        // The mark is set on the shared wall record and before the ends are checked, so a wall
        // found by a room that is later dropped does not come back as a free wall.
        wall.claimed = true;
        // A wall whose ends name no control point cannot be placed: the room is incomplete.
        if (!isPosition(wall.start, pointCount) || !isPosition(wall.end, pointCount)) continue;
        candidates.push_back(wall);
    }
    // Each listed id must have given one candidate. A single unusable wall rejects the whole room,
    // so no contour with a hole is written.
    if (candidates.size() < count) {
        VMR_LOG_INFO("Can't find all walls for room");
        return;
    }

    std::vector<V2Wall> chain;
    chain.reserve(count);
    // The first listed wall fixes the start and the direction of the contour. It also stays at the
    // front of `candidates`, which is why both searches below begin at index 1 and do not pick it
    // again.
    chain.push_back(candidates.front());
    auto removeFirstWithId = [&candidates](std::int32_t id) {
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (it->id == id) {
                candidates.erase(it);
                return;
            }
        }
    };
    while (chain.size() < count) {
        const std::int32_t currentEnd = chain.back().end;
        if (candidates.size() < 2) {
            VMR_LOG_INFO("Can't sort all walls for room");
            return;
        }
        bool found = false;
        // Walls that already start at the current end are preferred. Only if there is none does
        // the second loop look for a wall that ends there and turn it round. After 0-1, a stored
        // wall 2-1 is taken as 1-2 with `reversed` set.
        for (std::size_t i = 1; i < candidates.size() && !found; ++i) {
            if (candidates[i].start != currentEnd) continue;
            chain.push_back(candidates[i]);
            found = true;
        }
        for (std::size_t i = 1; i < candidates.size() && !found; ++i) {
            if (candidates[i].end != currentEnd) continue;
            // Works on a copy, so the shared record keeps its stored direction and another room
            // can traverse the same wall the other way.
            V2Wall wall = candidates[i];
            std::swap(wall.start, wall.end);
            wall.reversed = true;
            chain.push_back(std::move(wall));
            found = true;
        }
        if (!found) {
            VMR_LOG_INFO("Can't sort all walls for room");
            return;
        }
        // Takes the wall just placed out of the running, so that each listing of a wall is used
        // once.
        removeFirstWithId(chain.back().id);
    }
    // Assigned only when all walls are linked, so a partial chain never gets out.
    room.chain = std::move(chain);
}

// Writes the number into the base message. The caller takes the number from its counter and has to
// advance it.
void V2ProjectImporter::makeElement(std::uint32_t number, proto::arch::Element& element) {
    element.mutable_super()->mutable_id()->set_value(number);
}

// Describes one side of a wall as seen along the traversal. The two sides share the thickness
// equally, so a wall of 0.3 gives 0.15 to each.
void V2ProjectImporter::makeAnchorSide(const V2Wall& wall, bool left, proto::arch::NodeAnchorSide& side) {
    side.set_height(wall.height);
    side.set_thickness(wall.thickness / 2.0f);
    side.set_visible(wall.visible);
    // A reversed wall is traversed the other way: its stored sides change hands.
    const char* key = (left != wall.reversed) ? "sb.material" : "sa.material";
    // The meta data is created even if no material matches. Entries with other keys are skipped,
    // and a match is stored under the plain key "material".
    proto::arch::MetaData* metaData = side.mutable_meta_data();
    for (const V2Material& material : wall.materials) {
        if (material.key != key) continue;
        proto::arch::MetaDataKeyValue* entry = metaData->add_custom_data();
        entry->set_key("material");
        entry->set_value_string(material.texture);
    }
}

// Writes a node where two stretches of wall meet: `before` leads to it and `after` leads away.
// Both must already be turned into the traversal direction. The number still has to be entered by
// the caller in the node list and at the control point, since the node refers to neither.
proto::arch::Node* V2ProjectImporter::addNode(proto::arch::Storey& storey, const V2ControlPoint& point,
                                              const V2Wall& before, const V2Wall& after,
                                              std::uint32_t number) {
    proto::arch::Node* node = storey.add_nodes();
    makeElement(number, *node->mutable_super());
    node->mutable_position()->set_x(point.position[0]);
    node->mutable_position()->set_y(point.position[1]);
    makeAnchorSide(before, true, *node->mutable_prev_anchor()->mutable_left_side());
    makeAnchorSide(before, false, *node->mutable_prev_anchor()->mutable_right_side());
    makeAnchorSide(after, true, *node->mutable_next_anchor()->mutable_left_side());
    makeAnchorSide(after, false, *node->mutable_next_anchor()->mutable_right_side());
    node->set_flags(0);
    return node;
}

// Writes the room with its material entries first, followed by the fixed "isTerrain" entry and the
// caption under "name". The link to the contour is missing here; `convert` adds it once the
// contour has its number.
proto::arch::Room* V2ProjectImporter::addRoom(proto::arch::Storey& storey, const V2Room& room,
                                              std::uint32_t number) {
    proto::arch::Room* out = storey.add_rooms();
    makeElement(number, *out->mutable_super()->mutable_super());
    out->set_floor_thickness(0.0f);
    out->set_bottom_slab_thickness(0.25f);
    proto::arch::MetaData* metaData = out->mutable_meta_data();
    addMaterialEntries(*metaData, room.materials);
    proto::arch::MetaDataKeyValue* terrain = metaData->add_custom_data();
    terrain->set_key("isTerrain");
    terrain->set_value_int(0);
    proto::arch::MetaDataKeyValue* name = metaData->add_custom_data();
    name->set_key("name");
    name->set_value_string(room.caption);
    return out;
}

// Looks a point up by its id, not by its position, and returns null for an unknown id. The pointer
// leads into `points.records`, so it is valid only as long as that vector does not grow.
const Importer::V2ControlPoint* V2ProjectImporter::findControlPoint(const ControlPoints& points,
                                                                    std::int32_t id) {
    const auto found = points.firstById.find(id);
    return found != points.firstById.end() ? &points.records[found->second] : nullptr;
}

// ---- The conversion ----

void V2ProjectImporter::convert(const archi_pb::Project& message, proto::core::SceneManager& scene) {
    // Clearing first means that a scene that has been used before leaves nothing behind in the
    // result.
    scene.Clear();
    scene.set_protoversion(2);
    proto::core::CameraManager* camera = scene.mutable_camera_manager();
    // Takes over the state of the registered editor camera, or 1 when there is none.
    camera->set_perspective_camera_state(core::EditorCamera::currentPerspectiveState(1));
    camera->set_ortho_zoom(message.camera_2d().zoom());
    camera->set_perspective_yaw(0.0f);
    camera->set_orbit_pitch(0.0f);
    camera->set_orbit_distance(0.0f);
    camera->set_fps_pitch(0.0f);

    proto::core::ArchitectureSiteManager* sites = scene.mutable_architecture_site_manager();
    sites->set_active_architecture_site_index(0);
    proto::arch::Architecture* architecture = sites->add_architecture_sites()->mutable_architecture();
    architecture->set_default_height(2.7f);
    architecture->set_default_wall_thickness(0.2f);
    architecture->set_v2project(true);
    proto::arch::Environment* environment = architecture->mutable_environment();
    // Number 1 is reserved for the environment, so the counter for the other elements starts at 2.
    environment->mutable_super()->mutable_id()->set_value(1);
    proto::arch::MetaDataKeyValue* ground = environment->mutable_meta_data()->add_custom_data();
    ground->set_key("material");
    ground->set_value_string(message.has_ground_material() ? readMaterial(message.ground_material()).texture
                                                           : std::string());
    proto::arch::Storey& storey = *architecture->add_storeys();

    for (const archi_pb::Furniture& furniture : message.furnitures())
        addFurnitureObject(storey, readFurniture(furniture));

    ControlPoints points;
    points.records.reserve(
        static_cast<std::size_t>(message.ctrl_points_size() + message.owned_ctrl_points_size()));
    // Listed points come first and owned ones continue after them, so with four listed points the
    // first owned one has position 4. Room walls use these positions directly, and changing the
    // order would attach them to other points.
    for (const archi_pb::CtrlPoint& point : message.ctrl_points())
        points.records.push_back(readControlPoint(point));
    for (const archi_pb::CtrlPoint& point : message.owned_ctrl_points())
        points.records.push_back(readControlPoint(point));
    // `emplace` does not overwrite, so for a repeated id the first record is the one found.
    for (std::size_t i = 0; i < points.records.size(); ++i) points.firstById.emplace(points.records[i].id, i);

    std::vector<V2Wall> walls;
    walls.reserve(static_cast<std::size_t>(message.walls_size()));
    for (const archi_pb::Wall& wall : message.walls()) walls.push_back(readWall(wall));
    std::vector<V2Room> rooms;
    rooms.reserve(static_cast<std::size_t>(message.rooms_size()));
    for (const archi_pb::Room& room : message.rooms()) rooms.push_back(readRoom(room));

    // The control points, numbered from 2; each id maps to the last one written under it.
    std::uint32_t counter = 2;
    std::unordered_map<std::int32_t, int> writtenById;
    for (const V2ControlPoint& point : points.records) {
        proto::arch::ControlPoint* written = storey.add_control_points();
        makeElement(counter++, *written->mutable_super());
        writtenById[point.id] = storey.control_points_size() - 1;
    }
    // Enters a node at the control point with the given id. The loops call it in numbering order,
    // so the node ids of a point are ascending.
    auto addToControlPoint = [&](const V2ControlPoint& point, std::uint32_t node) {
        const auto found = writtenById.find(point.id);
        if (found == writtenById.end()) return;
        storey.mutable_control_points(found->second)->add_node_ids()->set_value(node);
    };

    // Shared by all rooms, because a wall between two rooms occurs in both chains and its openings
    // must be written only once. Free walls do not consult it, as each of them is visited a single
    // time.
    std::set<OpeningKey> roomOpenings;
    for (V2Room& room : rooms) {
        sortRoomWalls(room, walls, points.records.size());
        // Leaves before the counter is touched, so a dropped room causes no gap in the numbers.
        if (room.chain.empty()) continue;
        // A room takes the current number, its contour the next one and its nodes those that
        // follow. Starting at 6, a room with four walls uses 6, 7 and 8 to 11, and leaves the
        // counter at 12.
        addRoom(storey, room, counter);
        proto::arch::NodeList* contour = storey.add_node_lists();
        makeElement(counter + 1, *contour->mutable_super());
        contour->set_closed(true);
        storey.mutable_rooms(storey.rooms_size() - 1)->mutable_contour_id()->set_value(counter + 1);
        counter += 2;
        const std::size_t length = room.chain.size();
        for (std::size_t j = 0; j < length; ++j) {
            const V2Wall& wall = room.chain[j];
            // The chain only holds walls whose ends are control point positions.
            const V2ControlPoint& start = points.records[static_cast<std::size_t>(wall.start)];
            // Both ends are read in traversal order, so for a wall that was turned round, `start`
            // is its stored end.
            const V2ControlPoint& end = points.records[static_cast<std::size_t>(wall.end)];
            for (const V2JoineryWork& opening : wall.openings) {
                // A NaN position equals nothing, so such an opening is never a duplicate.
                const bool comparable = !std::isnan(opening.position[0]) && !std::isnan(opening.position[1]);
                if (comparable && !roomOpenings
                                       .emplace(opening.type, coordinateBits(opening.position[0]),
                                                coordinateBits(opening.position[1]))
                                       .second)
                    continue;
                addJoineryObject(storey, opening, wall, start, end);
            }
            // The wall before the first is the last one, which closes the ring: with four walls, j
            // = 0 takes chain[3].
            const V2Wall& before = room.chain[j == 0 ? length - 1 : j - 1];
            // Each wall contributes only the node at its start; the one at its end comes from the
            // next wall. The contour therefore has as many nodes as walls.
            addNode(storey, start, before, wall, counter);
            contour->add_node_ids()->set_value(counter);
            addToControlPoint(start, counter);
            ++counter;
        }
    }

    // Has to run after the rooms, since only then are all claims made. The ends are looked up by
    // id here, whereas room walls use theirs as positions in the records.
    for (const V2Wall& wall : walls) {
        if (wall.claimed) continue;
        const V2ControlPoint* start = findControlPoint(points, wall.start);
        const V2ControlPoint* end = findControlPoint(points, wall.end);
        // A wall with an end that names no control point has nowhere to stand.
        if (start == nullptr || end == nullptr) continue;
        proto::arch::NodeList* list = storey.add_node_lists();
        makeElement(counter, *list->mutable_super());
        list->set_closed(false);
        for (const V2JoineryWork& opening : wall.openings)
            addJoineryObject(storey, opening, wall, *start, *end);
        // The same wall stands on both sides of each end node, so the previous and next anchors
        // are equal.
        addNode(storey, *start, wall, wall, counter + 1);
        addNode(storey, *end, wall, wall, counter + 2);
        list->add_node_ids()->set_value(counter + 1);
        list->add_node_ids()->set_value(counter + 2);
        addToControlPoint(*start, counter + 1);
        addToControlPoint(*end, counter + 2);
        // A free wall uses three numbers, one for the list and two for its nodes. Starting at 12,
        // it takes 12, 13 and 14.
        counter += 3;
    }
}

// Judges the sizes from the message alone, before any conversion work, and returns the reason or
// an empty text. Points, walls, rooms, furniture, openings and each wall listed by a room all
// count as elements, so a wall shared by two rooms counts three times: once itself and twice as
// listed.
std::string V2ProjectImporter::refusal(const archi_pb::Project& message) {
    using utilities::StringHelper;
    std::size_t elements = 0;
    for (int size : {message.ctrl_points_size(), message.owned_ctrl_points_size(), message.walls_size(),
                     message.rooms_size(), message.furnitures_size()})
        elements += static_cast<std::size_t>(size);
    for (const archi_pb::Wall& wall : message.walls())
        elements += static_cast<std::size_t>(wall.joinery_works_size());
    for (const archi_pb::Room& room : message.rooms()) {
        const auto walls = static_cast<std::size_t>(room.walls_size());
        // Checked room by room and before the total. `sortRoomWalls` searches its candidates again
        // for each link, so its work grows with the square of this number, and the cap bounds it.
        if (walls > kMaxRoomWalls)
            return StringHelper::format("a room lists %zu walls, more than the %zu a room may have", walls,
                                        kMaxRoomWalls);
        elements += walls;
    }
    if (elements > kMaxElements)
        return StringHelper::format("it holds %zu elements, more than the %zu a project may hold", elements,
                                    kMaxElements);
    return {};
}

// Returns true only if all needed entries were written. The checks on sizes and on the converted
// building come before the first write, so a refused project leaves both the package and the
// record unchanged.
bool V2ProjectImporter::import(const archi_pb::Project& message, core::Project* target) {
    if (target == nullptr) return false;
    if (const std::string refused = refusal(message); !refused.empty()) {
        VMR_LOG_ERROR("Can't convert project \"%s\": %s", message.name().c_str(), refused.c_str());
        return false;
    }
    proto::core::SceneManager scene;
    convert(message, scene);
    // The model's own check of a stored building: a conversion it would refuse to open
    // (too many wall ends at one control point) is not written as a project.
    const arch::ArchitectureValidation check(
        scene.architecture_site_manager().architecture_sites(0).architecture());
    // Junctions can only be counted on the converted scene, where rooms and free walls have
    // entered their nodes at the control points.
    if (check.refused()) {
        VMR_LOG_ERROR("Can't convert project \"%s\": %s", message.name().c_str(), check.error().c_str());
        return false;
    }

    std::string bytes;
    if (!scene.SerializeToString(&bytes)) {
        VMR_LOG_ERROR("Error serializing project");
        return false;
    }
    const std::string path = target->getPath();
    if (!platform::FileHelper::writeFileInArchive(path, core::Project::kSceneEntry, bytes, true, true))
        return false;

    // The identifier changes only after the scene has been stored, so a failed scene write leaves
    // the record with its old one. It must also come before the meta data is serialised, or the
    // package would keep the old value.
    target->setUuid(utilities::UuidHelper::generate());
    target->saveMetaData(false);
    // The meta data entry is written whether or not saving was permitted above.
    std::ostringstream meta;
    if (!target->serializeMetaData(meta)) {
        VMR_LOG_ERROR("serializedProject.SerializeToOstream failed");
        return false;
    }
    if (!platform::FileHelper::writeFileInArchive(path, core::Project::kMetaEntry, meta.str(), true, true))
        return false;
    // Without a thumbnail in the message, the entry in the package is not touched and an earlier
    // picture stays.
    if (message.has_thumbnail() &&
        !platform::FileHelper::writeFileInArchive(path, "project.proto.bmp", message.thumbnail(), true, true))
        return false;
    // The notification comes last, when all entries are in place, and is left out if there is no
    // manager. The import counts as successful either way.
    if (core::ProjectManager* manager = core::ProjectManager::getInstance())
        manager->notifyCloudDataChanged();
    return true;
}
