#include "Engine3D/Render/MeshKind.h"

#include <string>

namespace engine3D {

namespace {

bool contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

// The family test of a word: "w_..." at the start, ":w_" anywhere, exactly "w", or ":w"
// anywhere (which also covers ":w_").
bool namesFamily(std::string_view name, std::string_view word) {
    const std::string prefixed = std::string(word) + "_";
    const std::string qualified = ":" + std::string(word);
    return name.substr(0, prefixed.size()) == prefixed || name == word || contains(name, qualified);
}

} // namespace

SubMeshKind meshKindFromName(std::string_view name) {
    if (name == "b_o") return kMeshKindWallOpening;
    if (name == "b_i") return kMeshKindWallInnerOpening;
    if (contains(name, "b_ceiling")) return kMeshKindCeiling;
    if (contains(name, "b_piscine") || contains(name, "b_floor")) return kMeshKindFloor;
    // "b_rooftop" also contains "b_roof": it is tested first.
    if (contains(name, "b_rooftop")) return kMeshKindRooftop;
    if (contains(name, "b_roof")) return kMeshKindRoof;
    if (namesFamily(name, "b")) return kMeshKindBoolean;
    if (namesFamily(name, "i")) return kMeshKindInterior;
    if (namesFamily(name, "topview")) return kMeshKindTopView;
    if (namesFamily(name, "baytopview")) return kMeshKindBayTopView;
    return kMeshKindSolid;
}

bool isBooleanMeshKind(SubMeshKind kind) {
    return kind >= kMeshKindWallOpening && kind <= kMeshKindBoolean;
}

bool isTopViewMeshKind(SubMeshKind kind) {
    return kind == kMeshKindTopView;
}

bool isBayTopViewMeshKind(SubMeshKind kind) {
    return kind == kMeshKindBayTopView;
}

} // namespace engine3D
