// The engine's record of the exception it is delivering.
//
// A processor remembers the exception it is in the middle of delivering, so
// that a second one raised on the way (a divide error while entering the
// handler of another) becomes a double fault, and a third a shutdown. The
// engine hands each exception it raises to our interrupt hook and lets us
// deliver it, but never marks the delivery done: the record stays, and the
// next divide error or general protection fault of the program, however
// much later, arrives as a double fault. The engine has no call to end a
// delivery, so the record is found in its saved context by a probe when the
// engine opens (the one field that reads "none" before a divide error, 0
// after it and 8 after a second), and `clear` writes "none" there.
#pragma once

#include <cstddef>

struct uc_struct;
struct uc_context;

namespace vt {

class ExceptionLatch {
public:
    // Probes `uc`, opened and with nothing mapped yet; a page of its own at
    // 0 is mapped for the probe and unmapped again, and the registers are
    // left as the engine opened.
    explicit ExceptionLatch(uc_struct* uc);
    ~ExceptionLatch();
    ExceptionLatch(const ExceptionLatch&) = delete;
    ExceptionLatch& operator=(const ExceptionLatch&) = delete;

    // The exception the engine raised has been delivered (or ends the
    // program): the next one is a first one again.
    void clear();
    bool found() const { return offset_ != kNone; }

private:
    static constexpr size_t kNone = ~size_t(0);
    uc_struct* uc_;
    uc_context* context_ = nullptr;
    size_t size_ = 0, offset_ = kNone;
};

}  // namespace vt
