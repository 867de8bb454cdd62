#pragma once
// A screenshot offered for selection (the screenshot selector's items): the image and
// whether the user picked it. A plain value.

#include <QImage>
#include <optional>

namespace projects {

struct BasicScreenshot {
    std::optional<QImage> image;
    bool isSelected = false;
};

} // namespace projects
