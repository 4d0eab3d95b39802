/*
 * Keeps DOS's chain of memory control blocks in machine memory: each block is a 16-byte header
 * ('M', or 'Z' for the last), an owner word at 1 and a size in paragraphs at 3, followed by its
 * data. build lays down one free block, and blocks walks the chain from its first header.
 * allocate, free and resize rewrite headers, splitting blocks and joining free neighbours. The
 * chain is read from memory on every call, so a program that overwrites a header is seen; a walk
 * that never reaches a 'Z' block gives kMcbDestroyed.
 */
#include "platform/dos/memory_chain.h"

#include <algorithm>

#include "platform/dos/dos_errors.h"

namespace vt {

MemoryBlock MemoryChain::read(uint16_t mcb) const {
    RecordView v(const_cast<Memory&>(mem_), FarPtr(mcb, 0));
    return MemoryBlock{mcb, v.u16(1), v.u16(3), v.u8(0) == 'Z'};
}

void MemoryChain::write(const MemoryBlock& b) {
    RecordView v(mem_, FarPtr(b.mcb, 0));
    v.set8(0, b.last ? 'Z' : 'M');
    v.set16(1, b.owner);
    v.set16(3, b.paras);
}

// The header takes a paragraph of its own: with firstMcb 0100h and endSeg A000h the one free block
// holds A000h - 0100h - 1 = 9EFFh paragraphs. Zeroing the 16 bytes first clears the name field
// too.
void MemoryChain::build(uint16_t firstMcb, uint16_t endSeg) {
    first_ = firstMcb;
    top_ = endSeg;
    mem_.fill(FarPtr(firstMcb, 0), 16, 0);
    write(MemoryBlock{firstMcb, kOwnerFree, uint16_t(endSeg - firstMcb - 1), true});
}

std::vector<MemoryBlock> MemoryChain::blocks(bool* ok) const {
    std::vector<MemoryBlock> out;
    uint16_t mcb = first_;
    // The guard caps the walk at 65536 headers so a chain that loops still ends. The walk also
    // stops at a bad signature or at a block reaching past top_; ok is set true only when a 'Z'
    // block ends it.
    for (int guard = 0; guard < 0x10000; ++guard) {
        uint8_t sig = mem_.rd8(FarPtr(mcb, 0));
        if (sig != 'M' && sig != 'Z') break;
        MemoryBlock b = read(mcb);
        uint32_t next = uint32_t(mcb) + b.paras + 1;
        if (next > top_) break;
        out.push_back(b);
        if (b.last) {
            if (ok) *ok = true;
            return out;
        }
        mcb = uint16_t(next);
    }
    if (ok) *ok = false;
    return out;
}

void MemoryChain::released(uint16_t firstPara, uint32_t paras) {
    // Only conventional memory is ever handed out: the ROM's routines above
    // it never go with a block.
    uint32_t end = std::min<uint32_t>(uint32_t(firstPara) + paras, top_);
    if (firstPara < end && onRelease_) onRelease_(uint32_t(firstPara) << 4, end << 4);
}

// After a merge i stays put, so a third free block in a row joins as well. A pair whose size
// together would pass FFFFh paragraphs is left apart.
void MemoryChain::mergeFree() {
    bool ok = false;
    auto list = blocks(&ok);
    for (size_t i = 0; i + 1 < list.size();) {
        MemoryBlock& a = list[i];
        MemoryBlock& b = list[i + 1];
        if (a.owner == kOwnerFree && b.owner == kOwnerFree && uint32_t(a.paras) + b.paras + 1 <= 0xFFFF) {
            a.paras = uint16_t(a.paras + b.paras + 1);
            a.last = b.last;
            write(a);
            list.erase(list.begin() + long(i) + 1);
        } else {
            ++i;
        }
    }
}

uint16_t MemoryChain::largestFree() const {
    uint16_t best = 0;
    for (auto& b : blocks())
        if (b.owner == kOwnerFree) best = std::max(best, b.paras);
    return best;
}

// Merging first makes each free run one block, so every fitting candidate is as large as it can
// be. FirstFit takes the first block that fits, BestFit the smallest, and LastFit the last.
MemoryChain::Result MemoryChain::allocate(uint16_t paras, uint16_t owner) {
    bool ok = false;
    mergeFree();
    auto list = blocks(&ok);
    if (!ok) return Result{doserr::kMcbDestroyed, 0, 0};
    const MemoryBlock* pick = nullptr;
    for (auto& b : list) {
        if (b.owner != kOwnerFree || b.paras < paras) continue;
        if (!pick || strategy_ == Strategy::LastFit || (strategy_ == Strategy::BestFit && b.paras < pick->paras))
            pick = &b;
        if (strategy_ == Strategy::FirstFit) break;
    }
    // The largest free size goes back in BX so the caller can retry with a size that fits.
    if (!pick) return Result{doserr::kInsufficientMemory, 0, largestFree()};
    MemoryBlock b = *pick;
    if (b.paras == paras) {
        b.owner = owner;
        write(b);
        return Result{0, b.segment(), 0};
    }
    // The new header costs a paragraph: taking 40h paragraphs from a free block of 100h leaves
    // 100h - 40h - 1 = BFh free.
    uint16_t rest = uint16_t(b.paras - paras - 1);
    if (strategy_ == Strategy::LastFit) {
        // Take the top of the block; the free remainder stays in front.
        MemoryBlock low{b.mcb, kOwnerFree, rest, false};
        // With rest BFh the owned block's header sits BFh + 1 paragraphs above the free block's
        // header.
        MemoryBlock high{uint16_t(b.mcb + rest + 1), owner, paras, b.last};
        write(low);
        mem_.fill(FarPtr(high.mcb, 0), 16, 0);
        write(high);
        return Result{0, high.segment(), 0};
    }
    MemoryBlock low{b.mcb, owner, paras, false};
    MemoryBlock high{uint16_t(b.mcb + paras + 1), kOwnerFree, rest, b.last};
    write(low);
    mem_.fill(FarPtr(high.mcb, 0), 16, 0);
    write(high);
    return Result{0, low.segment(), 0};
}

// Fails with kInvalidBlock unless segment is the data segment of a block in the chain. The freed
// range is reported through released before merging.
uint16_t MemoryChain::free(uint16_t segment) {
    bool ok = false;
    auto list = blocks(&ok);
    if (!ok) return doserr::kMcbDestroyed;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& b) { return b.segment() == segment; });
    if (it == list.end()) return doserr::kInvalidBlock;
    MemoryBlock b = *it;
    b.owner = kOwnerFree;
    write(b);
    released(b.segment(), b.paras);
    mergeFree();
    return 0;
}

