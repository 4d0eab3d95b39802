// The file half of MICEOFF: MOUSE.COM in, the chosen patch set applied in
// memory, NOMOUSE.COM out. MOUSE.COM itself is only ever read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lib/runtime/dos_calls.h"
#include "mousepatch/patch_table.h"
#include "platform/dos/program.h"
#include "platform/machine/memory.h"

namespace vt::miceoff {

// Applies `set` to the `length` bytes at `buffer`, in table order. False at
// the first entry whose expected bytes are not all there (bytes past
// `length` never match); entries before it have changed the buffer only.
bool applyPatchSet(Memory& mem, FarPtr buffer, uint32_t length, const PatchSet& set);

// The result is written to a temporary file first and replaces NOMOUSE.COM
// only when everything has gone well, so a failed run never costs the user
// a NOMOUSE.COM made earlier.
class NoMouseBuilder {
public:
    static constexpr const char* kTemporaryName = "NOMOUSE.$$$";

    NoMouseBuilder(Memory& mem, GuestHeap& heap, DosCalls& files) : mem_(mem), heap_(heap), files_(files) {}

    // "" when NOMOUSE.COM has been made, otherwise the message to show;
    // either way nothing stays open or allocated.
    std::string build(const PatchSet& set);

private:
    std::string patchIntoTemporary(const PatchSet& set);
    std::string replaceNoMouse();
    void cleanUp(bool keepResult);

    Memory& mem_;
    GuestHeap& heap_;
    DosCalls& files_;
    std::optional<uint16_t> mouse_, output_;
    bool temporaryCreated_ = false;
    std::optional<FarPtr> buffer_;
};

}  // namespace vt::miceoff
