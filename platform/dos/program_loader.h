// Real DOS program files as EXEC loads them: a .COM image (the file's bytes
// at PSP:0100h) or an MZ executable (header, load image, relocations). The
// plan is read from the file alone; the memory block is chosen against the
// largest free one; loading writes the image and its relocations into
// machine memory and gives the registers the program starts with.
//
// Whether a file is an executable is told by its first two bytes ("MZ", or
// "ZM" as old linkers wrote it), never by its name, as DOS does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/machine/memory.h"

namespace vt {

struct LoadPlan {
    bool exe = false;
    uint32_t imageOffset = 0;  // where the load image starts in the file
    uint32_t imageSize = 0;    // bytes of it the file holds (what is loaded)
    uint32_t imageParas = 0;   // paragraphs the image takes in memory (as its header declares)
    // The block, PSP included: the least the program runs in and the most it asks for.
    uint32_t needParas = 0;
    uint32_t wantParas = 0;
    // An executable asking for no extra memory at all (minimum and maximum
    // allocation both 0) is loaded at the top of its block.
    bool loadHigh = false;
    // Executables: entry and stack relative to the load segment, and the
    // relocations (segment:offset relative to it, each a word to which the
    // load segment is added).
    uint16_t cs = 0, ip = 0, ss = 0, sp = 0;
    std::vector<FarPtr> relocations;
};

struct LoadPlanResult {
    LoadPlan plan;
    uint16_t error = 0;  // DOS error (0Bh invalid format), 0 when the plan holds
};

// The file starts with an executable's signature.
bool isExecutableImage(std::span<const uint8_t> file);

// Reads a program file's plan: a .COM of 1 to FF00h bytes, or an MZ
// header whose fields fit the file (its header, its relocation table, a
// relocation outside the image's memory is an invalid format).
LoadPlanResult planProgram(std::span<const uint8_t> file);

// The paragraphs of the block for `plan` when the largest free block has
// `largestFree`: what the program asks for, as much of it as there is, but
// never less than it needs (then error 8, insufficient memory).
struct BlockChoice {
    uint16_t paras = 0;
    uint16_t error = 0;
};
BlockChoice chooseBlock(const LoadPlan& plan, uint16_t largestFree);

// Where the program starts: CS:IP and SS:SP, and the segment its image was
// loaded at (PSP + 10h, or the top of the block when loaded high).
struct ProgramStart {
    FarPtr entry;
    FarPtr stack;
    uint16_t loadSegment = 0;
};

// An overlay (EXEC's AL 03h): an executable's load image with its
// relocations, or any other file whole.
LoadPlanResult planOverlay(std::span<const uint8_t> file);
// Copies an overlay's image to `segment:0000` and adds `relocation` to
// each word its relocations name.
void loadOverlay(Memory& mem, const LoadPlan& plan, std::span<const uint8_t> file, uint16_t segment,
                 uint16_t relocation);

// Copies the image into the block at `psp` (the PSP itself is the DOS's
// business), applies the relocations and, for a .COM, puts the word 0000h on
// top of the stack so that its final RET reaches PSP:0000 (INT 20h).
ProgramStart loadProgram(Memory& mem, const LoadPlan& plan, std::span<const uint8_t> file, uint16_t psp,
                         uint16_t blockParas);

}  // namespace vt