MemoryChain::Result MemoryChain::resize(uint16_t segment, uint16_t paras) {
    bool ok = false;
    mergeFree();
    auto list = blocks(&ok);
    if (!ok) return Result{doserr::kMcbDestroyed, 0, 0};
    auto it = std::find_if(list.begin(), list.end(), [&](auto& b) { return b.segment() == segment; });
    if (it == list.end()) return Result{doserr::kInvalidBlock, 0, 0};
    MemoryBlock b = *it;
    if (paras <= b.paras) {
        if (paras < b.paras) {
            // Split the tail off as a free block.
            MemoryBlock tail{uint16_t(b.mcb + paras + 1), kOwnerFree, uint16_t(b.paras - paras - 1), b.last};
            b.paras = paras;
            b.last = false;
            write(b);
            mem_.fill(FarPtr(tail.mcb, 0), 16, 0);
            write(tail);
            // The released range covers the tail's header paragraph as well as its data.
            released(uint16_t(b.segment() + paras), uint32_t(tail.paras) + 1);
            mergeFree();
        }
        return Result{0, segment, 0};
    }
    // A block grows only into a free block right after it, whose header paragraph becomes room
    // too.
    uint32_t available = b.paras;
    auto next = std::next(it);
    if (!b.last && next != list.end() && next->owner == kOwnerFree) available += uint32_t(next->paras) + 1;
    if (paras > available) {
        // The block stays as it was; BX tells the caller what it could have.
        return Result{doserr::kInsufficientMemory, 0, uint16_t(std::min<uint32_t>(available, 0xFFFF))};
    }
    // next is valid here: paras is above b.paras, so available grew, and that only happens when a
    // free next block exists.
    MemoryBlock free = *next;
    uint32_t left = available - paras;
    if (left == 0) {
        b.paras = paras;
        b.last = free.last;
        write(b);
    } else {
        b.paras = paras;
        b.last = false;
        write(b);
        MemoryBlock tail{uint16_t(b.mcb + paras + 1), kOwnerFree, uint16_t(left - 1), free.last};
        mem_.fill(FarPtr(tail.mcb, 0), 16, 0);
        write(tail);
    }
    return Result{0, segment, 0};
}

// free only rewrites free blocks' headers, so the owned blocks in this snapshot still have their
// headers where they were.
void MemoryChain::freeOwnedBy(uint16_t owner) {
    for (auto& b : blocks())
        if (b.owner == owner) free(b.segment());
}

void MemoryChain::setOwner(uint16_t segment, uint16_t owner) {
    MemoryBlock b = read(uint16_t(segment - 1));
    b.owner = owner;
    write(b);
}

// The name field is bytes 8-15 of the header: zero-filled, then at most 8 characters of name.
void MemoryChain::setName(uint16_t segment, const std::string& name) {
    FarPtr at(uint16_t(segment - 1), 8);
    mem_.fill(at, 8, 0);
    for (size_t i = 0; i < name.size() && i < 8; ++i) mem_.wr8(at + uint16_t(i), uint8_t(name[i]));
}

}  // namespace vt
