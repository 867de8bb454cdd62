// The project's thumbnail: rendered by the thumbnail manager as large as the render target
// allows in whole multiples of the stored size, then scaled down, so that the stored
// picture is smooth, and written into the package as a PNG entry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Core/Application/ThumbnailManager.h"
#include "Core/Projects/Project.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"

namespace core {

namespace {

// The skin's ratio of the thumbnail's width to its height; 4/3 without a skin.
float thumbnailRatio() {
    SkinManager* skin = SkinManager::getInstance();
    return skin != nullptr ? skin->thumbnailRatio.get() : 4.0f / 3.0f;
}

} // namespace

int Project::thumbnailScale(int width, int height, int targetWidth, int targetHeight) {
    if (width <= 0 || height <= 0) return 1;
    return std::max(std::min(targetWidth / width, targetHeight / height), 1);
}

bool Project::saveThumbnail() {
    const int width = static_cast<int>(thumbnailRatio() * static_cast<float>(kThumbnailHeight));
    const int height = kThumbnailHeight;
    if (width <= 0) return false;
    EditorHost* host = EditorHost::getInstance();
    engine3D::RenderTarget* target = host != nullptr ? host->getRenderTarget() : nullptr;
    const int scale =
        target != nullptr ? thumbnailScale(width, height, target->getWidth(), target->getHeight()) : 1;

    ThumbnailManager* thumbnails = ThumbnailManager::getInstance();
    if (thumbnails == nullptr) return false;
    std::vector<std::uint8_t> pixels;
    const int renderWidth = scale * width;
    const int renderHeight = scale * height;
    thumbnails->renderProjectThumbnail(pixels, renderWidth, renderHeight);
    if (pixels.empty()) return false;

    const platform::PixelSource source{pixels.data(), renderWidth, renderHeight, renderWidth * 4,
                                       platform::ImageLayout::kRGBA};
    std::vector<std::uint8_t> png;
    if (!platform::ImageFile::encodeImage(source, platform::PixelRendering{width, height, 0.0f, {}}, "png",
                                          100, png))
        return false;
    const std::string path = getPath();
    if (path.empty()) return false;
    return platform::FileHelper::writeFileInArchive(path, kThumbnailEntry, png, true, true);
}

} // namespace core
