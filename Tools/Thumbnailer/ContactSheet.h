#pragma once
// One picture of many thumbnails, for reviewing them at a glance: a grid of cells of a
// fixed size on a light background, the thumbnails scaled down to fit, in the order
// given.

#include <vector>

#include "Common/RgbaImage.h"

namespace tools {

RgbaImage contactSheet(const std::vector<RgbaImage>& thumbnails, int columns, int cellSize);

} // namespace tools
