// Test support: a whole PC (BIOS and DOS) on a temporary drive C:, and a test
// body run as a DOS program on the guest thread, in fast virtual time.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/pc/pc.h"

namespace vt::testing {

class GuestBody : public Program {
public:
    explicit GuestBody(std::function<void(Machine&, Process&)> body) : body_(std::move(body)) {}
    // Test bodies drive the whole machine they run on.
    int main(Guest& g, Process& p) override {
        body_(static_cast<Machine&>(g), p);
        return 0;
    }

private:
    std::function<void(Machine&, Process&)> body_;
};

class PcTest : public ::testing::Test {
protected:
    void TearDown() override {
        pc.reset();
        std::error_code ec;
        if (!drive.empty()) std::filesystem::remove_all(drive, ec);
    }

    void boot(MachineProfile profile = {}) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vtpc-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        drive = tmpl;
        profile.drives = {DriveMount{'C', drive.string(), false, std::nullopt}};
        pc = std::make_unique<Pc>(profile);
    }

    // Runs `body` as the program C:\BODY.EXE; fails the test when it does
    // not finish within `limit` of virtual time.
    void runProgram(std::function<void(Machine&, Process&)> body, Nanos limit = 30 * kSecond) {
        if (!pc) boot();
        Machine& m = pc->machine();
        Dos& dos = pc->dos();
        dos.programs().add({"BODY", 32, [body] { return std::make_unique<GuestBody>(body); }});
        auto image = ProgramRegistry::fileImage("BODY");
        std::ofstream(drive / "BODY.EXE", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        bool finished = false;
        m.setTimeLimit(m.now() + limit);
        m.startGuest([&] {
            auto code = dos.exec("C:\\BODY.EXE", "");
            finished = code.has_value();
        });
        while (m.runFor(100 * kMillisecond)) {
        }
        ASSERT_TRUE(finished) << m.guestEndMessage();
    }

    std::filesystem::path drive;
    std::unique_ptr<Pc> pc;
};

}  // namespace vt::testing
