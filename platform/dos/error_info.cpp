/*
 * Maps a DOS error code to the class, suggested action and locus reported beside it. It does this
 * with a linear search of a constant table, and a code with no row gets a fixed
 * unknown/abort/unknown answer.
 */
#include "platform/dos/error_info.h"

#include "platform/dos/dos_errors.h"

namespace vt::doserr {

namespace {

struct Row {
    uint16_t code;
    ErrorInfo info;
};

// Searched front to back with the first matching row winning, so the order of rows matters only if
// a code were listed twice. Unrelated codes share rows of equal content, such as the not-found
// class with user action on a block device.
constexpr Row kRows[] = {
    {kInvalidFunction, {kClassApplication, kActionAbort, kLocusUnknown}},
    {kFileNotFound, {kClassNotFound, kActionUser, kLocusBlockDevice}},
    {kPathNotFound, {kClassNotFound, kActionUser, kLocusBlockDevice}},
    {kTooManyOpenFiles, {kClassOutOfResource, kActionAbort, kLocusUnknown}},
    {kAccessDenied, {kClassAuthorization, kActionUser, kLocusUnknown}},
    {kInvalidHandle, {kClassApplication, kActionAbort, kLocusUnknown}},
    {kMcbDestroyed, {kClassApplication, kActionPanic, kLocusMemory}},
    {kInsufficientMemory, {kClassOutOfResource, kActionAbort, kLocusMemory}},
    {kInvalidBlock, {kClassApplication, kActionAbort, kLocusMemory}},
    {kBadEnvironment, {kClassApplication, kActionAbort, kLocusMemory}},
    {kInvalidFormat, {kClassBadFormat, kActionUser, kLocusUnknown}},
    {kInvalidAccess, {kClassApplication, kActionAbort, kLocusUnknown}},
    {kInvalidDrive, {kClassNotFound, kActionUser, kLocusBlockDevice}},
    {kRemoveCurrentDir, {kClassAuthorization, kActionUser, kLocusBlockDevice}},
    {kNotSameDevice, {kClassUnknown, kActionUser, kLocusBlockDevice}},
    {kNoMoreFiles, {kClassNotFound, kActionUser, kLocusBlockDevice}},
    {kWriteProtect, {kClassMedia, kActionIntervene, kLocusBlockDevice}},
    {kDriveNotReady, {kClassHardware, kActionIntervene, kLocusBlockDevice}},
    {kWriteFault, {kClassHardware, kActionAbort, kLocusBlockDevice}},
    {kLockViolation, {kClassLocked, kActionDelayRetry, kLocusBlockDevice}},
    {kDiskFull, {kClassOutOfResource, kActionAbort, kLocusBlockDevice}},
    {kFileExists, {kClassAlready, kActionUser, kLocusBlockDevice}},
    {kFailOnInt24, {kClassUnknown, kActionAbort, kLocusUnknown}},
};

}  // namespace

ErrorInfo errorInfo(uint16_t code) {
    for (const Row& row : kRows)
        if (row.code == code) return row.info;
    // Any code without a row, including codes DOS never returns, gets this default instead of an
    // empty ErrorInfo.
    return {kClassUnknown, kActionAbort, kLocusUnknown};
}

}  // namespace vt::doserr
