#pragma once
// Which meshes of a catalogue model the object preview leaves undrawn: the boolean cut
// volumes (the "b_" family of the mesh-name classification, kinds 1 to 7). Solids, the
// "i_" family and the plan symbols ("topview_", "baytopview_") are not hidden here (the
// engine's preview leaves the plan symbols out by itself). For the bridge's own code.

#include <string_view>

#include "Engine3D/Render/MeshKind.h"

namespace bindings {

inline bool previewHidesMesh(std::string_view meshName) {
    return engine3D::isBooleanMeshKind(engine3D::meshKindFromName(meshName));
}

} // namespace bindings
