/*
 * Computes SHA-256 digests with nettle, either over raw bytes or over a frame's size and RGB
 * pixels, and reads the "sha256=" arguments they are compared with. Both digest functions end in
 * digestHex, which writes the result as lower-case hex.
 */
#include "shell/script_digest.h"

#include <nettle/sha2.h>

#include <cctype>

namespace vt {

namespace {

constexpr std::string_view kPrefix = "sha256=";
// Two hex digits per digest byte, so 64 for SHA-256.
constexpr size_t kDigits = 2 * SHA256_DIGEST_SIZE;

std::string digestHex(sha256_ctx& ctx) {
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : digest) hex += {kHex[b >> 4], kHex[b & 15]};
    return hex;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return digestHex(ctx);
}

std::string pictureSha256(const VideoFrame& frame) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    // Width, then height, low byte first: a width of 640 (0x280) gives the bytes 0x80 0x02.
    const uint8_t size[4] = {uint8_t(frame.width), uint8_t(frame.width >> 8), uint8_t(frame.height),
                             uint8_t(frame.height >> 8)};
    sha256_update(&ctx, sizeof size, size);
    // One buffer is reused and hashed once per row; feeding SHA-256 piece by piece gives the same
    // digest as a single call over all the bytes.
    std::string row;
    for (int y = 0; y < frame.height; ++y) {
        row.clear();
        for (int x = 0; x < frame.width; ++x) {
            uint32_t p = frame.at(x, y);
            row += {char(VideoFrame::red(p)), char(VideoFrame::green(p)), char(VideoFrame::blue(p))};
        }
        sha256_update(&ctx, row.size(), reinterpret_cast<const uint8_t*>(row.data()));
    }
    return digestHex(ctx);
}

std::optional<std::string> sha256Argument(const std::string& arg) {
    if (arg.size() != kPrefix.size() + kDigits) return std::nullopt;
    std::string hex;
    for (size_t i = 0; i < arg.size(); ++i) {
        char c = char(std::tolower(static_cast<unsigned char>(arg[i])));
        // After lowering, the first seven characters must equal the prefix and the rest must be
        // hex digits, so the digits are collected already in lower case.
        if (i < kPrefix.size() ? c != kPrefix[i] : !std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        if (i >= kPrefix.size()) hex += c;
    }
    return hex;
}

}  // namespace vt
