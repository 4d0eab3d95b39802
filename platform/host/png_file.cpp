#include "platform/host/png_file.h"

#include <png.h>

#include <string>
#include <vector>

#include "platform/host/output_file.h"

namespace vt {

std::string writePng(const VideoFrame& frame, const std::string& path) {
    if (frame.width <= 0 || frame.height <= 0) return "there is no picture to save";
    std::vector<uint8_t> rgb(frame.pixels.size() * 3);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        uint32_t p = frame.pixels[i];
        rgb[i * 3] = VideoFrame::red(p);
        rgb[i * 3 + 1] = VideoFrame::green(p);
        rgb[i * 3 + 2] = VideoFrame::blue(p);
    }
    // Encoded in memory first, so that the file's errors are the file's
    // (a full disk, a pipe nobody reads), named like every other output's.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(frame.width);
    image.height = png_uint_32(frame.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    std::string bytes;
    bool encoded = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0;
    if (encoded) {
        bytes.resize(size);
        encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
        bytes.resize(size);
    }
    std::string why = encoded ? "" : image.message;
    png_image_free(&image);
    if (!encoded) return why;
    return writeOutputFile(path, bytes);
}

std::optional<VideoFrame> readPng(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    // Larger than any adapter's picture: not one of ours, and not worth the memory.
    constexpr png_uint_32 kMaxSide = 8192;
    if (image.width > kMaxSide || image.height > kMaxSide) {
        error = "the picture is larger than " + std::to_string(kMaxSide) + " pixels a side";
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    VideoFrame frame;
    frame.resize(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    for (auto& p : frame.pixels) p |= VideoFrame::kOpaqueBlack;
    return frame;
}

}  // namespace vt
