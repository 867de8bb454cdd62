#pragma once
// What a project cell needs of the screen that shows it: the thumbnail cache that screen
// owns, and the floor area as the user reads it. The cell holds its host without owning
// it; the host outlives the cells it fills (it owns their collection view).

#include <QString>

namespace projects {

class ProjectThumbnailCache;

class ProjectCellHost {
public:
    virtual ~ProjectCellHost() = default;

    virtual ProjectThumbnailCache& thumbnailCache() = 0;
    // The area in the unit system of the settings, with its unit; empty when there is none.
    virtual QString areaText(float squareMeters) = 0;
};

} // namespace projects
