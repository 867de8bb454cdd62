#pragma once
// What the previous-generation conversion tests share: an old project built piece by piece
// (control points, walls, rooms, openings, materials), the 4 x 3 rectangle of control
// points most of them start from, and the conversion with the storey it writes.

#include <initializer_list>

#include "Architecture/architecture.pb.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"

namespace v2_import_test {

inline archi_pb::Project emptyOld() {
    archi_pb::Project project;
    project.mutable_camera_2d()->mutable_position()->set_x(3.0f);
    project.mutable_camera_2d()->mutable_position()->set_y(4.0f);
    project.mutable_camera_2d()->set_zoom(17.5f);
    project.mutable_camera_3d();
    project.set_name("Old name");
    return project;
}

inline void addPoint(archi_pb::Project& project, int id, float x, float y) {
    archi_pb::CtrlPoint* point = project.add_ctrl_points();
    point->set_id(id);
    point->mutable_point()->set_x(x);
    point->mutable_point()->set_y(y);
}

inline archi_pb::Wall* addWall(archi_pb::Project& project, int start, int end) {
    archi_pb::Wall* wall = project.add_walls();
    wall->set_id(project.walls_size() - 1);
    wall->set_start_point(start);
    wall->set_end_point(end);
    return wall;
}

inline archi_pb::Room* addRoom(archi_pb::Project& project, std::initializer_list<int> walls) {
    archi_pb::Room* room = project.add_rooms();
    room->set_id(project.rooms_size() - 1);
    for (const int wall : walls) room->add_walls(wall);
    return room;
}

inline archi_pb::JoineryWork* addOpening(archi_pb::Wall* wall, const char* type, float x, float y) {
    archi_pb::JoineryWork* opening = wall->add_joinery_works();
    opening->set_database_id(type);
    opening->mutable_position()->set_x(x);
    opening->mutable_position()->set_y(y);
    return opening;
}

inline void addMaterial(google::protobuf::RepeatedPtrField<archi_pb::Material>* materials, const char* key,
                        const char* map) {
    archi_pb::Material* material = materials->Add();
    if (key != nullptr) material->set_key(key);
    if (map != nullptr) material->set_diffuse_map(map);
}

// Control points A, B, C, D (ids 0 to 3) at the corners of a 4 x 3 rectangle.
inline archi_pb::Project square() {
    archi_pb::Project project = emptyOld();
    addPoint(project, 0, 0, 0);
    addPoint(project, 1, 4, 0);
    addPoint(project, 2, 4, 3);
    addPoint(project, 3, 0, 3);
    return project;
}

inline proto::core::SceneManager convert(const archi_pb::Project& project) {
    proto::core::SceneManager scene;
    V2ProjectImporter::convert(project, scene);
    return scene;
}

inline const proto::arch::Storey& storeyOf(const proto::core::SceneManager& scene) {
    return scene.architecture_site_manager().architecture_sites(0).architecture().storeys(0);
}

} // namespace v2_import_test
