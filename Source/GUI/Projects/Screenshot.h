#pragma once
// One project's share of the image library, as the image library lists it: the file that
// stands for the project, its name, how many screenshots it has, the paths of all of them
// and the project itself. A plain value; the paths are absolute.

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "GUI/Bindings/Project.h"

namespace projects {

struct Screenshot {
    std::optional<QString> image;   // path of the file that stands for the project
    std::optional<QImage> imageUrl; // an image; the library's screens leave it empty
    std::optional<QString> projectName;
    std::optional<int> screenshotNumber;
    std::vector<QString> screenshots; // paths of all the project's screenshot files
    std::optional<bindings::Project> project;
};

} // namespace projects
