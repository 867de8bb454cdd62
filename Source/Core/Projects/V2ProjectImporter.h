#pragma once
// Converts one project of the previous generation (archi_pb::Project: a flat plan of control
// points, walls between two of them, rooms listing their walls, furniture, openings listed
// inside walls, materials, cameras, a thumbnail) into the scene state of this generation,
// and writes it into the package of a project record that the caller created beforehand.
//
// The output is one site, one architecture flagged as converted (the model's loader then
// merges walls, assigns object constraints and creates rooms), one storey. Old plan
// positions (x, y) become (x, -y); lengths stay in metres. Numbers come from one counter:
// 1 the environment, then the control points, then per room its number, its contour and
// one node per wall, then per free wall its node list and two nodes.
//
// The old identifiers are positions in the old lists. They are outside data: every one is
// checked before use, and what names nothing is skipped (a room with such a wall produces
// nothing). Sizes are outside data too: an old project over kMaxElements, or with a room
// listing more than kMaxRoomWalls walls, is refused before it is converted, and one whose
// conversion the model would refuse to load (a storey too large, too many wall ends at one
// control point) is refused before anything is written. Stateless; main thread (it reads
// the camera's perspective state).

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace archi_pb {
class Project;
class Material;
class Furniture;
class JoineryWork;
class CtrlPoint;
class Wall;
class Room;
} // namespace archi_pb

namespace proto::arch {
class Storey;
class Object;
class Room;
class Node;
class NodeAnchorSide;
class Element;
} // namespace proto::arch

namespace proto::core {
class SceneManager;
}

namespace core {
class Project;
}

class V2ProjectImporter {
public:
    // The most an old project may hold: its control points, walls, openings, rooms, the
    // walls its rooms list and its furniture, counted together. The conversion makes at
    // most three stored elements of each, which the model's own cap on a storey then
    // checks. The largest house the benchmarks convert (5,580 walls on three levels)
    // counts some 27,000.
    static constexpr std::size_t kMaxElements = 100000;
    // The most walls one room may list: a room's walls are chained end to end by a search
    // over its walls for each, so a room costs the square of its walls. A real room has
    // a handful.
    static constexpr std::size_t kMaxRoomWalls = 1000;

    // Why the old project cannot be converted; empty when it can.
    static std::string refusal(const archi_pb::Project& message);
    struct V2Material {
        std::string key;
        std::string texture; // the diffuse map without its first ".jpg"
    };

    struct V2Furniture {
        std::string type;
        float position[2] = {0.0f, 0.0f};
        float rotation = 0.0f; // radians, about the vertical axis
        float scale[3] = {0.0f, 0.0f, 0.0f};
        bool mirrored = false;
        std::vector<V2Material> materials;
    };

    struct V2JoineryWork {
        std::string type;
        float position[2] = {0.0f, 0.0f};
        float scale[3] = {0.0f, 0.0f, 0.0f};
        bool mirrored = false;
        bool orientationChanged = false;
        std::vector<V2Material> materials;
    };

    struct V2ControlPoint {
        std::int32_t id = 0;
        float position[2] = {0.0f, 0.0f};
    };

    struct V2Wall {
        std::int32_t id = 0;
        std::int32_t start = 0;
        std::int32_t end = 0;
        std::vector<V2JoineryWork> openings;
        bool visible = true;
        float thickness = 0.2f;
        float height = 2.55f;
        std::vector<V2Material> materials;
        bool claimed = false;  // a room lists it
        bool reversed = false; // a chained copy whose start and end were exchanged
    };

    struct V2Room {
        std::string caption;
        std::vector<std::int32_t> walls;
        std::vector<V2Material> materials;
        std::vector<V2Wall> chain;
    };

    // The control point records, in the order of the old lists, with the first record of
    // each id for the lookups of free walls.
    struct ControlPoints {
        std::vector<V2ControlPoint> records;
        std::unordered_map<std::int32_t, std::size_t> firstById;
    };

    // Converts `message` and writes "project.proto", "project.meta" (with a new UUID) and,
    // when the old project has one, the thumbnail into the package of `target`; then tells
    // the project manager to refresh its list. False, with an ERROR line and nothing
    // written, for a project that is refused (above, or its conversion by the model's
    // check of a stored building); false when a serialisation or a package write failed:
    // the conversion is then incomplete (the entries written before stay).
    static bool import(const archi_pb::Project& message, core::Project* target);

    // The scene state of `message`, without writing anything.
    static void convert(const archi_pb::Project& message, proto::core::SceneManager& scene);

    // ---- The steps of the conversion ----
    static V2Material readMaterial(const archi_pb::Material& material);
    static V2Furniture readFurniture(const archi_pb::Furniture& furniture);
    static V2JoineryWork readJoineryWork(const archi_pb::JoineryWork& joinery);
    static V2ControlPoint readControlPoint(const archi_pb::CtrlPoint& point);
    static V2Wall readWall(const archi_pb::Wall& wall);
    static V2Room readRoom(const archi_pb::Room& room);

    static proto::arch::Object* addFurnitureObject(proto::arch::Storey& storey, const V2Furniture& furniture);
    // `wall` as the room or free-wall traversal meets it; `start` and `end` the records at
    // its start and end.
    static proto::arch::Object* addJoineryObject(proto::arch::Storey& storey, const V2JoineryWork& joinery,
                                                 const V2Wall& wall, const V2ControlPoint& start,
                                                 const V2ControlPoint& end);

    // Marks the room's walls claimed and fills its chain, start to end by control point id;
    // the chain stays empty when a wall names nothing or the walls do not close.
    // `pointCount` is the number of control point records the walls' ends index.
    static void sortRoomWalls(V2Room& room, std::vector<V2Wall>& walls, std::size_t pointCount);
    static proto::arch::Room* addRoom(proto::arch::Storey& storey, const V2Room& room, std::uint32_t number);
    static proto::arch::Node* addNode(proto::arch::Storey& storey, const V2ControlPoint& point,
                                      const V2Wall& before, const V2Wall& after, std::uint32_t number);
    static void makeAnchorSide(const V2Wall& wall, bool left, proto::arch::NodeAnchorSide& side);
    static void makeElement(std::uint32_t number, proto::arch::Element& element);
    // The first record with `id`, or null.
    static const V2ControlPoint* findControlPoint(const ControlPoints& points, std::int32_t id);
};
