// The DOS kernel behind the Dos facade: its state and the INT 21h groups.
// Each group of functions lives in its own source file (int21_*.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_clock.h"
#include "platform/dos/dos_settings.h"
#include "platform/dos/drives.h"
#include "platform/dos/file_table.h"
#include "platform/dos/find_files.h"
#include "platform/dos/memory_chain.h"
#include "platform/dos/program.h"
#include "platform/dos/program_loader.h"
#include "platform/dos/psp.h"

namespace vt {

// A program DOS has loaded: its object and what DOS handed it.
struct LoadedProgram {
    std::unique_ptr<Program> program;
    Process process;
    std::string name;  // the native program's name, as the machine reports it
};

struct Dos::Impl {
    // Where DOS lives in low memory: the entry points of its interrupt
    // routines, then the first memory control block.
    static constexpr uint16_t kKernelSeg = 0x0070;
    static constexpr uint16_t kFirstMcb = 0x0100;
    static constexpr uint16_t kListOfLists = 0x0102;  // kernel segment; first MCB in the word before
    static constexpr uint16_t kPspParas = 0x10;
    static constexpr uint8_t kSftCon = 0, kSftAux = 1, kSftPrn = 2;

    Impl(Machine& machine, const MachineProfile& prof);
    ~Impl();

    Machine& m;
    MachineProfile profile;
    DosSettings settings;  // the profile's [dos]
    ProgramRegistry registry;
    DriveTable drives;
    SystemFileTable sft;
    MemoryChain memory;
    DosClock clock;
    DosConsole console;
    FileSearches searches;

    uint16_t currentPsp = 0;
    FarPtr dta{0, 0x80};
    uint8_t lastExitCode = 0, lastExitType = 0;
    uint16_t lastError = 0;
    bool breakChecking = false;
    uint8_t verifyFlag = 0;

    // Programs running now (innermost last), resident ones by PSP, and
    // resident ones whose block was freed: destroyed once the program that
    // freed them has ended, so none of their routines can still be running.
    std::vector<LoadedProgram*> running;
    std::map<uint16_t, std::unique_ptr<LoadedProgram>> residents;
    std::vector<std::pair<size_t, std::unique_ptr<LoadedProgram>>> graveyard;

    void install();

    // ---- INT 21h and the other vectors --------------------------------------
    void int21(Regs& r);
    bool consoleFunction(Regs& r);
    // The handle functions by group: each answers an error or the value AX
    // returns, or nothing when it has answered itself (a subfunction not
    // offered).
    struct CallResult {
        uint16_t error = 0;
        uint16_t ax = 0;
    };
    bool fileFunction(Regs& r);
    void finish(Regs& r, const CallResult& res);
    std::optional<CallResult> openCall(Regs& r);
    std::optional<CallResult> transferCall(Regs& r);
    std::optional<CallResult> ioctlCall(Regs& r);
    std::optional<CallResult> duplicateCall(Regs& r);
    std::optional<CallResult> fileTimeCall(Regs& r);
    uint16_t seekHandle(Regs& r, uint16_t& low);
    bool directoryFunction(Regs& r);
    uint16_t resolveEntry(const std::string& path, ResolvedPath& out);
    void freeSpace(Regs& r);
    uint16_t currentDirectory(Regs& r);
    uint16_t changeDirectory(const std::string& path);
    uint16_t makeDirectory(const std::string& path);
    uint16_t removeDirectory(const std::string& path);
    uint16_t deleteFile(const std::string& path);
    uint16_t fileAttributes(const std::string& path, Regs& r);
    uint16_t renameEntry(const std::string& fromPath, const std::string& toPath);
    bool memoryFunction(Regs& r);
    bool processFunction(Regs& r);
    bool systemFunction(Regs& r);
    void ctrlBreak();

    // A function or subfunction this DOS does not offer: error 1, and one
    // line in the debug log.
    void unimplemented(Regs& r);
    std::function<void(const std::string&)> debugLog;
    std::set<uint8_t> unimplementedSeen;  // functions logged since the last program started

