// A program's data area described by what it holds: named reservations in
// order, each placed after the one before (rounded up to its alignment, or
// at the fixed offset an outside contract gives it), so every offset and the
// total size follow from the sizes and no program adds offsets up by hand.
//
// A layout is a compile-time constant:
//
//     constexpr dataarea::DataArea kDataArea{{
//         {"serial", SerialUnit::kAreaBytes},
//         {"dos scratch", DosCalls::kScratchBytes, 16},
//     }};
//     DosCalls dos(g, p.data + kDataArea.offset("dos scratch"));
//
// A fixed offset below the end of the reservation before it, an alignment
// that is not a power of two, two reservations of one name or an area past
// 64K is refused (a layout built at compile time does not compile), and so is
// an offset asked by a name the layout lacks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vt::dataarea {

// Where a reservation without a fixed offset goes: after the one before.
inline constexpr uint32_t kAfterPrevious = 0xFFFFFFFF;

struct Reservation {
    std::string_view name;
    uint32_t bytes = 0;
    uint32_t align = 1;              // a power of two
    uint32_t at = kAfterPrevious;    // a fixed offset that others rely on
};

struct Placed {
    std::string_view name;
    uint16_t offset = 0;
    uint32_t bytes = 0;
    constexpr uint32_t end() const { return offset + bytes; }
};

// The largest data area a segment holds.
inline constexpr uint32_t kSegmentBytes = 0x10000;

template <size_t N>
class DataArea {
public:
    constexpr DataArea(const Reservation (&list)[N]) {
        uint32_t next = 0;
        for (size_t i = 0; i < N; ++i) {
            const Reservation& r = list[i];
            if (r.align == 0 || (r.align & (r.align - 1)) != 0) refuse("alignment is not a power of two");
            for (size_t j = 0; j < i; ++j)
                if (placed_[j].name == r.name) refuse("two reservations of one name");
            uint32_t offset = (next + r.align - 1) & ~(r.align - 1);
            if (r.at != kAfterPrevious) {
                if (r.at < next) refuse("a fixed offset overlaps the reservation before it");
                if (r.at % r.align != 0) refuse("a fixed offset off its alignment");
                offset = r.at;
            }
            if (offset + r.bytes > kSegmentBytes) refuse("the data area does not fit a segment");
            placed_[i] = Placed{r.name, uint16_t(offset), r.bytes};
            next = offset + r.bytes;
        }
        bytes_ = next;
    }

    // The offset of the reservation `name` inside the area, worked out when
    // the program is compiled.
    consteval uint16_t offset(std::string_view name) const {
        auto p = find(name);
        if (!p) refuse("no reservation of that name");
        return p->offset;
    }
    // The reservation `name`, or nullopt when the layout has none.
    constexpr std::optional<Placed> find(std::string_view name) const {
        for (const Placed& p : placed_)
            if (p.name == name) return p;
        return std::nullopt;
    }

    // The area's size: the end of its last reservation.
    constexpr uint32_t bytes() const { return bytes_; }
    // The same in paragraphs, as a program's entry asks DOS for it.
    constexpr uint16_t paragraphs() const { return uint16_t((bytes_ + 15) / 16); }

    // Every reservation where it was placed, in declaration order.
    constexpr const std::array<Placed, N>& placed() const { return placed_; }

private:
    // Evaluated at compile time, this stops the compilation at the line
    // that names what is wrong.
    [[noreturn]] static void refuse(const char* why) { throw std::invalid_argument(why); }

    std::array<Placed, N> placed_{};
    uint32_t bytes_ = 0;
};

}  // namespace vt::dataarea
