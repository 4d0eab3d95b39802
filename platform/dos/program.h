// Native guest programs and how DOS runs them.
//
// A program is a file on a drive (C:\TOUCH\MICEOFF.EXE) whose contents name
// the native program it stands for. DOS loads it like an EXE: it takes the
// largest free memory block, builds the PSP (command tail at 80h, environment
// segment at 2Ch) and an environment block with the program's full path
// after the double NUL, and calls main(). Returning from main, INT 21h 4Ch
// and 4Dh end the program; INT 21h 31h ends it resident: the object stays
// alive with the paragraphs it kept, and the routines it registered there
// keep serving interrupts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/memory.h"

namespace vt {

class Guest;

// A first-fit heap inside the program's memory block, above its data area:
// the run-time library's heap. Allocations are in paragraphs internally and
// fail (nullopt) when the block has no room, which is how "Out of memory"
// happens for real on a small machine.
class GuestHeap {
public:
    GuestHeap() = default;
    GuestHeap(uint16_t firstSeg, uint16_t endSeg) : first_(firstSeg), end_(endSeg) {}
    std::optional<FarPtr> alloc(uint32_t bytes);
    void free(FarPtr p);
    uint32_t largestFree() const;
    uint16_t endSegment() const { return end_; }

private:
    uint16_t first_ = 0, end_ = 0;
    std::map<uint16_t, uint16_t> used_;  // segment -> paragraphs
};

// What DOS hands a program it starts.
struct Process {
    uint16_t psp = 0;         // PSP segment: the start of the program's memory block
    uint16_t blockParas = 0;  // paragraphs in the block, PSP included
    FarPtr data;              // the program's own data area (DATA:0000), right after the PSP
    uint16_t dataParas = 0;
    std::string path;         // full program path, as in the environment
    GuestHeap heap;

    // The command tail at PSP:80h, without the length byte and the CR.
    std::string commandTail(const class Memory& mem) const;
};

class Program {
public:
    virtual ~Program() = default;
    // Runs the program; the value returned is its exit code (as 4Ch would).
    virtual int main(Guest& g, Process& p) = 0;
};

struct ProgramEntry {
    std::string name;         // "MICEOFF": the name in the program file
    uint16_t dataParas = 16;  // size of the data area the program needs
    std::function<std::unique_ptr<Program>()> create;
};

class ProgramRegistry {
public:
    void add(ProgramEntry entry) { entries_[entry.name] = std::move(entry); }
    const ProgramEntry* find(const std::string& name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (auto& [n, s] : entries_) v.push_back(n);
        return v;
    }

    // The bytes of a program file that stands for the native program `name`,
    // and the way back (nullopt: not a native program file).
    static std::vector<uint8_t> fileImage(const std::string& name);
    static std::optional<std::string> programInImage(const std::vector<uint8_t>& bytes);

private:
    std::map<std::string, ProgramEntry> entries_;
};

// How a program ends other than by returning from main (thrown by the DOS
// terminate services, caught where DOS started the program).
struct ProgramExit {
    uint8_t code = 0;
    bool resident = false;
    uint16_t keepParas = 0;  // with resident: paragraphs kept from the PSP on
    bool ctrlBreak = false;  // ended by Ctrl-C (termination type 1)
    bool criticalError = false;  // aborted at a critical error (type 2)
};

}  // namespace vt
