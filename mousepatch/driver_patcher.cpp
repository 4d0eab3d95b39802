/*
 * Patches MOUSE.COM into NOMOUSE.COM through a temporary file. build runs patchIntoTemporary, then
 * replaceNoMouse only when that returned no message, then always cleanUp, which closes any handle
 * still held, deletes the temporary file unless the run succeeded, and frees the buffer. mouse_,
 * output_, buffer_ and temporaryCreated_ carry that state between the three steps.
 */
#include "mousepatch/driver_patcher.h"

#include <algorithm>

namespace vt::miceoff {

namespace {

constexpr uint16_t kErrorFileNotFound = 2;

}  // namespace

bool applyPatchSet(Memory& mem, FarPtr buffer, uint32_t length, const PatchSet& set) {
    for (const PatchEntry& e : set.entries) {
        // Bounds are checked before the compare, so an entry running past the data fails as a
        // mismatch rather than reading beyond it.
        if (uint32_t(e.offset) + e.expected.size() > length) return false;
        FarPtr at = farAdvance(buffer, e.offset);
        if (mem.read(at, e.expected.size()) != e.expected) return false;
        // A longer replacement also overwrites what follows; it never runs
        // past the bytes read.
        size_t n = std::min<size_t>(e.replacement.size(), length - e.offset);
        mem.write(at, {e.replacement.data(), n});
    }
    return true;
}

std::string NoMouseBuilder::build(const PatchSet& set) {
    std::string failure = patchIntoTemporary(set);
    if (failure.empty()) failure = replaceNoMouse();
    cleanUp(failure.empty());
    return failure;
}

std::string NoMouseBuilder::patchIntoTemporary(const PatchSet& set) {
    mouse_ = files_.openForReading("MOUSE.COM");
    if (!mouse_) return "Cannot find MOUSE.COM in current directory.";

    // The whole driver goes into one buffer, however long it is.
    auto length = files_.length(*mouse_);
    if (!length) return "Could not read MOUSE.COM.";
    if (*length > 0) {
        buffer_ = heap_.alloc(*length);
        if (!buffer_) return "Out of memory.";
    }

    output_ = files_.create(kTemporaryName);
    if (!output_) return "Cannot open NOMOUSE.COM.";
    temporaryCreated_ = true;

    // A zero-length MOUSE.COM gets no buffer and counts as 0 bytes read, so it fails on the next
    // line before buffer_ is ever dereferenced.
    std::optional<uint32_t> got = buffer_ ? files_.read(*mouse_, *buffer_, *length) : 0;
    if (!got || *got == 0) return "Could not read MOUSE.COM.";

    if (!applyPatchSet(mem_, *buffer_, *got, set)) return "Wrong version of MOUSE.COM.";

    auto written = files_.write(*output_, *buffer_, *got);
    if (!written || *written < *got) return "Error writing NOMOUSE.COM. Disk may be full.";
    return "";
}

std::string NoMouseBuilder::replaceNoMouse() {
    files_.close(*mouse_);
    mouse_.reset();
    files_.close(*output_);
    output_.reset();
    uint16_t error = 0;
    // A missing NOMOUSE.COM (error 2) is not a failure; any other remove error stops before the
    // rename, leaving the temporary file for cleanUp to delete.
    if (!files_.remove("NOMOUSE.COM", &error) && error != kErrorFileNotFound) return "Cannot open NOMOUSE.COM.";
    if (!files_.rename(kTemporaryName, "NOMOUSE.COM")) return "Cannot open NOMOUSE.COM.";
    // Cleared only after a successful rename, so a failed rename still leaves the temporary file
    // for cleanUp to remove.
    temporaryCreated_ = false;
    return "";
}

void NoMouseBuilder::cleanUp(bool keepResult) {
    if (mouse_) files_.close(*mouse_);
    if (output_) files_.close(*output_);
    if (temporaryCreated_ && !keepResult) files_.remove(kTemporaryName);
    if (buffer_) heap_.free(*buffer_);
    mouse_.reset();
    output_.reset();
    // Every member is reset, so a later build starts with no handles, buffer or temporary file
    // recorded.
    buffer_.reset();
    temporaryCreated_ = false;
}

}  // namespace vt::miceoff
