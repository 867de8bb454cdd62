// The wall entity's 3D faces: their materials from the node-anchor sides, their renderables
// and meshes, their lights, the two selection lines, and the queries on faces.

#include "Architecture/Walls/Wall.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Engine3D/Materials/Material.h"

namespace core {

std::string WallEntity::faceLeftMaterialNameBinding() {
    return std::string();
}

std::string WallEntity::faceRightMaterialNameBinding() {
    return std::string();
}

std::string WallEntity::faceTopMaterialNameBinding() {
    return std::string();
}

void WallEntity::onFaceLeftMaterialNameChanged() {}

void WallEntity::onFaceRightMaterialNameChanged() {}

void WallEntity::onFaceTopMaterialNameChanged() {}

std::uint32_t WallEntity::wallFacesDirtyBinding() {
    return wallFacesDirty.nextCount();
}

WallEntity::AssignedLight WallEntity::assignedLightBinding() {
    return AssignedLight{};
}

std::uint32_t WallEntity::threeDSelectionLinesDirtyBinding() {
    return threeDSelectionLinesDirty.nextCount();
}

std::uint32_t WallEntity::selectionLineSubEntityDirtyBinding() {
    return selectionLineSubEntityDirty.nextCount();
}

void WallEntity::faceMaterial(int index, std::string& name, math::Vector3<float>& overlayColor) {
    const MaterialPtr material = face(index)->material();
    name = material->getName();
    overlayColor = material->getOverlayColor();
}

float WallEntity::faceArea(int) {
    return 0.0f;
}

void WallEntity::sideSegments(math::Segment2<float>& left, math::Segment2<float>& right) {
    left = math::Segment2<float>{};
    right = math::Segment2<float>{};
}

} // namespace core
