// Programs for tests: a lambda run as a native DOS program, registered with
// DOS and written as a program file on a host directory, and running a
// program to its end within a limit of virtual time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/dos/dos.h"

namespace vt::testing {

// A test body run as a program; it drives the whole machine it runs on.
using ProgramBody = std::function<int(Machine&, Process&)>;

class LambdaProgram : public Program {
public:
    explicit LambdaProgram(ProgramBody body) : body_(std::move(body)) {}
    int main(Guest& g, Process& p) override { return body_(static_cast<Machine&>(g), p); }

private:
    ProgramBody body_;
};

// Registers `entry` with DOS and writes its program file as `file` (a path
// below `hostDir`, "TEST.EXE").
void installProgram(Dos& dos, const std::filesystem::path& hostDir, const std::string& file, ProgramEntry entry);
// The same for a lambda, registered as the program NAME.
void installProgram(Dos& dos, const std::filesystem::path& hostDir, const std::string& file, const std::string& name,
                    ProgramBody body, uint16_t dataParas = 64);

// Ends the running test program and keeps its first `paragraphs` in memory
// (DOS function 31h with exit code 0), as a resident program does.
void stayResident(Machine& m, uint16_t paragraphs = 0x20);

// Runs `path` on the guest thread until it ends, with the machine stopped
// after `limit` of virtual time; returns its exit code, or nothing (with the
// reason in `failure`) when it did not finish.
std::optional<int> runToEnd(Machine& m, Dos& dos, const std::string& path, const std::string& tail, Nanos limit,
                            std::string* failure = nullptr);

}  // namespace vt::testing
