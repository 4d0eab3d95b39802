// A booted session on a temporary drive C:, with a test program RET that
// ends with the exit code given on its command line.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/pc/session.h"
#include "shell/kit.h"

namespace vt::testing {

namespace fs = std::filesystem;

class ExitWith : public Program {
public:
    int main(Guest& m, Process& p) override { return std::atoi(p.commandTail(m.mem()).c_str()); }
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vtshell-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        drive = tmpl;
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(drive, ec);
    }

    SessionOptions options(bool autoexec = true, bool installKit = true) const {
        SessionOptions o;
        o.shell = kitShell();
        o.profile.drives = {DriveMount{'C', drive.string(), false, std::nullopt}};
        o.autoexec = autoexec;
        o.installKit = installKit;
        o.timeLimit = 120 * kSecond;
        return o;
    }

    void boot(bool autoexec = true, bool installKit = true) { boot(options(autoexec, installKit)); }

    void boot(const SessionOptions& o) {
        session = std::make_unique<Session>(o);
        ASSERT_EQ(session->boot(), "");
        session->pc().dos().programs().add({"RET", 16, [] { return std::make_unique<ExitWith>(); }});
        auto image = ProgramRegistry::fileImage("RET");
        writeFile("RET.COM", std::string(image.begin(), image.end()));
        ASSERT_TRUE(session->runUntilIdle(60 * kSecond)) << session->endMessage();
    }

    // Runs a command at the prompt; returns the program output it produced.
    std::vector<std::string> run(const std::string& command) {
        size_t before = session->stdoutLines().size();
        session->queueCommand(command);
        EXPECT_TRUE(session->runUntilIdle(60 * kSecond)) << command << ": " << session->endMessage();
        auto& all = session->stdoutLines();
        return {all.begin() + long(before), all.end()};
    }

    void writeFile(const std::string& name, const std::string& text) {
        fs::create_directories((drive / name).parent_path());
        std::ofstream(drive / name, std::ios::binary) << text;
    }

    bool screenHas(const std::string& text) const {
        auto scr = session->screen();
        for (int row = 0; row < scr.rows; ++row)
            if (scr.rowText(row).find(text) != std::string::npos) return true;
        return false;
    }

    fs::path drive;
    std::unique_ptr<Session> session;
};

}  // namespace vt::testing
