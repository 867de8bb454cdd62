#pragma once
// What the platform facade hands its two imports of the previous generation's data to:
// the old collection of projects into current project packages, and the old user
// textures into imported textures with material files. The work needs the project
// manager and the material manager, which live above the platform, so the core
// implements this and registers it with the facade (setPreviousGenerationImporter) for
// as long as it may be asked. Main thread.

namespace platform {

class PreviousGenerationImporter {
public:
    virtual ~PreviousGenerationImporter() = default;

    // Converts the old collection when one is present; at most once.
    virtual void importV2Projects() = 0;
    // Imports the old user textures; once per installation.
    virtual void importV2UserTextures() = 0;
};

} // namespace platform
