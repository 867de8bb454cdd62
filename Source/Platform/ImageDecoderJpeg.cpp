// JPEG decoding with libjpeg-turbo into opaque RGBA. Grey and YCbCr images are
// converted by the library; CMYK and YCCK images (print files) are converted here,
// with the inverted samples that Adobe's encoders write.
//
// libjpeg reports fatal errors through error_exit, which long-jumps back to the jump
// point in readScanlines. That function holds no object with a destructor and keeps
// what it fills in the caller's JpegRead.
//
// Scans are counted through the progress monitor, which libjpeg calls at least once per
// row of blocks of every scan while it reads: past kMaxJpegScans it jumps out the same
// way. The first warning (a file cut short, corrupt data) is kept in the library's words;
// such a file still gives what could be read.

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Platform/ImageDecoder.h"

namespace platform {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager; // first: libjpeg hands back its address as info->err
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    bool tooManyScans = false;
    char firstWarning[JMSG_LENGTH_MAX] = {};
};

JpegErrors& errorsOf(j_common_ptr info) {
    return *reinterpret_cast<JpegErrors*>(info->err);
}

struct JpegRead {
    Image image;
    std::vector<uint8_t> cmykRow;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(errorsOf(info).jump, 1);
}

// Called by libjpeg for the first warning only (trace messages stay below its level).
void onMessage(j_common_ptr info) {
    JpegErrors& errors = errorsOf(info);
    if (errors.firstWarning[0] == '\0') info->err->format_message(info, errors.firstWarning);
}

void onProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= ImageDecoder::kMaxJpegScans) return;
    JpegErrors& errors = errorsOf(info);
    errors.tooManyScans = true;
    std::longjmp(errors.jump, 1);
}

// One CMYK row into RGBA. Adobe files store the samples inverted (255 is no ink).
void cmykToRGBA(const uint8_t* cmyk, uint8_t* rgba, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
            rgba[c] = static_cast<uint8_t>((ink * k + 127) / 255);
        }
        rgba[3] = 255;
    }
}

// jpeg_create_decompress fails only when it cannot allocate; it reports that by error_exit.
bool createDecompress(jpeg_decompress_struct& info, JpegErrors& errors) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    return true;
}

bool readScanlines(jpeg_decompress_struct& info, JpegErrors& errors, const uint8_t* data, size_t size,
                   JpegRead& read) {
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (!Image::isAcceptableSize(info.image_width, info.image_height)) return false;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4) return false;

    read.image = Image(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                       ImageLayout::kRGBA, Image::kUninitialised);
    if (read.image.isNull()) return false;
    if (cmyk) read.cmykRow.resize(static_cast<size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = cmyk ? read.cmykRow.data() : read.image.row(y);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
        if (cmyk)
            cmykToRGBA(read.cmykRow.data(), read.image.row(y), read.image.width(), info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool readHeader(jpeg_decompress_struct& info, JpegErrors& errors, const uint8_t* data, size_t size) {
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

} // namespace

bool ImageDecoder::readJpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.output_message = onMessage;
    if (!createDecompress(info, errors)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool read = readHeader(info, errors, data, size);
    // A side over INT_MAX cannot be stored in a JPEG (its sides are 16-bit).
    if (read) {
        width = static_cast<int>(info.image_width);
        height = static_cast<int>(info.image_height);
    }
    jpeg_destroy_decompress(&info);
    return read;
}

Image ImageDecoder::decodeJpeg(const uint8_t* data, size_t size, DecodeReport* report) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.output_message = onMessage;
    if (!createDecompress(info, errors)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    errors.progress = {};
    errors.progress.progress_monitor = onProgress;
    info.progress = &errors.progress;
    JpegRead read;
    const bool ok = readScanlines(info, errors, data, size, read);
    jpeg_destroy_decompress(&info);
    if (report) {
        if (errors.tooManyScans)
            report->refusal = "more than " + std::to_string(kMaxJpegScans) + " JPEG scans";
        else if (ok && errors.manager.num_warnings > 0)
            report->damage = errors.firstWarning;
    }
    if (!ok) return {};
    return std::move(read.image);
}

} // namespace platform
