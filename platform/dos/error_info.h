// What the extended error (INT 21h 59h) says beside the code: its class
// (BH), the action DOS suggests (BL) and where it happened (CH), as DOS
// keeps them for every error code it returns.
#pragma once

#include <cstdint>

namespace vt::doserr {

struct ErrorInfo {
    uint8_t errorClass = 0;
    uint8_t action = 0;
    uint8_t locus = 0;
};

// Classes.
constexpr uint8_t kClassOutOfResource = 1, kClassTemporary = 2, kClassAuthorization = 3, kClassInternal = 4,
                  kClassHardware = 5, kClassApplication = 7, kClassNotFound = 8, kClassBadFormat = 9,
                  kClassLocked = 10, kClassMedia = 11, kClassAlready = 12, kClassUnknown = 13;
// Actions.
constexpr uint8_t kActionRetry = 1, kActionDelayRetry = 2, kActionUser = 3, kActionAbort = 4,
                  kActionPanic = 5, kActionIgnore = 6, kActionIntervene = 7;
// Loci.
constexpr uint8_t kLocusUnknown = 1, kLocusBlockDevice = 2, kLocusNetwork = 3, kLocusSerialDevice = 4,
                  kLocusMemory = 5;

// The class, action and locus of `code` (unknown, abort, unknown for a
// code DOS does not list).
ErrorInfo errorInfo(uint16_t code);

}  // namespace vt::doserr
