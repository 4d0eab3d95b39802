// What the sections' artwork tests share: a drawn file by its name, and a
// layout check shown to find each fault of a table, each spoiling a good
// fixture in one way.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "tools/artwork/artwork_files.h"

namespace vt::artwork::testing {

inline std::span<const uint8_t> drawnFile(const char* name) {
    for (const vtshow::DataFile& f : vtshow::artworkFiles())
        if (std::strcmp(f.name, name) == 0) return f.bytes;
    ADD_FAILURE() << name << " is not among the artwork files";
    return {};
}

inline bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

// A fault: what it is, how it spoils the fixture, what the check must say.
template <class Fixture>
struct Fault {
    const char* fault;
    void (*spoil)(Fixture&);
    const char* found;
};

// The good fixture passes; each fault's is reported with its words. The
// fixture's check() returns the problems.
template <class Fixture>
void expectEachFaultFound(std::initializer_list<Fault<Fixture>> faults) {
    EXPECT_EQ(Fixture().check(), std::vector<std::string>{});
    for (const Fault<Fixture>& c : faults) {
        SCOPED_TRACE(c.fault);
        Fixture f;
        c.spoil(f);
        const std::vector<std::string> problems = f.check();
        EXPECT_TRUE(mentions(problems, c.found)) << (problems.empty() ? "no problem found" : problems.front());
    }
}

}  // namespace vt::artwork::testing
