// Screenshots: the picture as a PNG file (libpng), and read back.
#pragma once

#include <optional>
#include <string>

#include "platform/devices/video_frame.h"

namespace vt {

// Writes `frame` at its native resolution as an 8-bit RGB PNG (the picture
// is always opaque). Returns "" or why the file could not be written, the
// last flush and the close included; a failed write leaves nothing under
// `path` (an OutputFile).
std::string writePng(const VideoFrame& frame, const std::string& path);

// The rectangle (x, y, w, h) of `frame` as the bytes of an 8-bit RGB PNG
// (the web front end's picture updates); "" when it cannot be encoded.
std::string encodePng(const VideoFrame& frame, int x, int y, int w, int h);

// Reads a PNG of any colour type into an opaque RGBA frame (alpha dropped,
// `text` false); nullopt with the reason in `error`.
std::optional<VideoFrame> readPng(const std::string& path, std::string& error);

}  // namespace vt
