/*
 * Opens a file through DosCalls, then redirect duplicates handle 0 or 1 into saved_ and forces it
 * onto the new handle. restore puts each kept original back, closes it and clears its slot. The
 * destructor calls restore only when no exception is unwinding.
 */
#include "shell/standard_streams.h"

#include <exception>

#include "platform/dos/dos_errors.h"

namespace vt {

namespace {

// Used both as DOS handle numbers and as indexes into the two-slot saved_.
constexpr uint16_t kStdin = 0, kStdout = 1;
constexpr char kEndOfText = 0x1A;

}  // namespace

std::string openErrorMessage(uint16_t error) {
    switch (error) {
        case doserr::kPathNotFound: return "Path not found";
        case doserr::kTooManyOpenFiles: return "Too many open files";
        case doserr::kAccessDenied: return "Access denied";
        case doserr::kInvalidDrive: return "Invalid drive specification";
        // Any error not listed, file-not-found itself included, gives "File not found".
        default: return "File not found";
    }
}

StandardStreams::~StandardStreams() {
    if (std::uncaught_exceptions() == 0) restore();
}

bool StandardStreams::redirect(uint16_t standard, uint16_t handle) {
    // Only the first redirect of a stream keeps its original, so restore returns to the state
    // before the first one.
    if (!saved_[standard]) saved_[standard] = calls_.duplicate(standard);
    bool moved = saved_[standard] && calls_.forceDuplicate(handle, standard);
    // Closed whether or not the move worked; on success handle 0 or 1 names the file already.
    calls_.close(handle);
    return moved;
}

std::string StandardStreams::readFrom(const std::string& path) {
    auto handle = calls_.openForReading(path);
    if (!handle) return openErrorMessage(calls_.lastError());
    return redirect(kStdin, *handle) ? "" : "Too many open files";
}

std::string StandardStreams::writeTo(const std::string& path, bool append) {
    std::optional<uint16_t> handle;
    if (append) {
        handle = calls_.openForWriting(path);
        // Access denied stops here; falling through to create would empty the file.
        if (!handle && calls_.lastError() == doserr::kAccessDenied) return openErrorMessage(doserr::kAccessDenied);
        // After the last byte of a file; over its Ctrl-Z when it ends in one.
        if (handle && !calls_.isDevice(*handle)) {
            auto end = calls_.seek(*handle, 2, 0);
            // Seek mode 2 counts from the end, and uint32_t(-1) steps back one byte. A 10-byte
            // file goes to 9, reading moves back to 10, so a second step back happens only over a
            // Ctrl-Z.
            if (end && *end > 0 && calls_.seek(*handle, 2, uint32_t(-1))) {
                auto last = calls_.readText(*handle, 1);
                if (last && *last == std::string(1, kEndOfText)) calls_.seek(*handle, 2, uint32_t(-1));
            }
        }
    }
    // Without append, or after another open failure, create makes the file new and empty.
    if (!handle) handle = calls_.create(path);
    if (!handle) return "File creation error";
    return writeTo(*handle);
}

std::string StandardStreams::writeTo(uint16_t handle) {
    return redirect(kStdout, handle) ? "" : "Too many open files";
}

void StandardStreams::restore() {
    for (uint16_t standard : {kStdin, kStdout}) {
        if (!saved_[standard]) continue;
        calls_.forceDuplicate(*saved_[standard], standard);
        calls_.close(*saved_[standard]);
        saved_[standard].reset();
    }
}

}  // namespace vt
