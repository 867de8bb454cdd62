/*
 * Cuts rectangles out of Images by copying rows, and redraws Images at a new size and angle by
 * resampling. Drawing runs backwards, from output to source: each output pixel is split into a
 * grid of sample points, each point is turned back by the angle, scaled to source coordinates and
 * looked up with bilinear filtering, and the results are averaged. The arithmetic stays in
 * premultiplied floats until the final rounding, so transparent pixels add no colour to their
 * neighbours.
 */
#include "Platform/ImageTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// One pixel as premultiplied RGBA in floats; grey and RGB pixels are opaque.
inline void fetch(const Image& image, int x, int y, float out[4]) {
    const uint8_t* p = image.row(y) + static_cast<size_t>(x) * image.bytesPerPixel();
    switch (image.layout()) {
    case ImageLayout::kRGBA:
        out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = p[3];
        break;
    case ImageLayout::kRGB:
        out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = 255.0f;
        break;
    default:
        out[0] = out[1] = out[2] = p[0], out[3] = 255.0f;
        break;
    }
}

// Adds the bilinear sample at (x, y) in source pixel units (pixel centres at +0.5) to
// `sum`. Coordinates beyond the outer pixel centres take the edge pixels.
void addBilinearSample(const Image& image, double x, double y, float sum[4]) {
    // Shifting by half a pixel puts pixel centres on whole numbers. For x = 2.25, fx is 1.75, so
    // x0 is 1, x1 is 2 and tx is 0.75: three quarters of the value comes from pixel 2.
    const double fx = x - 0.5;
    const double fy = y - 0.5;
    const double floorX = std::floor(fx);
    const double floorY = std::floor(fy);
    const float tx = static_cast<float>(fx - floorX);
    const float ty = static_cast<float>(fy - floorY);
    const int maxX = image.width() - 1;
    const int maxY = image.height() - 1;
    // Clamping both neighbours gives the edge rule. For x = 0.2, floorX is -1, so x0 and x1 both
    // become 0 and the weight tx no longer matters. std::floor is needed above because a plain
    // cast would round -0.3 up to 0.
    const int x0 = std::clamp(static_cast<int>(floorX), 0, maxX);
    const int x1 = std::clamp(static_cast<int>(floorX) + 1, 0, maxX);
    const int y0 = std::clamp(static_cast<int>(floorY), 0, maxY);
    const int y1 = std::clamp(static_cast<int>(floorY) + 1, 0, maxY);
    float a[4], b[4], c[4], d[4];
    fetch(image, x0, y0, a);
    fetch(image, x1, y0, b);
    fetch(image, x0, y1, c);
    fetch(image, x1, y1, d);
    for (int k = 0; k < 4; ++k) {
        const float top = a[k] + (b[k] - a[k]) * tx;
        const float bottom = c[k] + (d[k] - c[k]) * tx;
        sum[k] += top + (bottom - top) * ty;
    }
}

// cos and sin of the turn; exact for multiples of 90 degrees, so that a quarter turn
// maps pixel centres onto pixel centres.
void turn(float degrees, double& cosine, double& sine) {
    if (std::fmod(degrees, 90.0f) == 0.0f) {
        static const double kCos[4] = {1, 0, -1, 0};
        static const double kSin[4] = {0, 1, 0, -1};
        // Brings the count of quarter turns into 0 to 3, also for negative angles, where % gives a
        // negative remainder: -90 degrees gives -1, then 3, and 450 degrees gives 5, then 1.
        const int quarter = static_cast<int>(((std::llround(degrees / 90.0f) % 4) + 4) % 4);
        cosine = kCos[quarter];
        sine = kSin[quarter];
        return;
    }
    const double radians = static_cast<double>(degrees) * M_PI / 180.0;
    cosine = std::cos(radians);
    sine = std::sin(radians);
}

} // namespace

Image ImageTransform::crop(const Image& image, int x, int y, int width, int height) {
    if (image.isNull()) return {};
    // Worked in 64 bits so that x + width, or negating the smallest int, cannot overflow.
    int64_t left = x, top = y, w = width, h = height;
    // For example, x = 10 with width -4 becomes left = 6 with width 4.
    if (w < 0) left += w, w = -w;
    if (h < 0) top += h, h = -h;
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(left + w, image.width());
    const int64_t y1 = std::min<int64_t>(top + h, image.height());
    // Catches a rectangle of zero width or height as well as one that lies wholly outside the
    // image.
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), image.layout(), Image::kUninitialised);
    if (out.isNull()) return out;
    const size_t rowBytes = static_cast<size_t>(out.width()) * out.bytesPerPixel();
    // Copied row by row because the source's stride may differ from that of the narrower result.
    for (int row = 0; row < out.height(); ++row)
        std::memcpy(out.row(row), image.row(static_cast<int>(y0) + row) + x0 * image.bytesPerPixel(),
                    rowBytes);
    return out;
}

Image ImageTransform::draw(const Image& image, int width, int height, float degrees) {
    // An infinite or NaN angle would turn every coordinate below into NaN, so it is refused first.
    if (image.isNull() || !std::isfinite(degrees)) return {};
    Image out(width, height, ImageLayout::kRGBA, Image::kZeroed);
    if (out.isNull()) return out;

    double cosine, sine;
    turn(degrees, cosine, sine);
    const bool rightAngle = std::fmod(degrees, 90.0f) == 0.0f;
    const double scaleX = static_cast<double>(image.width()) / width;
    const double scaleY = static_cast<double>(image.height()) / height;
    // Enough samples per pixel to see every source pixel when shrinking (up to 8 × 8),
    // and at least 2 × 2 to soften slanted edges.
    int samples = std::clamp(static_cast<int>(std::ceil(std::max(scaleX, scaleY) - 1e-9)), 1, 8);
    if (!rightAngle) samples = std::max(samples, 2);
    // The weight counts all samples, including those skipped for lying outside the frame. That is
    // what softens slanted edges: with 2 × 2 samples of an opaque image and two of them outside,
    // alpha is 510 / 4, rounded to 128.
    const float weight = 1.0f / static_cast<float>(samples * samples);
    const double halfWidth = width * 0.5;
    const double halfHeight = height * 0.5;

    for (int y = 0; y < height; ++y) {
        uint8_t* target = out.row(y);
        for (int x = 0; x < width; ++x, target += 4) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    // The sample about the frame's centre, y up, turned back by the angle.
                    const double cx = x + (i + 0.5) / samples - halfWidth;
                    const double cy = halfHeight - (y + (j + 0.5) / samples);
                    // Turns the point by minus the angle to find where it came from. At 90 degrees
                    // in a 100 × 100 frame with one sample, output pixel (49, 0) has cx = -0.5 and
                    // cy = 49.5, giving frame position (99.5, 49.5): the right edge moves to the
                    // top.
                    const double frameX = cosine * cx + sine * cy + halfWidth;
                    const double frameY = halfHeight - (-sine * cx + cosine * cy);
                    // Must come before the sampling, which clamps to the edge and would otherwise
                    // smear border pixels over the uncovered area.
                    if (frameX < 0 || frameX >= width || frameY < 0 || frameY >= height) continue;
                    addBilinearSample(image, frameX * scaleX, frameY * scaleY, sum);
                }
            }
            for (int k = 0; k < 4; ++k)
                target[k] = static_cast<uint8_t>(std::clamp(std::lround(sum[k] * weight), 0L, 255L));
        }
    }
    return out;
}

} // namespace platform
