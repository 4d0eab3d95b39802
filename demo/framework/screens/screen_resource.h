// Read-only views over the bytes of a screen resource: the header, the
// screen and window tables, screens with their placements and windows with
// their lists, each read at its byte offsets.
//
// Every read is bounded by the resource: a byte past its end reads as 0,
// and the list walks stop at the first item that does not lie wholly inside
// it, so a malformed offset or count ends a list instead of reading beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vt::vtshow {

class ResourceBytes {
public:
    ResourceBytes() = default;
    explicit ResourceBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t size() const { return bytes_.size(); }
    bool has(size_t offset, size_t n) const { return offset <= bytes_.size() && n <= bytes_.size() - offset; }
    uint8_t u8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    uint16_t u16(size_t offset) const { return uint16_t(u8(offset) | (u8(offset + 1) << 8)); }
    // The 8 bytes of a name, as stored.
    std::string name(size_t offset) const {
        std::string n;
        for (size_t i = 0; i < 8; ++i) n += char(u8(offset + i));
        return n;
    }

private:
    std::span<const uint8_t> bytes_;
};

// One placement of a window on a screen.
struct Placement {
    uint16_t window = 0;
    uint8_t row = 0, column = 0;  // 1-based screen position of the window's top-left cell
    bool hidden = false;
};

class ScreenView {
public:
    ScreenView(const ResourceBytes& r, size_t offset) : r_(&r), off_(offset) {}

    uint8_t placementCount() const { return r_->u8(off_); }
    std::string name() const { return r_->name(off_ + 1); }
    uint8_t background() const { return r_->u8(off_ + 9); }
    // Calls f(placement) for each placement in drawing order while f
    // returns true.
    template <typename F>
    void forEachPlacement(F f) const {
        for (size_t i = 0, at = off_ + 11; i < placementCount() && r_->has(at, 5); ++i, at += 5)
            if (!f(Placement{r_->u16(at), r_->u8(at + 2), r_->u8(at + 3), r_->u8(at + 4) != 0})) return;
    }

private:
    const ResourceBytes* r_;
    size_t off_;
};

// A list of fixed-size items: its offsets, bounded by the resource.
struct ItemList {
    const ResourceBytes* r;
    size_t offset, count, itemSize;

    template <typename F>
    void forEach(F f) const {
        for (size_t i = 0, at = offset; i < count && r->has(at, itemSize); ++i, at += itemSize)
            if (!f(at)) return;
    }
};

class WindowView {
public:
    static constexpr size_t kZoneSize = 14, kLineSize = 6, kCharSize = 4, kRectSize = 5;
    // Text items: key, id, distance to the next, row and column offsets, then
    // at least the run's direction, count and attribute.
    static constexpr size_t kTextHeader = 5, kRunHeader = 3;

    WindowView(const ResourceBytes& r, size_t offset) : r_(&r), off_(offset) {}

    uint8_t rows() const { return r_->u8(off_); }
    uint8_t columns() const { return r_->u8(off_ + 1); }
    std::string name() const { return r_->name(off_ + 2); }
    uint8_t attribute() const { return r_->u8(off_ + 10); }

    ItemList zones() const { return {r_, r_->u16(off_ + 13), r_->u8(off_ + 12), kZoneSize}; }
    ItemList lines() const { return {r_, r_->u16(off_ + 22), r_->u8(off_ + 21), kLineSize}; }
    ItemList chars() const { return {r_, r_->u16(off_ + 26), r_->u16(off_ + 24), kCharSize}; }
    ItemList rects() const { return {r_, r_->u16(off_ + 29), r_->u8(off_ + 28), kRectSize}; }

    // The text lists: 0 is list B, 1 list A (the order DrawWindow draws them).
    bool hasTextList(int list) const { return r_->u8(textField(list)) != 0; }
    // Calls f(item offset) along the list's chain while f returns true.
    template <typename F>
    void forEachText(int list, F f) const {
        if (!hasTextList(list)) return;
        for (size_t at = r_->u16(textField(list) + 1); r_->has(at, kTextHeader + kRunHeader);) {
            if (!f(at)) return;
            uint8_t next = r_->u8(at + 2);
            if (next == 0) return;
            at += next;
        }
    }

private:
    size_t textField(int list) const { return off_ + (list == 0 ? 18 : 15); }

    const ResourceBytes* r_;
    size_t off_;
};

class ScreenResource {
public:
    ScreenResource() = default;
    explicit ScreenResource(std::span<const uint8_t> bytes) : r_(bytes) {}

    const ResourceBytes& bytes() const { return r_; }

    uint8_t touchRowLimit() const { return r_.u8(15); }
    uint8_t touchColumnLimit() const { return r_.u8(16); }
    uint16_t screenCount() const { return r_.u16(20); }
    uint16_t windowCount() const { return r_.u16(windowTable()); }
    bool isScreen(uint16_t screen) const { return screen != 0 && screen <= screenCount(); }
    bool isWindow(uint16_t window) const { return window != 0 && window <= windowCount(); }

    // Unchecked: the caller tests isScreen first.
    ScreenView screen(uint16_t screen) const { return ScreenView(r_, r_.u16(22 + 2 * size_t(screen - 1))); }
    // Not checked, as drawing a window does not check it: an index outside
    // the table reads whatever offset stands there, within the resource.
    WindowView window(uint16_t window) const { return WindowView(r_, r_.u16(windowTable() + 2 * size_t(window))); }

private:
    size_t windowTable() const { return r_.u16(18); }

    ResourceBytes r_;
};

}  // namespace vt::vtshow
