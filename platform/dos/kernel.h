// The DOS kernel behind the Dos facade: its state and the INT 21h groups.
// Each group of functions lives in its own source file (int21_*.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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
#include "platform/dos/fcb_name.h"
#include "platform/dos/file_table.h"
#include "platform/dos/find_files.h"
#include "platform/dos/kernel_layout.h"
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
    bool x86 = false;  // a real program, not a native one
};

// A process that DOS made without running it (EXEC's load-only, a PSP made
// by 26h or 55h) ends by going back to its terminate address (PSP:0Ah)
// on its parent's stack: thrown to the x86 program whose code runs it,
// which goes on there.
struct ReturnToParent {
    FarPtr terminateAddress;
    FarPtr stack;
    uint16_t parentPsp = 0;
};

struct Dos::Impl {
    static constexpr uint16_t kKernelSeg = kernel::kSegment;
    static constexpr uint16_t kFirstMcb = kernel::kFirstMcb;
    static constexpr uint16_t kListOfLists = kernel::kListOfLists;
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
    // Processes made but not run by DOS (load-only EXEC, 26h, 55h), by PSP:
    // the PSP of the program that made them, and whether DOS loaded a
    // program into a block of its own for them (4B01h). One made by 26h or
    // 55h lives in its maker's memory and may be run again after it ended
    // (a debugger's G once more), so it stays until its maker ends.
    struct Detached {
        uint16_t maker = 0;
        bool loaded = false;
    };
    std::map<uint16_t, Detached> detached;
    // The stack of each process's last INT 21h call (what DOS keeps at
    // PSP:2Eh), the stack a detached child's end goes back on.
    std::map<uint16_t, FarPtr> callerStack;

    void install();
    // The kernel's interrupt routines, each at its entry in the kernel's
    // segment and set as the vector, and the records programs get pointers
    // to (kernel_layout.h).
    void installVectors();
    void installTables();
    FarPtr caseMapRoutine;  // the country's far routine for upper case
    // INT 25h and 26h: absolute sector reads and writes. A drive here is a
    // host directory with no sectors to read, so they fail as for such a
    // drive, leaving the flags on the stack as DOS does.
    void absoluteDisk(Regs& r, bool write);

    // ---- The call (int21.cpp) -------------------------------------------------
    // Every INT 21h: InDOS counted, Ctrl-C and critical errors handled
    // around the function, which runs again when a handler says so.
    void int21(Regs& r);
    void dispatch(Regs& r);
    bool consoleFunction(Regs& r);
    // The character functions (01h-0Ch) while standard input or output is
    // not the console (a redirection, a pipe): false when both are, and
    // consoleFunction serves the call.
    bool standardIoFunction(Regs& r);
    void bufferedInputFromFile(Regs& r, OpenFile& in, const std::function<void(uint8_t)>& echo);
    bool fileFunction(Regs& r);
    bool directoryFunction(Regs& r);
    bool memoryFunction(Regs& r);
    bool processFunction(Regs& r);
    bool systemFunction(Regs& r);
    bool countryFunction(Regs& r);
    void extendedCountryInfo(Regs& r);
    bool driveInfoFunction(Regs& r);
    bool fcbFunction(Regs& r);

    // The InDOS byte 34h points at and the critical-error flag before it.
    uint8_t inDos() const;
    void setInDos(uint8_t v);
    void setCriticalErrorFlag(bool on);

    // A function or subfunction this DOS does not offer: error 1, and one
    // line in the debug log, once per function (per subfunction for 44h and
    // 4Bh) while a program runs.
    void unimplemented(Regs& r);
    std::function<void(const std::string&)> debugLog;
    std::set<uint16_t> unimplementedSeen;

    void succeed(Regs& r) { r.setCf(false); }
    void fail(Regs& r, uint16_t error) {
        noteError(error);
        r.ax = error;
        r.setCf(true);
    }
    // Remembers an error for 59h; a critical one (a drive not ready, a
    // write-protected one) is put to the INT 24h handler once the function
    // has returned.
    void noteError(uint16_t error);

    // ---- Ctrl-C (break.cpp) -----------------------------------------------------
    // Thrown where DOS sees Ctrl-C waiting: the call is abandoned, INT 23h
    // runs with the caller's registers and decides.
    struct ConsoleBreak {};
    bool breakRequested = false;  // Ctrl-Break seen (INT 1Bh)
    // Throws ConsoleBreak when Ctrl-C or Ctrl-Break waits for the program.
    void checkBreak();
    // "^C", then INT 23h with the caller's registers: true when the
    // handler lets the program go on (with the registers it left).
    bool breakHandlerContinues(Regs& r);
    void defaultBreakHandler(Regs& r);

