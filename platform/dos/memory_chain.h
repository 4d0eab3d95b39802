// The DOS memory arena: a chain of memory control blocks (MCBs) in machine
// memory. Each MCB is one paragraph in front of its block:
//   00h 'M' (another block follows) or 'Z' (the last block)
//   01h owner PSP segment (0 = free, 8 = DOS itself)
//   03h size of the block in paragraphs, the MCB not counted
//   08h program name, up to 8 characters, NUL-padded (DOS 4+)
// Segments handed out and taken back are those of the blocks (MCB + 1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine/memory.h"

namespace vt {

struct MemoryBlock {
    uint16_t mcb = 0;
    uint16_t owner = 0;
    uint16_t paras = 0;
    bool last = false;
    uint16_t segment() const { return uint16_t(mcb + 1); }
};

class MemoryChain {
public:
    static constexpr uint16_t kOwnerFree = 0;
    static constexpr uint16_t kOwnerDos = 8;
    enum class Strategy : uint8_t { FirstFit = 0, BestFit = 1, LastFit = 2 };

    struct Result {
        uint16_t error = 0;    // DOS error, 0 on success
        uint16_t segment = 0;  // allocated block
        uint16_t largest = 0;  // with error 8: the most that is available
    };

    // Called with the linear range [begin, end) of memory a block no longer owns.
    using ReleaseHook = std::function<void(uint32_t begin, uint32_t end)>;

    MemoryChain(Memory& mem, ReleaseHook onRelease) : mem_(mem), onRelease_(std::move(onRelease)) {}

    // One free block from `firstMcb` up to (not including) `endSeg`, the
    // top of conventional memory: no block ever reaches past it.
    void build(uint16_t firstMcb, uint16_t endSeg);
    uint16_t firstMcb() const { return first_; }

    Result allocate(uint16_t paras, uint16_t owner);
    uint16_t free(uint16_t segment);  // DOS error or 0
    Result resize(uint16_t segment, uint16_t paras);
    uint16_t largestFree() const;
    // Frees every block owned by `owner` (a process ending).
    void freeOwnedBy(uint16_t owner);

    void setOwner(uint16_t segment, uint16_t owner);
    void setName(uint16_t segment, const std::string& name);

    Strategy strategy() const { return strategy_; }
    void setStrategy(Strategy s) { strategy_ = s; }

    // The blocks in chain order; `ok` is false when the chain is broken: a
    // signature that is neither 'M' nor 'Z', or a block that runs past the
    // top of conventional memory (a corrupted size). Every change to the
    // chain then fails with "memory control blocks destroyed".
    std::vector<MemoryBlock> blocks(bool* ok = nullptr) const;

private:
    MemoryBlock read(uint16_t mcb) const;
    void write(const MemoryBlock& b);
    void mergeFree();
    void released(uint16_t firstPara, uint32_t paras);

    Memory& mem_;
    ReleaseHook onRelease_;
    uint16_t first_ = 0;
    uint16_t top_ = 0;
    Strategy strategy_ = Strategy::FirstFit;
};

}  // namespace vt
