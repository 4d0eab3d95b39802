/*
 * Reads, writes and replaces whole files through DOS calls, copying each chunk through the
 * transfer buffer in the program's memory. Every failure is turned into a run-time code by
 * runErrorFromDos, and a handle opened here is closed on every path that returns after the open.
 */
#include "calib/file_access.h"

#include <algorithm>
#include <span>

#include "calib/error_report.h"
#include "platform/dos/dos_errors.h"

namespace vt::vtalign {

namespace {

int lastRunError(FileAccess& files) { return runErrorFromDos(files.dos.lastError()); }

}  // namespace

bool fileExists(FileAccess& files, const std::string& name) {
    // The read-only, hidden and system attribute bits; directories are still skipped below.
    constexpr uint16_t kReadOnlyHiddenSystem = 0x07;
    for (const FoundFile& f : files.dos.find(name, kReadOnlyHiddenSystem))
        if (!f.isDir()) return true;
    return false;
}

int readWholeFile(FileAccess& files, const std::string& name, std::string& text) {
    auto handle = files.dos.openForReading(name);
    if (!handle) return lastRunError(files);
    text.clear();
    for (;;) {
        // Chunks of up to 1024 bytes; a count of 0 is the end, so a 2500-byte file takes reads of
        // 1024, 1024, 452 and 0.
        auto got = files.dos.read(*handle, files.buffer, FileAccess::kBufferBytes);
        if (!got) {
            int error = lastRunError(files);
            files.dos.close(*handle);
            return error;
        }
        if (*got == 0) break;
        auto bytes = files.guest.mem().read(files.buffer, *got);
        text.append(bytes.begin(), bytes.end());
    }
    files.dos.close(*handle);
    return 0;
}

int writeWholeFile(FileAccess& files, const std::string& name, const std::string& text) {
    auto handle = files.dos.create(name);
    if (!handle) return lastRunError(files);
    for (size_t done = 0; done < text.size();) {
        size_t n = std::min<size_t>(FileAccess::kBufferBytes, text.size() - done);
        files.guest.mem().write(files.buffer, std::span(reinterpret_cast<const uint8_t*>(text.data() + done), n));
        auto put = files.dos.write(*handle, files.buffer, uint32_t(n));
        if (!put || *put < n) {
            // A short count is a full disk.
            int error = put ? kRunDiskFull : lastRunError(files);
            files.dos.close(*handle);
            return error;
        }
        done += n;
    }
    files.dos.close(*handle);
    return 0;
}

int replaceFile(FileAccess& files, const std::string& name, const std::string& tempName, const std::string& text) {
    if (int error = writeWholeFile(files, tempName, text)) {
        files.dos.remove(tempName);
        return error;
    }
    uint16_t dosError = 0;
    // A missing old file is not an error, so a first save just renames the temporary file; any
    // other failure drops the temporary file and leaves `name` alone.
    if (!files.dos.remove(name, &dosError) && dosError != doserr::kFileNotFound) {
        files.dos.remove(tempName);
        return runErrorFromDos(dosError);
    }
    if (!files.dos.rename(tempName, name)) return lastRunError(files);
    return 0;
}

}  // namespace vt::vtalign
