/*
 * Keeps the one registered ProjectFolders pointer, null until setInstance supplies one, without
 * owning it.
 */
#include "Engine3D/Materials/ProjectFolders.h"

namespace engine3D {

namespace {

ProjectFolders* gInstance = nullptr;

} // namespace

ProjectFolders* ProjectFolders::getInstance() {
    return gInstance;
}

void ProjectFolders::setInstance(ProjectFolders* folders) {
    gInstance = folders;
}

} // namespace engine3D
