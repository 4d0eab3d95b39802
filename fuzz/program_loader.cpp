// The loader of real DOS programs: the input is a program file (an MZ
// executable when it starts with its signature, else a .COM image), planned,
// given a block and loaded as EXEC does, into blocks of several sizes and
// places: all of conventional memory, a small block high up, 64K, and
// exactly what the program needs (and a paragraph less, which must be
// refused). What the loader promises: a block between what the program needs
// and what it asks for; no byte written outside the block, nor into the PSP
// (the DOS's own business); every relocation on a word of the program's own
// memory (its image and minimum allocation); a .COM started at PSP:0100h
// with the word 0000h on top of its stack, inside the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/program_loader.h"

namespace {

using namespace vt;

constexpr uint32_t kPspBytes = 0x100;
constexpr uint32_t kTopOfConventional = 0xA0000;
constexpr uint8_t kUntouched = 0xA5;

std::string at(uint32_t linear) { return std::to_string(linear) + " (paragraph " + std::to_string(linear >> 4) + ")"; }

void loadInto(Memory& mem, std::span<const uint8_t> file, const LoadPlan& plan, uint16_t psp, uint16_t largestFree) {
    const BlockChoice choice = chooseBlock(plan, largestFree);
    if (plan.needParas > largestFree) {
        VT_FUZZ_CHECK(choice.error == doserr::kInsufficientMemory, "a block smaller than the program needs was taken");
        return;
    }
    VT_FUZZ_CHECK(choice.error == 0, "a block that fits was refused");
    VT_FUZZ_CHECK(choice.paras >= plan.needParas && choice.paras <= largestFree,
                  "a block outside what the program needs and what there is");

    uint8_t* ram = mem.rawMutable(0);
    std::memset(ram, kUntouched, kTopOfConventional);
    const ProgramStart start = loadProgram(mem, plan, file, psp, choice.paras);

    const uint32_t begin = uint32_t(psp) * 16 + kPspBytes, end = (uint32_t(psp) + choice.paras) * 16;
    static const std::vector<uint8_t> untouched(kTopOfConventional, kUntouched);
    VT_FUZZ_CHECK(std::memcmp(ram, untouched.data(), begin) == 0, "the loader wrote below the block or into the PSP");
    VT_FUZZ_CHECK(std::memcmp(ram + end, untouched.data(), kTopOfConventional - end) == 0,
                  "the loader wrote above the block");

    if (plan.exe) {
        const uint32_t owned = (plan.needParas - kPspBytes / 16) * 16;
        for (FarPtr r : plan.relocations) {
            const uint32_t offset = uint32_t(r.seg) * 16 + r.off;
            VT_FUZZ_CHECK(offset + 2 <= owned, "a relocation at " + at(offset) + " outside the program's memory");
        }
        VT_FUZZ_CHECK(uint32_t(start.loadSegment) * 16 >= begin &&
                          (uint32_t(start.loadSegment) + plan.imageParas) * 16 <= end,
                      "the image is not inside the block");
    } else {
        VT_FUZZ_CHECK(start.entry == FarPtr(psp, 0x100), "a .COM not started at PSP:0100h");
        const uint32_t top = start.stack.linear();
        VT_FUZZ_CHECK(start.stack.seg == psp && top >= begin && top + 2 <= end, "a .COM's stack outside its block");
        VT_FUZZ_CHECK(mem.rd16(start.stack) == 0, "a .COM's stack does not start with the word 0000h");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Memory mem;
    const std::span<const uint8_t> file(data, size);
    const LoadPlanResult planned = planProgram(file);
    if (planned.error) {
        VT_FUZZ_CHECK(planned.error == doserr::kInvalidFormat, "a program refused for another reason than its format");
        return 0;
    }
    const LoadPlan& plan = planned.plan;
    VT_FUZZ_CHECK(plan.exe == isExecutableImage(file), "an executable told by something else than its signature");
    VT_FUZZ_CHECK(plan.imageOffset + plan.imageSize <= size, "an image past the file's end");
    VT_FUZZ_CHECK(plan.imageSize <= plan.imageParas * 16, "an image larger than its memory");

    struct Block {
        uint16_t psp, largestFree;
    } blocks[] = {{0x0060, 0x9FA0}, {0x9000, 0x0FFF}, {0x1000, 0x1000}};
    for (const Block& b : blocks) loadInto(mem, file, plan, b.psp, b.largestFree);
    // Exactly what the program needs, and a paragraph less.
    if (plan.needParas <= 0x9FA0) {
        loadInto(mem, file, plan, 0x0060, uint16_t(plan.needParas));
        loadInto(mem, file, plan, 0x0060, uint16_t(plan.needParas - 1));
    }
    return 0;
}
