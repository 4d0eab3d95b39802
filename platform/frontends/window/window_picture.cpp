/*
 * Draws a frame into the SDL window surface, scaled by nearest dot into the centred 4:3 picture.
 * paint scales a band of frame lines into the reused lines_ buffer and converts it into the
 * surface's format. update paints and presents only the window rows of a changed band, while
 * repaint clears to black, paints everything and presents the whole surface. changedLines finds
 * the band of frame lines that differ between two frames.
 */
#include "platform/frontends/window/window_picture.h"

#include <cstring>

#include "platform/frontends/window/window_layout.h"

namespace vt {

std::pair<int, int> WindowPicture::paint(SDL_Surface* surface, const VideoFrame& frame, int first, int end) {
    PictureRect r = fitPicture(surface->w, surface->h);
    if (r.w <= 0 || r.h <= 0 || frame.width <= 0 || frame.height <= 0) return {0, 0};
    auto [top, bottom] = windowLinesShowing(first, end, frame.height, r.h);
    if (top >= bottom) return {0, 0};
    // The column mapping is computed once per paint, since every row uses the same horizontal
    // lookup.
    std::vector<int> column(size_t(r.w));
    for (int x = 0; x < r.w; ++x) column[size_t(x)] = frameLineShown(x, frame.width, r.w);
    lines_.resize(size_t(r.w) * size_t(bottom - top));
    for (int y = top; y < bottom; ++y) {
        const uint32_t* from = &frame.pixels[size_t(frameLineShown(y, frame.height, r.h)) * size_t(frame.width)];
        uint32_t* to = &lines_[size_t(y - top) * size_t(r.w)];
        for (int x = 0; x < r.w; ++x) to[x] = from[column[size_t(x)]];
    }
    // The frame's RGBA bytes in the window's pixel format.
    auto* at = static_cast<uint8_t*>(surface->pixels) + size_t(r.y + top) * size_t(surface->pitch) +
               size_t(r.x) * surface->format->BytesPerPixel;
    // Only rows [top, bottom) starting at the picture's left edge are written, so the bars beside
    // and around the picture keep what repaint filled them with.
    SDL_ConvertPixels(r.w, bottom - top, SDL_PIXELFORMAT_RGBA32, lines_.data(), r.w * 4, surface->format->format, at,
                      surface->pitch);
    return {r.y + top, r.y + bottom};
}

void WindowPicture::update(const VideoFrame& frame, int first, int end) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || first >= end) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto [top, bottom] = paint(surface, frame, first, end);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (top >= bottom) return;
    // The band is the full surface width, in window rows already offset by the picture's y.
    SDL_Rect band{0, top, surface->w, bottom - top};
    SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

void WindowPicture::repaint(const VideoFrame& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    paint(surface, frame, 0, frame.height);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

std::pair<int, int> changedLines(const VideoFrame& a, const VideoFrame& b) {
    size_t lineBytes = size_t(a.width) * sizeof(uint32_t);
    auto differs = [&](int y) {
        size_t at = size_t(y) * size_t(a.width);
        return std::memcmp(&a.pixels[at], &b.pixels[at], lineBytes) != 0;
    };
    int first = 0, end = a.height;
    while (first < end && !differs(first)) ++first;
    while (end > first && !differs(end - 1)) --end;
    return first < end ? std::make_pair(first, end) : std::make_pair(0, 0);
}

}  // namespace vt
