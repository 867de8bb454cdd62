#pragma once
// Geometry on Images: cropping to a rectangle, and drawing an image stretched to a new
// size and turned about its centre (the image is not kept in proportion). Pixel
// coordinates have their origin at the top-left corner, y down.
//
// Stateless; safe on any thread.

#include "Platform/Image.h"

namespace platform {

class ImageTransform {
public:
    // The part of the image inside the rectangle, at the rectangle's size once clipped to
    // the image; a negative width or height extends the rectangle to the left or up from
    // x, y. Same layout as the image, tight rows. An empty image when they do not meet.
    static Image crop(const Image& image, int x, int y, int width, int height);

    // The image stretched to fill width × height and turned by `degrees` about the
    // centre of that frame, counter-clockwise as seen; what leaves the frame is cut off
    // and what the image no longer covers is fully transparent. The result is always
    // premultiplied RGBA: grey and RGB images are read as opaque colour.
    // Filtered bilinearly, with several samples per pixel when shrinking or turning by
    // an angle that is not a multiple of 90 degrees. An empty image for an empty source
    // or output size.
    static Image draw(const Image& image, int width, int height, float degrees);
};

} // namespace platform
