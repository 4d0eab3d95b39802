/*
 * Test helpers that register a program with DOS and write its program file on the host directory,
 * run a program on the guest thread until the machine stops, and end a program resident through
 * DOS function 31h.
 */
#include "tests/support/lambda_program.h"

#include <memory>

#include "tests/support/temp_drive.h"

namespace vt::testing {

void installProgram(Dos& dos, const std::filesystem::path& hostDir, const std::string& file, ProgramEntry entry) {
    // The file image is made from entry.name here, before the entry is moved into the registry
    // below.
    writeHostFile(hostDir / file, ProgramRegistry::fileImage(entry.name));
    dos.programs().add(std::move(entry));
}

void installProgram(Dos& dos, const std::filesystem::path& hostDir, const std::string& file, const std::string& name,
                    ProgramBody body, uint16_t dataParas) {
    installProgram(dos, hostDir, file,
                   ProgramEntry{name, dataParas, [body] { return std::make_unique<LambdaProgram>(body); }});
}

std::optional<int> runToEnd(Machine& m, Dos& dos, const std::string& path, const std::string& tail, Nanos limit,
                            std::string* failure) {
    std::optional<int> code;
    uint16_t error = 0;
    m.setTimeLimit(m.now() + limit);
    // The guest thread sets code and error when exec returns, so code stays empty if the guest
    // never gets that far.
    m.startGuest([&] { code = dos.exec(path, tail, &error); });
    while (m.runFor(100 * kMillisecond)) {
    }
    if (!code && failure)
        *failure = error ? "DOS error " + std::to_string(error) + " starting " + path : m.guestEndMessage();
    return code;
}

void stayResident(Machine& m, uint16_t paragraphs) {
    Regs r;
    r.ax = 0x3100;
    r.dx = paragraphs;
    m.intr(0x21, r);
}

}  // namespace vt::testing