    void succeed(Regs& r) { r.setCf(false); }
    void fail(Regs& r, uint16_t error) {
        lastError = error;
        r.ax = error;
        r.setCf(true);
    }

    // ---- Files and handles ----------------------------------------------------
    std::optional<uint8_t> sftOf(uint16_t handle) const;
    OpenFile* fileOf(uint16_t handle);
    // Puts an SFT entry into a free handle of the current process.
    std::optional<uint16_t> newHandle(uint8_t sftIndex);
    uint16_t installHandle(OpenFile f, uint16_t& handle);
    uint16_t openFile(const std::string& path, uint8_t mode, uint16_t& handle);
    uint16_t createFile(const std::string& path, uint8_t attrib, bool mustBeNew, uint16_t& handle,
                        uint8_t mode = 2);
    // 5Ah: a new file with a name no entry of the directory `path` names
    // has; the name is appended to `path` (after a backslash if it needs one).
    uint16_t createUniqueFile(std::string& path, uint8_t attrib, uint16_t& handle);
    // 6Ch: opens, truncates or creates as `action` says for a file that
    // exists (bits 0-3: 0 fail, 1 open, 2 replace) and one that does not
    // (bits 4-7: 0 fail, 1 create); `taken` is 1 opened, 2 created, 3 replaced.
    uint16_t extendedOpen(const std::string& path, uint8_t mode, uint8_t attrib, uint8_t action, uint16_t& handle,
                          uint16_t& taken);
    uint16_t closeHandle(uint16_t handle);
    uint16_t readHandle(uint16_t handle, FarPtr buf, uint16_t count, uint16_t& done);
    uint16_t writeHandle(uint16_t handle, FarPtr buf, uint16_t count, uint16_t& done);
    void closeAllHandles(uint16_t psp);
    void stampClose(OpenFile& f);
    bool writable(const Drive& d) const { return !d.readOnly; }

    // ---- Processes ------------------------------------------------------------
    struct ExecRequest {
        std::string path;
        std::vector<uint8_t> tail;  // the text, without length byte and CR
        uint16_t environment = 0;   // 0: a copy of the parent's
        std::optional<FarPtr> fcb1, fcb2;
        bool nativeOnly = false;  // a real program is an invalid format
    };
    struct ExecResult {
        std::optional<uint8_t> code;
        uint16_t error = 0;
    };
    // EXEC, step by step (exec.cpp): the file read and told apart, the
    // environment, the memory and PSP, the program object, and the run.
    struct ProgramFile {
        std::string dosPath;
        std::vector<uint8_t> bytes;
        const ProgramEntry* native = nullptr;  // a native program file's entry
        std::string nativeName;
        LoadPlan plan;  // a real program's
    };
    ExecResult execute(const ExecRequest& req);
    uint16_t readProgramFile(const ExecRequest& req, ProgramFile& file);
    uint16_t classifyProgram(const ExecRequest& req, ProgramFile& file);
    uint16_t buildEnvironment(const ExecRequest& req, const std::string& dosPath, uint16_t& envSeg);
    uint16_t allocateProcess(const ProgramFile& file, uint16_t envSeg, const ExecRequest& req, uint16_t& pspSeg,
                             uint16_t& paras);
    std::unique_ptr<LoadedProgram> createProgram(const ProgramFile& file, uint16_t pspSeg, uint16_t paras);
    uint8_t runProcess(std::unique_ptr<LoadedProgram> lp);
    std::string environmentStrings(uint16_t envSeg) const;
    void buildPsp(uint16_t psp, uint16_t paras, uint16_t parent, uint16_t envSeg, const ExecRequest& req);
    // Ends the running program (throws ProgramExit to its exec frame).
    void terminate(const ProgramExit& e);
    void endProgram(LoadedProgram& lp, const ProgramExit& e, uint16_t parent);
    void bury(uint16_t psp);
    void flushGraveyard();
    // A program that was not started by exec (tests calling INT 21h directly)
    // has no frame to return to: termination requests are then only noted.
    bool inProgram() const { return !running.empty(); }
};

}  // namespace vt