    // ---- Critical errors (critical_error.cpp) -----------------------------------
    struct CriticalError {
        uint8_t drive = 0;  // 0 = A:
        uint8_t code = 0;   // the INT 24h error code: 0 write-protect, 2 not ready
        bool write = false;
    };
    enum class CriticalAnswer : uint8_t { Ignore = 0, Retry = 1, Abort = 2, Fail = 3 };
    std::optional<CriticalError> critical;
    bool inCriticalHandler = false;
    // The write-protect error for a change on a read-only drive.
    uint16_t writeProtected(const Drive& d);
    CriticalAnswer raiseCriticalError(const CriticalError& e);
    // DOS's own INT 24h: the prompt a user answers, or Fail for the kit's
    // native programs, whose run-time library turns critical errors into
    // error codes.
    void defaultCriticalHandler(Regs& r);

    // ---- Files and handles ----------------------------------------------------
    // The handle functions by group: each answers an error or the value AX
    // returns, or nothing when it has answered itself (a subfunction not
    // offered).
    struct CallResult {
        uint16_t error = 0;
        uint16_t ax = 0;
    };
    void finish(Regs& r, const CallResult& res);
    std::optional<CallResult> openCall(Regs& r);
    std::optional<CallResult> transferCall(Regs& r);
    std::optional<CallResult> ioctlCall(Regs& r);
    std::optional<CallResult> duplicateCall(Regs& r);
    std::optional<CallResult> fileTimeCall(Regs& r);
    std::optional<CallResult> lockCall(Regs& r);
    std::optional<CallResult> handleCountCall(Regs& r);
    std::optional<CallResult> commitCall(Regs& r);
    uint16_t seekHandle(Regs& r, uint16_t& low);
    std::optional<CallResult> deviceIoctl(Regs& r, OpenFile& f);
    std::optional<CallResult> driveIoctl(Regs& r);

    std::optional<uint8_t> sftOf(uint16_t handle) const;
    OpenFile* fileOf(uint16_t handle);
    // Puts an SFT entry into a free handle of the current process.
    std::optional<uint16_t> newHandle(uint8_t sftIndex);
    uint16_t installHandle(OpenFile f, uint16_t& handle);
    uint16_t openFile(const std::string& path, uint8_t mode, uint16_t& handle);
    uint16_t createFile(const std::string& path, uint8_t attrib, bool mustBeNew, uint16_t& handle,
                        uint8_t mode = 2);
    // The host side of an open or create, before any handle: the same
    // checks and errors, for handles and FCBs alike.
    uint16_t openHostFile(const std::string& path, uint8_t mode, OpenFile& f);
    uint16_t createHostFile(const std::string& path, uint8_t attrib, bool mustBeNew, uint8_t mode, OpenFile& f);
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
    // The transfers behind them, on the open file itself (standard input
    // and output reach them from the character functions too).
    uint16_t readBytes(OpenFile& f, uint16_t count, std::vector<uint8_t>& data);
    uint16_t writeBytes(OpenFile& f, const std::vector<uint8_t>& data, uint16_t& done);
    // Host file I/O shared by handles and FCBs: at `pos`, with the drive's
    // room and write protection checked for a write.
    uint16_t writeAt(OpenFile& f, uint32_t pos, const std::vector<uint8_t>& data, uint32_t& written);
    uint16_t setFileSize(OpenFile& f, uint32_t size);
    void closeAllHandles(uint16_t psp);
    void stampClose(OpenFile& f);
    bool writable(const Drive& d) const { return !d.readOnly; }

    // ---- Drives and directories ---------------------------------------------------
    uint16_t resolveEntry(const std::string& path, ResolvedPath& out);
    uint16_t currentDirectory(Regs& r);
    uint16_t changeDirectory(const std::string& path);
    uint16_t makeDirectory(const std::string& path);
    uint16_t removeDirectory(const std::string& path);
    uint16_t deleteFile(const std::string& path);
    uint16_t fileAttributes(const std::string& path, Regs& r);
    uint16_t renameEntry(const std::string& fromPath, const std::string& toPath);
    uint16_t trueName(const std::string& path, std::string& out);
    // A drive (0 = A:; the current one for -1) as 1Bh/1Ch/1Fh/32h/36h
    // describe it: its parameter block filled in; the drive's error when it
    // cannot be read.
    uint16_t describeDrive(int index, FarPtr& dpb);

