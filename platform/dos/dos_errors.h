// DOS error codes as INT 21h returns them in AX with CF set.
#pragma once

#include <cstdint>

namespace vt::doserr {

constexpr uint16_t kInvalidFunction = 0x01;
constexpr uint16_t kFileNotFound = 0x02;
constexpr uint16_t kPathNotFound = 0x03;
constexpr uint16_t kTooManyOpenFiles = 0x04;
constexpr uint16_t kAccessDenied = 0x05;
constexpr uint16_t kInvalidHandle = 0x06;
constexpr uint16_t kMcbDestroyed = 0x07;
constexpr uint16_t kInsufficientMemory = 0x08;
constexpr uint16_t kInvalidBlock = 0x09;
constexpr uint16_t kBadEnvironment = 0x0A;
constexpr uint16_t kInvalidFormat = 0x0B;
constexpr uint16_t kInvalidAccess = 0x0C;
constexpr uint16_t kInvalidDrive = 0x0F;
constexpr uint16_t kRemoveCurrentDir = 0x10;
constexpr uint16_t kNotSameDevice = 0x11;
constexpr uint16_t kNoMoreFiles = 0x12;
// A read-only drive answers every change (create, write, delete, rename,
// attribute change, mkdir/rmdir) with the write-protect error, the code DOS
// reports for a write-protected medium.
constexpr uint16_t kWriteProtect = 0x13;
// The critical errors (13h-1Fh) are the INT 24h error codes + 13h: a
// diskette drive with no diskette in it is "not ready".
constexpr uint16_t kDriveNotReady = 0x15;
constexpr uint16_t kLastCriticalError = 0x1F;
constexpr uint16_t kLockViolation = 0x21;
// Extending a file (a write of nothing past its end) beyond the room left on
// a drive with a size limit: the disk-full code of DOS 4 and later.
constexpr uint16_t kDiskFull = 0x27;
// The host failed a write it had deferred until the file was closed.
constexpr uint16_t kWriteFault = 0x1D;
constexpr uint16_t kFileExists = 0x50;
// What the extended error (59h) reports after a critical error handler
// answered Fail.
constexpr uint16_t kFailOnInt24 = 0x53;

}  // namespace vt::doserr
