// TAPSTER's transient half: checks the display, the path variables, the
// multiplex number, the DOS version and VTDRVR, then leaves the resident part
// behind; or hands a new lead-in to an installed copy; or removes it.
// Messages go to standard output; the result is the exit code, except that
// an installation ends resident through DOS.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dos/program.h"
#include "lib/runtime/dos_calls.h"
#include "tapster/flags.h"
#include "tapster/resident.h"
#include "tapster/resident_layout.h"

namespace vt::tapster {

class Installer {
public:
    // The program's data area: the resident data (the first target buffer
    // follows it in the block).
    static constexpr uint16_t kDataParas = layout::kResident.paragraphs();

    Installer(Guest& m, Process& p, std::unique_ptr<Resident>& resident);
    int run(const std::string& commandTail);

private:
    int refuse(const char* message, int exitCode);
    void detectDisplay();
    std::optional<std::string> environment(const char* name);
    bool pathAccepted(const std::string& path);
    uint8_t multiplexAnswer();
    int usage(const std::string& errorWord);
    int update(const Flags& flags);
    int install(const Flags& flags);
    int remove();
    std::optional<uint8_t> findDriver(const Flags& flags);
    void videoBios(Regs& r) { m_.intr(0x10, r); }

    Guest& m_;
    Process& p_;
    std::unique_ptr<Resident>& resident_;
    DosCalls dos_;
    ResidentConfig config_;
};

}  // namespace vt::tapster
