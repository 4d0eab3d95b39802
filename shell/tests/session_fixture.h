// A session with the kit's command interpreter booted on a temporary drive
// C:, with test programs: RET ends with the exit code given on its command
// line, UPPER copies its standard input to its standard output in upper
// case, KEY waits for a key at standard input (INT 21h 08h, which checks for
// Ctrl-C) and ends with its code.
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "lib/runtime/dos_calls.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::testing {

namespace fs = std::filesystem;

class SessionTest : public BootedSessionTest {
protected:
    SessionTest() : BootedSessionTest(kitShell()) {}

    void booted() override {
        Dos& dos = session->pc().dos();
        installProgram(dos, drive, "RET.COM", "RET",
                       [](Machine& m, Process& p) { return std::atoi(p.commandTail(m.mem()).c_str()); }, 16);
        constexpr uint16_t kDosParas = (DosCalls::kScratchBytes + 15) / 16;
        installProgram(
            dos, drive, "UPPER.COM", "UPPER",
            [](Machine& m, Process& p) {
                DosCalls calls(m, p.data);
                std::string all;
                for (auto piece = calls.readText(0, 512); piece && !piece->empty(); piece = calls.readText(0, 512))
                    all += *piece;
                for (char& c : all) c = char(std::toupper(static_cast<unsigned char>(c)));
                calls.print(all);
                return 0;
            },
            kDosParas);
        installProgram(
            dos, drive, "KEY.COM", "KEY",
            [](Machine& m, Process&) {
                Regs r;
                r.ax = 0x0800;
                m.intr(0x21, r);
                return int(r.al());
            },
            16);
    }

    // Lets the session run until `text` is on the screen (at most `limit`).
    bool runUntilScreenHas(const std::string& text, Nanos limit = 10 * kSecond) {
        for (Nanos spent = 0; spent < limit; spent += 10 * kMillisecond) {
            if (screenHas(text)) return true;
            if (!session->runFor(10 * kMillisecond)) break;
        }
        return screenHas(text);
    }
};

}  // namespace vt::testing
