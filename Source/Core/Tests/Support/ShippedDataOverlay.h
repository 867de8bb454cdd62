#pragma once
// A resource folder of a test's own that sees the shipped data through links, except the
// models (the folder starts empty, for the test's own) and the materials (linked one by
// one, so that a test may add its own beside them). With copyTextures, the textures are
// copied rather than linked: a material's texture must lie inside the resource folder.

#include <string>

namespace velmora_test {

void overlayShippedData(const std::string& dataFolder, bool copyTextures);

} // namespace velmora_test
