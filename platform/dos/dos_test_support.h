// Test fixture: a machine with DOS on a temporary host directory, guest
// programs written as lambdas, and small helpers for INT 21h calls.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace vt::testing {

namespace fs = std::filesystem;

using Body = std::function<int(Machine&, Process&)>;

class LambdaProgram : public Program {
public:
    explicit LambdaProgram(Body body) : body_(std::move(body)) {}
    int main(Guest& g, Process& p) override { return body_(static_cast<Machine&>(g), p); }

private:
    Body body_;
};

class DosTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vtdos-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        base = tmpl;
        cDir = base / "c";
        fs::create_directories(cDir);
        profile.startDate = "1994-03-01";
        profile.startTime = "12:00:00";
        profile.drives = {DriveMount{'C', cDir.string(), false, std::nullopt}};
        dos = std::make_unique<Dos>(m, profile);
        dos->install();
        dos->setStdoutSink([this](const std::string& line) { out.push_back(line); });
    }
    void TearDown() override {
        dos.reset();
        std::error_code ec;
        fs::permissions(base, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(base, ec))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(base, ec);
    }

    // Registers `body` as the native program NAME and writes its program file.
    void install(const std::string& name, const std::string& dosFile, Body body, uint16_t dataParas = 64) {
        dos->programs().add(ProgramSpec{name, dataParas, [body] { return std::make_unique<LambdaProgram>(body); }});
        writeHost(dosFile, ProgramRegistry::fileImage(name));
    }
    // Runs `body` as a program (C:\TEST.EXE); returns its exit code.
    int run(Body body, const std::string& tail = "") {
        install("TEST", "TEST.EXE", std::move(body));
        uint16_t err = 0;
        auto code = dos->exec("C:\\TEST.EXE", tail, &err);
        EXPECT_TRUE(code.has_value()) << "exec error " << err;
        return code.value_or(-1);
    }

    // A program that starts others first gives back the memory it does not
    // need (EXEC takes the largest free block, as COMMAND.COM also knows).
    void shrink(Process& p, uint16_t paras = 0x400) {
        Regs r;
        r.ax = 0x4A00;
        r.es = p.psp;
        r.bx = paras;
        m.intr(0x21, r);
        EXPECT_FALSE(r.cf());
        p.blockParas = paras;
        p.heap = GuestHeap(uint16_t(p.data.seg + p.dataParas), uint16_t(p.psp + paras));
    }

    void writeHost(const std::string& rel, const std::vector<uint8_t>& bytes) {
        fs::create_directories((cDir / rel).parent_path());
        std::ofstream(cDir / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
    }
    void writeHost(const std::string& rel, const std::string& text) {
        writeHost(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::string readHost(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Regs int21(Regs r) {
        m.intr(0x21, r);
        return r;
    }
    // AH with DS:DX pointing at an ASCIIZ copy of `path` in the program's data area.
    Regs pathCall(Process& p, uint8_t ah, const std::string& path, uint16_t al = 0, uint16_t cx = 0) {
        m.mem().writeAsciiz(p.data, path);
        Regs r;
        r.ax = uint16_t((ah << 8) | al);
        r.cx = cx;
        r.ds = p.data.seg;
        r.dx = p.data.off;
        return int21(r);
    }
    // Reads or writes through a handle with the buffer at data+200h.
    Regs io(Process& p, uint8_t ah, uint16_t handle, uint16_t count) {
        Regs r;
        r.ax = uint16_t(ah << 8);
        r.bx = handle;
        r.cx = count;
        r.ds = p.data.seg;
        r.dx = uint16_t(p.data.off + 0x200);
        return int21(r);
    }
    FarPtr buffer(Process& p) { return p.data + 0x200; }

    fs::path base, cDir;
    Machine m;
    MachineProfile profile;
    std::unique_ptr<Dos> dos;
    std::vector<std::string> out;
};

}  // namespace vt::testing
