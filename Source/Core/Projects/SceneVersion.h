#pragma once
// The version rules of a stored scene ("project.proto"): its `protoVersion` says which
// convention the writer followed, and the readers convert older content by it. An
// absent version reads as 0. Pure functions; any thread.

#include <cstdint>

namespace core {

class SceneVersion {
public:
    // Scenes written by this system.
    static constexpr std::uint32_t kCurrent = 9;
    // Scenes built from a previous-generation project.
    static constexpr std::uint32_t kConvertedFromPreviousGeneration = 2;

    // A scene of a newer application is refused.
    static constexpr bool isReadable(std::uint32_t version) { return version <= kCurrent; }
    // The upgrade pass of old projects runs only when a version is present and is 2 or less.
    static constexpr bool needsOldProjectUpgrade(bool present, std::uint32_t version) {
        return present && version <= 2;
    }
    // Camera values of version 3 or less (an absent version included) follow the older
    // convention: yaw a quarter turn behind, position components rotated.
    static constexpr bool usesOldCameraConvention(std::uint32_t version) { return version <= 3; }
};

} // namespace core
