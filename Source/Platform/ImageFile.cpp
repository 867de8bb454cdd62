/*
 * Loads images into pixel buffers and turns pixels held by a caller into encoded bytes or files.
 * Loading takes one of three routes, chosen by whether there is a path and by its extension; each
 * ends in ImageDecoder and logs its own failures. Encoding goes the other way: the source is
 * copied into an Image, cropped, redrawn if its size or angle must change, and passed to the
 * encoder that the format name selects. An empty Image is the failure signal between the steps, so
 * each step tests for it before going on.
 */
#include "Platform/ImageFile.h"

#include <cstring>

#include "Platform/FileHelper.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageEncoder.h"
#include "Platform/ImageTransform.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/StringHelper.h"

namespace platform {

namespace {

const uint8_t* bytesOf(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// The same name under the resource folder; "" without a resource locator.
std::string resolvedPath(const std::string& path) {
    const ResourceLocator* locator = ResourceLocator::getInstance();
    return locator ? locator->getPath(path, false) : std::string();
}

// Only the WebPGetFeatures and WebPDecode messages print the status. The default branch words any
// step without a case of its own as a decode error, so a new step needs its own case here.
void logWebpFailure(const std::string& path, const ImageDecoder::WebpFailure& failure) {
    using Failure = ImageDecoder::WebpFailure;
    switch (failure.step) {
    case Failure::kFeatures:
        VMR_LOG_ERROR("Failed to load image file: \"%s\", WebPGetFeatures error %d", path.c_str(),
                      failure.status);
        break;
    case Failure::kInfo:
        VMR_LOG_ERROR("Failed to load image file: \"%s\", WebPGetInfo error", path.c_str());
        break;
    case Failure::kConfig:
        VMR_LOG_ERROR("Failed to load image file: \"%s\", WebPInitDecoderConfig error", path.c_str());
        break;
    case Failure::kTooLarge:
        VMR_LOG_ERROR("Failed to load image file: \"%s\", image too large", path.c_str());
        break;
    default:
        VMR_LOG_ERROR("Failed to load image file: \"%s\", WebPDecode error %d", path.c_str(), failure.status);
        break;
    }
}

// A ".webp" name: the given bytes, or the file (the path, else the resolved path).
Image loadWebp(const std::string& path, std::string_view bytes, bool flip) {
    // Declared outside the block below because bytes may end up as a view of it, and the decoder
    // reads through that view after the block has closed.
    std::string contents;
    if (bytes.empty()) {
        std::string source = path;
        // Existence is tested before loading so that a missing file and an unreadable one get
        // different messages. The resource folder is consulted only when nothing exists at the
        // path as given; a file that exists there but cannot be read is not looked for again
        // elsewhere.
        if (!FileHelper::exists(source)) {
            source = resolvedPath(path);
            if (source.empty() || !FileHelper::exists(source)) {
                // "doesn't exists": kept as written, tests and logs rely on it.
                VMR_LOG_ERROR("Image file: \"%s\" doesn't exists", path.c_str());
                return {};
            }
        }
        if (!FileHelper::loadFile(source, contents)) {
            VMR_LOG_ERROR("Failed to load image file: \"%s\"", path.c_str());
            return {};
        }
        bytes = contents;
    }
    // Filled in by the decoder and read only when the image comes back null.
    ImageDecoder::WebpFailure failure;
    Image image = ImageDecoder::decodeWebp(bytesOf(bytes), bytes.size(), flip, &failure);
    if (image.isNull()) logWebpFailure(path, failure);
    return image;
}

// Any other name: the first of the path and the resolved path that holds an image. A
// file decoded past damage is logged at WARNING; a refusal with a reason names it.
Image loadOther(const std::string& path) {
    // Keeps the reason from the first candidate that gave one, so a refusal of the path as given
    // is reported in preference to one from the resource folder.
    std::string refusal;
    // Both candidates are built before the loop starts, so the resource folder is looked up even
    // when the first file decodes.
    for (const std::string& candidate : {path, resolvedPath(path)}) {
        std::string contents;
        // A candidate that cannot be read is passed over without a message; if both are, the final
        // error line carries no reason.
        if (candidate.empty() || !FileHelper::loadFile(candidate, contents)) continue;
        ImageDecoder::DecodeReport report;
        Image image = ImageDecoder::decodeRGBA(bytesOf(contents), contents.size(), &report);
        if (!image.isNull()) {
            if (!report.damage.empty())
                VMR_LOG_WARNING("Image file: \"%s\" is damaged (%s); decoded as far as it goes", path.c_str(),
                                report.damage.c_str());
            return image;
        }
        if (refusal.empty()) refusal = report.refusal;
    }
    if (!refusal.empty())
        VMR_LOG_ERROR("Failed to load image file: \"%s\", %s", path.c_str(), refusal.c_str());
    else
        VMR_LOG_ERROR("Failed to load image file: \"%s\"", path.c_str());
    return {};
}

// No path: the bytes held in memory (an entry read from an archive), PNG, JPEG or WebP by
// content, within the decoder's size limits.
Image loadBytes(std::string_view bytes) {
    ImageDecoder::DecodeReport report;
    Image image = ImageDecoder::decodeRGBA(bytesOf(bytes), bytes.size(), &report);
    if (image.isNull()) {
        if (!report.refusal.empty())
            VMR_LOG_ERROR("Failed to load image from memory, %s", report.refusal.c_str());
        else
            VMR_LOG_ERROR("Failed to load image from memory");
    } else if (!report.damage.empty()) {
        VMR_LOG_WARNING("Image in memory is damaged (%s); decoded as far as it goes", report.damage.c_str());
    }
    return image;
}

// The order of the tests matters: bytes without a path are decoded by content before any name is
// looked at. With a path, only the webp route receives bytes and flip, and the other route drops
// them.
Image load(const std::string& path, std::string_view bytes, bool flip) {
    if (path.empty() && !bytes.empty()) return loadBytes(bytes);
    if (utilities::StringHelper::getFileExtension(path) == "webp") return loadWebp(path, bytes, flip);
    return loadOther(path);
}

} // namespace

// The width, height and hasAlpha outputs are written only on success; after a null result they
// still hold whatever the caller put there.
std::unique_ptr<uint8_t[]> ImageFile::loadImage(const std::string& path, std::string_view bytes, int& width,
                                                int& height, int& hasAlpha, bool flip) {
    Image image = load(path, bytes, flip);
    if (image.isNull()) return nullptr;
    width = image.width();
    height = image.height();
    hasAlpha = image.layout() == ImageLayout::kRGBA ? 1 : 0;
    return image.releasePixels();
}

Image ImageFile::loadPlatformImage(const std::string& path) {
    return load(path, {}, false);
}

Image ImageFile::imageFromPixels(const PixelSource& source, const PixelRendering& rendering) {
    const int width = source.width;
    const int height = source.height;
    if (!source.pixels || width <= 0 || height <= 0) return {};
    // The copy takes over the source's row stride, so one memcpy moves all rows with their
    // padding. The caller's buffer must therefore hold the full stride for the last row too. The
    // pixels can start uninitialised because that memcpy overwrites them.
    Image image(width, height, source.layout, source.bytesPerRow, Image::kUninitialised);
    if (image.isNull()) return image;
    std::memcpy(image.data(), source.pixels, image.byteSize());

    // A crop equal to the whole source is treated like no crop, which saves a second copy: for a
    // 100 × 50 source, the rectangle 0, 0, 100, 50 goes straight on.
    const PixelRect crop = rendering.crop.value_or(PixelRect{0, 0, width, height});
    if (crop.x != 0 || crop.y != 0 || crop.width != width || crop.height != height) {
        image = ImageTransform::crop(image, crop.x, crop.y, crop.width, crop.height);
        if (image.isNull()) return image;
    }
    // The full source size, not the crop's, decides whether the image is redrawn.
    if (width == rendering.outputWidth && height == rendering.outputHeight && rendering.rotation == 0.0f)
        return image;
    // Take a 200 × 100 source cropped to 100 × 100. With output 200 × 100 and no rotation the crop
    // was returned above at 100 × 100; with output 100 × 100 it is drawn here and comes out as
    // RGBA.
    return ImageTransform::draw(image, rendering.outputWidth, rendering.outputHeight, rendering.rotation);
}

bool ImageFile::encodeImage(const PixelSource& source, const PixelRendering& rendering,
                            const std::string& format, int quality, std::vector<uint8_t>& out) {
    // The sizes and the format are checked before any pixel is copied, so a request that cannot
    // succeed costs nothing.
    if (source.width <= 0 || source.height <= 0 || rendering.outputWidth <= 0 || rendering.outputHeight <= 0)
        return false;
    if (format != "png" && format != "jpg" && format != "webp") return false;
    const Image image = imageFromPixels(source, rendering);
    if (image.isNull()) return false;
    if (format == "png") return ImageEncoder::encodePng(image, out);
    if (format == "jpg") return ImageEncoder::encodeJpeg(image, quality, out);
    // Only webp gets this far, since the check above lets just three names through. A format added
    // to that check needs its own branch before this line.
    return ImageEncoder::encodeWebp(image, quality, out);
}

bool ImageFile::saveImageToFile(const PixelSource& source, const PixelRendering& rendering,
                                const std::string& path, int quality) {
    // The picture is encoded fully in memory first, so a failed encoding leaves the file at path
    // untouched.
    std::vector<uint8_t> bytes;
    if (!encodeImage(source, rendering, utilities::StringHelper::getFileExtension(path), quality, bytes))
        return false;
    return FileHelper::saveFile(path, bytes);
}

} // namespace platform
