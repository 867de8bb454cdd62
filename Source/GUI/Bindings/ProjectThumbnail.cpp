// The thumbnail read of Project: the only operation of the bridge that any thread may call
// (the projects menu decodes its thumbnails off the main thread). It uses nothing of the
// core, only the foundation's archive reader and decoder, and no shared state, so the
// thread-sanitizer build runs it without the rest of the bridge.
#include "GUI/Bindings/Project.h"

#include <cstring>

#include "Platform/FileHelper.h"
#include "Platform/ImageDecoder.h"

namespace bindings {

namespace {

// The entry of the package that holds its thumbnail: a PNG picture, whatever its name says.
constexpr const char* kThumbnailEntry = "project.proto.bmp";

platform::Image blankThumbnail() {
    platform::Image image(Project::kBlankThumbnailSide, Project::kBlankThumbnailSide,
                          platform::ImageLayout::kRGBA, platform::Image::kUninitialised);
    if (!image.isNull()) std::memset(image.data(), 0xFF, image.byteSize());
    return image;
}

} // namespace

platform::Image Project::getThumbnailImage(const std::string& path) {
    // A reader of this call's own: readers are one thread at a time, each. The reader
    // refuses what is no archive and caps the entry's inflated size; the decoder caps the
    // picture's. Nothing is logged: a project without a thumbnail is ordinary.
    platform::FileHelper::ArchiveReader reader;
    std::string bytes;
    if (!path.empty() && reader.open(path, false) && reader.read(kThumbnailEntry, bytes, false)) {
        platform::Image image = platform::ImageDecoder::decodeRGBA(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (!image.isNull()) return image;
    }
    return blankThumbnail();
}

} // namespace bindings
