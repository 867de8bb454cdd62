#pragma once
// The sharing form's unfinished state, kept while the user leaves the form for the
// editor's screenshot mode: the description, the chosen tags' identifiers and the two
// upload switches (`localTmpSavedData`), and the screenshots waiting to be uploaded
// (`localTmpSavedScreenshotList`). One value for the whole process, holding nothing at
// start: the form that saves it is closed while the user takes screenshots, and the form
// opened afterwards restores from it, so it cannot live in either. Nothing registers it;
// it exists from its first use. The sharing form is its only user: it fills it, restores
// from it and clears it when the form is cancelled or a share is confirmed. Main thread
// only, no lock.

#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/Records/CommunityImage.h"

namespace community {

class SavedShareForm {
public:
    struct Data {
        std::string description;
        std::vector<std::string> tagIds;
        bool shouldUploadProjectBinary = false;
        bool shouldUploadToSketchfab = false;

        friend bool operator==(const Data&, const Data&) = default;
    };

    // The process's one saved form.
    static SavedShareForm& shared();

    std::optional<Data> localTmpSavedData;
    std::optional<std::vector<CommunityImage>> localTmpSavedScreenshotList;

    // Back to holding nothing.
    void clear();
};

} // namespace community
