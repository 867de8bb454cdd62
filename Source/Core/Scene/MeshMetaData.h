#pragma once
// The common base of what the scene derives from a model's meshes and keeps beside them
// (the boolean volumes, Boolean3D): it carries nothing itself, so that such records can
// be held and deleted through one base. A plain value base; any thread.

namespace core {

class MeshMetaData {
public:
    MeshMetaData() = default;
    MeshMetaData(const MeshMetaData&) = default;
    MeshMetaData(MeshMetaData&&) = default;
    MeshMetaData& operator=(const MeshMetaData&) = default;
    MeshMetaData& operator=(MeshMetaData&&) = default;
    virtual ~MeshMetaData() = default;
};

} // namespace core
