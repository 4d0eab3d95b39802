// The SHA-256 digests scenario scripts compare: of a file's bytes
// (expect-file) and of the picture the adapter shows (expect-picture,
// wait-picture).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/devices/video_frame.h"

namespace vt {

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// The picture's digest: SHA-256 over its width and height, each as a
// 16-bit little-endian number, then the red, green and blue byte of every
// pixel, row by row from the top left (no alpha, no border).
std::string pictureSha256(const VideoFrame& frame);

// The digest an argument "sha256=HEX" gives (the prefix in any case, 64 hex
// digits), in lower case; nullopt for anything else.
std::optional<std::string> sha256Argument(const std::string& arg);

}  // namespace vt
