#include "platform/host/png_file.h"

#include <png.h>

#include <string>
#include <vector>

#include "platform/host/output_file.h"

namespace vt {

namespace {

// The rectangle's pixels as RGB bytes, and the PNG image that describes them.
png_image rgbImage(const VideoFrame& frame, int x, int y, int w, int h, std::vector<uint8_t>& rgb) {
    rgb.resize(size_t(w) * size_t(h) * 3);
    uint8_t* out = rgb.data();
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            uint32_t p = frame.at(col, row);
            *out++ = VideoFrame::red(p);
            *out++ = VideoFrame::green(p);
            *out++ = VideoFrame::blue(p);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    return image;
}

// The rectangle as PNG bytes; on failure nothing, with libpng's reason in `why`.
std::optional<std::string> encodeRegion(const VideoFrame& frame, int x, int y, int w, int h, std::string& why) {
    std::vector<uint8_t> rgb;
    png_image image = rgbImage(frame, x, y, w, h, rgb);
    png_alloc_size_t size = 0;
    std::string bytes;
    bool encoded = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0;
    if (encoded) {
        bytes.resize(size);
        encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
        bytes.resize(size);
    }
    if (!encoded) why = image.message;
    png_image_free(&image);
    if (!encoded) return std::nullopt;
    return bytes;
}

}  // namespace

std::string encodePng(const VideoFrame& frame, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > frame.width || y + h > frame.height) return "";
    std::string why;
    return encodeRegion(frame, x, y, w, h, why).value_or("");
}

std::string writePng(const VideoFrame& frame, const std::string& path) {
    if (frame.width <= 0 || frame.height <= 0) return "there is no picture to save";
    // Encoded in memory first, so that the file's errors are the file's
    // (a full disk, a pipe nobody reads), named like every other output's.
    std::string why;
    auto bytes = encodeRegion(frame, 0, 0, frame.width, frame.height, why);
    if (!bytes) return why;
    return writeOutputFile(path, *bytes);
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