    // ---- File control blocks (int21_fcb.cpp) -------------------------------------
    // An FCB's file has an entry in the system file table of its own (no
    // handle): the FCB keeps its index and a serial in its reserved bytes.
    // An FCB that names no open entry (closed, copied, its entry given to
    // another) is opened again by its name, as DOS does.
    bool driveExists(int index) const { return drives.present(index); }
    std::string fcbPath(FarPtr fcb) const;
    uint8_t fcbOpen(FarPtr at, bool create);
    uint8_t fcbClose(FarPtr at);
    uint8_t fcbSearch(FarPtr at, bool first);
    struct FcbMatches {
        size_t done = 0, failed = 0;
    };
    using FcbFileAction = std::function<uint16_t(const std::string& path, const FoundEntry& entry)>;
    FcbMatches fcbForEachFile(FarPtr fcb, uint8_t attrib, const FcbFileAction& act);
    uint8_t fcbDelete(FarPtr at);
    uint8_t fcbRename(FarPtr at);
    enum class FcbAccess { Sequential, Random, Block };
    uint8_t fcbTransfer(FarPtr at, bool write, FcbAccess how, uint16_t& records);
    uint8_t fcbFileSize(FarPtr at);
    void fcbSetRandomRecord(FarPtr at);
    OpenFile* fcbFile(FarPtr fcb, uint8_t attrib);
    uint16_t fcbOpenHost(FarPtr fcb, uint8_t attrib, bool create, uint8_t& sftIndex);
    uint16_t nextFcbSerial = 1;
    uint64_t fcbUses = 0;

    // ---- Processes ------------------------------------------------------------
    struct ExecRequest {
        std::string path;
        std::vector<uint8_t> tail;  // the text, without length byte and CR
        uint16_t environment = 0;   // 0: a copy of the parent's
        // The default FCBs: copied from the caller's, or (when the command
        // interpreter starts a program) parsed from the tail.
        std::optional<FarPtr> fcb1, fcb2;
        bool fcbsFromTail = false;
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
    // 4B01h: a real program loaded and its PSP made current, not run; its
    // start (SS:SP with AX on top, CS:IP) for the caller.
    uint16_t loadOnly(const ExecRequest& req, FarPtr& stack, FarPtr& entry);
    // 4B03h: an overlay's image at `segment`, relocated by `relocation`.
    uint16_t loadOverlay(const std::string& path, uint16_t segment, uint16_t relocation);
    // The AX a program starts with: FFh in AL (AH) when the drive of its
    // first (second) default FCB is not there.
    uint16_t fcbDriveValidity(uint16_t psp) const;
    std::string environmentStrings(uint16_t envSeg) const;
    void buildPsp(uint16_t psp, uint16_t paras, uint16_t parent, uint16_t envSeg, const ExecRequest& req);
    // 26h and 55h: a copy of the current PSP at `psp` for a process of the
    // caller's making; 55h also takes the handles and becomes current.
    void copyPsp(uint16_t psp, uint16_t topOfMemory, bool child);
    // Ends the current program (throws ProgramExit to its exec frame, or
    // ReturnToParent for a detached one).
    void terminate(const ProgramExit& e);
    // INT 20h and 21h 00h: ends the process whose PSP is the caller's code
    // segment when that is a detached one, else the current program.
    void terminateCaller(uint16_t codeSegment);
    void endProgram(LoadedProgram& lp, const ProgramExit& e, uint16_t parent);
    [[noreturn]] void endDetached(uint16_t psp, const ProgramExit& e);
    [[noreturn]] void returnThrough(uint16_t psp, const ProgramExit& e);
    void endDetachedChildrenOf(uint16_t maker);
    void inheritHandles(PspView& psp, uint16_t from, bool inherit);
    void execFunction(Regs& r);
    void setExitStatus(const ProgramExit& e);
    void bury(uint16_t psp);
    void flushGraveyard();
    // A program that was not started by exec (tests calling INT 21h directly)
    // has no frame to return to: termination requests are then only noted.
    bool inProgram() const { return !running.empty(); }
};

}  // namespace vt
