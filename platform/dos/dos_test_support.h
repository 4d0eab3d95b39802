// Test fixture: a machine with DOS on a temporary host directory, guest
// programs written as lambdas, and small helpers for INT 21h calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_settings.h"
#include "platform/dos/drive_settings.h"
#include "tests/support/lambda_program.h"
#include "tests/support/temp_drive.h"

namespace vt::testing {

namespace fs = std::filesystem;

using Body = ProgramBody;

// An MZ executable: a header (two paragraphs or more, the relocation table
// at 20h) with the allocation, entry and stack given, then the image.
inline std::vector<uint8_t> mzImage(const std::vector<uint8_t>& image, const std::vector<FarPtr>& relocations = {},
                                    uint16_t cs = 0, uint16_t ss = 0, uint16_t sp = 0x100, uint16_t minAlloc = 0x10,
                                    uint16_t maxAlloc = 0xFFFF) {
    std::vector<uint8_t> f(0x20, 0);
    auto put = [&](size_t at, uint16_t v) {
        f[at] = uint8_t(v);
        f[at + 1] = uint8_t(v >> 8);
    };
    for (FarPtr r : relocations) {
        f.resize(f.size() + 4);
        put(f.size() - 4, r.off);
        put(f.size() - 2, r.seg);
    }
    f.resize((f.size() + 15) / 16 * 16, 0);
    uint32_t total = uint32_t(f.size() + image.size());
    f[0] = 'M';
    f[1] = 'Z';
    put(0x02, uint16_t(total % 512));
    put(0x04, uint16_t((total + 511) / 512));
    put(0x06, uint16_t(relocations.size()));
    put(0x08, uint16_t(f.size() / 16));
    put(0x0A, minAlloc);
    put(0x0C, maxAlloc);
    put(0x0E, ss);
    put(0x10, sp);
    put(0x16, cs);
    put(0x18, 0x20);
    f.insert(f.end(), image.begin(), image.end());
    return f;
}

// The registers of a call: AX, and BX, CX and DX when it takes them.
inline Regs regsOf(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}

// DOS on a bare machine; drive C: is the directory "c" of a temporary
// directory, so tests can put files beside the drive, outside it.
class DosTest : public ::testing::Test {
public:
    void SetUp() override {
        cDir = base / "c";
        fs::create_directories(cDir);
        profile.module<DosSettings>().startDate = "1994-03-01";
        profile.module<DosSettings>().startTime = "12:00:00";
        profile.module<DriveSettings>().mounts = {DriveMount{'C', cDir.string(), false, std::nullopt}};
        dos = std::make_unique<Dos>(m, profile);
        dos->install();
        dos->setStdoutSink([this](const std::string& line) { out.push_back(line); });
    }
    void TearDown() override { dos.reset(); }

    // Registers `body` as the native program NAME and writes its program file.
    void install(const std::string& name, const std::string& dosFile, Body body, uint16_t dataParas = 64) {
        installProgram(*dos, cDir, dosFile, name, std::move(body), dataParas);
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

    void writeHost(const std::string& rel, const std::vector<uint8_t>& bytes) { writeHostFile(cDir / rel, bytes); }
    void writeHost(const std::string& rel, const std::string& text) {
        writeHost(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::string readHost(const fs::path& p) { return readHostFile(p); }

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

    TempDrive temp{"vtdos"};
    const fs::path base = temp.path();
    fs::path cDir;
    Machine m;
    MachineProfile profile;
    std::unique_ptr<Dos> dos;
    std::vector<std::string> out;
};

}  // namespace vt::testing
