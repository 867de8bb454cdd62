/*
 * Creates the fake under shared ownership, which project() relies on through shared_from_this, and
 * maps each gallery field to one string for both reads and writes.
 */
#include "GUI/Bindings/Testing/FakeProject.h"

namespace bindings::testing {

std::shared_ptr<FakeProject> FakeProject::make(const std::string& uuid, const std::string& name) {
    auto fake = std::make_shared<FakeProject>();
    fake->uuid = uuid;
    fake->projectName = name;
    fake->packagePath = "/projects/" + name + ".vmra";
    return fake;
}

std::string& FakeProject::gallery(Project::GalleryField field) {
    switch (field) {
    case Project::GalleryField::kOriginalProjectId:
        return galleryOriginalProjectId;
    case Project::GalleryField::kOwnerId:
        return galleryOwnerId;
    case Project::GalleryField::kCreatorId:
        return galleryCreatorId;
    // Leaves the switch for the final return, so the function returns a reference on every path.
    case Project::GalleryField::kId:
        break;
    }
    return galleryId;
}

} // namespace bindings::testing
