// The X libraries and SDL keep allocations for the life of the process, some
// of them in modules they unload again, which the leak checker can neither
// name nor suppress. Tests that open windows pause the checker for the
// allocations their thread makes while a window is up; every other test
// keeps it.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(VTKIT_SANITIZED)
#define VT_LEAK_CHECKER 1
#include <sanitizer/lsan_interface.h>
#endif

namespace vt::testing {

class LeakCheckPause {
public:
    LeakCheckPause() {
#if VT_LEAK_CHECKER
        __lsan_disable();
#endif
    }
    ~LeakCheckPause() {
#if VT_LEAK_CHECKER
        __lsan_enable();
#endif
    }
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace vt::testing
