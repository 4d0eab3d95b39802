/*
 * The constructor probes a freshly opened engine for the field in its saved context that records
 * the exception being delivered. It runs DIV CX with CX zero twice under an interrupt hook that
 * snapshots the context at each exception and moves IP past the instruction. It then looks for the
 * one 4-byte field that reads -1 when fresh, 0 after the first exception and 8 after the second,
 * and finally restores the fresh snapshot. `clear` writes -1 into that field through a save, patch
 * and restore of the context.
 */
#include "platform/cpu/exception_latch.h"

#include <unicorn/unicorn.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vt {

namespace {

constexpr int32_t kNoException = -1, kDivideError = 0, kDoubleFault = 8;

// The engine's saved context after each exception of the probe.
struct Probe {
    uc_context* context;
    size_t size;
    std::vector<std::vector<uint8_t>> seen;
    std::vector<uint32_t> numbers;
};

std::vector<uint8_t> snapshot(uc_struct* uc, uc_context* context, size_t size) {
    uc_context_save(uc, context);
    const auto* bytes = reinterpret_cast<const uint8_t*>(context);
    return {bytes, bytes + size};
}

void onProbeInterrupt(uc_struct* uc, uint32_t n, void* user) {
    auto& probe = *static_cast<Probe*>(user);
    probe.seen.push_back(snapshot(uc, probe.context, probe.size));
    probe.numbers.push_back(n);
    uint16_t past = 2;  // over the two bytes of DIV CX
    uc_reg_write(uc, UC_X86_REG_IP, &past);
}

// memcpy reads 4 bytes at any offset without an alignment requirement on the buffer.
int32_t at(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

}  // namespace

ExceptionLatch::ExceptionLatch(uc_struct* uc) : uc_(uc) {
    if (uc_context_alloc(uc_, &context_) != UC_ERR_OK) {
        context_ = nullptr;
        return;
    }
    size_ = uc_context_size(uc_);
    Probe probe{context_, size_, {}, {}};
    const std::vector<uint8_t> fresh = snapshot(uc_, context_, size_);

    // DIV CX with CX = 0, twice: a divide error, then what the engine makes
    // of a second one while it holds the first.
    constexpr uint8_t kDivCx[] = {0xF7, 0xF1};
    uc_hook hook = 0;
    if (uc_mem_map(uc_, 0, 0x1000, UC_PROT_ALL) != UC_ERR_OK) return;
    uc_mem_write(uc_, 0, kDivCx, sizeof kDivCx);
    if (uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&onProbeInterrupt), &probe, 1, 0) == UC_ERR_OK) {
        for (int run = 0; run < 2; ++run) {
            uint64_t zero = 0, stack = 0x800;
            for (int reg : {UC_X86_REG_CS, UC_X86_REG_SS, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_AX})
                uc_reg_write(uc_, reg, &zero);
            uc_reg_write(uc_, UC_X86_REG_SP, &stack);
            uc_emu_start(uc_, 0, sizeof kDivCx, 0, 0);
        }
        uc_hook_del(uc_, hook);
    }
    // Dropping the page's translated code keeps the probe's DIV CX from being reused once page 0
    // is mapped again.
    uc_ctl_remove_cache(uc_, 0, 0x1000);
    uc_mem_unmap(uc_, 0, 0x1000);

    // Any other sequence of vectors leaves offset_ at kNone, so found() is false and clear does
    // nothing.
    if (probe.numbers == std::vector<uint32_t>{kDivideError, kDoubleFault}) {
        size_t candidates = 0, offset = kNone;
        // Only 4-byte-aligned offsets are checked: with size_ 10, i takes 0 and 4, since 8 + 4
        // exceeds 10.
        for (size_t i = 0; i + sizeof(int32_t) <= size_; i += sizeof(int32_t)) {
            if (at(fresh, i) == kNoException && at(probe.seen[0], i) == kDivideError &&
                at(probe.seen[1], i) == kDoubleFault) {
                ++candidates;
                offset = i;
            }
        }
        // Several matching fields are ambiguous, so none is kept.
        if (candidates == 1) offset_ = offset;
    }
    // Back to the engine as it opened.
    std::memcpy(reinterpret_cast<uint8_t*>(context_), fresh.data(), size_);
    uc_context_restore(uc_, context_);
}

ExceptionLatch::~ExceptionLatch() {
    if (context_) uc_context_free(context_);
}

void ExceptionLatch::clear() {
    if (!found()) return;
    // Saving first keeps every other field current, so the restore changes only the latch.
    uc_context_save(uc_, context_);
    std::memcpy(reinterpret_cast<uint8_t*>(context_) + offset_, &kNoException, sizeof kNoException);
    uc_context_restore(uc_, context_);
}

}  // namespace vt
