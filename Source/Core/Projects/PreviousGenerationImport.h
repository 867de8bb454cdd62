#pragma once
// The core's importer of the previous generation's data, which the platform facade hands
// its two imports to: the old collection of projects (a gzip-compressed archi_pb::
// VelmoraBackup kept in the user defaults under "project_mgr") becomes current project
// packages, and the old user textures (files named "...usertexture..." in the caches'
// "DatabaseCache" folder) become imported textures with a material file each.
//
// Both imports run once: the collection is moved to "project_mgr_backup" before it is
// read, and the flag "UserTexturesImported" is set before the textures are. Everything
// they read is outside data: the collection is inflated to at most kMaxCollectionBytes,
// its project names become file names only through the project manager's name repair
// and the containment check, and only regular files of at most kMaxTextureBytes are
// taken as textures.
//
// Holds references to the facade and the project manager, which outlive it. Main thread,
// with the engine's GL context current (the materials load their texture).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/PreviousGenerationImporter.h"

namespace archi_pb {
class Project;
class VelmoraBackup;
} // namespace archi_pb

namespace platform {
class PlatformSpecifications;
}

namespace core {

class Project;
class ProjectManager;

class PreviousGenerationImport : public platform::PreviousGenerationImporter {
public:
    // User-defaults keys.
    static constexpr const char* kCollectionKey = "project_mgr";
    static constexpr const char* kCollectionBackupKey = "project_mgr_backup";
    static constexpr const char* kTexturesDoneKey = "UserTexturesImported";
    // The position of the collection's data in the "project_mgr" array.
    static constexpr std::size_t kCollectionIndex = 2;
    // The most the collection may inflate to; a larger one does not parse.
    static constexpr std::size_t kMaxCollectionBytes = std::size_t(256) * 1024 * 1024;
    // The most messages and repeated-field elements the collection may hold; more would
    // take far more memory than its bytes (an empty message costs two bytes on the wire).
    static constexpr std::size_t kMaxCollectionElements = std::size_t(4) * 1024 * 1024;
    // The largest old texture taken.
    static constexpr std::uint64_t kMaxTextureBytes = std::uint64_t(64) * 1024 * 1024;
    // The old textures' folder below the caches folder, and the mark of their names.
    static constexpr const char* kOldTexturesFolder = "DatabaseCache";
    static constexpr const char* kTextureMark = "usertexture";
    static constexpr const char* kEventName = "Convert V2 project";
    static constexpr const char* kDefaultNameKey = "PROJECTS_MENU_NEW_PROJECT_DEFAULT_NAME";

    PreviousGenerationImport(platform::PlatformSpecifications& facade, ProjectManager& manager);

    // Moves "project_mgr" to "project_mgr_backup", converts every project of the
    // collection into a new closed project at the projects root, tells the manager's
    // listener, and sends "Convert V2 project" with the number converted. Nothing when
    // there is no "project_mgr"; no conversion and no event when its array holds no data
    // at index 2.
    void importV2Projects() override;
    // Sets "UserTexturesImported", makes the imported-textures and materials folders,
    // copies every old texture there with a material file beside it, and deletes what was
    // copied (the old folder too once empty). Nothing when the flag is already set.
    void importV2UserTextures() override;

    // Inflates `bytes` (gzip or zlib framing) and parses the collection from it, reading
    // at most `limit` inflated bytes. False, with `backup` cleared, when the stream is
    // damaged or truncated, inflates past the limit, holds more than
    // kMaxCollectionElements, or the message does not parse (a required field missing
    // anywhere).
    static bool parseCollection(std::string_view bytes, archi_pb::VelmoraBackup& backup,
                                std::size_t limit = kMaxCollectionBytes);

    // The number of projects converted by the last importV2Projects.
    int convertedCount() const { return mConverted; }

private:
    // A new closed project for the old one: named after it when its repaired name is
    // accepted, else after the localised default name; null (and one error pop-up) when
    // neither can be created.
    Project* createProjectFor(const archi_pb::Project& old);
    // Converts the old project into a new one; false when nothing was kept.
    bool convert(const archi_pb::Project& old);
    // Copies one old texture and saves its material; true when the copy is in place.
    bool importTexture(const std::string& source, const std::string& name, const std::string& textures,
                       const std::string& materials);

    platform::PlatformSpecifications& mFacade;
    ProjectManager& mManager;
    int mConverted = 0;
};

} // namespace core
